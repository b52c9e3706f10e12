# The fuzz targets (SUITE_FUZZ, the fuzz preset) and the list fuzz/run.sh
# runs them from.
#
#   add_suite_fuzz_target(<target> SOURCE <file> LIBS <library>...
#                         SEEDS <kind> <argument>...)
#
# With clang, <target> is a libFuzzer binary in <build>/fuzz; with another
# compiler it links fuzz/replay_main.cpp into <target without _fuzz>_replay,
# which runs saved inputs, and stays out of the list. SEEDS says where
# fuzz/seed_corpus.py takes the target's seed inputs from:
#   inputs <program> <tests folder>  the program's example and the inputs of
#                                    the folder's case tables;
#   args <tests folder>...           the arguments of the folders' case tables,
#                                    each list joined with NUL bytes;
#   files <folder>                   every file of the folder as it is.
# <build>/fuzz/targets.txt, written once the whole tree is configured, holds
# one line a target: its name and its SEEDS, separated by tabs.

if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(suite_fuzz_with_libfuzzer ON)
else()
  set(suite_fuzz_with_libfuzzer OFF)
endif()

function(add_suite_fuzz_target target)
  cmake_parse_arguments(arg "" "SOURCE" "LIBS;SEEDS" ${ARGN})
  if(NOT arg_SOURCE OR NOT arg_SEEDS OR arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "add_suite_fuzz_target(${target} SOURCE file LIBS ... SEEDS ...): "
                        "bad arguments ${ARGN}")
  endif()
  if(suite_fuzz_with_libfuzzer)
    add_executable(${target} ${arg_SOURCE})
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    list(JOIN arg_SEEDS "\t" seeds)
    set_property(GLOBAL APPEND PROPERTY SUITE_FUZZ_TARGETS "${target}\t${seeds}")
  else()
    add_executable(${target} ${arg_SOURCE} ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp)
    string(REGEX REPLACE "_fuzz$" "" replay ${target})
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${replay}_replay)
  endif()
  target_link_libraries(${target} PRIVATE ${arg_LIBS})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
endfunction()

function(suite_write_fuzz_targets)
  get_property(targets GLOBAL PROPERTY SUITE_FUZZ_TARGETS)
  list(JOIN targets "\n" lines)
  if(lines)
    string(APPEND lines "\n")
  endif()
  file(WRITE ${PROJECT_BINARY_DIR}/fuzz/targets.txt "${lines}")
endfunction()
# After every folder has added its targets.
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL suite_write_fuzz_targets)
