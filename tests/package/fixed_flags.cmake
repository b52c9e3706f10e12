# The fixed hardening flags, used where dpkg-buildflags is missing, are the
# ones dpkg-buildflags gives on Debian 12; elsewhere (another release, no
# dpkg-buildflags) there is nothing to compare with and the test is skipped.
#   cmake -DPROJECT_SOURCE_DIR=<source> -DDPKG_BUILDFLAGS=<tool or empty> -P fixed_flags.cmake
include(${PROJECT_SOURCE_DIR}/cmake/suite_hardening.cmake)
if(EXISTS /etc/debian_version)
  file(READ /etc/debian_version release)
endif()
if(NOT DPKG_BUILDFLAGS OR NOT release MATCHES "^12\\.")
  message(STATUS "skipped: no dpkg-buildflags of Debian 12 to compare the fixed flags with")
  return()
endif()
suite_hardening_flags(tool_compile tool_link ${DPKG_BUILDFLAGS})
suite_hardening_flags(fixed_compile fixed_link "")
if(NOT tool_compile STREQUAL fixed_compile OR NOT tool_link STREQUAL fixed_link)
  message(FATAL_ERROR "the fixed hardening flags [${fixed_compile}] [${fixed_link}] are not "
                      "dpkg-buildflags' [${tool_compile}] [${tool_link}]")
endif()
message(STATUS "the fixed flags are dpkg-buildflags': ${fixed_compile}; ${fixed_link}")
