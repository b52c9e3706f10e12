# The web preset's toolchain file: Emscripten's own, from the Debian package
# emscripten (./setup.sh --web) unless SUITE_EMSCRIPTEN names another
# Emscripten folder. Without it configure stops with one line.
set(SUITE_EMSCRIPTEN /usr/share/emscripten CACHE PATH "Emscripten's folder")
# The checks that CMake compiles in projects of their own see it too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SUITE_EMSCRIPTEN)
set(suite_emscripten_toolchain ${SUITE_EMSCRIPTEN}/cmake/Modules/Platform/Emscripten.cmake)
if(NOT EXISTS ${suite_emscripten_toolchain})
  include(${CMAKE_CURRENT_LIST_DIR}/../cmake/suite_find_tool.cmake)
  suite_missing_tool("The web build needs Emscripten (no ${suite_emscripten_toolchain}): "
                     "run ./setup.sh --web (Debian package emscripten)")
endif()
include(${suite_emscripten_toolchain})
