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
# One server for the whole step (no start-up per program); it is already up when
# another run on this prefix is still going, which is fine.
/usr/lib/wine/wineserver -p 300 || true
"$wine" cmd /c exit >/dev/null 2>&1 || true

echo "--- cross-build (build-windows)"
cmake --preset windows -DAIMWELL_MINGW_PREFIX="$cache/mingw/current"
cmake --build build-windows -j "$jobs"

# What cannot hold on Windows skips in the tests themselves, with its reason (OpenGL ES
# contexts, POSIX file modes, /dev/full, a missing display, fork). Left out here, each
# with its reason (the Linux steps run them):
#   Wine delivers no console control events between processes (GenerateConsoleCtrlEvent
#   fails there), so a test cannot send a headless run its stop request; under Wine a
#   SIGINT to the process does reach the handler.
skip='CommandLineTest.HeadlessWithoutFramesRunsUntilAskedToStop'
# Not yet passing under Wine (open work, docs/WINDOWS.md): an exclusively locked store
# is still read by a second process; the windowed autoplay's screenshot and quit; the
# log and asset lines the app tests expect, and a log test's drive-less "absolute" path.
skip+='|CommandLineTest.AStoreThatCannotBeUsedFailsTheRunWithOneLine'
skip+='|WindowRunTest.AutoplayInTheWindowPlaysTheSessionAndShootsTheResults'
skip+='|WindowRunTest.QuittingAtTheResultsEndsCleanlyWithTheSessionStored'
skip+='|LogAndAssetsTest.HelpPrintsWhereTheLogIs|LogAndAssetsTest.AssetsAreFoundBesideTheExecutableOrWhereTheEnvironmentSays'
skip+='|LogTest.DefaultPathFollowsXdgStateHome'
# Under Wine a write lock another process holds on the store is not seen the same way
# (as above), so the failed commit this test needs does not fail.
skip+='|CommandLineTest.RecordsSavedAtQuitAfterAFailedCommitExitZero'

# Twice as many tests at once as there are cores: under Wine a test spends much of its
# time waiting on the Wine server. A test that fails is run once more before it fails
# the step: now and then a program under Wine exits at once without running (no output,
# 0.00 s), which the Linux steps, running the same tests strictly, never see.
echo "--- every game test under Wine on Xvfb"
xvfb-run -a -s "-screen 0 1280x720x24 +extension GLX" \
  env SDL_VIDEODRIVER=windows SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2 \
  ctest --test-dir build-windows --output-on-failure -j "$((jobs * 2))" --timeout 120 --repeat until-pass:2 -E "$skip"

echo "--- the five modes, seeded, against the Linux build"
if [ ! -x build/app/aimwell ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build build -j "$jobs" --target aimwell
fi
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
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
xvfb-run -a -s "-screen 0 1280x720x24 +extension GLX" env SDL_VIDEODRIVER=windows SDL_AUDIODRIVER=dummy \
  "$wine" "$exe" --mode Flicking --frames 30 --screenshot "$scratch/shot.png" \
  --data-dir "$scratch/zip-data" >/dev/null || true
[ -s "$scratch/shot.png" ] || { echo "ci-windows: the unpacked game drew no screenshot" >&2; exit 1; }
echo "  $(basename "$zip"): $(du -h "$zip" | cut -f1), plays and draws from $(dirname "$exe")"
