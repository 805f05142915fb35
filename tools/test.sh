#!/usr/bin/env bash
# Installs what the build needs, builds everything with warnings as errors
# and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
bash tools/include-lint.sh
cmake -S . -B build/ci -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPIMO_WERROR=ON
cmake --build build/ci -j"$(nproc)"
ctest --test-dir build/ci --output-on-failure -j"$(nproc)"
