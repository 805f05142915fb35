#!/usr/bin/env bash
# The web build beside the native one, measured in the same run: the page in
# headless Chromium on loopback (bench/web.mjs) and the native game in a
# 1280x720 window under Xvfb.
#   transfer: bytes sent until the lobby takes taps, compressed as served (bound 8 MB)
#   load: wall seconds from navigation until the lobby takes taps, against the
#     native window's from its start to the same point
#   frame CPU: the browser's processes per frame in the idle lobby and waiting
#     in the number mission, against the native window's for the same scene
#   memory: WebAssembly memory plus the script heap after four missions
#     (bound 150 MB), and the tenth mission against the first
#   bench/web.sh [RUNS]     RUNS native start-ups (3), their median
source "$(dirname "$0")/lib.sh"
runs=${1:-3}
bash tools/install-deps.sh tests/web/packages.txt tools/web/packages.txt >&2
[ -f "${PIMO_WEB_BUILD:-build/web}/index.html" ] || bash tools/web.sh >&2
[ -x build/ci/backend-server ] || export PIMO_BACKEND_SERVER="$BENCH_BUILD/backend-server"
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error) >&2
start_xvfb
data=$(mktemp -d)
trap 'kill $XVFB_PID 2>/dev/null || true; rm -rf "$data"' EXIT

lobby=()
for _ in $(seq "$runs"); do
  timeout 120 "$PIMO" --startup-report --data-dir "$data" >"$data/startup" 2>/dev/null
  lobby+=("$(read_key lobby_wall_seconds <"$data/startup")")
done
native_lobby=$(median "${lobby[@]}")
timeout 60 "$PIMO" --frame-rate-report --data-dir "$data" >"$data/rate" 2>/dev/null
fps=$(json "$data/rate" frames_per_second)

# native_frame_ms SETTLE_SECONDS [ARGS...]: CPU per frame of the game in its window.
native_frame_ms() {
  local settle=$1
  shift
  "$PIMO" --data-dir "$data" "$@" >/dev/null 2>&1 &
  local game=$!
  sleep "$settle"
  local from=$(cpu_ns $game)
  sleep 5
  local used=$(($(cpu_ns $game) - from))
  kill $game
  wait $game 2>/dev/null || true
  python3 -c "print($used / 1e6 / (5 * $fps))"
}
native_lobby_ms=$(native_frame_ms "$(python3 -c "print($native_lobby + 1.5)")")
native_mission_ms=$(native_frame_ms 4 --mission 2)

echo "bench: the page in Chromium (missions in real time: several minutes)" >&2
node bench/web.mjs >"$data/web"
web() { json "$data/web" "$1"; }
figure "web transfer to the lobby" "$(python3 -c "print($(web transferBytes) / 1e6)")" MB 8 "MB (bound)" 1
figure "web load to the lobby" "$(web lobbySeconds)" s "$native_lobby" "s (native window)" 1.5
figure "web frame lobby" "$(web lobbyFrameCpuMs)" "ms CPU" "$native_lobby_ms" "ms CPU (native window)" 1.5
figure "web frame numbers question" "$(web missionFrameCpuMs)" "ms CPU" "$native_mission_ms" "ms CPU (native window)" 1.5
figure "web memory missions" "$(web memoryMissionsMB)" MB 150 "MB (bound)" 1
figure "web memory tenth mission" "$(web memoryTenthMB)" MB "$(web memoryFirstMB)" "MB (first mission)" 1.05
