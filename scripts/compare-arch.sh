#!/usr/bin/env bash
# Plays the same seeded sessions headless on the native build and on the arm64 cross
# build (under emulation) and reports how many results differ.
#   scripts/compare-arch.sh [--quick] [NATIVE_BUILD_DIR] [ARM64_BUILD_DIR]
#                                              (default build, build-arm64)
# Every mode with seeds 1-3 and sessions of 20 s and 60 s: 30 sessions; --quick (CI)
# plays every mode once, seed 1 for 20 s. A session differs when any field of its
# result line but the wall time differs; the script exits 1 when any session differs.
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=(1 2 3)
lengths=(20 60)
if [ "${1:-}" = "--quick" ]; then
  seeds=(1)
  lengths=(20)
  shift
fi
native="${1:-build}"
arm64="${2:-build-arm64}"
modes=(Flicking Tracking Switching Headshot Strafing)

if [ ! -x "$native/app/aimwell" ] || [ ! -x "$arm64/app/aimwell" ]; then
  echo "compare-arch: build $native/app/aimwell and $arm64/app/aimwell first" >&2
  exit 2
fi
emulator=(qemu-aarch64-static -L /)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# One session: prints its result line without the wall time.
play() {
  local side="$1" mode="$2" seed="$3" seconds="$4"
  local dir="$work/$side-$mode-$seed-$seconds"
  mkdir -p "$dir"
  local cmd=("$native/app/aimwell")
  [ "$side" = arm64 ] && cmd=("${emulator[@]}" "$arm64/app/aimwell")
  "${cmd[@]}" --headless --autoplay --mode "$mode" --seed "$seed" --seconds "$seconds" --data-dir "$dir" \
    </dev/null 2>"$dir/stderr" | sed -E 's/,"wallMs":[0-9.]+//' >"$dir/result"
}

jobs=()
for mode in "${modes[@]}"; do
  for seed in "${seeds[@]}"; do
    for seconds in "${lengths[@]}"; do
      jobs+=("$mode $seed $seconds")
    done
  done
done

pids=()
for job in "${jobs[@]}"; do
  read -r mode seed seconds <<<"$job"
  for side in native arm64; do
    play "$side" "$mode" "$seed" "$seconds" &
    pids+=($!)
  done
  # A few sessions at a time: each emulated one keeps a core busy.
  if [ ${#pids[@]} -ge "$(( $(nproc) > 2 ? $(nproc) : 2 ))" ]; then
    for p in "${pids[@]}"; do wait "$p"; done
    pids=()
  fi
done
for p in "${pids[@]}"; do wait "$p"; done

differ=0
for job in "${jobs[@]}"; do
  read -r mode seed seconds <<<"$job"
  a="$work/native-$mode-$seed-$seconds/result"
  b="$work/arm64-$mode-$seed-$seconds/result"
  if [ ! -s "$a" ] || [ ! -s "$b" ]; then
    echo "compare-arch: $mode seed $seed ${seconds}s gave no result" >&2
    cat "$work"/*-"$mode-$seed-$seconds"/stderr >&2
    exit 1
  fi
  if ! cmp -s "$a" "$b"; then
    differ=$((differ + 1))
    echo "differs: $mode seed $seed ${seconds}s"
    echo "  x86-64: $(cat "$a")"
    echo "  arm64:  $(cat "$b")"
  fi
done
echo "$differ of ${#jobs[@]} sessions differ between $(uname -m) and aarch64"
[ "$differ" -eq 0 ]
