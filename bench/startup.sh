#!/usr/bin/env bash
# Start-up in a 1280x720 window under Xvfb, beside a bare SDL program that
# opens the same window and draws one frame. Two figures, medians of RUNS:
#   first frame: CPU seconds from the process's start to the first frame shown;
#   lobby: wall seconds from the start until the lobby takes taps, less the
#   game seconds spent on the way (the splash video and the intro run on the
#   clock, so their authored length is left out), against the bare
#   program's wall seconds to its frame.
#   bench/startup.sh [RUNS]
source "$(dirname "$0")/lib.sh"
runs=${1:-3}
start_xvfb
data=$(mktemp -d)
trap 'kill $XVFB_PID 2>/dev/null || true; rm -rf "$data"' EXIT
read_key() { python3 -c 'import json,sys; [print(json.loads(l)[sys.argv[1]]) for l in sys.stdin if sys.argv[1] in l]' "$1"; }
game_cpu=() game_lobby=() bare_cpu=() bare_wall=()
for _ in $(seq "$runs"); do
  timeout 120 "$PIMO" --startup-report --data-dir "$data" >"$data/game" 2>/dev/null
  "$BENCH_BUILD/bench/bench_bare_window" >"$data/bare"
  game_cpu+=("$(read_key first_frame_cpu_seconds <"$data/game")")
  wall=$(read_key lobby_wall_seconds <"$data/game") clock=$(read_key lobby_game_seconds <"$data/game")
  game_lobby+=("$(python3 -c "print($wall - $clock)")")
  bare_cpu+=("$(read_key first_frame_cpu_seconds <"$data/bare")")
  bare_wall+=("$(read_key first_frame_wall_seconds <"$data/bare")")
done
ms() { python3 -c "print($1 * 1000)"; }
figure "start-up first frame" "$(ms "$(median "${game_cpu[@]}")")" "ms CPU" "$(ms "$(median "${bare_cpu[@]}")")" \
  "ms CPU (bare SDL window)" 1.5
figure "start-up lobby interactive" "$(ms "$(median "${game_lobby[@]}")")" "ms beyond the splash and intro" \
  "$(ms "$(median "${bare_wall[@]}")")" "ms (bare SDL window's first frame)" 1.5
