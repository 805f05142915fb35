#!/usr/bin/env bash
# Headless speed: game seconds the autoplay simulates per CPU second (the
# whole process, start-up included), beside real time. Median of RUNS runs.
#   bench/headless.sh [RUNS]
source "$(dirname "$0")/lib.sh"
runs=${1:-3}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
speeds=()
for run in $(seq "$runs"); do
  "$BENCH_BUILD/bench/bench_process" "$data/cost.json" "$PIMO" --headless --autoplay --seed "$run" \
    --data-dir "$data" >"$data/out" 2>/dev/null
  game=$(tail -1 "$data/out" | python3 -c 'import json,sys; print(json.load(sys.stdin)["game_seconds"])')
  speeds+=("$(python3 -c "print($game / $(json "$data/cost.json" cpu_seconds))")")
done
figure headless "$(median "${speeds[@]}")" "game-s per CPU-s" 1 "game-s per s (real time)" 200 ge
