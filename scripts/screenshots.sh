#!/usr/bin/env bash
# Takes the AppStream screenshots (packaging/screenshots/) with the game itself:
# the main menu, a Switching session in play, the results after a few Flicking sessions, and the eye
# training screen; 1280x720, rendered offscreen (needs sqlite3). Usage: scripts/screenshots.sh [BUILD]
set -euo pipefail
cd "$(dirname "$0")/.."
game="${1:-build}/app/aimwell"
out=packaging/screenshots
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export XDG_STATE_HOME="$data/state" XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$data}"
mkdir -p "$out"
run() { "$game" --data-dir "$data" --log-level warning "$@" >/dev/null; }
# The first start's ads question, answered as a player who declined would have.
run --headless --frames 1
sqlite3 "$data/prefs.sqlite3" "INSERT OR REPLACE INTO prefs VALUES ('Consent_AdsAnswer', 2, 'DontAllow')"
run --screenshot "$out/menu.png" --scene MainMenu --frames 30
run --screenshot "$out/play.png" --autoplay --mode Switching --frames 400 --hz 60 --seed 7
for seed in 1 2 3 4; do run --headless --autoplay --mode Flicking --seconds 20 --seed "$seed"; done
run --screenshot "$out/results.png" --autoplay --mode Flicking --seconds 20 --seed 5
run --screenshot "$out/eye-training.png" --scene EyeTraining --hz 10 --frames 400
ls -l "$out"
