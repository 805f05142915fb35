#!/usr/bin/env bash
# Makes the small clip the audio tests decode. Asset time only: needs ffmpeg
# with libvorbis; the clip is committed.
#
# tone.ogg: 0.75 s of 440 Hz, mono, 22050 Hz, so a test also sees the
# conversion to the device's 44100 Hz stereo.
set -euo pipefail

out="$(cd "$(dirname "$0")/.." && pwd)/tests/engine_audio/data"
mkdir -p "$out"
ffmpeg -hide_banner -loglevel error -y -f lavfi -i "sine=frequency=440:sample_rate=22050:duration=0.75" \
  -ac 1 -c:a libvorbis -q:a 0 "$out/tone.ogg"
