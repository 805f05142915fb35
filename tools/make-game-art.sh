#!/usr/bin/env bash
# Remakes the game's pictures from the makers in tools/art: the letter,
# numeral and word atlases, the quiz, lobby and dialog atlases, the
# backgrounds and the catalogue thumbnails. Contact sheets of everything go to
# build/art-sheets/ (not shipped) for a look before committing.
#
# Asset time only; the results are committed, so a build needs none of this.
# Debian packages: python3-pil (with libraqm), librsvg2-bin, fontconfig,
# fonts-noto-color-emoji; and the pack-atlas tool of this build
# (cmake --build build/dev --target pack-atlas, or set PACK_ATLAS).
#
# Usage: tools/make-game-art.sh [letters words quiz ...]   (default: all)
set -euo pipefail
cd "$(dirname "$0")/.."
python=/usr/bin/python3   # Debian's, where python3-pil lives
makers=("$@")
[ ${#makers[@]} -gt 0 ] || makers=(letters words quiz lobby dialogs backgrounds thumbnails)
for maker in "${makers[@]}"; do
  "$python" "tools/art/make_${maker}.py"
done
