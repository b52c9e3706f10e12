# add_suite_program: a program's targets, install rules and tests.
#
#   add_suite_program(NAME <program> MAIN <main.cpp>
#                     [SOURCES <file>...] [PICTURE <file>...] [LIBS <library>...]
#                     [DEFINES <definition>...] [CASES <table.json>...]
#                     [NOT_LINKED <regex>...])
#
# Called from the program's folder, whose CMakeLists.txt is where its sources
# are listed. It gives the program, from its name alone:
#   - the library <program>_lib (SOURCES, linking LIBS and common), which
#     tests and fuzz targets link, and the executable <program> (MAIN, which
#     only hands the standard streams to run_<program>) in <build>/bin;
#   - with PICTURE, the library <program>_picture (those sources, linking
#     <program>_lib): the picture entry point picture_<program>, which the
#     browser playground calls and the executable never links;
#   - install rules for the program and its manual page man/<program>.1;
#   - the tests: one <program>.<case> test per case of each CASES table
#     (paths from the top of the source tree), link.<program> (no symbol of
#     the executable matches "picture" or a NOT_LINKED regex), malformed.<program>
#     (tests/malformed/malformed.py) and the man.<program>.* checks, of which
#     man.<program>.example runs examples/<program>.in and compares with
#     examples/<program>.out (the examples target and the package tests run
#     the same files);
#   - with SUITE_FUZZ, the fuzz target <program>_fuzz and, with PICTURE,
#     <program>_picture_fuzz, which links <program>_picture: both built from
#     fuzz/program_fuzz.cpp for the one entry point, with the caps of
#     fuzz/budgets.hpp, and seeded with the program's inputs
#     (cmake/suite_fuzz.cmake).
# Each of those files must exist. The program's name joins the global list
# SUITE_PROGRAMS, which the top-level CMakeLists.txt reads into
# `suite_programs` for everything that covers all programs at once (the
# program_table test checks it against the table). Everything else known of
# a program (its title, entry points, input family, size and picture limits)
# is its row of registry/program_table.hpp, which CMake does not read. Under
# Emscripten (the web preset) only the libraries are made: the browser
# playground links them.
# The program's test folder is tests/<folder>; the malformed-input test and
# the fuzz seeds (the target property SUITE_TESTS_DIR) start from the inputs
# of its top-level case tables.
set(suite_cmake_dir ${CMAKE_CURRENT_LIST_DIR})

function(add_suite_program)
  cmake_parse_arguments(arg "" "NAME;MAIN" "SOURCES;PICTURE;LIBS;DEFINES;CASES;NOT_LINKED"
                        ${ARGN})
  suite_check_registration(add_suite_program "NAME n MAIN main.cpp [SOURCES ...] ..." ${ARGN})
  set(name ${arg_NAME})
  set(page ${PROJECT_SOURCE_DIR}/man/${name}.1)
  set(example ${PROJECT_SOURCE_DIR}/examples/${name})
  suite_require_files(Program ${name} ${page} ${example}.in ${example}.out)
  set_property(GLOBAL APPEND PROPERTY SUITE_PROGRAMS ${name})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(tests_dir ${PROJECT_SOURCE_DIR}/tests/${folder})

  if(arg_SOURCES)
    add_library(${name}_lib STATIC ${arg_SOURCES})
    set(scope PUBLIC)
  else()
    add_library(${name}_lib INTERFACE)
    set(scope INTERFACE)
  endif()
  target_link_libraries(${name}_lib ${scope} common ${arg_LIBS})
  target_compile_definitions(${name}_lib ${scope} ${arg_DEFINES})
  if(arg_PICTURE)
    add_library(${name}_picture STATIC ${arg_PICTURE})
    target_link_libraries(${name}_picture PUBLIC ${name}_lib)
  endif()
  if(EMSCRIPTEN)
    return()
  endif()
  suite_command(${name} ${arg_MAIN} ${page} ${name}_lib)
  set_target_properties(${name} PROPERTIES SUITE_TESTS_DIR ${tests_dir})

  if(SUITE_TESTS)
    suite_command_tests(${name} ${page} TABLES ${arg_CASES} NOT_LINKED ${arg_NOT_LINKED}
                        DIAGNOSTICS ${PROJECT_SOURCE_DIR}/tests)
    add_python_test(NAME malformed.${name} LABEL malformed TIMEOUT 600
                    SCRIPT ${PROJECT_SOURCE_DIR}/tests/malformed/malformed.py
                    ARGS $<TARGET_FILE:${name}> ${tests_dir})
    # The page's example is examples/<program>.in and .out, and what the
    # program prints.
    add_python_test(NAME man.${name}.example LABEL man SKIP_RETURN_CODE 77
                    SCRIPT ${PROJECT_SOURCE_DIR}/tests/man/check_man_page.py
                    ARGS example ${page} $<TARGET_FILE:${name}> ${example}.in)
  endif()
  if(SUITE_FUZZ)
    set(fuzz_source ${PROJECT_SOURCE_DIR}/fuzz/program_fuzz.cpp)
    add_suite_fuzz_target(${name}_fuzz SOURCE ${fuzz_source} LIBS ${name}_lib
                          SEEDS inputs ${name} ${tests_dir})
    target_compile_definitions(${name}_fuzz PRIVATE FUZZ_PROGRAM=${name} FUZZ_PICTURE=0)
    if(arg_PICTURE)
      add_suite_fuzz_target(${name}_picture_fuzz SOURCE ${fuzz_source}
                            LIBS ${name}_picture SEEDS inputs ${name} ${tests_dir})
      target_compile_definitions(${name}_picture_fuzz PRIVATE FUZZ_PROGRAM=${name} FUZZ_PICTURE=1)
    endif()
  endif()
