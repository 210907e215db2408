# Included by ctest: one test per suite of the test binary, each running the
# suite's tests in one process.
execute_process(COMMAND "${NUKO_TEST_BINARY}" --gtest_list_tests
  OUTPUT_VARIABLE listing RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0)
  # The listing failed: one test that fails and says why.
  add_test(ListTestSuites "${NUKO_TEST_BINARY}" --gtest_list_tests)
  return()
endif()
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.(  #.*)?$")
    set(suite "${CMAKE_MATCH_1}")
    add_test("${suite}" "${NUKO_TEST_BINARY}" "--gtest_filter=${suite}.*")
    # Window tests click real windows on the one display: never two
    # processes at once, or a click lands on the other's window.
    if(suite MATCHES "^Window")
      set_tests_properties("${suite}" PROPERTIES RESOURCE_LOCK display)
    endif()
  endif()
endforeach()
