# add_suite_program: the one place a program of the suite is registered.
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
#   - with SUITE_FUZZ, the fuzz target <program>_fuzz (fuzz/<program>_fuzz.cpp)
#     and, for a program whose folder has the picture header
#     <program>_picture.hpp, <program>_picture_fuzz
#     (fuzz/<program>_picture_fuzz.cpp), which links <program>_picture, or
#     <program>_lib where the picture is part of the core's library; both
#     are seeded with the program's inputs (cmake/suite_fuzz.cmake).
# Each of those files must exist. The program's name joins the global list
# SUITE_PROGRAMS, which the top-level CMakeLists.txt reads into
# `suite_programs` for everything that covers all programs at once. The
# program's folder (the one that calls add_suite_program, whose <program>.hpp
# declares run_<program> and <program>_about) is the target property
# SUITE_FOLDER of <program>_lib (suite_program_info below reads it). Under
# Emscripten (the web preset) only the libraries are made: the browser
# playground links them.
# The program's test folder is tests/<folder>; the malformed-input test and
# the fuzz seeds (the target property SUITE_TESTS_DIR) start from the inputs
# of its top-level case tables.
set(suite_cmake_dir ${CMAKE_CURRENT_LIST_DIR})

function(add_suite_program)
  cmake_parse_arguments(arg "" "NAME;MAIN" "SOURCES;PICTURE;LIBS;DEFINES;CASES;NOT_LINKED"
                        ${ARGN})
  set(name ${arg_NAME})
  if(NOT name OR NOT arg_MAIN OR arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "add_suite_program(NAME n MAIN main.cpp [SOURCES ...] ...): "
                        "bad arguments ${ARGN}")
  endif()
  set(page ${PROJECT_SOURCE_DIR}/man/${name}.1)
  set(example ${PROJECT_SOURCE_DIR}/examples/${name})
  set(fuzz_source ${PROJECT_SOURCE_DIR}/fuzz/${name}_fuzz.cpp)
  set(picture_header ${CMAKE_CURRENT_SOURCE_DIR}/${name}_picture.hpp)
  set(picture_fuzz_source)
  if(EXISTS ${picture_header})
    set(picture_fuzz_source ${PROJECT_SOURCE_DIR}/fuzz/${name}_picture_fuzz.cpp)
  endif()
  foreach(file ${page} ${example}.in ${example}.out ${fuzz_source} ${picture_fuzz_source})
    if(NOT EXISTS ${file})
      message(FATAL_ERROR "Program ${name} has no ${file}")
    endif()
  endforeach()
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
  set_target_properties(${name}_lib PROPERTIES SUITE_FOLDER ${folder})
  if(arg_PICTURE)
    add_library(${name}_picture STATIC ${arg_PICTURE})
    target_link_libraries(${name}_picture PUBLIC ${name}_lib)
    set_property(GLOBAL APPEND PROPERTY SUITE_PICTURES ${name})
  endif()
  if(EMSCRIPTEN)
    return()
  endif()
  add_executable(${name} ${arg_MAIN})
  target_link_libraries(${name} PRIVATE ${name}_lib)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin
                                           SUITE_TESTS_DIR ${tests_dir})

  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

  if(SUITE_TESTS)
    suite_program_tests(${name} ${page} ${example} ${tests_dir} "${arg_CASES}"
                        "${arg_NOT_LINKED}")
  endif()
  if(SUITE_FUZZ)
    add_suite_fuzz_target(${name}_fuzz SOURCE ${fuzz_source} LIBS ${name}_lib
                          SEEDS inputs ${name} ${tests_dir})
    if(picture_fuzz_source)
      set(picture_lib ${name}_lib)
      if(TARGET ${name}_picture)
        set(picture_lib ${name}_picture)
      endif()
      add_suite_fuzz_target(${name}_picture_fuzz SOURCE ${picture_fuzz_source} LIBS ${picture_lib}
                            SEEDS inputs ${name} ${tests_dir})
    endif()
  endif()
endfunction()

function(suite_program_tests name page example tests_dir tables not_linked)
  foreach(table IN LISTS tables)
    add_program_cases(${name} ${PROJECT_SOURCE_DIR}/${table})
  endforeach()

  add_python_test(NAME link.${name} LABEL link SKIP_RETURN_CODE 77
                  SCRIPT ${PROJECT_SOURCE_DIR}/tests/link/check_symbols.py
                  ARGS $<TARGET_FILE:${name}> picture ${not_linked})

  add_python_test(NAME malformed.${name} LABEL malformed TIMEOUT 600
                  SCRIPT ${PROJECT_SOURCE_DIR}/tests/malformed/malformed.py
                  ARGS $<TARGET_FILE:${name}> ${tests_dir})

  # render: groff and man show the page without a warning, and its .TH line
  # carries the project's version; diagnostics: every error line the case
  # tables expect is listed on the page; example: the page's example is
  # examples/<program>.in and .out, and what the program prints.
  set(check ${PROJECT_SOURCE_DIR}/tests/man/check_man_page.py)
  add_python_test(NAME man.${name}.render LABEL man SKIP_RETURN_CODE 77
                  SCRIPT ${check} ARGS render ${page} ${PROJECT_VERSION})
  add_python_test(NAME man.${name}.diagnostics LABEL man
                  SCRIPT ${check} ARGS diagnostics ${page} ${PROJECT_SOURCE_DIR}/tests)
  add_python_test(NAME man.${name}.example LABEL man SKIP_RETURN_CODE 77
                  SCRIPT ${check} ARGS example ${page} $<TARGET_FILE:${name}> ${example}.in)
endfunction()

# suite_program_info(<program> [FOLDER <var>] [TITLE <var>])
#
# What the registration knows of a registered program, for whatever lists
# all of them (the browser playground's registry): the folder that
# registered it, and its title, the text after "<program> \-" on the NAME
# line of its manual page.
function(suite_program_info name)
  cmake_parse_arguments(arg "" "FOLDER;TITLE" "" ${ARGN})
  if(NOT TARGET ${name}_lib)
    message(FATAL_ERROR "suite_program_info: ${name} is not a registered program")
  endif()
  if(arg_FOLDER)
    get_target_property(folder ${name}_lib SUITE_FOLDER)
    set(${arg_FOLDER} ${folder} PARENT_SCOPE)
  endif()
  if(arg_TITLE)
    file(STRINGS ${PROJECT_SOURCE_DIR}/man/${name}.1 line REGEX "^${name} \\\\- " LIMIT_COUNT 1)
    string(REGEX REPLACE "^${name} \\\\- " "" title "${line}")
    string(REPLACE "\\-" "-" title "${title}")
    string(REPLACE "\\(en" "–" title "${title}")
    if(title STREQUAL "")
      message(FATAL_ERROR "man/${name}.1 has no NAME line '${name} \\- <title>'")
    endif()
    set(${arg_TITLE} "${title}" PARENT_SCOPE)
  endif()
endfunction()