endfunction()

# suite_check_registration(<call> <usage> <arguments>...): stops the
# configure when a registration call, whose cmake_parse_arguments left arg_*,
# lacks NAME or MAIN or has words it does not know.
function(suite_check_registration call usage)
  if(NOT arg_NAME OR NOT arg_MAIN OR arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "${call}(${usage}): bad arguments ${ARGN}")
  endif()
endfunction()

# suite_require_files(<kind> <name> <file>...): stops the configure when a
# program or tool lacks one of the files its registration needs.
function(suite_require_files kind name)
  foreach(file IN LISTS ARGN)
    if(NOT EXISTS ${file})
      message(FATAL_ERROR "${kind} ${name} has no ${file}")
    endif()
  endforeach()
endfunction()

# suite_command(<name> <main.cpp> <page> <library>...): the executable of a
# program or tool in <build>/bin, linking the libraries, and its install
# rules with its manual page.
function(suite_command name main page)
  add_executable(${name} ${main})
  target_link_libraries(${name} PRIVATE ${ARGN})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()

# suite_command_tests(<name> <page> [TABLES <table.json>...] [NOT_LINKED <regex>...]
#                     DIAGNOSTICS <tests folder>)
#
# The tests every program and tool gets: one <name>.<case> test per case of
# each table; link.<name>, no symbol of the executable matching "picture" or
# a NOT_LINKED regex; man.<name>.render, the page shows without a groff
# warning and its .TH line carries the project's version; and
# man.<name>.diagnostics, every error line the case tables under the
# DIAGNOSTICS folder expect is listed on the page.
function(suite_command_tests name page)
  cmake_parse_arguments(arg "" "DIAGNOSTICS" "TABLES;NOT_LINKED" ${ARGN})
  foreach(table IN LISTS arg_TABLES)
    add_program_cases(${name} ${PROJECT_SOURCE_DIR}/${table})
  endforeach()
  add_python_test(NAME link.${name} LABEL link SKIP_RETURN_CODE 77
                  SCRIPT ${PROJECT_SOURCE_DIR}/tests/link/check_symbols.py
                  ARGS $<TARGET_FILE:${name}> picture ${arg_NOT_LINKED})
  set(check ${PROJECT_SOURCE_DIR}/tests/man/check_man_page.py)
  add_python_test(NAME man.${name}.render LABEL man SKIP_RETURN_CODE 77
                  SCRIPT ${check} ARGS render ${page} ${PROJECT_VERSION})
  add_python_test(NAME man.${name}.diagnostics LABEL man
                  SCRIPT ${check} ARGS diagnostics ${page} ${arg_DIAGNOSTICS})
endfunction()
