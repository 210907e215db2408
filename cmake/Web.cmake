# The browser build (the web preset, tools/web.sh): the same runtime, app and
# window front end compiled to WebAssembly with emscripten, on the C
# libraries tools/web/build-libs.sh builds from Debian's source packages
# (NUKO_WEB_LIBS, their prefix). The libraries the browser itself stands in
# for are empty targets here: the browser decodes the video (libav) and
# stb_image, shipped with the toolchain, the pictures (cairo, libpng). The
# host's commands are not built: the page is the app as a child uses it.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "NUKO_WEB builds for the browser: configure with the web preset (emcmake)")
endif()
set(NUKO_WEB_LIBS "$ENV{NUKO_WEB_LIBS}" CACHE PATH
    "Prefix of the libraries built for the browser (tools/web/build-libs.sh prints it)")
if(NOT EXISTS "${NUKO_WEB_LIBS}/lib/libSDL2.a")
  message(FATAL_ERROR "NUKO_WEB_LIBS (${NUKO_WEB_LIBS}): no libraries built for the browser there; "
                      "run tools/web.sh build")
endif()

# Emscripten ignores C++ exceptions unless asked; the app catches some.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The coroutine names come from std::experimental there (platform/core/Coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)

function(nuko_web_library name file)
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES
    IMPORTED_LOCATION "${NUKO_WEB_LIBS}/lib/${file}"
    INTERFACE_INCLUDE_DIRECTORIES "${NUKO_WEB_LIBS}/include;${NUKO_WEB_LIBS}/include/SDL2")
endfunction()
# zlib is found as everywhere (src/platform), here in the prefix.
set(ZLIB_INCLUDE_DIR "${NUKO_WEB_LIBS}/include" CACHE PATH "" FORCE)
set(ZLIB_LIBRARY "${NUKO_WEB_LIBS}/lib/libz.a" CACHE FILEPATH "" FORCE)
nuko_web_library(nuko_web_freetype libfreetype.a)
nuko_web_library(PkgConfig::SDL2 libSDL2.a)
nuko_web_library(PkgConfig::SDL2TTF libSDL2_ttf.a)
set_property(TARGET PkgConfig::SDL2TTF APPEND PROPERTY INTERFACE_LINK_LIBRARIES nuko_web_freetype)
nuko_web_library(PkgConfig::SNDFILE libsndfile.a)
foreach(standIn AVCODEC CAIRO PNG)
  add_library(PkgConfig::${standIn} INTERFACE IMPORTED GLOBAL)
endforeach()

# The header-only libraries are Debian's own headers, seen through a folder
# of links so that nothing else of the machine's /usr/include is.
set(web_include "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${web_include}")
foreach(folder nlohmann fmt utf8cpp)
  if(NOT EXISTS "${web_include}/${folder}")
    file(CREATE_LINK "/usr/include/${folder}" "${web_include}/${folder}" SYMBOLIC)
  endif()
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_include}")
add_library(fmt::fmt INTERFACE IMPORTED GLOBAL)
set_target_properties(fmt::fmt PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_include}"
                                          INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)
add_library(utf8cpp INTERFACE IMPORTED GLOBAL)
set_target_properties(utf8cpp PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_include}")
