#!/usr/bin/env bash
# The longest frame a child sees from the first frame shown until the lobby
# takes taps (the splash ending into the lobby included), and during a
# mission played in real time (the shortest, 3: every jump, flight and
# celebration, then five seconds of the won screen's fireworks), in a
# 1280x720 window under Xvfb, against two frame periods at 60 frames a
# second. Wall time, the median of RUNS (5) launches and of MISSION_RUNS (3)
# missions (about 45 s each).
#   bench/frame-worst.sh [RUNS [MISSION_RUNS]]
source "$(dirname "$0")/lib.sh"
runs=${1:-5}
mission_runs=${2:-3}
start_xvfb
data=$(mktemp -d)
trap 'kill $XVFB_PID 2>/dev/null || true; rm -rf "$data"' EXIT
worst=()
for _ in $(seq "$runs"); do
  timeout 120 "$PIMO" --startup-report --data-dir "$data" >"$data/game" 2>/dev/null
  worst+=("$(python3 -c "print($(read_key worst_frame_wall_seconds <"$data/game") * 1000)")")
done
echo "  each launch: ${worst[*]} ms" >&2
figure "frame worst to the lobby" "$(median "${worst[@]}")" ms 33.3 "ms (two frame periods at 60 Hz)" 1

# The mission plays itself through the pointer (--mission-report), from its
# first tap on; the window's opening before it is start-up's.
mission=()
for _ in $(seq "$mission_runs"); do
  "$PIMO" --data-dir "$data" --mission 3 --mission-report >"$data/mission" 2>/dev/null &
  game=$!
  await_won "$data/mission" $game
  sleep 5
  kill $game 2>/dev/null || true
  wait $game 2>/dev/null || true
  mission+=("$(grep '"won": ' "$data/mission" | python3 -c 'import json,sys; r = json.load(sys.stdin); print(r["worst_frame_wall_seconds"] * 1000)')")
done
echo "  each mission: ${mission[*]} ms" >&2
figure "frame worst in a mission" "$(median "${mission[@]}")" ms 33.3 "ms (two frame periods at 60 Hz)" 1
