#!/usr/bin/env bash
# The game hidden in the background (its window unmapped under Xvfb, as a
# minimised window is): its share of one core beside a process that only
# sleeps, both watched over the same seconds. Goal: under 1% of a core.
#   bench/paused.sh [SECONDS]
source "$(dirname "$0")/lib.sh"
seconds=${1:-10}
start_xvfb
data=$(mktemp -d)
"$PIMO" --data-dir "$data" >"$data/log" 2>&1 &
game=$!
sleep 1000 &
sleeper=$!
trap 'kill $game $sleeper $XVFB_PID 2>/dev/null || true; rm -rf "$data"' EXIT
window=$(xdotool search --sync --pid $game | first_lines 1)
sleep 3  # past the first frames
xdotool windowunmap "$window"
sleep 2  # an unmap may come with a stray "shown": what counts is the last word
last=$(grep -E "Paused in the background|Resumed" "$data/log" | tail -1 || true)
[[ $last == *Paused* ]] || { echo "paused: the game did not pause when hidden" >&2; exit 1; }
game_from=$(cpu_ns $game) sleeper_from=$(cpu_ns $sleeper)
sleep "$seconds"
game_used=$(($(cpu_ns $game) - game_from)) sleeper_used=$(($(cpu_ns $sleeper) - sleeper_from))
share() { python3 -c "print($1 / ($seconds * 1e9) * 100)"; }
game_share=$(share $game_used) sleeper_share=$(share $sleeper_used)
# The bound is 1% of a core; the sleeping process shows what "nothing" costs here.
python3 - "$game_share" "$sleeper_share" <<'PY'
import sys
game, sleeper = map(float, sys.argv[1:3])
print(f"paused: {game:.3g} % of a core, baseline 1 % of a core (bound; a sleeping process {sleeper:.3g} %), ratio {game / 1:.2f} (goal ≤ 1)")
PY

# In the foreground an idle lobby still runs every frame, at the display's
# rate: no slower (its motion and clock would stutter) and no faster. Xvfb
# reports no refresh rate, so the game holds to its target rate, which is
# the baseline here. Of those frames it shows only the ones that changed.
kill $game 2>/dev/null || true
timeout 60 "$PIMO" --frame-rate-report --data-dir "$data" >"$data/rate" 2>/dev/null || true
rate=$(json "$data/rate" frames_per_second) target=$(json "$data/rate" target_frames_per_second)
shown=$(json "$data/rate" shown_frames_per_second)
python3 - "$rate" "$target" "$shown" <<'PY'
import sys
rate, target, shown = map(float, sys.argv[1:4])
ratio = rate / target
verdict = "" if 0.95 <= ratio <= 1.02 else "  MISSED"
print(f"frame rate idle lobby: {rate:.3g} frames/s, baseline {target:.3g} frames/s (target; the display reports no rate), ratio {ratio:.2f} (goal 0.95 to 1.02){verdict}")
print(f"  frames shown: {shown:.3g} a second (a frame that changes nothing is not shown)")
PY
