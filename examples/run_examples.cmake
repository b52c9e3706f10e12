# Runs each program on its example input, examples/<program>.in, shows the
# input, the output and the exit status, and says whether the output is
# byte for byte the expected one, examples/<program>.out, with status 0.
# Fails when one is not, after a unified diff of the expected output and the
# one printed, in which a carriage return shows as \r (another control
# character as \xNN) and a last line without a newline is marked so. Needs
# CMake (cmake -P) and diff, which every Unix system has (Python may be
# missing where only the programs are built); without diff the expected
# output is shown under the one printed.
#   cmake -DBIN_DIR=<dir of the programs> -DEXAMPLES_DIR=<this dir>
#         [-DPROGRAMS=<p1,p2,...>] [-DDIFF=<diff>] -P run_examples.cmake
# PROGRAMS: only these, each of which must have its example and be built;
# by default every program built in BIN_DIR that has an example. The outputs
# are kept in example-outputs/ under the current directory (the build
# directory when run by the run_examples target) for a look after a failure;
# a folder of their own, so that a run from the source folder cannot write
# over the expected outputs.

# Prints a file as it is; a text whose last line has no newline gets one and a
# mark, so the next line of the display starts on a line of its own.
function(show_file path)
  file(READ ${path} text)
  if(text STREQUAL "")
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "(nothing)")
    return()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${path})
  string(LENGTH "${text}" length)
  math(EXPR last "${length} - 1")
  string(SUBSTRING "${text}" ${last} 1 last_char)
  if(NOT last_char STREQUAL "\n")
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "")
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "(no newline at end)")
  endif()
endfunction()

# Writes a copy of the file at path to shown in which every carriage return
# is the two characters \r and any other control character but the newline
# and the tab is \xNN. Read as hex, since file(READ) drops carriage returns.
function(copy_shown path shown)
  file(READ ${path} hex HEX)
  string(REGEX MATCHALL ".." bytes "${hex}")
  set(text "")
  foreach(byte IN LISTS bytes)
    if(byte STREQUAL "0d")
      string(APPEND text "\\r")
    elseif(byte MATCHES "^(0[0-8bcef]|1.|7f)$")
      string(APPEND text "\\x${byte}")
    else()
      math(EXPR code "0x${byte}")
      string(ASCII ${code} char)
      string(APPEND text "${char}")
    endif()
  endforeach()
  file(WRITE ${shown} "${text}")
endfunction()

# Shows how the output differs from the expected one.
function(show_difference program expected output)
  copy_shown(${expected} ${output}.expected-shown)
  copy_shown(${output} ${output}.shown)
  if(DIFF)
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "--- difference (-expected +printed)")
    execute_process(COMMAND ${DIFF} -u -L examples/${program}.out -L "${program}'s output"
                            ${output}.expected-shown ${output}.shown)
  else()
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo
                    "--- expected (examples/${program}.out; no diff to show the difference)")
    show_file(${output}.expected-shown)
  endif()
endfunction()

if(NOT DEFINED DIFF)
  find_program(DIFF diff)
endif()
set(output_dir ${CMAKE_CURRENT_BINARY_DIR}/example-outputs)
file(MAKE_DIRECTORY ${output_dir})
if(DEFINED PROGRAMS)
  string(REPLACE "," ";" programs "${PROGRAMS}")
  set(inputs)
  foreach(program IN LISTS programs)
    if(NOT EXISTS ${BIN_DIR}/${program} OR NOT EXISTS ${EXAMPLES_DIR}/${program}.in)
      message(FATAL_ERROR "${program} is not built in ${BIN_DIR} or has no example in "
                          "${EXAMPLES_DIR}")
    endif()
    list(APPEND inputs ${EXAMPLES_DIR}/${program}.in)
  endforeach()
else()
  file(GLOB inputs ${EXAMPLES_DIR}/*.in)
endif()
set(matching "")
set(failing "")
foreach(input IN LISTS inputs)
  get_filename_component(program ${input} NAME_WE)
  if(NOT EXISTS ${BIN_DIR}/${program})
    continue()
  endif()
  set(expected ${EXAMPLES_DIR}/${program}.out)
  set(output ${output_dir}/${program}.out)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "==> ${program} < examples/${program}.in")
  show_file(${input})
  execute_process(COMMAND ${BIN_DIR}/${program} INPUT_FILE ${input} OUTPUT_FILE ${output}
                  ERROR_VARIABLE errors RESULT_VARIABLE status)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "--- output")
  show_file(${output})
  if(NOT errors STREQUAL "")
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "--- standard error")
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo_append "${errors}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "--- exit status ${status}")

  if(NOT EXISTS ${expected})
    set(verdict "FAILS: there is no expected output examples/${program}.out")
  else()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${output} ${expected}
                    RESULT_VARIABLE differs OUTPUT_QUIET ERROR_QUIET)
    if(differs)
      show_difference(${program} ${expected} ${output})
      set(verdict "FAILS: the output differs from examples/${program}.out")
    elseif(NOT status STREQUAL "0")
      set(verdict "FAILS: the output matches examples/${program}.out, but the exit status is not 0")
    else()
      set(verdict "matches examples/${program}.out")
    endif()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "--- ${program}: ${verdict}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "")
  if(verdict MATCHES "^FAILS")
    list(APPEND failing ${program})
  else()
    list(APPEND matching ${program})
  endif()
endforeach()

list(LENGTH matching matching_count)
list(LENGTH failing failing_count)
math(EXPR run_count "${matching_count} + ${failing_count}")
if(run_count EQUAL 0)
  message(FATAL_ERROR "no program built in ${BIN_DIR} has an example in ${EXAMPLES_DIR}")
endif()
if(failing_count GREATER 0)
  list(JOIN failing ", " failing_names)
  message(FATAL_ERROR "${failing_count} of ${run_count} examples do not give the expected "
                      "output: ${failing_names}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E echo
                "All ${run_count} examples give the expected output.")
