# Reads the hardening off a built executable (readelf only, from binutils),
# each feature as the binary itself shows it:
#   pie              ELF type DYN with the PIE flag in DT_FLAGS_1;
#   relro            a GNU_RELRO program header;
#   bindnow          DT_BIND_NOW, BIND_NOW in DT_FLAGS or NOW in DT_FLAGS_1;
#   stack-protector  an import of __stack_chk_fail: -fstack-protector-strong
#                    guards every function with an array on its stack, and
#                    every program of the suite has one, report_failure,
#                    whose va_list is such an array (a program with no array
#                    anywhere on its stack would have nothing to guard);
#   fortify          at least one __*_chk import and no plain import of the
#                    printf family, which _FORTIFY_SOURCE=2 always turns into
#                    its checked forms in an optimised g++ build (a plain
#                    memcpy or memset may stay: the compiler keeps those where
#                    it can prove the size).
#
# include() it for check_hardening(), or run it on one binary:
#   cmake -DBINARY=<file> -DREADELF=<readelf> [-DEXPECT=<feature,...>] -P check_hardening.cmake
# which fails unless the missing features are exactly EXPECT, in the order
# above (default none).

# check_hardening(<binary> <readelf> <out>): <out> gets the features the
# binary lacks, each as "<feature>: <what was found instead>".
function(check_hardening binary readelf out)
  execute_process(COMMAND ${readelf} -W --file-header --program-headers --dynamic --dyn-syms
                          ${binary}
                  OUTPUT_VARIABLE elf RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status STREQUAL "0")
    message(FATAL_ERROR "readelf cannot read ${binary}: ${errors}")
  endif()
  set(missing)
  if(NOT elf MATCHES "Type: +DYN" OR NOT elf MATCHES "\\(FLAGS_1\\)[^\n]* PIE")
    list(APPEND missing "pie: not a position-independent executable")
  endif()
  if(NOT elf MATCHES "\n +GNU_RELRO ")
    list(APPEND missing "relro: no GNU_RELRO segment")
  endif()
  if(NOT elf MATCHES "\\(BIND_NOW\\)|\\(FLAGS\\)[^\n]* BIND_NOW|\\(FLAGS_1\\)[^\n]* NOW")
    list(APPEND missing "bindnow: symbols are bound lazily")
  endif()
  if(NOT elf MATCHES " __stack_chk_fail(@|\n)")
    list(APPEND missing "stack-protector: no __stack_chk_fail")
  endif()
  string(REGEX MATCHALL " (v?f?printf|v?s?n?printf|v?dprintf)(@[^\n]*)?\n" plain "${elf}")
  if(plain OR NOT elf MATCHES " __[a-z_]+_chk(@|\n)")
    string(REGEX REPLACE "[ \n]|@[^\n]*" "" plain "${plain}")
    list(REMOVE_DUPLICATES plain)
    list(JOIN plain ", " plain)
    if(plain)
      list(APPEND missing "fortify: unchecked ${plain}")
    else()
      list(APPEND missing "fortify: no checked (__*_chk) call")
    endif()
  endif()
  set(${out} ${missing} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  check_hardening(${BINARY} ${READELF} missing)
  set(features ${missing})
  list(TRANSFORM features REPLACE ":.*" "")
  string(REPLACE "," ";" expected "${EXPECT}")
  if(NOT "${features}" STREQUAL "${expected}")
    list(JOIN missing "; " missing)
    message(FATAL_ERROR "${BINARY}: expected missing [${EXPECT}], found [${missing}]")
  endif()
  list(JOIN missing "; " missing)
  message(STATUS "${BINARY}: missing [${missing}], as expected")
endif()
