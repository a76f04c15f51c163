# The web build: emscripten (Debian's, /usr/share/emscripten) with the libraries that
# scripts/setup.sh --web builds from Debian's source packages.
#   cmake --preset web            (CMakePresets.json), or
#   cmake -S . -B build-web -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/web/Toolchain.cmake
# AIMWELL_WEB_LIBS: the libraries' folder (scripts/web-libs.sh prints it); by default
# ${AIMWELL_CACHE:-$HOME/.cache/aimwell}/web/emcc-<version>-pthread/current.
set(AIMWELL_EMSCRIPTEN_ROOT "/usr/share/emscripten" CACHE PATH "emscripten's folder")
# emcc runs node scripts that need Debian's node modules (acorn): node 20 does not look
# in /usr/share/nodejs by itself.
set(ENV{NODE_PATH} "/usr/share/nodejs")
include(${AIMWELL_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

if(NOT AIMWELL_WEB_LIBS)
  if(DEFINED ENV{AIMWELL_WEB_LIBS})
    set(AIMWELL_WEB_LIBS "$ENV{AIMWELL_WEB_LIBS}")
  else()
    if(DEFINED ENV{AIMWELL_CACHE})
      set(cache "$ENV{AIMWELL_CACHE}")
    else()
      set(cache "$ENV{HOME}/.cache/aimwell")
    endif()
    execute_process(COMMAND ${CMAKE_C_COMPILER} -dumpversion OUTPUT_VARIABLE emver OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(AIMWELL_WEB_LIBS "${cache}/web/emcc-${emver}-pthread/current")
  endif()
endif()
set(AIMWELL_WEB_LIBS "${AIMWELL_WEB_LIBS}" CACHE PATH "The web libraries (scripts/web-libs.sh)")
set(AIMWELL_WEB ON CACHE BOOL "The web build" FORCE)
# ... at build time too: the link runs those scripts.
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs CACHE STRING "")
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs CACHE STRING "")
