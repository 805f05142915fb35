#!/usr/bin/env bash
# The web build in a browser: builds the page (tools/web.sh), starts the local
# backend server with the sample catalogue and the page's server on loopback,
# prints the address to open and opens Chromium when there is one and a
# display. Both servers stop with Ctrl-C.
#   play-web.sh [--lang N] [--seed N]   (tools/play.sh --web passes its arguments)
# PIMO_WEB_PORT picks the page's port (8460; a free one when it is taken):
# the offline copy and the settings belong to that address.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/first-line-port.sh
query="?"
while [ $# -gt 0 ]; do
  case "$1" in
    --lang | --seed)
      [[ "${2:-}" =~ ^[0-9]+$ ]] || { echo "play.sh --web: $1 takes a whole number" >&2; exit 2; }
      query+="${1#--}=$2&"
      shift 2 ;;
    *) echo "play.sh --web: unknown argument \"$1\" (takes --lang N and --seed N)" >&2; exit 2 ;;
  esac
done

bash tools/install-deps.sh tools/web/packages.txt
bash tools/web.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build/release -j"$(nproc)" --target backend-server

work=build/web-play
mkdir -p "$work"
pids=()
trap 'for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; wait "${pids[@]}" 2>/dev/null || true' EXIT
build/release/backend-server --data tools/backend-server/sample --port 0 >"$work/backend.out" &
pids+=($!)
backend_port="$(first_line_port "$work/backend.out" "${pids[-1]}")"
if [ -n "$backend_port" ]; then
  sed "s#http://127\.0\.0\.1:8765#http://127.0.0.1:$backend_port#g" tools/backend-server/sample/backend.json >"$work/backend.json"
  query+="backend=backend.json"
  echo "Local backend server on 127.0.0.1:$backend_port with the sample catalogue"
else
  echo "The local backend server did not start; the game plays without its online services"
fi

settings=()
[ -n "$backend_port" ] && settings=(--backend-config "$work/backend.json")
node tools/web/serve.mjs --root build/web --port "${PIMO_WEB_PORT:-8460}" --fallback-port "${settings[@]}" >"$work/page.out" &
pids+=($!)
page_port="$(first_line_port "$work/page.out" "${pids[-1]}")"
[ -n "$page_port" ] || { echo "The page's server did not start" >&2; exit 1; }
address="http://127.0.0.1:$page_port/${query%[?&]}"
echo "The game: $address   (Ctrl-C stops the servers)"

browser="$(command -v chromium || command -v chromium-browser || true)"
if [ -n "$browser" ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  sandbox=()
  [ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)  # Chromium's sandbox refuses to run as root
  "$browser" "${sandbox[@]}" --user-data-dir="$work/chromium-profile" --no-first-run "$address" >/dev/null 2>&1 &
fi
wait "${pids[-1]}"
