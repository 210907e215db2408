# The page's executable (nuko-web.js and nuko-web.wasm) and the page around
# it, assembled in ${CMAKE_BINARY_DIR}/page by tools/web/package.py: the
# HTML, the service worker, the fonts and the content index, with the
# content folder beside it (docs/web.md).
target_link_options(nuko-web PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sSTB_IMAGE=1
  -sENVIRONMENT=web
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','addRunDependency','removeRunDependency','allocateUTF8','UTF8ToString','ccall']"
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free','_nuko_web_control_at']"
  # What SDL's browser audio calls from its own script (a file: the names
  # begin with a dollar sign, which no shell should see).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/sdl-library-funcs.json"
  "--pre-js=${PROJECT_SOURCE_DIR}/web/pre.js")
set_property(TARGET nuko-web APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/pre.js)

find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB NUKO_WEB_PAGE_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/*)
add_custom_target(nuko-web-page ALL
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/web/package.py
          --build ${CMAKE_BINARY_DIR} --content ${PROJECT_SOURCE_DIR}/content
          --out ${CMAKE_BINARY_DIR}/page
  DEPENDS nuko-web ${NUKO_WEB_PAGE_FILES} ${PROJECT_SOURCE_DIR}/tools/web/package.py
  COMMENT "Assembling the page in ${CMAKE_BINARY_DIR}/page"
  VERBATIM)
