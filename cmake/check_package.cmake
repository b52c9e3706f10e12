# Checks a package that cpack made: unpacks it into an empty folder, checks
# that it holds every program and tool, its manual page and the licence, that
# every program is hardened (check_hardening.cmake), runs every example from
# the unpacked programs (examples/run_examples.cmake, which fails unless each
# prints examples/<program>.out), and runs the unpacked tools as a user
# would: an input of suite_gen into area_election, suite_check on
# leaf_word, and suite_grade on a class of two over a test set of suite_gen.
#
#   cmake -DKIND=deb|tgz -DPACKAGE=<file> -DPROGRAMS=<p1,p2,...> -DTOOLS=<t1,...>
#         -DEXAMPLES_DIR=<examples/> -DWORK_DIR=<scratch folder, emptied>
#         -DBINDIR=bin -DMANDIR=share/man -DDOCDIR=share/doc/<package>
#         -DREADELF=<readelf> [-DDPKG_DEB=<dpkg-deb>] -P check_package.cmake
#
# The .deb is unpacked with dpkg-deb -x and holds /usr/...; the .tar.gz holds
# one top folder named after the file. In the .deb the pages are gzipped and
# the licence is the copyright file.
if(NOT EXISTS ${PACKAGE})
  message(FATAL_ERROR "${PACKAGE} is missing: run cpack (cmake --workflow --preset package)")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
set(root ${WORK_DIR}/root)
file(MAKE_DIRECTORY ${root})
if(KIND STREQUAL "deb")
  execute_process(COMMAND ${DPKG_DEB} -x ${PACKAGE} ${root} COMMAND_ERROR_IS_FATAL ANY)
  set(prefix ${root}/usr)
  set(page_suffix .1.gz)
  set(licence copyright)
else()
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${PACKAGE} WORKING_DIRECTORY ${root}
                  COMMAND_ERROR_IS_FATAL ANY)
  get_filename_component(top ${PACKAGE} NAME)
  string(REGEX REPLACE "\\.tar\\.gz$" "" top ${top})
  set(prefix ${root}/${top})
  set(page_suffix .1)
  set(licence LICENSE)
endif()

string(REPLACE "," ";" programs "${PROGRAMS}")
string(REPLACE "," ";" tools "${TOOLS}")
set(missing)
foreach(program IN LISTS programs tools)
  foreach(file ${BINDIR}/${program} ${MANDIR}/man1/${program}${page_suffix})
    if(NOT EXISTS ${prefix}/${file})
      list(APPEND missing ${file})
    endif()
  endforeach()
endforeach()
if(NOT EXISTS ${prefix}/${DOCDIR}/${licence})
  list(APPEND missing ${DOCDIR}/${licence})
endif()
if(missing)
  list(JOIN missing ", " missing)
  message(FATAL_ERROR "${PACKAGE} lacks ${missing}")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/check_hardening.cmake)
set(unhardened "")
foreach(program IN LISTS programs)
  check_hardening(${prefix}/${BINDIR}/${program} ${READELF} lacks)
  foreach(feature IN LISTS lacks)
    string(APPEND unhardened "\n  ${program}: ${feature}")
  endforeach()
endforeach()
if(unhardened)
  message(FATAL_ERROR "${PACKAGE} holds programs built without hardening:${unhardened}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -DBIN_DIR=${prefix}/${BINDIR}
                        -DEXAMPLES_DIR=${EXAMPLES_DIR}
                        -P ${EXAMPLES_DIR}/run_examples.cmake
                WORKING_DIRECTORY ${WORK_DIR} COMMAND_ERROR_IS_FATAL ANY)

set(bin ${prefix}/${BINDIR})
execute_process(COMMAND ${bin}/suite_gen area_election --seed 3 COMMAND ${bin}/area_election
                OUTPUT_VARIABLE answer RESULTS_VARIABLE statuses)
if(NOT statuses STREQUAL "0;0" OR NOT answer MATCHES "^6 6\n")
  message(FATAL_ERROR "suite_gen area_election --seed 3 | area_election: statuses ${statuses}, "
                      "output ${answer}")
endif()
execute_process(COMMAND ${bin}/suite_check leaf_word --cases 50 -- ${bin}/leaf_word
                OUTPUT_VARIABLE report RESULT_VARIABLE status WORKING_DIRECTORY ${WORK_DIR})
if(NOT status STREQUAL "0" OR NOT report MATCHES
                              "^leaf_word: no difference in 50 cases\n  covered: all [0-9]+ shapes; [^\n]+\n$")
  message(FATAL_ERROR "suite_check leaf_word on the packaged leaf_word: status ${status}, "
                      "output ${report}")
endif()

# A teacher's run: a test set, then a class of the packaged leaf_word and a
# command that is not a solution.
file(MAKE_DIRECTORY ${WORK_DIR}/class)
file(WRITE ${WORK_DIR}/class/ours "#!/bin/sh\nexec '${bin}/leaf_word'\n")
file(CHMOD ${WORK_DIR}/class/ours PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
execute_process(COMMAND ${bin}/suite_gen leaf_word --count 20 --out tests
                WORKING_DIRECTORY ${WORK_DIR} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${bin}/suite_grade leaf_word --inputs tests --out grades class/ours
                        /bin/true
                OUTPUT_VARIABLE table RESULT_VARIABLE status WORKING_DIRECTORY ${WORK_DIR})
if(NOT status STREQUAL "0" OR NOT table MATCHES "\nours +20/20 +100[.]0% +- +- " OR
   NOT table MATCHES "\ntrue +0/20 +0[.]0% +wrong output 20 +grades/true/leaf_word-wrong-output[.]in "
   OR NOT EXISTS ${WORK_DIR}/grades/ours/report.json OR NOT EXISTS ${WORK_DIR}/grades/true/junit.xml
   OR NOT EXISTS ${WORK_DIR}/grades/summary.csv)
  message(FATAL_ERROR "suite_grade leaf_word with the packaged tools: status ${status}, "
                      "output ${table}")
endif()
