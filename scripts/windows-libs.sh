#!/usr/bin/env bash
# Builds the libraries the Windows (64-bit, mingw-w64) build of Aimwell links, from
# Debian's source packages, into a cache prefix:
#   ${AIMWELL_CACHE:-$HOME/.cache/aimwell}/mingw/<key>
# The key is a hash of the source packages' versions, the cross compiler's version and
# this script, so a prefix is built once and reused until one of them changes. The
# prefix last built or found is linked as .../mingw/current, which
# cmake/x86_64-w64-mingw32.cmake uses unless AIMWELL_MINGW_PREFIX names another.
# Run by `scripts/setup.sh --windows` (which installs the tools first); prints the prefix.
#
#   SDL2 (DLL), libepoxy (DLL, WGL only), Bullet (static: LinearMath, BulletCollision,
#   BulletDynamics, single precision), FreeType (static, no optional codecs), SQLite
#   (static, amalgamation made natively), GoogleTest and GoogleMock (static, from
#   /usr/src/googletest), the whole single-header cpp-httplib (Debian's installed
#   httplib.h is only the declarations of its split library), and the header-only GLM,
#   nlohmann-json and stb from the native packages.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
cache="${AIMWELL_CACHE:-$HOME/.cache/aimwell}/mingw"
toolchain="$root/cmake/x86_64-w64-mingw32.cmake"
jobs="${AIMWELL_JOBS:-$(nproc)}"
triple=x86_64-w64-mingw32
cc="$triple-gcc-posix"
cxx="$triple-g++-posix"

# Debian source package -> what it is built as below.
SOURCES=(libsdl2 libepoxy bullet freetype sqlite3 cpp-httplib)

source_version() {
  apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1
}
package_version() { dpkg-query -W -f='${Version}\n' "$1" 2>/dev/null | head -1; }

versions=""
for s in "${SOURCES[@]}"; do
  v="$(source_version "$s")"
  if [ -z "$v" ]; then
    echo "windows-libs: no source package $s (is there a deb-src entry? scripts/setup.sh --windows adds one)" >&2
    exit 1
  fi
  versions+="$s=$v"$'\n'
done
for p in googletest libglm-dev nlohmann-json3-dev libstb-dev; do
  versions+="$p=$(package_version "$p" | head -1)"$'\n'
done
versions+="compiler=$(package_version g++-mingw-w64-x86-64-posix) $(package_version mingw-w64-x86-64-dev)"$'\n'
versions+="recipe=$(sha256sum "$0" | cut -c1-16)"$'\n'
key="$(printf '%s' "$versions" | sha256sum | cut -c1-16)"
prefix="$cache/$key"

mkdir -p "$cache"
# One builder at a time per cache; a second waits and then finds the prefix made.
exec 9>"$cache/.lock"
flock 9

if [ -f "$prefix/.complete" ]; then
  ln -sfn "$key" "$cache/current"
  echo "$prefix"
  exit 0
fi

echo "windows-libs: building the libraries into $prefix (key $key):"
printf '%s' "$versions" | sed 's/^/  /'
work="$cache/work-$key"
stage="$cache/stage-$key"
rm -rf "$work" "$stage"
mkdir -p "$work" "$stage/lib/pkgconfig" "$stage/include" "$stage/share/cmake"
log="$work/build.log"
started=$(date +%s)
# The libraries are built against the stage folder, which becomes the prefix when all
# are done (a half-built prefix is never used).
export AIMWELL_MINGW_PREFIX="$stage"

step() {
  echo "windows-libs: $1 ($(($(date +%s) - started)) s)"
}
run() {
  if ! "$@" >>"$log" 2>&1; then
    echo "windows-libs: failed: $*" >&2
    tail -40 "$log" >&2
    exit 1
  fi
}
# The upstream tarball of a source package, unpacked without Debian's packaging (the
# libraries build unpatched; a mirror may also lack the .debian.tar part).
fetch() {  # fetch SOURCE -> prints the unpacked folder
  local dir="$work/src-$1" tarball
  mkdir -p "$work/download-$1" "$dir"
  (cd "$work/download-$1" && apt-get source --download-only --only-source "$1" >>"$log" 2>&1) || true
  tarball="$(find "$work/download-$1" -name "*.orig.tar.*" ! -name '*.asc' | head -1)"
  if [ -z "$tarball" ]; then
    echo "windows-libs: could not download the source of $1" >&2
    tail -20 "$log" >&2
    exit 1
  fi
  tar -xf "$tarball" -C "$dir" --strip-components=1
  echo "$dir"
}
cmake_build() {  # cmake_build SRC BUILD [cmake args...]
  local src="$1" build="$2"
  shift 2
  run cmake -S "$src" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$stage" "$@"
}

step "SDL2"
src="$(fetch libsdl2)"
cmake_build "$src" "$work/build-sdl2" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF
run cmake --build "$work/build-sdl2" -j "$jobs"
run cmake --install "$work/build-sdl2"
# The game's main() is an ordinary console main: it links SDL2 alone, without
# SDL2main's WinMain and the GUI subsystem that sdl2.pc asks for.
sed -i 's/^Libs: .*/Libs: -L${libdir} -lSDL2/' "$stage/lib/pkgconfig/sdl2.pc"

