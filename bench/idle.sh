#!/usr/bin/env bash
# What a screen at rest costs in a 1920x1080 window under Xvfb (software
# GL): the game's share of one core over SECONDS, with its page faults and
# the frames it showed a second beside, for the idle lobby, an idle mission
# question and a won mission's screen with its fireworks. With gcompris-qt
# installed (bench/optional-packages.txt) its main menu, full screen under
# the same server, is measured in the same run as the lobby's baseline;
# without it the baseline is the bound.
#   bench/idle.sh [SECONDS]
source "$(dirname "$0")/lib.sh"
seconds=${1:-10}
bound=10      # % of a core, for a screen at rest
won_bound=60  # the won screen, its fireworks going
start_xvfb
data=$(mktemp -d)
trap 'kill $XVFB_PID 2>/dev/null || true; rm -rf "$data"' EXIT

faults() { awk '{print $10 + $12}' /proc/"$1"/stat; }

# watch PID: "CPU% faults/s" of the process over SECONDS.
watch() {
  local cpu_from fault_from
  cpu_from=$(cpu_ns "$1") fault_from=$(faults "$1")
  sleep "$seconds"
  python3 -c "print(($(cpu_ns "$1") - $cpu_from) / ($seconds * 1e7), ($(faults "$1") - $fault_from) / $seconds)"
}

# idle_game SETTLE ARGS...: the game's window at 1920x1080, left alone after SETTLE seconds.
idle_game() {
  local settle=$1
  shift
  "$PIMO" --data-dir "$data" "$@" >"$data/out" 2>"$data/log" &
  local game=$! window
  window=$(xdotool search --sync --pid $game | first_lines 1)
  xdotool windowsize "$window" 1920 1080
  sleep "$settle"
  watch $game
  kill $game 2>/dev/null || true
  wait $game 2>/dev/null || true
}

# idle_won: the won screen of the shortest mission (3, easy words), played
# by the game itself through the pointer in real time (--mission-report),
# watched from a second after the touch pictures came up, fireworks and all.
idle_won() {
  "$PIMO" --data-dir "$data" --mission 3 --mission-report >"$data/won" 2>"$data/log" &
  local game=$! window
  window=$(xdotool search --sync --pid $game | first_lines 1)
  xdotool windowsize "$window" 1920 1080
  await_won "$data/won" $game
  sleep 1
  watch $game
  kill $game 2>/dev/null || true
  wait $game 2>/dev/null || true
}

# The lobby after the splash and the intro; a mission's first question
# after the launcher's greeting (the longest, KOBI's, is 16 s).
read -r lobby lobby_faults < <(idle_game 14)
read -r question question_faults < <(idle_game 20 --mission 0)
read -r won won_faults < <(idle_won)

if command -v gcompris-qt >/dev/null; then
  home=$(mktemp -d)
  HOME=$home gcompris-qt --fullscreen >/dev/null 2>&1 &
  peer=$!
  sleep 15  # its menu has settled
  read -r peer_share _ < <(watch $peer)
  kill $peer 2>/dev/null || true
  rm -rf "$home"
  figure "idle lobby" "$lobby" "% of a core" "$peer_share" "% of a core (GCompris menu)" "$(python3 -c "print($bound / max($peer_share, 0.1))")"
else
  figure "idle lobby" "$lobby" "% of a core" "$bound" "% of a core (bound; gcompris-qt not installed)" 1
fi
echo "  page faults: $lobby_faults a second"
figure "idle mission question" "$question" "% of a core" "$bound" "% of a core (bound)" 1
echo "  page faults: $question_faults a second"
figure "idle won screen" "$won" "% of a core" "$won_bound" "% of a core (bound)" 1
echo "  page faults: $won_faults a second"
