# One set of warnings for every target of the project, tests and benchmarks
# included: each links nuko_warnings. The build is kept free of them.
#
# Designated initializers name only the fields they set (the others keep
# their defaults), which -Wextra's missing-field-initializers would flag.
add_library(nuko_warnings INTERFACE)
target_compile_options(nuko_warnings INTERFACE -Wall -Wextra -Wpedantic
                                               -Wno-missing-field-initializers)
