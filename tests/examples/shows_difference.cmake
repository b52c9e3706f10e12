# An example whose output differs fails with a unified diff in which the
# expected output's carriage return shows as \r and its last line without a
# newline is marked; without diff, the expected output is shown, marked the
# same way. The expected output here is multiset_merge's "7 2\n" with a
# carriage return before the newline and a line "8" without one.
#   cmake -DBIN_DIR=<programs> -DEXAMPLES_DIR=<examples/> -DWORK_DIR=<scratch>
#         -P shows_difference.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/examples)
file(COPY ${EXAMPLES_DIR}/multiset_merge.in DESTINATION ${WORK_DIR}/examples)
file(WRITE ${WORK_DIR}/examples/multiset_merge.out "7 2\r\n8")

function(run_examples expected_lines)
  execute_process(COMMAND ${CMAKE_COMMAND} -DBIN_DIR=${BIN_DIR}
                          -DEXAMPLES_DIR=${WORK_DIR}/examples ${ARGN}
                          -P ${EXAMPLES_DIR}/run_examples.cmake
                  WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE status
                  OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  string(APPEND output "${errors}")
  if(status EQUAL 0)
    message(FATAL_ERROR "run_examples.cmake ${ARGN} passed a differing output:\n${output}")
  endif()
  # The lines in this order, each whole.
  string(REPLACE "\n" ";" printed "${output}")
  set(at 0)
  foreach(line IN LISTS expected_lines)
    list(SUBLIST printed ${at} -1 rest)
    list(FIND rest "${line}" found)
    if(found EQUAL -1)
      message(FATAL_ERROR "run_examples.cmake ${ARGN}: no line \"${line}\" in order in:\n${output}")
    endif()
    math(EXPR at "${at} + ${found} + 1")
  endforeach()
endfunction()

set(verdict "--- multiset_merge: FAILS: the output differs from examples/multiset_merge.out")
run_examples("--- examples/multiset_merge.out;+++ multiset_merge's output;-7 2\\r;-8;\
\\ No newline at end of file;+7 2;${verdict}")
run_examples("7 2\\r;8;(no newline at end);${verdict}" -DDIFF=)
