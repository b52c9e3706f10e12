# suite_write_program_table(<header> [PROGRAMS <program>...])
#
# Writes a C++ header that lists programs of the suite, in registration order,
# with what the code needs to run each in-process: its name, its --help text
# (<program>_about) and its entry function (run_<program>), from the header
# <folder>/<program>.hpp of the folder that registered it. PROGRAMS defaults
# to every program add_suite_program has registered (the global property
# SUITE_PROGRAMS); the folder comes from suite_program_info.
# A target that includes the header links the programs' <program>_lib.
#
#   struct suite_program { const char* name; const program_about* about;
#                          int (*run)(console); };
#   inline constexpr suite_program suite_program_table[] = {...};
#
# The header is rewritten only when its text changes.
function(suite_write_program_table header)
  cmake_parse_arguments(arg "" "" "PROGRAMS" ${ARGN})
  set(programs ${arg_PROGRAMS})
  if(NOT programs)
    get_property(programs GLOBAL PROPERTY SUITE_PROGRAMS)
  endif()
  set(includes "")
  set(entries "")
  foreach(program IN LISTS programs)
    suite_program_info(${program} FOLDER folder)
    string(APPEND includes "#include \"${folder}/${program}.hpp\"\n")
    string(APPEND entries "    {\"${program}\", &${program}_about, run_${program}},\n")
  endforeach()
  file(CONFIGURE OUTPUT ${header} @ONLY CONTENT
"// Written by suite_write_program_table (cmake/suite_program_table.cmake) from
// the programs' registration; not to be edited.
#pragma once

#include \"common/command_line.hpp\"
#include \"common/console.hpp\"
${includes}
struct suite_program {
    const char* name;
    const program_about* about;
    int (*run)(console);
};

inline constexpr suite_program suite_program_table[] = {
${entries}};
")
endfunction()
