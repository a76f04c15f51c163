# Cross-build for 64-bit ARM Linux against Debian's multiarch libraries
# (scripts/setup.sh --arm64 installs them beside the native ones):
#   cmake -S . -B build-arm64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
# Test programs run under user-mode emulation; the machine has no binfmt_misc handler,
# so everything that starts an arm64 program puts CMAKE_CROSSCOMPILING_EMULATOR in front.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# The libraries and headers come from the multiarch folders under /usr; the programs
# that run during the build (pkg-config, the host's tools) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /usr)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)

# `-L /` takes the loader and libraries from the multiarch folders, where the arm64
# libc matches the rest; with the cross package's own loader under
# /usr/aarch64-linux-gnu every pthread_create spins forever.
find_program(AIMWELL_QEMU_AARCH64 qemu-aarch64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${AIMWELL_QEMU_AARCH64} -L /)

# Bullet built from source with unfused multiply-adds (scripts/arm64-libs.sh) comes
# ahead of Debian's arm64 Bullet, which is built with FMA contraction: with it a seeded
# session computes the same bits as on x86-64. AIMWELL_ARM64_PREFIX names another
# prefix ("none": Debian's libraries only).
if(NOT AIMWELL_ARM64_PREFIX)
  if(DEFINED ENV{AIMWELL_ARM64_PREFIX})
    set(AIMWELL_ARM64_PREFIX $ENV{AIMWELL_ARM64_PREFIX})
  elseif(DEFINED ENV{AIMWELL_CACHE})
    set(AIMWELL_ARM64_PREFIX $ENV{AIMWELL_CACHE}/arm64/current)
  else()
    set(AIMWELL_ARM64_PREFIX $ENV{HOME}/.cache/aimwell/arm64/current)
  endif()
endif()
if(EXISTS ${AIMWELL_ARM64_PREFIX}/lib/pkgconfig/bullet.pc)
  file(REAL_PATH ${AIMWELL_ARM64_PREFIX} aimwell_arm64_prefix)
  list(APPEND CMAKE_FIND_ROOT_PATH ${aimwell_arm64_prefix})
  set(ENV{PKG_CONFIG_LIBDIR} ${aimwell_arm64_prefix}/lib/pkgconfig:$ENV{PKG_CONFIG_LIBDIR})
endif()
