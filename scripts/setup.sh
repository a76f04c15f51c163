#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages Aimwell needs to build, run and test.
# Idempotent: does nothing when everything is present. Works as root or via sudo.
#   scripts/setup.sh           the native packages
#   scripts/setup.sh --arm64   also the 64-bit ARM cross toolchain, qemu and the arm64
#                              versions of every library below (Debian multiarch), and
#                              Bullet built for it from Debian's source package into a
#                              cache (scripts/arm64-libs.sh; once)
#   scripts/setup.sh --ci      also the tools of the CI's checks (clang, clang-tidy,
#                              clang-format, ccache, python3)
#   scripts/setup.sh --web     also emscripten, chromium (the browser tests) and node, a
#                              deb-src entry if there is none, and the web build's four
#                              libraries built from Debian's source packages into
#                              ${AIMWELL_CACHE:-$HOME/.cache/aimwell}/web (once; see
#                              scripts/web-libs.sh)
#   scripts/setup.sh --windows also the mingw-w64 cross compiler, Wine and Xvfb, and the
#                              Windows libraries built from Debian's source packages into
#                              ${AIMWELL_CACHE:-$HOME/.cache/aimwell}/mingw (once; see
#                              scripts/windows-libs.sh)
set -euo pipefail

arm64=0
ci=0
web=0
windows=0
for arg in "$@"; do
  case "$arg" in
    --arm64) arm64=1 ;;
    --ci) ci=1 ;;
    --web) web=1 ;;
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
  libboost1.81-dev zlib1g-dev  # aimwell-server: Beast and Asio (header-only), gzip of the web build's files
  openjdk-17-jdk-headless  # javac, jni.h and libjvm: the Java bridge and its JVM test
)

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

missing=()
for p in "${PACKAGES[@]}"; do
  installed "$p" || missing+=("$p")
done

if [ $ci -eq 1 ]; then
  for p in clang clang-tidy clang-format ccache python3; do
    installed "$p" || missing+=("$p")
  done
fi

if [ $arm64 -eq 1 ]; then
  # The cross build links the arm64 builds of the same libraries; packages that are
  # the same on every architecture (headers only) are shared with the native build.
  for p in g++-aarch64-linux-gnu qemu-user-static dpkg-dev; do
    installed "$p" || missing+=("$p")
  done
  for p in "${PACKAGES[@]}"; do
    case "$p" in lib*) ;; *) continue ;; esac
    # Boost is used header-only: the native package's headers serve the cross build too.
    case "$p" in libboost*) continue ;; esac
    if [ "$(dpkg-query -W -f='${Architecture}' "$p" 2>/dev/null)" = "all" ]; then
      continue
    fi
    installed "$p:arm64" || missing+=("$p:arm64")
  done
fi

if [ $web -eq 1 ]; then
  # tcl: SQLite's amalgamation is generated natively; dpkg-dev unpacks the sources.
  for p in emscripten chromium tcl dpkg-dev; do
    installed "$p" || missing+=("$p")
  done
  # node and npm (the browser tests): a node installed another way also counts.
  command -v node >/dev/null 2>&1 || installed nodejs || missing+=(nodejs)
  command -v npm >/dev/null 2>&1 || installed npm || missing+=(npm)
fi

if [ $windows -eq 1 ]; then
  # meson builds libepoxy; tcl makes SQLite's amalgamation; dpkg-dev unpacks sources.
  for p in g++-mingw-w64-x86-64-posix wine wine64 xvfb xauth meson ninja-build tcl dpkg-dev; do
    installed "$p" || missing+=("$p")
  done
fi

# Libraries built from Debian's source packages need a deb-src entry.
need_deb_src=0
if [ $arm64 -eq 1 ] || [ $web -eq 1 ] || [ $windows -eq 1 ]; then
  apt-cache showsrc bullet 2>/dev/null | grep -q '^Package:' || need_deb_src=1
fi
deb_src_file=/etc/apt/sources.list.d/aimwell-deb-src.sources

# The libraries built from source, each into its cache once (later runs find them).
build_libs() {
  if [ $arm64 -eq 1 ]; then "$(dirname "$0")/arm64-libs.sh" >/dev/null; fi
  if [ $web -eq 1 ]; then "$(dirname "$0")/web-libs.sh"; fi
  if [ $windows -eq 1 ]; then "$(dirname "$0")/windows-libs.sh"; fi
}

if [ ${#missing[@]} -eq 0 ] && [ $need_deb_src -eq 0 ]; then
  build_libs
  exit 0
fi

[ ${#missing[@]} -eq 0 ] || echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "setup: need root or sudo to install: ${missing[*]} (or to add $deb_src_file)" >&2
  exit 1
fi
if [ $arm64 -eq 1 ] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
  "${SUDO[@]}" dpkg --add-architecture arm64
fi
# Other package installs may hold the lock for a while: wait instead of failing.
apt=(apt-get -o DPkg::Lock::Timeout=600)
if [ $need_deb_src -eq 1 ]; then
  # The same mirror and suites as the binary entries, for source packages only.
  echo "Adding $deb_src_file (source packages of the libraries built here)"
  . /etc/os-release
  printf '%s\n' "Types: deb-src" "URIs: http://deb.debian.org/debian" \
    "Suites: $VERSION_CODENAME $VERSION_CODENAME-updates" "Components: main" \
    "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" | "${SUDO[@]}" tee "$deb_src_file" >/dev/null
fi
"${SUDO[@]}" "${apt[@]}" update
if [ ${#missing[@]} -gt 0 ]; then
  DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
fi
build_libs
