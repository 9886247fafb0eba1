# Run by ctest through a test program's include file (cmake/GTestSuites.cmake): lists the
# program's suites, writes one add_test per suite into LV_LIST_FILE and reads it in.
if(NOT EXISTS "${LV_PROGRAM}")
  get_filename_component(name "${LV_PROGRAM}" NAME)
  add_test("${name}_NOT_BUILT" "${LV_PROGRAM}")
  return()
endif()
if(NOT EXISTS "${LV_LIST_FILE}" OR "${LV_PROGRAM}" IS_NEWER_THAN "${LV_LIST_FILE}")
  execute_process(COMMAND "${LV_PROGRAM}" --gtest_list_tests
    WORKING_DIRECTORY "${LV_WORKING_DIRECTORY}"
    OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 120)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${LV_PROGRAM} --gtest_list_tests failed (${result}):\n${errors}")
  endif()
  set(script "")
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line IN LISTS lines)
    # A suite line starts in the first column; its cases follow, indented.
    if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.")
      set(suite "${CMAKE_MATCH_1}")
      # Two folders' programs may hold suites of one name: the label tells them apart.
      set(test "${LV_LABEL}:${suite}")
      string(APPEND script
        "add_test([==[${test}]==] [==[${LV_PROGRAM}]==] [==[--gtest_filter=${suite}.*]==] --gtest_brief=1)\n"
        "set_tests_properties([==[${test}]==] PROPERTIES LABELS [==[${LV_LABEL}]==]"
        " WORKING_DIRECTORY [==[${LV_WORKING_DIRECTORY}]==] ENVIRONMENT [==[${LV_ENVIRONMENT}]==])\n")
    endif()
  endforeach()
  file(WRITE "${LV_LIST_FILE}" "${script}")
endif()
include("${LV_LIST_FILE}")
