#!/usr/bin/env bash
# Packs the game's resources into the two data packages the page loads:
# game.data, what the game needs up to the lobby, loaded with the page, and
# missions.data, the missions' voices, words and pictures, which the page
# fetches once the lobby is up (web/page.js).
#   package-data.sh OUT
set -euo pipefail
out=${1:?usage: package-data.sh OUT}
cd "$(dirname "$0")/../.."
packager=/usr/share/emscripten/tools/file_packager.py

# Paths under resources/ that only a mission (or its launcher) plays or shows
# (the launcher, with its pictures in Atlas/Quiz and its music, is built with
# the lobby).
missions=(
  TTS
  Audio_FX/BGM/bgm_mission0.ogg Audio_FX/BGM/bgm_mission1.ogg
  Audio_FX/BGM/bgm_mission2.ogg Audio_FX/BGM/bgm_mission3.ogg
  Atlas/Words.png Atlas/Words.json Atlas/Numerals.png Atlas/Numerals.json
  Atlas/Letters_Upper.png Atlas/Letters_Upper.json Atlas/Letters_Lower.png Atlas/Letters_Lower.json
)
# The voices, but for the friends' names, which the lobby says.
for folder in resources/Audio_FX/Voices/*/*/; do
  folder=${folder%/}
  [ "$(basename "$folder")" = Names ] || missions+=("${folder#resources/}")
done
mission_args=() exclude_args=()
for path in "${missions[@]}"; do
  [ -e "resources/$path" ] || { echo "package-data: resources/$path is missing" >&2; exit 1; }
  mission_args+=("resources/$path@/resources/$path")
  exclude_args+=("resources/$path")
done

python3 "$packager" "$out/game.data" --preload resources@/resources --exclude '*.md' "${exclude_args[@]}" \
  --js-output="$out/game-data.js" --no-node 2>/dev/null
python3 "$packager" "$out/missions.data" --preload "${mission_args[@]}" \
  --js-output="$out/missions-data.js" --no-node 2>/dev/null

# The videos play in the page's own video elements, which load them by
# address; the package keeps them too, so the game finds them as files.
mkdir -p "$out/video"
names=()
for file in resources/Video/*.webm resources/Video/*.mp4; do
  [ -f "$file" ] || continue
  cp "$file" "$out/video/"
  names+=("$(basename "$file")")
done
python3 -c 'import json, sys; print(json.dumps(sys.argv[1:]))' "${names[@]}" >"$out/videos.json"
