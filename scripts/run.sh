#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Arguments go to aimwell.
# Without a display it plays a short headless demo session instead.
#
#   scripts/run.sh --web [PORT]   the game in the browser instead: builds the web build
#                                 (cmake --preset web) and aimwell-server, and serves the
#                                 page and the online service on http://127.0.0.1:PORT/
#                                 (default 8080; AIMWELL_WEB_BIND=0.0.0.0 for other machines)
#
# Online: unless AIMWELL_SERVER names a server, a local aimwell-server is started on a
# free loopback port with its database in the game's data folder (server.db, its log
# in server.log), handed to the game with --server, and stopped when the game exits.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--web" ]; then
  port="${2:-8080}"
  bind="${AIMWELL_WEB_BIND:-127.0.0.1}"
  scripts/setup.sh --web
  cmake --preset web
  cmake --build --preset web
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build build --target aimwell-server
  if [ -n "${XDG_DATA_HOME:-}" ] && [ "${XDG_DATA_HOME:0:1}" = "/" ]; then
    data_dir="$XDG_DATA_HOME/aimwell"
  else
    data_dir="$HOME/.local/share/aimwell"
  fi
  mkdir -p "$data_dir"
  chmod 700 "$data_dir"
  shown="$bind"
  [ "$bind" = "0.0.0.0" ] && shown="127.0.0.1"
  echo "Aimwell in the browser: open http://$shown:$port/ (the server's database: $data_dir/server-web.db; Ctrl+C stops it)"
  exec build/server/aimwell-server --web build-web/web --db "$data_dir/server-web.db" --bind "$bind" --port "$port"
fi

scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target aimwell aimwell-server

game_args=("$@")
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ "${SDL_VIDEODRIVER:-}" != "offscreen" ]; then
  echo "No display found: playing a headless demo session (Switching, simulated player)."
  game_args=(--headless --autoplay --mode Switching "$@")
fi

# The data folder the game will use: --data-dir if given, else its default.
data_dir=""
for ((i = 1; i <= $#; i++)); do
  if [ "${!i}" = "--data-dir" ] && [ $((i + 1)) -le $# ]; then
    j=$((i + 1))
    data_dir="${!j}"
  fi
done
if [ -z "$data_dir" ]; then
  if [ -n "${XDG_DATA_HOME:-}" ] && [ "${XDG_DATA_HOME:0:1}" = "/" ]; then
    data_dir="$XDG_DATA_HOME/aimwell"
  else
    data_dir="$HOME/.local/share/aimwell"
  fi
fi

server_args=()
server_pid=""
stop_server() {
  if [ -n "$server_pid" ] && kill -0 "$server_pid" 2>/dev/null; then
    kill -TERM "$server_pid"
    wait "$server_pid" 2>/dev/null || true
  fi
}
if [ -z "${AIMWELL_SERVER:-}" ]; then
  mkdir -p "$data_dir"
  chmod 700 "$data_dir"
  log="$data_dir/server.log"
  : >"$log"
  chmod 600 "$log"
  # Port 0: the server takes a free port and prints it.
  build/server/aimwell-server --db "$data_dir/server.db" --bind 127.0.0.1 --port 0 >"$log" 2>&1 &
  server_pid=$!
  trap stop_server EXIT
  port=""
  for _ in $(seq 1 100); do
    port=$(sed -n 's/^aimwell-server: listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$log" | head -n 1)
    [ -n "$port" ] && break
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.05
  done
  if [ -n "$port" ]; then
    echo "Online: local aimwell-server on 127.0.0.1:$port (database $data_dir/server.db)"
    server_args=(--server "http://127.0.0.1:$port")
  else
    echo "Online: the local aimwell-server did not start (see $log); playing offline."
    stop_server
    server_pid=""
  fi
fi

status=0
build/app/aimwell "${server_args[@]}" "${game_args[@]}" || status=$?
exit "$status"
