# Tools that a preset needs beyond a compiler and CMake. Configure installs
# nothing: ./setup.sh does, one group of tools a flag, and a missing tool
# is named in one line with the group and the Debian package that provide it.

# suite_missing_tool(<piece>...): stops the configure with one line, the
# pieces joined. The leading space keeps CMake from wrapping it.
function(suite_missing_tool)
  string(CONCAT line ${ARGN})
  message(FATAL_ERROR " ${line}")
endfunction()

# suite_find_tool(<var> NAME <program> PACKAGE <Debian package>
#                 GROUP <setup.sh group> FOR <what needs it> [OPTIONAL])
#
# Stores the tool's path in the cache variable <var>; a path given there
# beforehand (-D<var>=...) is used as it is. A missing tool stops the
# configure, or with OPTIONAL leaves <var> false after one status line, for
# the caller to do without it.
function(suite_find_tool var)
  cmake_parse_arguments(arg "OPTIONAL" "NAME;PACKAGE;GROUP;FOR" "" ${ARGN})
  find_program(${var} ${arg_NAME})
  if(${var} AND EXISTS "${${var}}")
    return()
  endif()
  if(${var})
    set(where " (not at ${${var}})")
  endif()
  string(CONCAT line "${arg_FOR} needs ${arg_NAME}${where}: run ./setup.sh --${arg_GROUP} "
                     "(Debian package ${arg_PACKAGE})")
  if(arg_OPTIONAL)
    message(STATUS "${line}")
    set(${var} "${var}-NOTFOUND" PARENT_SCOPE)
  else()
    suite_missing_tool("${line}")
  endif()
endfunction()
