#!/usr/bin/env bash
# Renders the hand-written SVG pictures in art/ to PNG and packs each folder
# into an atlas under resources/Atlas/. Asset time only: needs rsvg-convert
# (apt-get install librsvg2-bin), python3 and the pack-atlas tool of this
# build. Ends by checking the icons in the packed atlas.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v rsvg-convert >/dev/null || { echo "needs rsvg-convert: apt-get install librsvg2-bin" >&2; exit 1; }
pack=${PACK_ATLAS:-build/pack-atlas}
[ -x "$pack" ] || { echo "build the pack-atlas target first (or set PACK_ATLAS)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p resources/Atlas
for folder in art/*/; do
  name=$(basename "$folder")
  mkdir -p "$work/$name"
  for svg in "$folder"*.svg; do
    rsvg-convert "$svg" -o "$work/$name/$(basename "${svg%.svg}").png"
  done
  "$pack" "$work/$name" "resources/Atlas/$name"
done
python3 tools/check-ui-art.py resources/Atlas/UI
