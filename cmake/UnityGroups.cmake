# Unity builds: a target's sources are compiled several at a time in one
# translation unit, so the heavy headers they share (the JSON library, fmt,
# gtest, the runtime's own) are parsed and instantiated once per group rather
# than once per file. A group never crosses a folder (the runtime's folders
# under platform/ count as one): files of one folder are written side by
# side, so their file-local names are the ones kept apart.
option(NUKO_UNITY_BUILD "Compile sources in groups of one folder each" ON)
set(NUKO_UNITY_GROUP_SIZE 16 CACHE STRING "Most sources compiled together in one unity group")

# nuko_unity_groups(TARGET): groups of at most NUKO_UNITY_GROUP_SIZE files, the
# files of a folder spread evenly over as few groups as that allows.
function(nuko_unity_groups target)
  if(NOT NUKO_UNITY_BUILD)
    return()
  endif()
  set(max ${NUKO_UNITY_GROUP_SIZE})
  get_target_property(sources ${target} SOURCES)
  set(keys)
  foreach(source IN LISTS sources)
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
      set_property(SOURCE ${source} PROPERTY UNITY_GROUP "${key}_${group}")
      math(EXPR index "${index} + 1")
    endforeach()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()
