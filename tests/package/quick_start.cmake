# The README's quick start then its install, on a copy of the source tree as
# a fresh clone has it (no build folder): `cmake --workflow --preset
# examples`, then `cmake --install build/release --prefix DIR`, which must
# put every program and tool in DIR/<bindir>, each answering --version.
#   cmake -DSOURCE_DIR=<source> -DWORK_DIR=<folder> -DPROGRAMS=<p1,p2,...>
#         -DTOOLS=<t1,t2> -DBINDIR=<bindir> -P quick_start.cmake
string(REPLACE "," ";" programs "${PROGRAMS},${TOOLS}")
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(COPY ${SOURCE_DIR}/ DESTINATION ${WORK_DIR}/source
     REGEX "^${SOURCE_DIR}/(build|\\.git|web/node_modules)$" EXCLUDE)

function(run_step)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORK_DIR}/source
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    string(REPLACE ";" " " shown "${ARGN}")
    message(FATAL_ERROR "${shown} failed (${status}):\n${output}")
  endif()
endfunction()

run_step(${CMAKE_COMMAND} --workflow --preset examples)
run_step(${CMAKE_COMMAND} --install build/release --prefix ${WORK_DIR}/prefix)
foreach(program IN LISTS programs)
  set(installed ${WORK_DIR}/prefix/${BINDIR}/${program})
  execute_process(COMMAND ${installed} --version RESULT_VARIABLE status OUTPUT_QUIET
                  ERROR_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${installed} --version: ${status}")
  endif()
endforeach()
message(STATUS "the quick start, then install: ${programs} in ${WORK_DIR}/prefix/${BINDIR}")
