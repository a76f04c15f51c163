#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#   scripts/test.sh              Release build (GCC) in build/, benchmarks included
#   scripts/test.sh --sanitize   a clang Debug build with AddressSanitizer and
#                                UndefinedBehaviorSanitizer in build-asan/ (also the
#                                tree whose compile commands clang-tidy reads)
set -euo pipefail
cd "$(dirname "$0")/.."

dir=build
flags=(-DCMAKE_BUILD_TYPE=Release)
compilers=()
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-asan
  flags=(-DCMAKE_BUILD_TYPE=Debug -DAIMWELL_SANITIZE=ON -DAIMWELL_BENCH=OFF)
  compilers=(CC=clang CXX=clang++)
  scripts/setup.sh --ci
else
  scripts/setup.sh
fi
# Rendering and sound run without a display or audio device.
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

env "${compilers[@]}" cmake -S . -B "$dir" -G Ninja "${flags[@]}"
cmake --build "$dir"
# Twice as many tests at once as there are cores: many of them wait (for a child
# program, a deadline, a server) more than they compute.
ctest --test-dir "$dir" --output-on-failure -j "$(($(nproc) * 2))"
