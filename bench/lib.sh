# Shared by the measurement scripts: where the build is, a figure line in
# the agreed form, CPU time of a running process, and a private X server.
set -euo pipefail
BENCH_BUILD=${BENCH_BUILD:-build/bench}
PIMO=${PIMO:-$BENCH_BUILD/pimo}

# figure NAME VALUE UNIT BASELINE BASELINE_UNIT GOAL [ge]
figure() {
  python3 - "$@" <<'PY'
import sys
name, value, unit, base, base_unit, goal = sys.argv[1:7]
more = len(sys.argv) > 7 and sys.argv[7] == "ge"
value, base, goal = float(value), float(base), float(goal)
def n(x): return f"{x:.3g}" if abs(x) < 1000 else f"{x:.0f}"
ratio = value / base if base > 0 else 0
print(f"{name}: {n(value)} {unit}, baseline {n(base)} {base_unit}, ratio {ratio:.2f} (goal {'≥' if more else '≤'} {n(goal)})")
PY
}

# CPU nanoseconds used so far by every thread of process PID.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%.0f\n", s}'; }

# The first N lines of standard input. Unlike head it reads to the end, so
# the command before it never dies of a closed pipe under pipefail.
first_lines() { awk -v n="$1" 'NR <= n'; }

# The median of the numbers given.
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# read_key KEY <FILE: KEY's value from each JSON line of a report that holds it.
read_key() { python3 -c 'import json,sys; [print(json.loads(l)[sys.argv[1]]) for l in sys.stdin if sys.argv[1] in l]' "$1"; }

# json FILE KEY: one number from a one-line JSON report.
json() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))[sys.argv[2]])' "$1" "$2"; }

# await_won FILE PID: waits until `pimo --mission-report` (PID, writing FILE)
# says its mission is won; fails when it never does.
await_won() {
  for _ in $(seq 300); do
    grep -q won_wall_seconds "$1" && return 0
    kill -0 "$2" 2>/dev/null || break
    sleep 0.5
  done
  echo "the mission was not won in its window" >&2
  return 1
}

# Starts Xvfb on a free display and exports DISPLAY; it stops with the script.
start_xvfb() {
  local n=90
  while [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
  Xvfb :$n -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  trap 'kill $XVFB_PID 2>/dev/null || true' EXIT
  export DISPLAY=:$n
  for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$n ] && return 0; sleep 0.1; done
  echo "Xvfb did not start" >&2
  return 1
}
