#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Arguments go to aimwell.
# Without a display it plays a short headless demo session instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target aimwell
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ "${SDL_VIDEODRIVER:-}" != "offscreen" ]; then
  echo "No display found: playing a headless demo session (Switching, simulated player)."
  exec build/app/aimwell --headless --autoplay --mode Switching "$@"
fi
exec build/app/aimwell "$@"
