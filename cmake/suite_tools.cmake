# suite_find_tool(<var> NAME <program> PACKAGE <Debian package> FOR <what needs it>)
#
# Finds a tool that one preset needs beyond a compiler and CMake (gcovr for
# the coverage report, lintian for the package check) and stores its path in
# <var>. When it is missing and configure runs as root where apt-get exists,
# as CI does, it installs the Debian package; otherwise it stops, naming the
# package to install.
function(suite_find_tool var)
  cmake_parse_arguments(arg "" "NAME;PACKAGE;FOR" "" ${ARGN})
  find_program(${var} ${arg_NAME})
  if(NOT ${var})
    find_program(suite_apt_get apt-get)
    execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE
                    ERROR_QUIET)
    if(suite_apt_get AND uid STREQUAL "0")
      message(STATUS "${arg_FOR} needs ${arg_NAME}: installing the package ${arg_PACKAGE}")
      execute_process(COMMAND ${suite_apt_get} update -qq)
      execute_process(COMMAND ${CMAKE_COMMAND} -E env DEBIAN_FRONTEND=noninteractive
                              ${suite_apt_get} install -y -qq --no-install-recommends
                              ${arg_PACKAGE})
      unset(${var} CACHE)
      find_program(${var} ${arg_NAME})
    endif()
  endif()
  if(NOT ${var})
    message(FATAL_ERROR "${arg_FOR} needs ${arg_NAME}: install the package ${arg_PACKAGE}")
  endif()
endfunction()
