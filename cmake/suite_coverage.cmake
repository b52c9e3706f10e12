# The coverage build (preset `coverage`): every object carries gcov counters,
# which the test suite fills as it runs; the target coverage_report turns them
# into a report on the programs' and common/'s sources through gcovr:
#   <build>/coverage/summary.txt   lines and branches per file, also printed
#   <build>/coverage/index.html    the same with every source line annotated
# It reports; it checks no threshold. The target coverage_reset, which the
# workflow builds before the tests, removes the counters of earlier runs: the
# report then counts this run alone, and a rebuilt program never meets the
# counters of its old code (gcov complains of them on standard error, which
# tests compare).
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  message(FATAL_ERROR "The coverage build reads gcov counters: configure it with g++")
endif()
suite_find_tool(SUITE_GCOVR NAME gcovr PACKAGE gcovr GROUP coverage FOR "The coverage report")
# gcov of the compiler's own version reads its counters.
string(REGEX MATCH "^[0-9]+" gcc_major ${CMAKE_CXX_COMPILER_VERSION})
find_program(SUITE_GCOV NAMES gcov-${gcc_major} gcov REQUIRED)

# -O0 keeps every source line its own code, so a line counts as run only when
# it ran.
add_compile_options(--coverage -O0)
add_link_options(--coverage)

set(filters)
foreach(folder common ${suite_folders})
  list(APPEND filters --filter ${PROJECT_SOURCE_DIR}/${folder}/)
endforeach()
set(report ${PROJECT_BINARY_DIR}/coverage)
add_custom_target(coverage_reset
  COMMAND ${CMAKE_COMMAND} -DDIR=${PROJECT_BINARY_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/remove_counters.cmake
  VERBATIM)
add_custom_target(coverage_report
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${report}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${report}
  COMMAND ${SUITE_GCOVR} --root ${PROJECT_SOURCE_DIR} --object-directory ${PROJECT_BINARY_DIR}
          --gcov-executable ${SUITE_GCOV} ${filters} -j 4
          --txt ${report}/summary.txt --html-details ${report}/index.html
          --html-title "console suite coverage" --print-summary
  COMMAND ${CMAKE_COMMAND} -E cat ${report}/summary.txt
  COMMAND ${CMAKE_COMMAND} -E echo "HTML report: ${report}/index.html"
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  VERBATIM)
