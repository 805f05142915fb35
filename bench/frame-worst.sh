#!/usr/bin/env bash
# The longest frame a child sees from the first frame shown until the lobby
# takes taps (the splash ending into the lobby included), in a 1280x720
# window under Xvfb, against two frame periods at 60 frames a second.
# Median of RUNS (5) launches, wall time.
#   bench/frame-worst.sh [RUNS]
source "$(dirname "$0")/lib.sh"
runs=${1:-5}
start_xvfb
data=$(mktemp -d)
trap 'kill $XVFB_PID 2>/dev/null || true; rm -rf "$data"' EXIT
worst=()
for _ in $(seq "$runs"); do
  timeout 120 "$PIMO" --startup-report --data-dir "$data" >"$data/game" 2>/dev/null
  worst+=("$(grep worst_frame_wall_seconds "$data/game" | python3 -c 'import json,sys; print(json.load(sys.stdin)["worst_frame_wall_seconds"] * 1000)')")
done
echo "  each launch: ${worst[*]} ms" >&2
figure "frame worst to the lobby" "$(median "${worst[@]}")" ms 33.3 "ms (two frame periods at 60 Hz)" 1
