#!/usr/bin/env bash
# Builds the four libraries the web build links (SDL2, Bullet, FreeType, SQLite) with
# emscripten from Debian's source packages, into a cache folder:
#   ${AIMWELL_CACHE:-$HOME/.cache/aimwell}/web/emcc-<version>/<package>-<version>/
# Each library's folder is named by the emscripten and source package versions, so a
# later run with the same versions reuses it and a new version builds beside it.
# Prints the prefix the CMake toolchain reads (AIMWELL_WEB_LIBS) as its last line.
# Called by scripts/setup.sh --web (which installs emscripten and the deb-src entry).
set -euo pipefail

export NODE_PATH=/usr/share/nodejs
cache="${AIMWELL_CACHE:-$HOME/.cache/aimwell}/web"
emver=$(emcc -dumpversion)
# Every object of a -pthread link must be built with -pthread: the libraries are too.
flags="-pthread"
root="$cache/emcc-$emver-pthread"
jobs="${AIMWELL_JOBS:-$(($(nproc) < 8 ? $(nproc) : 8))}"
mkdir -p "$root/src"

srcver() { apt-cache showsrc "$1" | sed -n 's/^Version: //p' | head -n 1; }

# fetch PACKAGE: unpacks the source package once into $root/src and prints its folder.
fetch() {
  local pkg=$1 ver dir
  ver=$(srcver "$pkg")
  [ -n "$ver" ] || { echo "web-libs: no source package $pkg (is a deb-src entry there?)" >&2; return 1; }
  dir="$root/src/$pkg-$ver"
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" && mkdir -p "$dir"
    (cd "$dir" && apt-get source --download-only "$pkg=$ver" >&2 && dpkg-source -x --no-check ./*.dsc tree >&2)
    touch "$dir/.unpacked"
  fi
  echo "$dir/tree"
}

# built PACKAGE: true when the library's prefix for this version is complete.
prefix_of() { echo "$root/$1-$(srcver "$1")"; }
built() { [ -f "$(prefix_of "$1")/.done" ]; }

build_cmake() {
  local pkg=$1
  shift
  built "$pkg" && return 0
  local src prefix
  src=$(fetch "$pkg")
  prefix=$(prefix_of "$pkg")
  echo "web-libs: building $pkg into $prefix"
  rm -rf "$prefix" "$root/build-$pkg"
  emcmake cmake -S "$src" -B "$root/build-$pkg" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" "$@" >"$root/build-$pkg.log" 2>&1 ||
    { tail -n 40 "$root/build-$pkg.log" >&2; return 1; }
  cmake --build "$root/build-$pkg" -j "$jobs" >>"$root/build-$pkg.log" 2>&1 &&
    cmake --install "$root/build-$pkg" >>"$root/build-$pkg.log" 2>&1 ||
    { tail -n 40 "$root/build-$pkg.log" >&2; return 1; }
  rm -rf "$root/build-$pkg"
  touch "$prefix/.done"
}

build_sqlite() {
  built sqlite3 && return 0
  local src prefix
  src=$(fetch sqlite3)
  prefix=$(prefix_of sqlite3)
  echo "web-libs: building sqlite3 into $prefix"
  rm -rf "$prefix" "$root/build-sqlite3"
  mkdir -p "$root/build-sqlite3" "$prefix/include" "$prefix/lib"
  # The amalgamation is generated natively (needs tclsh), then compiled with emcc.
  (cd "$root/build-sqlite3" && "$src/configure" >build.log 2>&1 && make -j "$jobs" sqlite3.c >>build.log 2>&1) ||
    { tail -n 40 "$root/build-sqlite3/build.log" >&2; return 1; }
  (cd "$root/build-sqlite3" &&
    emcc -O2 $flags -DSQLITE_OMIT_LOAD_EXTENSION \
      -c sqlite3.c -o sqlite3.o && emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o)
  cp "$root/build-sqlite3/sqlite3.h" "$root/build-sqlite3/sqlite3ext.h" "$prefix/include/" 2>/dev/null ||
    cp "$root/build-sqlite3/sqlite3.h" "$prefix/include/"
  rm -rf "$root/build-sqlite3"
  touch "$prefix/.done"
}

start=$(date +%s)
build_cmake libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=ON
build_cmake bullet -DBUILD_SHARED_LIBS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF \
  -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_BULLET3=OFF \
  -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DBUILD_PYBULLET=OFF -DUSE_DOUBLE_PRECISION=OFF \
  -DINSTALL_LIBS=ON
build_cmake freetype -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build_sqlite
echo "web-libs: ready in $(($(date +%s) - start)) s"
# One folder of links the toolchain reads, whatever the versions.
current="$root/current"
rm -rf "$current.new" && mkdir -p "$current.new"
for pkg in libsdl2 bullet freetype sqlite3; do
  ln -s "$(prefix_of "$pkg")" "$current.new/$pkg"
done
rm -rf "$current" && mv "$current.new" "$current"
echo "$current"
