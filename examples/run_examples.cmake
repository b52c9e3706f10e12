# Runs each program on its example input, examples/<program>.in, and shows
# the input, the output and the exit status.
file(GLOB inputs ${EXAMPLES_DIR}/*.in)
foreach(input IN LISTS inputs)
  get_filename_component(program ${input} NAME_WE)
  if(NOT EXISTS ${BIN_DIR}/${program})
    continue()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "==> ${program} < examples/${program}.in")
  execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${input})
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "--- output")
  execute_process(COMMAND ${BIN_DIR}/${program} INPUT_FILE ${input} RESULT_VARIABLE status)
  # Two of the answers end without a newline; close the line before the status.
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "")
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "--- exit status ${status}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "")
endforeach()
