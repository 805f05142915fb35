#!/usr/bin/env bash
# Start-up in a 1280x720 window under Xvfb, beside a bare SDL program that
# opens the same window and draws one frame. Medians of RUNS (5), wall time:
# how long a child waits.
#   first frame: seconds from the process's start to the first frame shown;
#   lobby: seconds from the start until the lobby takes taps, less what the
#   game shows on purpose on the way (the splash video's length, and the
#   intro and the fade-in of the controls after it, which run on the game
#   clock), against the bare program's seconds to its frame.
# CPU seconds to the first frame are printed beside, for a loaded machine,
# and the bare program's first frame with SDL's software renderer on the
# window's own pixels, which the game draws with where GL is only a
# software rasteriser (as under Xvfb).
#   bench/startup.sh [RUNS]
source "$(dirname "$0")/lib.sh"
runs=${1:-5}
start_xvfb
data=$(mktemp -d)
trap 'kill $XVFB_PID 2>/dev/null || true; rm -rf "$data"' EXIT
game_wall=() game_cpu=() game_lobby=() bare_wall=() bare_cpu=() bare_software_wall=()
for _ in $(seq "$runs"); do
  timeout 120 "$PIMO" --startup-report --data-dir "$data" >"$data/game" 2>/dev/null
  "$BENCH_BUILD/bench/bench_bare_window" >"$data/bare"
  game_wall+=("$(read_key first_frame_wall_seconds <"$data/game")")
  game_cpu+=("$(read_key first_frame_cpu_seconds <"$data/game")")
  wall=$(read_key lobby_wall_seconds <"$data/game")
  video=$(read_key video_seconds <"$data/game") after=$(read_key after_video_game_seconds <"$data/game")
  game_lobby+=("$(python3 -c "print($wall - $video - $after)")")
  bare_wall+=("$(read_key first_frame_wall_seconds <"$data/bare")")
  bare_cpu+=("$(read_key first_frame_cpu_seconds <"$data/bare")")
  SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 "$BENCH_BUILD/bench/bench_bare_window" >"$data/bare"
  bare_software_wall+=("$(read_key first_frame_wall_seconds <"$data/bare")")
done
ms() { python3 -c "print($1 * 1000)"; }
figure "start-up first frame" "$(ms "$(median "${game_wall[@]}")")" ms "$(ms "$(median "${bare_wall[@]}")")" \
  "ms (bare SDL window)" 1.3
echo "  CPU time to it: $(ms "$(median "${game_cpu[@]}")") ms, the bare window's $(ms "$(median "${bare_cpu[@]}")") ms"
printf "  the bare window with SDL's software renderer: %.1f ms\n" "$(ms "$(median "${bare_software_wall[@]}")")"
figure "start-up lobby interactive" "$(ms "$(median "${game_lobby[@]}")")" "ms beyond the splash and intro" \
  "$(ms "$(median "${bare_wall[@]}")")" "ms (bare SDL window's first frame)" 1.3
