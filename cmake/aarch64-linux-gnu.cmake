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
