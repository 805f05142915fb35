#!/usr/bin/env bash
# Builds the game in Release (build/bench) and runs every measurement,
# printing one line per figure: frame, start-up, memory, size, headless,
# paused, web, idle, hostile catalogue. Progress goes to standard error.
#   bench/run.sh [--runs N]     N repeats of each timed measurement (3)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=3
[ "${1:-}" = "--runs" ] && runs=${2:?--runs takes a number}
export BENCH_BUILD=build/bench
bash tools/install-deps.sh bench/packages.txt
cmake -S . -B "$BENCH_BUILD" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$BENCH_BUILD" -j"$(nproc --ignore=1 | awk '{print ($1 > 8) ? 8 : $1}')" \
  --target pimo backend-server bench_scenes bench_process bench_bare_window >/dev/null

step() { echo "bench: $1" >&2; }
step "frame cost (the lobby and every mission, $runs runs)"
"$BENCH_BUILD/bench/bench_scenes" --runs "$runs" || true
step "start-up"
bash bench/startup.sh "$((runs > 5 ? runs : 5))"
step "frame worst"
bash bench/frame-worst.sh "$((runs > 5 ? runs : 5))"
step "memory"
bash bench/memory.sh
step "size"
bash bench/size.sh
step "headless speed"
bash bench/headless.sh "$runs"
step "the paused game"
bash bench/paused.sh
step "the web build beside the native one"
bash bench/web.sh
step "screens at rest"
bash bench/idle.sh
step "the hostile catalogue (about half an hour)"
bash bench/hostile.sh
