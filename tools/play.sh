#!/usr/bin/env bash
# Installs what the game needs, builds it and starts it in a window.
# Extra arguments go to the game (for example --lang 23 for Korean).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build build/release -j"$(nproc)" --target pimo
exec build/release/pimo --resources resources "$@"
