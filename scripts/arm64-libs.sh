#!/usr/bin/env bash
# Builds Bullet for the 64-bit ARM cross build from Debian's source package, with
# multiply-adds left unfused (-ffp-contract=off), into a cache prefix:
#   ${AIMWELL_CACHE:-$HOME/.cache/aimwell}/arm64/<key>   (linked as .../arm64/current)
# Debian's arm64 Bullet is compiled with FMA contraction, so its collision queries round
# differently from x86-64's in the last bit, and a seeded session that hangs on such a
# bit (a ray grazing a bot, a sweep of the character) parts between the architectures.
# Built this way, both compute the same bits. The key hashes the source package's
# version, the cross compiler's and this script, so the prefix is built once and reused.
# cmake/aarch64-linux-gnu.cmake reads the prefix (AIMWELL_ARM64_PREFIX overrides it).
# Run by `scripts/setup.sh --arm64`, which installs the tools and the deb-src entry.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
cache="${AIMWELL_CACHE:-$HOME/.cache/aimwell}/arm64"
jobs="${AIMWELL_JOBS:-$(nproc)}"

version="$(apt-cache showsrc bullet 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1)"
if [ -z "$version" ]; then
  echo "arm64-libs: no source package bullet (is there a deb-src entry? scripts/setup.sh --arm64 adds one)" >&2
  exit 1
fi
compiler="$(dpkg-query -W -f='${Version}' g++-aarch64-linux-gnu 2>/dev/null || true)"
key="$(printf 'bullet=%s\ncompiler=%s\nrecipe=%s\n' "$version" "$compiler" "$(sha256sum "$0" | cut -c1-16)" |
  sha256sum | cut -c1-16)"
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

echo "arm64-libs: building Bullet $version into $prefix" >&2
work="$cache/work-$key"
stage="$cache/stage-$key"
rm -rf "$work" "$stage"
mkdir -p "$work/download" "$work/src" "$stage/lib/pkgconfig"
log="$work/build.log"
run() {
  if ! "$@" >>"$log" 2>&1; then
    echo "arm64-libs: failed: $*" >&2
    tail -40 "$log" >&2
    exit 1
  fi
}
(cd "$work/download" && run apt-get source --download-only --only-source "bullet=$version")
tarball="$(find "$work/download" -name '*.orig.tar.*' ! -name '*.asc' | head -1)"
[ -n "$tarball" ] || { echo "arm64-libs: could not download the source of bullet" >&2; exit 1; }
tar -xf "$tarball" -C "$work/src" --strip-components=1

# Only the collision world's libraries, single precision as Debian's.
run cmake -S "$work/src" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/aarch64-linux-gnu.cmake" \
  -DAIMWELL_ARM64_PREFIX=none -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$stage" \
  -DCMAKE_C_FLAGS=-ffp-contract=off -DCMAKE_CXX_FLAGS=-ffp-contract=off -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
  -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF -DINSTALL_LIBS=ON -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF \
  -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF \
  -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DBUILD_SOFTBODY=OFF -DBUILD_INVERSE_DYNAMIC_EXTRA=OFF
run cmake --build "$work/build" -j "$jobs" --target LinearMath BulletCollision BulletDynamics
for lib in LinearMath BulletCollision BulletDynamics; do
  run find "$work/build" -name "lib$lib.a" -exec cp {} "$stage/lib/" \;
done
mkdir -p "$stage/include/bullet"
(cd "$work/src/src" && find . -name '*.h' -exec cp --parents {} "$stage/include/bullet/" \;)
cat >"$stage/lib/pkgconfig/bullet.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include/bullet

Name: bullet
Description: Bullet collision detection, built for aarch64 with -ffp-contract=off
Version: ${version%%[-+]*}
Libs: -L\${libdir} -lBulletDynamics -lBulletCollision -lLinearMath
Cflags: -I\${includedir}
EOF
touch "$stage/.complete"
rm -rf "$prefix" "$work"
mv "$stage" "$prefix"
ln -sfn "$key" "$cache/current"
echo "$prefix"
