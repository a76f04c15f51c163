#!/usr/bin/env bash
# Runs clang-tidy (the committed .clang-tidy) over the sources of the engine, the game,
# the app and the server, with the compile commands of a clang build.
#   scripts/tidy.sh [BUILD_DIR]   (default build-clang; configured with clang if missing)
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build-clang}"
if [ ! -f "$dir/compile_commands.json" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
fi
mapfile -t files < <(git ls-files -- 'engine/*.cpp' 'game/*.cpp' 'app/*.cpp' 'server/*.cpp')
run-clang-tidy -quiet -p "$dir" -j "$(nproc)" "${files[@]}" >"$dir/clang-tidy.log" 2>&1 && ok=1 || ok=0
if [ $ok -eq 0 ]; then
  grep -E 'warning:|error:' "$dir/clang-tidy.log" | sort -u | head -60
  echo "clang-tidy: problems found (full log: $dir/clang-tidy.log)" >&2
  exit 1
fi
echo "clang-tidy: ${#files[@]} files clean"
