# Several sources of a folder compiled as one: a target's sources are joined
# a group at a time into one translation unit, so the heavy headers they
# share (the JSON library, fmt, gtest, the runtime's own) are parsed and
# instantiated once per group rather than once per file. A group never
# crosses a folder (the runtime's folders under platform/ count as one):
# files of one folder are written side by side, so their file-local names are
# the ones kept apart. CMake calls this a unity build; its property names
# below are spelt as CMake spells them.
option(NUKO_COMPILE_TOGETHER "Compile the sources of a folder together, a group at a time" ON)
set(NUKO_COMPILE_TOGETHER_FILES 16 CACHE STRING "Most sources compiled together in one group")

# nuko_compile_together(TARGET): groups of at most NUKO_COMPILE_TOGETHER_FILES
# files, the files of a folder spread evenly over as few groups as that allows.
function(nuko_compile_together target)
  if(NOT NUKO_COMPILE_TOGETHER)
    return()
  endif()
  set(max ${NUKO_COMPILE_TOGETHER_FILES})
  get_target_property(sources ${target} SOURCES)
  set(keys)
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    cmake_path(RELATIVE_PATH source BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE relative)
    cmake_path(GET relative PARENT_PATH folder)
    string(REGEX REPLACE "^([a-z]+/platform)/.*" "\\1" folder "${folder}")
    string(MAKE_C_IDENTIFIER "${target}_${folder}" key)
    list(APPEND files_${key} ${source})
    list(APPEND keys ${key})
  endforeach()
  list(REMOVE_DUPLICATES keys)
  foreach(key IN LISTS keys)
    list(LENGTH files_${key} count)
    math(EXPR groups "(${count} + ${max} - 1) / ${max}")
    set(index 0)
    foreach(source IN LISTS files_${key})
      math(EXPR group "${index} * ${groups} / ${count}")
      set_property(SOURCE ${source} TARGET_DIRECTORY ${target} PROPERTY UNITY_GROUP "${key}_${group}")
      math(EXPR index "${index} + 1")
    endforeach()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()
