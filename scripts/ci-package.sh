#!/usr/bin/env bash
# CI: the Debian packages. Configures the Release tree (build/, built by the test
# step; configured and built here when missing) for packaging, makes the two
# .deb files with CPack, unpacks them into a scratch root with dpkg-deb -x and runs the
# unpacked game and server from there with the source and build trees hidden (a private
# mount namespace lays an empty folder over them), then checks the systemd unit
# (systemd-analyze verify, and security: exposure at most 2.0) and runs
# desktop-file-validate, appstreamcli validate and lintian.
#   scripts/ci-package.sh [TREE]     (default build, the test step's Release tree)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
tree="${1:-build}"
jobs="$(nproc)"
[ "$jobs" -gt 8 ] && jobs=8

say() { echo "--- $*"; }

# The tools: dpkg-shlibdeps (dpkg-dev) for the dependencies, the three validators.
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
missing=()
for p in dpkg-dev lintian appstream desktop-file-utils; do installed "$p" || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ]; then
  say "installing ${missing[*]}"
  sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y --no-install-recommends \
    "${missing[@]}"
fi

# Packaging settings only: no compile flag changes, so a built Release tree is not
# rebuilt. Installing then builds only what the packages hold.
say "configuring $tree for packaging"
if [ -f "$tree/CMakeCache.txt" ]; then
  cmake -S . -B "$tree" -DCMAKE_INSTALL_PREFIX=/usr -DAIMWELL_GAME_BINDIR=games -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
else
  cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DAIMWELL_GAME_BINDIR=games \
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
fi
cmake --build "$tree" -j "$jobs" --target aimwell_install_inputs
rm -rf "$tree/packages"
(cd "$tree" && cpack -G DEB)
mapfile -t debs < <(ls "$tree"/packages/*.deb)
[ ${#debs[@]} -eq 2 ] || { echo "expected two packages, got: ${debs[*]}" >&2; exit 1; }
for deb in "${debs[@]}"; do
  echo "$(basename "$deb"): $(dpkg-deb -f "$deb" Depends)"
done

scratch="$(mktemp -d /tmp/aimwell-package-XXXXXX)"
trap 'rm -rf "$scratch"' EXIT
unpacked="$scratch/root"
for deb in "${debs[@]}"; do dpkg-deb -x "$deb" "$unpacked"; done
say "unpacked into $unpacked"

# The runs, in a shell with nothing of the checkout left: an empty folder over the
# source tree (the build trees are inside it), and no variable pointing into it.
cat >"$scratch/runs.sh" <<'EOF'
set -euo pipefail
unpacked="$1"
scratch="$2"
root="$3"
hidden="$4"
cd /
if [ "$hidden" = yes ] && [ -n "$(ls -A "$root" 2>/dev/null)" ]; then
  echo "the source tree is still visible at $root" >&2
  exit 1
fi
unset AIMWELL_ASSET_DIR AIMWELL_SERVER AIMWELL_LOG
export XDG_STATE_HOME="$scratch/state" XDG_DATA_HOME="$scratch/data"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$scratch}"
game="$unpacked/usr/games/aimwell"
echo "--- $game --headless --autoplay --mode Flicking --seconds 2"
AIMWELL_LOG=debug "$game" --headless --autoplay --mode Flicking --seconds 2 >"$scratch/autoplay.out" 2>"$scratch/autoplay.err"
cat "$scratch/autoplay.out"
grep -q '"mode":"Flicking"' "$scratch/autoplay.out"
grep -q "\[debug\] \[main\] assets: $unpacked/usr/share/aimwell\$" "$scratch/autoplay.err" ||
  { cat "$scratch/autoplay.err" >&2; echo "the assets were not found in the package" >&2; exit 1; }
grep -q "\[info\] \[main\] offline: no server configured" "$XDG_STATE_HOME/aimwell/aimwell.log" ||
  { echo "no log in $XDG_STATE_HOME/aimwell/aimwell.log" >&2; exit 1; }
if grep -q "\[error\]" "$scratch/autoplay.err"; then cat "$scratch/autoplay.err" >&2; exit 1; fi
echo "--- $game --screenshot (fonts from the package)"
SDL_VIDEODRIVER=offscreen "$game" --screenshot "$scratch/menu.png" --frames 3 --size 640x360 2>"$scratch/shot.err"
if grep -q "\[error\]" "$scratch/shot.err"; then cat "$scratch/shot.err" >&2; exit 1; fi
[ -s "$scratch/menu.png" ]

server="$unpacked/usr/sbin/aimwell-server"
echo "--- $server --port 0"
"$server" --port 0 --db "$scratch/server.sqlite3" >"$scratch/server.out" 2>&1 &
pid=$!
for _ in $(seq 100); do
  grep -q "listening on" "$scratch/server.out" && break
  kill -0 $pid 2>/dev/null || break
  sleep 0.05
done
cat "$scratch/server.out"
grep -q "listening on 127.0.0.1:[1-9]" "$scratch/server.out"
kill -TERM $pid
wait $pid
EOF
if unshare --mount true 2>/dev/null; then
  empty="$scratch/empty"
  mkdir "$empty"
  unshare --mount --propagation private bash -c \
    'mount --bind "$1" "$2" && shift 2 && exec bash "$@"' _ "$empty" "$root" "$scratch/runs.sh" "$unpacked" "$scratch" "$root" yes
else
  # No mount namespace (not root): the runs still start from /, with no path into the
  # checkout; the programs must not have one compiled in either.
  say "no mount namespace here: the source tree stays visible; checking the programs for its path"
  if grep -l -F "$root" "$unpacked/usr/games/aimwell" "$unpacked/usr/sbin/aimwell-server"; then
    echo "a program names the source tree" >&2
    exit 1
  fi
  bash "$scratch/runs.sh" "$unpacked" "$scratch" "$root" no
fi

say "systemd-analyze verify and security (the unit, pointing at the unpacked server)"
unit="$scratch/aimwell-server.service"
sed "s|/usr/sbin/aimwell-server|$unpacked/usr/sbin/aimwell-server|" \
  "$unpacked/usr/lib/systemd/system/aimwell-server.service" >"$unit"
systemd-analyze verify --man=no "$unit"
systemd-analyze security --offline=yes --threshold=20 "$unit" | tail -1

say "desktop-file-validate"
desktop-file-validate "$unpacked/usr/share/applications/aimwell.desktop"
say "appstreamcli validate"
appstreamcli validate --no-net --explain "$unpacked/usr/share/metainfo/com.aimwell.Aimwell.metainfo.xml"
say "lintian (warnings fail; the overrides in packaging/debian/ say why a check does not apply)"
rc=0
report="$(lintian --fail-on error,warning "${debs[@]}" 2>&1)" || rc=$?
grep -v "^running with root privileges is not recommended" <<<"$report" || true
[ $rc -eq 0 ] || { echo "lintian failed ($rc)" >&2; exit 1; }
say "packages: ${debs[*]}"
