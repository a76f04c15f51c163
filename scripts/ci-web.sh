#!/usr/bin/env bash
# CI step "web": the web build and its browser suite (tests/web) in Debian's headless
# chromium, served by aimwell-server. The four web libraries are built once into
# ${AIMWELL_CACHE:-$HOME/.cache/aimwell}/web and reused; npm ci installs puppeteer-core
# (no browser is downloaded).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${AIMWELL_JOBS:-8}"
t0=$(date +%s)
echo "== web: setup (emscripten, chromium, the web libraries)"
scripts/setup.sh --web
t1=$(date +%s)
echo "== web: build (cmake --preset web)"
cmake --preset web
cmake --build build-web -j "$jobs"
echo "== web: aimwell-server and the native game (the suite compares with it)"
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build build -j "$jobs" --target aimwell aimwell-server
t2=$(date +%s)
echo "== web: browser suite"
cd tests/web
PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2 npm test
t3=$(date +%s)
echo "== web: setup $((t1 - t0)) s, builds $((t2 - t1)) s, suite $((t3 - t2)) s"
