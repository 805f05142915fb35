#!/usr/bin/env bash
# The game against a hostile catalogue served by tools/backend-server, in
# real time, headless and in a 1280x720 window under Xvfb, with the
# more-apps panel open and its list scrolled from end to end: the sample
# catalogue (three apps, for comparison), 30 apps with a 4096x4096 picture
# each (about 70 KB of PNG), 20,000 apps, and the 20,000 with one of the 200
# shown changed on every frame (60 patches a second).
# Each run's peak resident memory against 200 MB, and its longest frame
# against two frame periods at 60 Hz (headless: the longest frame stepped;
# in the window: the longest time between two frames, `--frame-report`),
# from the second frame on, to the lobby and with the panel open.
#   bench/hostile.sh [PATCH_SECONDS [SECONDS]]   the patch run's length (600), the others' (60)
source "$(dirname "$0")/lib.sh"
patch_seconds=${1:-600}
catalogue_seconds=${2:-60}
helper="$(dirname "$0")/hostile.py"
meter="$BENCH_BUILD/bench/bench_process"
work=$(mktemp -d)
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
export SDL_AUDIODRIVER=dummy  # the same sounds decoded, whatever the machine's audio

python3 "$helper" make pictures "$work/pictures"
python3 "$helper" make long "$work/long"

# serve FOLDER: a backend server for it (its port in $port), and the game's
# settings pointing there.
serve() {
  "$BENCH_BUILD/backend-server" --data "$1" --port 0 >"$work/server.out" 2>"$work/server.log" &
  server=$!
  port=""
  for _ in $(seq 100); do
    port=$(first_lines 1 <"$work/server.out")
    [ -n "$port" ] && break
    sleep 0.1
  done
  [ -n "$port" ] || { echo "backend-server did not start" >&2; exit 1; }
  sed "s/8765/$port/g" tools/backend-server/sample/backend.json >"$work/backend.json"
}
unserve() { kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; server=""; }

# report NAME PEAK_MB SECONDS [MORE]: the figures of one run, its frames from frames.json.
report() {
  local worst split
  read -r worst split < <(python3 - "$work/frames.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
to, on = r["to_lobby"] * 1000, r["panel_open"] * 1000
long = f", {r['long']} of them over two periods" if "long" in r else ""
print(f"{max(to, on):.1f} longest frame to the lobby {to:.1f} ms, with the panel open {on:.1f} ms "
      f"({r['frames']} frames{long}), longest in CPU time {r['cpu'] * 1000:.1f} ms")
PY
)
  figure "hostile $1 memory" "$2" MB 200 "MB (bound)" 1
  figure "hostile $1 worst frame" "$worst" ms 33.3 "ms (two frame periods at 60 Hz)" 1
  echo "  $split; the panel open for $3 s${4:+; $4}"
}

# headless NAME FOLDER SECONDS ENTRIES [patch]
headless() {
  local data
  serve "$2"
  data=$(mktemp -d -p "$work")
  [ "${5:-}" = patch ] && python3 "$helper" patch "$port" "$((16 + $3))" &
  local patcher=$!
  python3 "$helper" feed "$3" "$4" |
    "$meter" "$work/cost.json" "$PIMO" --headless --script - --data-dir "$data" --backend-config "$work/backend.json" \
      >"$work/out" 2>"$work/log" || true
  [ "${5:-}" = patch ] && wait "$patcher"
  unserve
  python3 - "$work/out" "$work/frames.json" "$work/entries" <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1]) if l.startswith("{")]
times = [l for l in lines if l.get("command") == "frame-times"]
found = [l for l in lines if l.get("command") == "find"]
if len(times) != 3 or not found:
    sys.exit("the headless run ended early: " + json.dumps(lines[-1:]))
json.dump({"to_lobby": times[1]["longest_frame_wall_seconds"], "panel_open": times[2]["longest_frame_wall_seconds"],
           "frames": times[2]["frames"], "cpu": max(t["longest_frame_cpu_seconds"] for t in times[1:])},
          open(sys.argv[2], "w"))
open(sys.argv[3], "w").write("".join(p + "\n" for p in found[0]["objects"]))
PY
  report "$1 headless" "$(json "$work/cost.json" peak_rss_mb)" "$3" "$(grep -c . "$work/entries" || true) entries built"
}

# windowed NAME FOLDER SECONDS ENTRIES [patch]
windowed() {
  local data game window peak
  serve "$2"
  data=$(mktemp -d -p "$work")
  [ "${5:-}" = patch ] && python3 "$helper" patch "$port" "$((16 + $3))" &
  local patcher=$!
  "$PIMO" --frame-report --data-dir "$data" --backend-config "$work/backend.json" >"$work/out" 2>"$work/log" &
  game=$!
  window=$(xdotool search --sync --pid "$game" | first_lines 1)
  python3 "$helper" drive-window "$window" "$3" "$4"
  peak=$(awk '/^VmHWM:/ {print $2 / 1024}' /proc/"$game"/status)
  # SDL turns the signal into a quit: the report is printed on the way out.
  kill -TERM "$game"
  wait "$game" || true
  [ "${5:-}" = patch ] && wait "$patcher"
  unserve
  python3 - "$work/out" "$work/frames.json" <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1]) if l.startswith("{")]
if not lines:
    sys.exit("the window run printed no frame report")
r = lines[-1]
json.dump({"to_lobby": r["worst_frame_to_lobby_wall_seconds"], "panel_open": r["worst_frame_in_lobby_wall_seconds"],
           "frames": r["frames_in_lobby"], "long": r["frames_in_lobby_over_two_periods"],
           "cpu": r["worst_frame_in_lobby_cpu_seconds"]}, open(sys.argv[2], "w"))
PY
  report "$1 window" "$peak" "$3"
}

sample=tools/backend-server/sample
headless "sample catalogue" "$sample" "$catalogue_seconds" 2
headless pictures "$work/pictures" "$catalogue_seconds" 30
headless "20,000 apps" "$work/long" "$catalogue_seconds" 200
headless "patch a frame" "$work/long" "$patch_seconds" 200 patch
start_xvfb
windowed "sample catalogue" "$sample" "$catalogue_seconds" 2
windowed pictures "$work/pictures" "$catalogue_seconds" 30
windowed "20,000 apps" "$work/long" "$catalogue_seconds" 200
windowed "patch a frame" "$work/long" "$patch_seconds" 200 patch
