# The hardening of the distribution's own builds, for the packages
# (SUITE_HARDENING, the package preset): the preprocessor, compile and link
# flags that Debian's dpkg-buildflags gives a package with every hardening
# feature on (hardening=+all, as packages that want BIND_NOW ask), less its
# -g and -O flags: the optimisation stays the build type's, and cpack strips
# the binaries. Without dpkg-buildflags (another distribution, or Debian
# without dpkg-dev) the fixed set below, Debian 12's flags for the same
# request, stands in. Every object is compiled and linked as a
# position-independent executable, which Debian's compilers do unasked.
#
# The package test reads the result off the packaged binaries
# (check_hardening.cmake).

# suite_hardening_flags(<compile out> <link out> <dpkg-buildflags or "">):
# the compile flags (CPPFLAGS and CXXFLAGS) and the link flags (LDFLAGS) as
# lists. Run in the source folder, dpkg-buildflags maps it to "." in the
# objects' file names, as in a Debian build, and so does the fixed set.
function(suite_hardening_flags compile_out link_out tool)
  if(NOT tool)
    set(${compile_out} -Wdate-time -D_FORTIFY_SOURCE=2 -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                       -fstack-protector-strong -Wformat -Werror=format-security PARENT_SCOPE)
    set(${link_out} -Wl,-z,relro -Wl,-z,now PARENT_SCOPE)
    return()
  endif()
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    # Options of the environment come after hardening=+all and so win.
    execute_process(COMMAND ${CMAKE_COMMAND} -E env
                            "DEB_BUILD_MAINT_OPTIONS=hardening=+all $ENV{DEB_BUILD_MAINT_OPTIONS}"
                            ${tool} --get ${kind}
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE flags
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags_${kind} UNIX_COMMAND "${flags}")
    list(FILTER flags_${kind} EXCLUDE REGEX "^-[gO]")
  endforeach()
  set(${compile_out} ${flags_CPPFLAGS} ${flags_CXXFLAGS} PARENT_SCOPE)
  set(${link_out} ${flags_LDFLAGS} PARENT_SCOPE)
endfunction()

# In a configure (not when a test includes this file for the function).
if(NOT CMAKE_SCRIPT_MODE_FILE)
  suite_find_tool(SUITE_DPKG_BUILDFLAGS NAME dpkg-buildflags PACKAGE dpkg-dev GROUP package
                  FOR "Reading the distribution's build flags" OPTIONAL)
  suite_hardening_flags(compile link "${SUITE_DPKG_BUILDFLAGS}")
  if(SUITE_DPKG_BUILDFLAGS)
    set(source "dpkg-buildflags")
  else()
    set(source "Debian 12's, fixed")
  endif()
  list(JOIN compile " " shown_compile)
  list(JOIN link " " shown_link)
  message(STATUS "Hardening (${source}): ${shown_compile}; linking ${shown_link}")
  add_compile_options(${compile} -fPIE)
  add_link_options(${link} -pie)
endif()
