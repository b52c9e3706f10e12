# Packages: `cpack` (the `package` preset) makes a .tar.gz and a .deb of what
# `cmake --install` installs: the programs and the tools under bin/, their
# manual pages under share/man/man1/ and the licence and changelog under
# share/doc/console-suite/. For the .deb, cmake/deb_layout.cmake then lays the
# staged tree out as Debian expects (pages and changelog gzipped, the licence
# as copyright). With SUITE_PACKAGE_TESTS the package.* tests check both
# packages, reading the hardening off the extracted programs, running every
# example with them and the tools on one of them, and run lintian on the
# .deb; package.hardening shows that the hardening check finds each feature
# missing from a program built without any, and package.fixed_flags that the
# flags used where dpkg-buildflags is missing are its own
# (suite_hardening.cmake); package.quick_start_install runs the README's quick
# start and then its install on a copy of the source tree.
set(SUITE_PACKAGE_CONTACT "The console suite authors <console-suite@example.org>"
    CACHE STRING "Maintainer of the packages, as \"Name <address>\"")

set(CPACK_PACKAGE_NAME ${SUITE_PACKAGE_NAME})
set(CPACK_PACKAGE_VENDOR "The console suite authors")
set(CPACK_PACKAGE_CONTACT ${SUITE_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "six console programs that read one problem from stdin")
set(CPACK_PACKAGE_DESCRIPTION
    "Each program reads one problem instance from standard input, writes its
answer to standard output and exits, with a fixed exit status: elections
spreading over a graph of areas (area_election), the largest leaf-to-root word
of a lettered binary tree in three builds (leaf_word, leaf_word_trace,
leaf_word_linked), classes of equal rectangle sums of a matrix
(submatrix_classes) and size-capped merges of multisets (multiset_merge).
Every program has a manual page. Three tools check solutions of the
exercises against the suite's program: suite_gen writes inputs on demand and
test sets with the expected answers, suite_check runs a solution on many
inputs and shrinks the first difference to the smallest input that shows it,
or judges every case, and suite_grade grades a class of solutions at once.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR TGZ DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_FILE_NAME
    ${SUITE_PACKAGE_NAME}-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR})

execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE deb_architecture
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE status)
if(NOT status STREQUAL "0")
  set(deb_architecture amd64)
endif()
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${deb_architecture})
set(CPACK_DEBIAN_FILE_NAME ${SUITE_PACKAGE_NAME}_${PROJECT_VERSION}_${deb_architecture}.deb)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PRE_BUILD_SCRIPTS ${suite_cmake_dir}/deb_layout.cmake)
# Read by deb_layout.cmake, which runs inside cpack.
set(CPACK_SUITE_PROGRAMS ${suite_programs})
set(CPACK_SUITE_TOOLS ${suite_tools})
set(CPACK_SUITE_DOCDIR ${CMAKE_INSTALL_DOCDIR})
set(CPACK_SUITE_MANDIR ${CMAKE_INSTALL_MANDIR})
set(CPACK_SUITE_BINDIR ${CMAKE_INSTALL_BINDIR})
set(CPACK_SUITE_STRIP ${CMAKE_STRIP})
set(suite_tgz ${PROJECT_BINARY_DIR}/${CPACK_PACKAGE_FILE_NAME}.tar.gz)
set(suite_deb ${PROJECT_BINARY_DIR}/${CPACK_DEBIAN_FILE_NAME})
include(CPack)

if(SUITE_PACKAGE_TESTS)
  suite_find_tool(SUITE_DPKG_DEB NAME dpkg-deb PACKAGE dpkg GROUP package FOR "The package test")
  suite_find_tool(SUITE_LINTIAN NAME lintian PACKAGE lintian GROUP package
                  FOR "The package test")
  list(JOIN suite_programs "," programs)
  list(JOIN suite_tools "," tools)
  set(work ${PROJECT_BINARY_DIR}/package-test)
  foreach(kind deb tgz)
    add_test(NAME package.${kind}
             COMMAND ${CMAKE_COMMAND} -DKIND=${kind} -DPACKAGE=${suite_${kind}} -DPROGRAMS=${programs}
                     -DTOOLS=${tools}
                     -DDPKG_DEB=${SUITE_DPKG_DEB} -DEXAMPLES_DIR=${PROJECT_SOURCE_DIR}/examples
                     -DDOCDIR=${CMAKE_INSTALL_DOCDIR} -DMANDIR=${CMAKE_INSTALL_MANDIR}
                     -DBINDIR=${CMAKE_INSTALL_BINDIR} -DWORK_DIR=${work}/${kind}
                     -DREADELF=${CMAKE_READELF} -P ${suite_cmake_dir}/check_package.cmake)
  endforeach()
  add_test(NAME package.lintian
           COMMAND ${SUITE_LINTIAN} --fail-on error,warning --display-info ${suite_deb})

  # Not installed, so in no package.
  add_executable(unhardened ${PROJECT_SOURCE_DIR}/tests/package/unhardened.cpp)
  target_compile_options(unhardened PRIVATE -fno-stack-protector -U_FORTIFY_SOURCE -fno-PIE)
  target_link_options(unhardened PRIVATE -no-pie -Wl,-z,norelro -Wl,-z,lazy)
  add_test(NAME package.hardening
           COMMAND ${CMAKE_COMMAND} -DBINARY=$<TARGET_FILE:unhardened> -DREADELF=${CMAKE_READELF}
                   -DEXPECT=pie,relro,bindnow,stack-protector,fortify
                   -P ${suite_cmake_dir}/check_hardening.cmake)
  add_test(NAME package.fixed_flags
           COMMAND ${CMAKE_COMMAND} -DPROJECT_SOURCE_DIR=${PROJECT_SOURCE_DIR}
                   -DDPKG_BUILDFLAGS=${SUITE_DPKG_BUILDFLAGS}
                   -P ${PROJECT_SOURCE_DIR}/tests/package/fixed_flags.cmake)
  set_tests_properties(package.fixed_flags PROPERTIES SKIP_REGULAR_EXPRESSION "-- skipped: ")
  # The README's quick start on a copy of the source tree, then install.
  add_test(NAME package.quick_start_install
           COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DWORK_DIR=${work}/quick-start
                   -DPROGRAMS=${programs} -DTOOLS=${tools} -DBINDIR=${CMAKE_INSTALL_BINDIR}
                   -P ${PROJECT_SOURCE_DIR}/tests/package/quick_start.cmake)
  set_tests_properties(package.deb package.tgz package.lintian package.hardening
                       package.fixed_flags package.quick_start_install PROPERTIES LABELS package)
endif()