step "libepoxy"
src="$(fetch libepoxy)"
cat >"$work/meson-cross.txt" <<EOF
[binaries]
c = '$cc'
cpp = '$cxx'
ar = '$triple-ar'
strip = '$triple-strip'
windres = '$triple-windres'
pkg-config = 'pkg-config'

[properties]
pkg_config_libdir = '$stage/lib/pkgconfig'

[host_machine]
system = 'windows'
cpu_family = 'x86_64'
cpu = 'x86_64'
endian = 'little'
EOF
run meson setup "$work/build-epoxy" "$src" --cross-file "$work/meson-cross.txt" --prefix "$stage" \
  --libdir lib --buildtype release -Dglx=no -Degl=no -Dx11=false -Dtests=false -Ddocs=false
run ninja -C "$work/build-epoxy" -j "$jobs"
run ninja -C "$work/build-epoxy" install

step "Bullet"
src="$(fetch bullet)"
cmake_build "$src" "$work/build-bullet" -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF \
  -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF \
  -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=OFF
run cmake --build "$work/build-bullet" -j "$jobs" --target LinearMath BulletCollision BulletDynamics
find "$work/build-bullet" -name 'lib*.a' \( -name 'libLinearMath*' -o -name 'libBulletCollision*' -o \
  -name 'libBulletDynamics*' \) -exec cp {} "$stage/lib/" \;
(cd "$src/src" && find . -name '*.h' -exec install -D -m 644 {} "$stage/include/bullet/{}" \;)
bullet_version="$(source_version bullet | sed 's/[+~-].*//')"
cat >"$stage/lib/pkgconfig/bullet.pc" <<EOF
prefix=$stage
libdir=\${prefix}/lib
includedir=\${prefix}/include/bullet

Name: bullet
Description: Bullet collision detection (LinearMath, BulletCollision, BulletDynamics; static)
Version: $bullet_version
Libs: -L\${libdir} -lBulletDynamics -lBulletCollision -lLinearMath
Cflags: -I\${includedir}
EOF

step "FreeType"
src="$(fetch freetype)"
cmake_build "$src" "$work/build-freetype" -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=TRUE \
  -DFT_DISABLE_BZIP2=TRUE -DFT_DISABLE_PNG=TRUE -DFT_DISABLE_HARFBUZZ=TRUE -DFT_DISABLE_BROTLI=TRUE
run cmake --build "$work/build-freetype" -j "$jobs"
run cmake --install "$work/build-freetype"

step "SQLite"
src="$(fetch sqlite3)"
mkdir -p "$work/build-sqlite"
# sqlite3.c is generated by the source tree's own tools, which run on this machine.
(cd "$work/build-sqlite" && run "$src/configure" --disable-tcl && run make -j "$jobs" sqlite3.c)
run "$cc" -O2 -DSQLITE_THREADSAFE=1 -DSQLITE_DEFAULT_FOREIGN_KEYS=0 -c "$work/build-sqlite/sqlite3.c" \
  -o "$work/build-sqlite/sqlite3.o"
run "$triple-ar" rcs "$stage/lib/libsqlite3.a" "$work/build-sqlite/sqlite3.o"
cp "$work/build-sqlite/sqlite3.h" "$src/src/sqlite3ext.h" "$stage/include/" 2>/dev/null ||
  cp "$work/build-sqlite/sqlite3.h" "$stage/include/"
sqlite_version="$(sed -n 's/^#define SQLITE_VERSION *"\(.*\)"/\1/p' "$work/build-sqlite/sqlite3.h")"
cat >"$stage/lib/pkgconfig/sqlite3.pc" <<EOF
prefix=$stage
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: SQLite
Description: SQL database engine (static)
Version: $sqlite_version
Libs: -L\${libdir} -lsqlite3
Cflags: -I\${includedir}
EOF

step "cpp-httplib"
src="$(fetch cpp-httplib)"
cp "$src/httplib.h" "$stage/include/httplib.h"
httplib_version="$(source_version cpp-httplib | sed 's/[+~-].*//')"
cat >"$stage/lib/pkgconfig/cpp-httplib.pc" <<EOF
prefix=$stage
includedir=\${prefix}/include

Name: cpp-httplib
Description: A C++ HTTP client and server library (single header; plain HTTP)
Version: $httplib_version
Libs: -lws2_32 -lcrypt32
Cflags: -I\${includedir}
EOF

step "GoogleTest"
cmake_build /usr/src/googletest "$work/build-gtest" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
run cmake --build "$work/build-gtest" -j "$jobs"
run cmake --install "$work/build-gtest"

step "header-only libraries"
for d in glm nlohmann stb; do cp -r "/usr/include/$d" "$stage/include/"; done
for d in glm nlohmann_json; do cp -r "/usr/share/cmake/$d" "$stage/share/cmake/"; done

# The .pc files name the stage folder: point them at the prefix it becomes.
grep -rl "$stage" "$stage/lib/pkgconfig" "$stage/lib/cmake" 2>/dev/null | xargs -r sed -i "s|$stage|$prefix|g"
printf '%s' "$versions" >"$stage/VERSIONS"
touch "$stage/.complete"
rm -rf "$prefix"
mv "$stage" "$prefix"
ln -sfn "$key" "$cache/current"
rm -rf "$work"
step "done"
echo "$prefix"
