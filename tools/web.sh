#!/usr/bin/env bash
# Builds the game for the web browser into build/web/: the page, pimo.js,
# pimo.wasm and the data packages it loads. The C libraries come from
# tools/web/build-libs.sh (Debian's sources, cached); a second build builds
# only the game.
#   bash tools/web.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash tools/install-deps.sh tools/web/packages.txt
# Debian's emscripten runs its optimiser on Debian's acorn.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
jobs=${PIMO_WEB_JOBS:-$(nproc)}
((jobs > 8)) && jobs=8

libs=$root/build/web-libs
bash tools/web/build-libs.sh "$libs"
# The JSON library is headers only: Debian's own, as the desktop build uses.
mkdir -p "$libs/include" && rm -rf "$libs/include/nlohmann" && cp -r /usr/include/nlohmann "$libs/include/"

emcmake cmake -S . -B build/web-cmake -G Ninja -DCMAKE_BUILD_TYPE=Release -DPIMO_WEB_LIBS="$libs" \
  -DPIMO_WERROR=ON ${CCACHE:+-DCMAKE_CXX_COMPILER_LAUNCHER=ccache} >/dev/null
cmake --build build/web-cmake -j"$jobs" --target pimo

out=build/web
rm -rf "$out.new" && mkdir -p "$out.new"
cp build/web-cmake/pimo.js build/web-cmake/pimo.wasm "$out.new/"
bash tools/web/package-data.sh "$out.new"
cp web/index.html web/page.js web/page.css "$out.new/"
rm -rf "$out" && mv "$out.new" "$out"
[ -f tools/web/package-page.sh ] && bash tools/web/package-page.sh "$out"
echo "web build: $out" >&2
