#!/usr/bin/env bash
# Installs what the build needs, builds everything with warnings as errors
# and runs every test; then runs the same tests again built with
# AddressSanitizer and UndefinedBehaviorSanitizer (in build/asan), where any
# report fails the run; last the web build in a real Chromium (tests/web/run.sh).
# PIMO_SKIP_SANITIZERS=1 skips the second run and PIMO_SKIP_WEB=1 the browser
# tests, for a quick local check.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
bash tools/include-lint.sh
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

cmake -S . -B build/ci -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPIMO_WERROR=ON "${launcher[@]}"
cmake --build build/ci -j"$(nproc)"
ctest --test-dir build/ci --output-on-failure -j"$(nproc)"

if [ "${PIMO_SKIP_SANITIZERS:-0}" = 1 ]; then
  echo "sanitizer run skipped (PIMO_SKIP_SANITIZERS=1)"
else
  # -O1 and line tables only: the build stays quick, reports still name lines.
  # Warnings are held by the build above; instrumented code makes GCC warn falsely.
  cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" \
    -DPIMO_SANITIZE=ON -DPIMO_WERROR=OFF "${launcher[@]}"
  cmake --build build/asan -j"$(nproc)"
  ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1 \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ctest --test-dir build/asan --output-on-failure -j"$(nproc)"
fi

if [ "${PIMO_SKIP_WEB:-0}" = 1 ]; then
  echo "browser tests skipped (PIMO_SKIP_WEB=1)"
else
  bash tests/web/run.sh
fi
