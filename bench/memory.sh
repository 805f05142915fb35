#!/usr/bin/env bash
# Peak resident memory (the kernel's high-water mark of the process):
# headless in the lobby and after all four missions, no growth from the
# first to the tenth mission, and the same in a 1280x720 window under Xvfb
# (every frame drawn and shown), with a bare SDL window beside it, drawing
# as the game does there and through the GL driver. The window's missions
# take a few minutes.
#   bench/memory.sh
source "$(dirname "$0")/lib.sh"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export SDL_AUDIODRIVER=dummy  # the same sounds decoded, whatever the machine's audio
meter="$BENCH_BUILD/bench/bench_process"
peak() { "$meter" "$data/cost.json" "$@" >"$data/out" 2>"$data/err" || true; json "$data/cost.json" peak_rss_mb; }

printf 'wait 15\n' >"$data/lobby.script"  # past the splash and the intro
figure "memory lobby headless" "$(peak "$PIMO" --headless --script "$data/lobby.script" --data-dir "$data")" MB \
  120 "MB (bound)" 1
figure "memory missions headless" "$(peak "$PIMO" --headless --autoplay --data-dir "$data")" MB 120 "MB (bound)" 1
first=$(peak "$PIMO" --headless --autoplay --missions 0 --count 1 --data-dir "$data")
tenth=$(peak "$PIMO" --headless --autoplay --missions 0 --count 10 --data-dir "$data")
# A few percent is the allocator's slack; a leak grows with every mission.
figure "memory tenth mission headless" "$tenth" MB "$first" "MB (first mission)" 1.05

start_xvfb
trap 'kill $XVFB_PID 2>/dev/null || true; rm -rf "$data"' EXIT
window=$(peak timeout -s TERM 12 "$PIMO" --data-dir "$data")
bare_gl=$(peak "$BENCH_BUILD/bench/bench_bare_window" 3)
# SDL's software renderer on the window's own pixels, as the game draws
# when the X server offers no GPU drawing (Xvfb): no GL driver is loaded.
bare_software=$(SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 peak "$BENCH_BUILD/bench/bench_bare_window" 3)
figure "memory lobby window" "$window" MB 120 "MB (bound)" 1
echo "  a bare SDL window takes $bare_software MB drawing as the game does here (software, on the window's pixels), $bare_gl MB through the GL driver"
figure "memory missions window" "$(peak "$PIMO" --autoplay --data-dir "$data")" MB 120 "MB (bound)" 1
# Drawn frame by frame the tenth takes real time, so the shortest mission.
first=$(peak "$PIMO" --autoplay --missions 3 --count 1 --data-dir "$data")
tenth=$(peak "$PIMO" --autoplay --missions 3 --count 10 --data-dir "$data")
figure "memory tenth mission window" "$tenth" MB "$first" "MB (first mission)" 1.05
