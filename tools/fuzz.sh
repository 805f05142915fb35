#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang, libFuzzer, ASan and UBSan
# (in build/fuzz) and runs each for a while, several at once.
#   tools/fuzz.sh [TARGET|all] [SECONDS]     (all targets, 60 s each by default)
# PIMO_FUZZ_JOBS sets how many run at once (default: the cores, at most 8).
# Per target it reports the executions and any finding with its file; the
# exit status is 1 when anything was found.
set -euo pipefail
cd "$(dirname "$0")/.."

target=all
seconds=60
if [ $# -gt 0 ] && ! [[ $1 =~ ^[0-9]+$ ]]; then target=$1; shift; fi
if [ $# -gt 0 ]; then seconds=$1; shift; fi
[[ $seconds =~ ^[0-9]+$ ]] || { echo "usage: tools/fuzz.sh [TARGET|all] [SECONDS]" >&2; exit 2; }
jobs=${PIMO_FUZZ_JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}

bash tools/install-deps.sh tools/fuzz-packages.txt
build=build/fuzz
# The picture, sound and video decoders from Debian's sources, instrumented as our code is (cached).
bash tools/web/build-libs.sh --fuzz "$build/libs"
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPIMO_FUZZ=ON \
  -DPIMO_FUZZ_LIBS="$PWD/$build/libs" -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz_targets

targets=()
for source in tests/fuzz/*.cpp; do
  name=$(basename "$source" .cpp)
  [ -x "$build/tests/fuzz/fuzz_$name" ] && targets+=("$name")
done
if [ "$target" != all ]; then
  [ -x "$build/tests/fuzz/fuzz_$target" ] || { echo "no fuzz target \"$target\" (have: ${targets[*]})" >&2; exit 2; }
  targets=("$target")
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:symbolize=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/fuzz/leaks.supp

# One run: new inputs go to build/fuzz/corpus/NAME (the committed seeds stay
# as they are), findings to build/fuzz/findings/NAME/ (earlier ones are kept;
# only this run's are reported).
run() {
  local name=$1 corpus=$build/corpus/$1 findings=$build/findings/$1
  mkdir -p "$corpus" "$findings"
  "$build/tests/fuzz/fuzz_$name" "$corpus" "tests/fuzz/$name" -max_total_time="$seconds" \
    -timeout=25 -rss_limit_mb=2560 -malloc_limit_mb=1024 -print_final_stats=1 -artifact_prefix="$findings/" \
    >"$build/logs/$name.log" 2>&1 || true
}

mkdir -p "$build/logs"
started=$(date +%s)
stamp=$build/logs/.started
touch "$stamp"
echo "fuzzing ${targets[*]} for ${seconds} s each, $jobs at once"
for name in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run "$name" &
done
wait

found=0
for name in "${targets[@]}"; do
  executions=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$build/logs/$name.log" | grep -o '[0-9]*$' || true)
  mapfile -t findings < <(find "$build/findings/$name" -type f -newer "$stamp")
  if [ ${#findings[@]} -gt 0 ]; then
    found=1
    printf '%-14s %10s executions  FOUND:\n' "$name" "${executions:-?}"
    printf '    %s\n' "${findings[@]}"
    echo "    log: $build/logs/$name.log"
  elif [ -z "$executions" ]; then
    found=1
    printf '%-14s did not finish its run, see %s\n' "$name" "$build/logs/$name.log"
  else
    printf '%-14s %10s executions  no findings\n' "$name" "$executions"
  fi
done
echo "took $(( $(date +%s) - started )) s"
exit $found
