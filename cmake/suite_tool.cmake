# add_suite_tool: the one place a tool of the suite is registered, as
# add_suite_program is for the programs.
#
#   add_suite_tool(NAME <tool> MAIN <main.cpp> [LIBS <library>...]
#                  [CASES <table.json>...])
#
# It gives the tool, from its name alone:
#   - the executable <tool> in <build>/bin, beside the programs;
#   - install rules for it and its manual page man/<tool>.1;
#   - the tests: one <tool>.<case> test per case of each CASES table (paths
#     from the top of the source tree), link.<tool> (no picture entry point
#     is linked) and the man.<tool>.* checks of its page, the example of which
#     (man.<tool>.example) is a command line run with <build>/bin first in PATH.
# The tool's name joins the global list SUITE_TOOLS, which the top-level
# CMakeLists.txt reads into `suite_tools` for the packages.
function(add_suite_tool)
  cmake_parse_arguments(arg "" "NAME;MAIN" "LIBS;CASES" ${ARGN})
  suite_check_registration(add_suite_tool "NAME n MAIN main.cpp [LIBS ...] [CASES ...]" ${ARGN})
  set(name ${arg_NAME})
  set(page ${PROJECT_SOURCE_DIR}/man/${name}.1)
  suite_require_files(Tool ${name} ${page})
  set_property(GLOBAL APPEND PROPERTY SUITE_TOOLS ${name})
  suite_command(${name} ${arg_MAIN} ${page} ${arg_LIBS})

  if(SUITE_TESTS)
    suite_command_tests(${name} ${page} TABLES ${arg_CASES}
                        DIAGNOSTICS ${PROJECT_SOURCE_DIR}/tests/tools)
    # The page's example is a command line, run with <build>/bin first in PATH.
    add_python_test(NAME man.${name}.example LABEL man SKIP_RETURN_CODE 77
                    SCRIPT ${PROJECT_SOURCE_DIR}/tests/man/check_man_page.py
                    ARGS command-example ${page} $<TARGET_FILE_DIR:${name}>)
  endif()
endfunction()
