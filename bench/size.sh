#!/usr/bin/env bash
# What the game weighs: the release executable beside the bare SDL program
# (no goal, for scale), the resources folder against its 40 MB bound, and
# the heaviest assets and folders.
#   bench/size.sh
source "$(dirname "$0")/lib.sh"
mb() { python3 -c "print($1 / 1048576)"; }
bytes() { du -sb "$1" | cut -f1; }
executable=$(stat -c %s "$PIMO")
bare=$(stat -c %s "$BENCH_BUILD/bench/bench_bare_window")
stripped=$(mktemp)
strip -o "$stripped" "$PIMO"
stripped_size=$(stat -c %s "$stripped")
rm -f "$stripped"
python3 - "$(mb $executable)" "$(mb $bare)" "$(mb $stripped_size)" <<'PY'
import sys
exe, bare, stripped = map(float, sys.argv[1:4])
print(f"size executable: {exe:.3g} MB ({stripped:.3g} MB stripped), baseline {bare:.3g} MB (bare SDL program), ratio {exe / bare:.0f} (no goal)")
PY
figure "size resources" "$(mb "$(bytes resources)")" MB 40 "MB (bound)" 1
echo "  heaviest assets:"
find resources -type f -printf '%s %p\n' | sort -rn | first_lines 8 |
  while read -r size path; do printf '    %6.2f MB  %s\n' "$(mb "$size")" "$path"; done
echo "  by folder:"
du -sb resources/*/ | sort -rn | first_lines 6 |
  while read -r size path; do printf '    %6.2f MB  %s\n' "$(mb "$size")" "$path"; done
