# The test suite's tools and the helpers that add its tests.
#
# GoogleTest builds the unit tests; Python 3 runs the case tables, the models,
# the malformed-input sweep and the manual-page checks. A missing tool leaves
# its tests out with one configure line saying what to install, or stops the
# configure when SUITE_REQUIRE_TESTS is on (the developer and CI presets), so
# CI never passes on a suite it did not run.
#
# Every test carries one label: unit, cases, link, model, malformed, man,
# examples or setup, and in their own presets package and web (`ctest -L
# cases`; the test-quick preset runs unit, cases and link).

enable_testing()

set(suite_have_gtest OFF)
set(suite_have_python OFF)
if(SUITE_TESTS)
  find_package(GTest QUIET)
  find_package(Python3 QUIET COMPONENTS Interpreter)
  set(missing)
  if(GTest_FOUND)
    set(suite_have_gtest ON)
    include(GoogleTest)
  else()
    list(APPEND missing "GoogleTest (libgtest-dev) for the unit tests")
  endif()
  if(Python3_FOUND)
    set(suite_have_python ON)
  else()
    list(APPEND missing "Python 3 (python3) for the case, model, malformed-input and manual-page tests")
  endif()
  if(missing)
    list(JOIN missing " and " missing)
    if(SUITE_REQUIRE_TESTS)
      suite_missing_tool("The full test suite needs ${missing}: run ./setup.sh --tests")
    endif()
    message(NOTICE "-- Tests: building without some; ${missing}: run ./setup.sh --tests")
  endif()
endif()

# add_unit_test(name SOURCES files... LIBS libraries...): a GoogleTest binary
# whose tests are labelled unit.
function(add_unit_test name)
  cmake_parse_arguments(arg "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT suite_have_gtest)
    return()
  endif()
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBS} GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit)
endfunction()

# add_python_test(NAME name LABEL label SCRIPT file.py [ARGS args...]
#                 [TIMEOUT seconds] [SKIP_RETURN_CODE code])
function(add_python_test)
  cmake_parse_arguments(arg "" "NAME;LABEL;SCRIPT;TIMEOUT;SKIP_RETURN_CODE" "ARGS" ${ARGN})
  if(NOT suite_have_python)
    return()
  endif()
  add_test(NAME ${arg_NAME} COMMAND ${Python3_EXECUTABLE} ${arg_SCRIPT} ${arg_ARGS})
  set_tests_properties(${arg_NAME} PROPERTIES LABELS ${arg_LABEL})
  if(arg_TIMEOUT)
    set_tests_properties(${arg_NAME} PROPERTIES TIMEOUT ${arg_TIMEOUT})
  endif()
  if(arg_SKIP_RETURN_CODE)
    set_tests_properties(${arg_NAME} PROPERTIES SKIP_RETURN_CODE ${arg_SKIP_RETURN_CODE})
  endif()
endfunction()

# add_program_cases(program table.json): one test per case of the table,
# named <program>.<case>, run by tests/run_cases.py against the built program.
function(add_program_cases program table)
  if(NOT suite_have_python)
    return()
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
  file(READ ${table} json)
  string(JSON count LENGTH "${json}")
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON case_name GET "${json}" ${i} name)
    add_python_test(NAME ${program}.${case_name} LABEL cases
                    SCRIPT ${PROJECT_SOURCE_DIR}/tests/run_cases.py
                    ARGS $<TARGET_FILE:${program}> ${table} --case ${case_name})
  endforeach()
endfunction()
