#!/usr/bin/env bash
# Installs what the game needs, builds it and plays it: in a window when a
# display is there ($DISPLAY or $WAYLAND_DISPLAY), otherwise headless, as a
# child would play it, with a screenshot of every stage in a folder it names.
# The local backend server runs beside it with the sample catalogue
# (tools/backend-server/sample) and stops when the game ends.
# Extra arguments go to the game (for example --lang 23 for Korean).
#   play.sh --web [--lang N] [--seed N]   the web build in a browser instead
set -euo pipefail
cd "$(dirname "$0")/.."
[ "${1:-}" = --web ] && exec bash tools/web/play-web.sh "${@:2}"
source tools/first-line-port.sh
bash tools/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build build/release -j"$(nproc)" --target pimo backend-server

# The server picks a free loopback port and prints it first; the game gets
# the sample settings pointed at that port.
online=()
server_out="$(mktemp)"
settings="build/release/play-backend.json"
build/release/backend-server --data tools/backend-server/sample --port 0 >"$server_out" &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -f "$server_out"' EXIT
port="$(first_line_port "$server_out" "$server")"
if [ -n "$port" ]; then
  sed "s#http://127\.0\.0\.1:8765#http://127.0.0.1:$port#g" tools/backend-server/sample/backend.json >"$settings"
  online=(--backend-config "$settings")
  echo "Local backend server on 127.0.0.1:$port with the sample catalogue"
else
  echo "The local backend server did not start; the game plays without its online services"
fi

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  build/release/pimo --resources resources "${online[@]}" "$@"
  exit
fi
shots="build/play-shots/$(date +%Y%m%d-%H%M%S)"
mkdir -p "$shots"
echo "No display: playing headless; the screenshots go to $shots"
build/release/pimo --headless --autoplay --shots "$shots" --data-dir "$shots/data" --resources resources "${online[@]}" "$@"
echo "Screenshots of every stage: $shots"
