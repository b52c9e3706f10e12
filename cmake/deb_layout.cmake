# Runs inside cpack after the install tree is staged, for every generator;
# changes only the .deb's tree, to the layout Debian's policy asks for:
#   - manual pages and the changelog compressed with gzip -9n (no name, no
#     time stamp, so the package is reproducible);
#   - the licence as share/doc/<package>/copyright;
#   - a changelog in Debian's format (the package is native, so lintian reads
#     share/doc/<package>/changelog.gz as one), whose one entry points to
#     CHANGELOG.md and takes its date from that file's heading for the
#     version, which must be there;
#   - binaries without the .comment and .note sections, as Debian strips them.
# The .tar.gz keeps the tree `cmake --install` makes.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(root ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
set(doc ${root}/${CPACK_SUITE_DOCDIR})

find_program(gzip gzip REQUIRED)
function(gzip_file file)
  execute_process(COMMAND ${gzip} -9nf ${file} RESULT_VARIABLE status)
  if(NOT status STREQUAL "0")
    message(FATAL_ERROR "gzip -9n ${file} failed")
  endif()
endfunction()

foreach(program IN LISTS CPACK_SUITE_PROGRAMS CPACK_SUITE_TOOLS)
  gzip_file(${root}/${CPACK_SUITE_MANDIR}/man1/${program}.1)
  execute_process(COMMAND ${CPACK_SUITE_STRIP} --remove-section=.comment --remove-section=.note
                          ${root}/${CPACK_SUITE_BINDIR}/${program} RESULT_VARIABLE status)
  if(NOT status STREQUAL "0")
    message(FATAL_ERROR "strip ${program} failed")
  endif()
endforeach()
file(RENAME ${doc}/LICENSE ${doc}/copyright)

string(REPLACE "." "\\." version_pattern ${CPACK_PACKAGE_VERSION})
file(STRINGS ${doc}/CHANGELOG.md heading ENCODING UTF-8 REGEX "^## ${version_pattern} ")
if(NOT heading MATCHES " ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])$")
  message(FATAL_ERROR "CHANGELOG.md has no heading \"## ${CPACK_PACKAGE_VERSION} — YYYY-MM-DD\"")
endif()
execute_process(COMMAND date -u -R -d ${CMAKE_MATCH_1} OUTPUT_VARIABLE date
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
file(WRITE ${doc}/changelog
     "${CPACK_PACKAGE_NAME} (${CPACK_PACKAGE_VERSION}) unstable; urgency=medium\n\n"
     "  * Release ${CPACK_PACKAGE_VERSION}: the changes are listed in CHANGELOG.md\n"
     "    beside this file.\n\n"
     " -- ${CPACK_PACKAGE_CONTACT}  ${date}\n")
gzip_file(${doc}/changelog)
