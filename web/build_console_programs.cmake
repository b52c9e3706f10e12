# Builds the console programs of the release preset, which the browser test
# compares the page with. Quick when build/release is already up to date.
execute_process(COMMAND ${CMAKE_COMMAND} --preset release
                WORKING_DIRECTORY ${SUITE_ROOT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --preset release failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build --preset release --target ${PROGRAMS}
                WORKING_DIRECTORY ${SUITE_ROOT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "building the console programs failed")
endif()
