# lv_add_gtest_suites(<target> LABEL <label> [ENVIRONMENT <var=value>...])
#
# Registers one ctest test per GoogleTest suite of <target>, named <label>:<Suite>. A suite's cases run in one
# process (`--gtest_filter=<Suite>.*`), so a run pays a process start per suite rather than
# per case; a failure still names its case, and `ctest -R <Suite>` and `ctest -L <label>`
# still pick tests out. The suites are listed when ctest starts (`--gtest_list_tests`, by
# cmake/GTestSuitesDiscover.cmake), and listed again only when the program has changed.
function(lv_add_gtest_suites target)
  cmake_parse_arguments(ARG "" "LABEL" "ENVIRONMENT" ${ARGN})
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(LV_PROGRAM [==[$<TARGET_FILE:${target}>]==])
set(LV_LIST_FILE [==[${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake]==])
set(LV_LABEL [==[${ARG_LABEL}]==])
set(LV_WORKING_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(LV_ENVIRONMENT [==[${ARG_ENVIRONMENT}]==])
include([==[${CMAKE_SOURCE_DIR}/cmake/GTestSuitesDiscover.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
