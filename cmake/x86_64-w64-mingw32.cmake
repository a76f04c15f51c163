# Cross-build for 64-bit Windows with Debian's mingw-w64 compilers (the -posix ones:
# std::thread and std::filesystem need the POSIX thread model). The libraries come from
# the prefix scripts/setup.sh --windows builds (scripts/windows-libs.sh); programs built
# here run under Wine:
#   cmake --preset windows        (or -DCMAKE_TOOLCHAIN_FILE=cmake/x86_64-w64-mingw32.cmake)
# The prefix is AIMWELL_MINGW_PREFIX (a CMake or environment variable), else the cache's
# ${AIMWELL_CACHE:-$HOME/.cache/aimwell}/mingw/current.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

if(NOT AIMWELL_MINGW_PREFIX)
  if(DEFINED ENV{AIMWELL_MINGW_PREFIX})
    set(AIMWELL_MINGW_PREFIX "$ENV{AIMWELL_MINGW_PREFIX}")
  elseif(DEFINED ENV{AIMWELL_CACHE})
    set(AIMWELL_MINGW_PREFIX "$ENV{AIMWELL_CACHE}/mingw/current")
  else()
    set(AIMWELL_MINGW_PREFIX "$ENV{HOME}/.cache/aimwell/mingw/current")
  endif()
endif()
# Resolved once, so a later rebuild of the cache does not move a configured tree.
file(REAL_PATH "${AIMWELL_MINGW_PREFIX}" AIMWELL_MINGW_PREFIX)
set(AIMWELL_MINGW_PREFIX "${AIMWELL_MINGW_PREFIX}" CACHE PATH "The Windows libraries' prefix")
# try_compile projects see the same prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES AIMWELL_MINGW_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 "${AIMWELL_MINGW_PREFIX}")
set(CMAKE_PREFIX_PATH "${AIMWELL_MINGW_PREFIX}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} "${AIMWELL_MINGW_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# The C++ runtime goes into each program (libwinpthread-1.dll stays a DLL beside it).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")

set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
