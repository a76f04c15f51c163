#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages Aimwell needs to build, run and test.
# Idempotent: does nothing when everything is present. Works as root or via sudo.
#   scripts/setup.sh           the native packages
#   scripts/setup.sh --arm64   also the 64-bit ARM cross toolchain, qemu and the arm64
#                              versions of every library below (Debian multiarch)
#   scripts/setup.sh --ci      also the tools of the CI's checks (clang, clang-tidy,
#                              clang-format)
#   scripts/setup.sh --windows also the mingw-w64 cross compiler, Wine and Xvfb, and
#                              builds the Windows libraries from Debian's source
#                              packages into a cache (scripts/windows-libs.sh; once)
set -euo pipefail

arm64=0
ci=0
windows=0
for arg in "$@"; do
  case "$arg" in
    --arm64) arm64=1 ;;
    --ci) ci=1 ;;
    --windows) windows=1 ;;
    *) echo "setup: unknown option $arg" >&2; exit 2 ;;
  esac
done

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libbullet-dev libglm-dev nlohmann-json3-dev libsqlite3-dev
  libcpp-httplib-dev libfreetype-dev libstb-dev libepoxy-dev libegl-dev libgles-dev
  libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core
  libegl-mesa0 libgl1-mesa-dri
  libssl-dev libhiredis-dev redis-server  # aimwell-server: SHA-256 and random, Redis store and its tests
  openjdk-17-jdk-headless  # javac, jni.h and libjvm: the Java bridge and its JVM test
)

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

missing=()
for p in "${PACKAGES[@]}"; do
  installed "$p" || missing+=("$p")
done

if [ $ci -eq 1 ]; then
  for p in clang clang-tidy clang-format; do
    installed "$p" || missing+=("$p")
  done
fi

if [ $arm64 -eq 1 ]; then
  # The cross build links the arm64 builds of the same libraries; packages that are
  # the same on every architecture (headers only) are shared with the native build.
  for p in g++-aarch64-linux-gnu qemu-user-static; do
    installed "$p" || missing+=("$p")
  done
  for p in "${PACKAGES[@]}"; do
    case "$p" in lib*) ;; *) continue ;; esac
    if [ "$(dpkg-query -W -f='${Architecture}' "$p" 2>/dev/null)" = "all" ]; then
      continue
    fi
    installed "$p:arm64" || missing+=("$p:arm64")
  done
fi

if [ $windows -eq 1 ]; then
  # meson builds libepoxy; tclsh makes SQLite's amalgamation; dpkg-dev unpacks sources.
  for p in g++-mingw-w64-x86-64-posix wine wine64 xvfb xauth meson tcl dpkg-dev; do
    installed "$p" || missing+=("$p")
  done
fi

# The Windows libraries come from source packages: apt needs a deb-src entry.
needs_sources=0
if [ $windows -eq 1 ] && [ -z "$(apt-cache showsrc libsdl2 2>/dev/null | head -1)" ]; then
  needs_sources=1
fi

windows_libs() {
  if [ $windows -eq 1 ]; then
    "$(dirname "$0")/windows-libs.sh" >&2
  fi
}

if [ ${#missing[@]} -eq 0 ] && [ $needs_sources -eq 0 ]; then
  windows_libs
  exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "setup: need root or sudo to install: ${missing[*]}" >&2
  exit 1
fi
if [ $needs_sources -eq 1 ]; then
  # The same mirror and suites as the binary packages, for source packages.
  . /etc/os-release
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$VERSION_CODENAME" "$VERSION_CODENAME" | "${SUDO[@]}" tee /etc/apt/sources.list.d/aimwell-deb-src.sources >/dev/null
fi
if [ $arm64 -eq 1 ] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
  "${SUDO[@]}" dpkg --add-architecture arm64
fi
# Other package installs may hold the lock for a while: wait instead of failing.
apt=(apt-get -o DPkg::Lock::Timeout=600)
"${SUDO[@]}" "${apt[@]}" update
DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
windows_libs
