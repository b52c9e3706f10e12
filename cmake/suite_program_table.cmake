# suite_write_program_table(<header> [RECORD <type> ENTRY <entry> [INCLUDE <file>...]]
#                           [PICTURES])
#
# Writes a C++ header that lists every program add_suite_program has
# registered (the global property SUITE_PROGRAMS), in registration order,
# including each program's <folder>/<program>.hpp, which declares
# run_<program> and <program>_about (the folder from suite_program_info). A
# target that includes the header links the programs' <program>_lib.
#
# Without RECORD the table holds what the code needs to run each program
# in-process:
#
#   struct suite_program { const char* name; const program_about* about;
#                          int (*run)(console); };
#   inline constexpr suite_program suite_program_table[] = {...};
#
# With RECORD the table is `inline constexpr <type> <type>s[]`, each entry
# the ENTRY text with @program@ standing for the program's name, and the
# INCLUDE files (which declare <type>) come first. PICTURES also includes
# each program's <folder>/<program>_picture.hpp, for entries that name the
# picture entry point, and stops the configure for a program without one.
#
# The header is rewritten only when its text changes.
function(suite_write_program_table header)
  cmake_parse_arguments(arg "PICTURES" "RECORD;ENTRY" "INCLUDE" ${ARGN})
  get_property(programs GLOBAL PROPERTY SUITE_PROGRAMS)
  if(arg_RECORD)
    set(record ${arg_RECORD})
    set(entry "${arg_ENTRY}")
    set(table_name ${arg_RECORD}s)
    set(preamble "")
    foreach(file IN LISTS arg_INCLUDE)
      string(APPEND preamble "#include \"${file}\"\n")
    endforeach()
    set(definition "")
  else()
    set(record suite_program)
    set(entry "{\"@program@\", &@program@_about, run_@program@}")
    set(table_name suite_program_table)
    set(preamble "#include \"common/command_line.hpp\"\n#include \"common/console.hpp\"\n")
    set(definition "
struct suite_program {
    const char* name;
    const program_about* about;
    int (*run)(console);
};
")
  endif()
  set(includes "")
  set(entries "")
  foreach(program IN LISTS programs)
    suite_program_info(${program} FOLDER folder)
    string(APPEND includes "#include \"${folder}/${program}.hpp\"\n")
    if(arg_PICTURES)
      if(NOT TARGET ${program}_picture)
        message(FATAL_ERROR "${program} has no picture (add_suite_program ... PICTURE ...)")
      endif()
      string(APPEND includes "#include \"${folder}/${program}_picture.hpp\"\n")
    endif()
    string(REPLACE "@program@" "${program}" one "${entry}")
    string(APPEND entries "    ${one},\n")
  endforeach()
  file(CONFIGURE OUTPUT ${header} @ONLY CONTENT
"// Written by suite_write_program_table (cmake/suite_program_table.cmake) from
// the programs' registration; not to be edited.
#pragma once

${preamble}${includes}${definition}
inline constexpr ${record} ${table_name}[] = {
${entries}};
")
endfunction()
