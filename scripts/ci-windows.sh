#!/usr/bin/env bash
# CI: the Windows build. Cross-builds aimwell.exe and its tests (cmake --preset windows;
# the libraries come from the cache scripts/setup.sh --windows fills once), runs every
# game test under Wine on Xvfb, plays the five modes with fixed seeds and compares the
# results with the Linux build's, and checks that the zip runs from another folder.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
jobs="$(nproc)"
cache="${AIMWELL_CACHE:-$HOME/.cache/aimwell}"

echo "--- libraries and tools"
scripts/setup.sh --windows

# A private Wine prefix, kept between runs (made once, ~20 s); no Mono or Gecko prompts.
export WINEPREFIX="$cache/mingw/wineprefix"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
mkdir -p "$WINEPREFIX"
# One X display for every Wine program of the step: Wine's desktop window stays on the
# display it was first opened on, so windows of a later display fail (BadWindow). A
# Wine server left from an earlier run on this prefix holds the desktop of that run's
# display, gone by now: it is ended first, and this run's at its end.
/usr/lib/wine/wineserver -k 2>/dev/null && /usr/lib/wine/wineserver -w || true
displayfile="$(mktemp)"
Xvfb -displayfd 3 -screen 0 1280x720x24 +extension GLX -nolisten tcp 3>"$displayfile" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$displayfile" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$displayfile")"
rm -f "$displayfile"
scratch="$(mktemp -d)"
trap '/usr/lib/wine/wineserver -k 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true; rm -rf "$scratch"' EXIT
# One server for the whole step (no start-up per program). Its service processes start
# with the first program, here with no output to hold: started by a test they would keep
# ctest's output pipe open, and ctest would wait for it until the test's time-out.
/usr/lib/wine/wineserver -p 300
"$wine" cmd /c exit >/dev/null 2>&1 </dev/null || true

echo "--- cross-build (build-windows)"
cmake --preset windows -DAIMWELL_MINGW_PREFIX="$cache/mingw/current"
cmake --build build-windows -j "$jobs"

# What cannot hold on Windows skips in the tests themselves, with its reason (OpenGL ES
# contexts, POSIX file modes, /dev/full, a file-size limit, a missing display), as does
# what Wine lacks: console control events between processes (GenerateConsoleCtrlEvent
# fails there, also from a process attached to the child's own console), so a test
# cannot send a headless run its stop request (the Linux steps run it).

# A session in a window pauses when the window loses the focus (the settings open, as
# for a player). Wine on Xvfb has no window manager: each new window takes the focus,
# so the tests that play a session in a window run after the others, one at a time.
alone='WindowRunTest.AutoplayInTheWindowPlaysTheSessionAndShootsTheResults'
alone+='|WindowRunTest.QuittingAtTheResultsEndsCleanlyWithTheSessionStored'

# Twice as many tests at once as there are cores: under Wine a test spends much of its
# time waiting on the Wine server. A test that fails is run once more before it fails
# the step: now and then a program under Wine exits at once without running (no output,
# 0.00 s), which the Linux steps, running the same tests strictly, never see.
echo "--- every game test under Wine on Xvfb"
export SDL_VIDEODRIVER=windows SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2
ctest --test-dir build-windows --output-on-failure -j "$((jobs * 2))" --timeout 120 --repeat until-pass:2 \
  -E "$alone"
ctest --test-dir build-windows --output-on-failure --timeout 120 --repeat until-pass:2 -R "$alone"
unset SDL_VIDEODRIVER SDL_AUDIODRIVER LP_NUM_THREADS

echo "--- the five modes, seeded, against the Linux build"
if [ ! -x build/app/aimwell ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build build -j "$jobs" --target aimwell
fi
seed=1
for mode in Flicking Tracking Switching Headshot Strafing; do
  args=(--headless --autoplay --mode "$mode" --seed "$seed")
  "$wine" build-windows/bin/aimwell.exe "${args[@]}" --data-dir "$scratch/windows-$mode" >"$scratch/windows.out"
  build/app/aimwell "${args[@]}" --data-dir "$scratch/linux-$mode" >"$scratch/linux.out" 2>/dev/null
  # The wall-clock time is the only field that may differ.
  windows="$(sed 's/,"wallMs":[0-9.]*//' "$scratch/windows.out")"
  linux="$(sed 's/,"wallMs":[0-9.]*//' "$scratch/linux.out")"
  if [ "$windows" != "$linux" ]; then
    echo "ci-windows: $mode (seed $seed) differs: Windows $windows, Linux $linux" >&2
    exit 1
  fi
  echo "  $mode seed $seed: $windows"
  seed=$((seed + 1))
done

echo "--- the zip, unpacked elsewhere"
(cd build-windows && cpack -G ZIP >/dev/null)
zip="$(ls build-windows/aimwell-*-windows-x86_64.zip)"
mkdir -p "$scratch/unpacked"
python3 -m zipfile -e "$zip" "$scratch/unpacked"
exe="$(ls "$scratch"/unpacked/*/aimwell.exe)"
(cd "$scratch" && "$wine" "$exe" --headless --autoplay --mode Flicking --seed 1 --data-dir "$scratch/zip-data" \
  >"$scratch/zip.out")
grep -q '"mode":"Flicking"' "$scratch/zip.out"
env SDL_VIDEODRIVER=windows SDL_AUDIODRIVER=dummy "$wine" "$exe" --mode Flicking --frames 30 --screenshot "$scratch/shot.png" \
  --data-dir "$scratch/zip-data" >/dev/null || true
[ -s "$scratch/shot.png" ] || { echo "ci-windows: the unpacked game drew no screenshot" >&2; exit 1; }
echo "  $(basename "$zip"): $(du -h "$zip" | cut -f1), plays and draws from $(dirname "$exe")"
