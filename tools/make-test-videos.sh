#!/usr/bin/env bash
# Makes the small clips the video decoder tests read. Asset time only: needs
# ffmpeg with libvpx (and libx264 for the MP4); the clips are committed.
#
# tiny.webm / tiny.mp4: 64x48, 10 fps, 1 s. Top half four bars (red, green,
# blue, white, 16 px each); bottom half grey at 25 x frame number, so a test
# can tell which frame it got.
set -euo pipefail

out="$(cd "$(dirname "$0")/.." && pwd)/tests/engine_video/data"
mkdir -p "$out"
ff=(ffmpeg -hide_banner -loglevel error -y)

bars="format=rgb24,geq=\
r='if(lt(Y,24),if(lt(X,16)+gte(X,48),255,0),25*N)':\
g='if(lt(Y,24),if(between(X,16,31)+gte(X,48),255,0),25*N)':\
b='if(lt(Y,24),if(gte(X,32),255,0),25*N)',format=yuv420p"
source=(-f lavfi -i "color=black:s=64x48:r=10:d=1")

"${ff[@]}" "${source[@]}" -vf "$bars" -c:v libvpx-vp9 -lossless 1 -an "$out/tiny.webm"

# Written to a pipe, the WebM muxer cannot go back to store the length.
"${ff[@]}" "${source[@]}" -vf "$bars" -c:v libvpx-vp9 -lossless 1 -an -f webm pipe:1 >"$out/tiny-no-length.webm"

# A codec we do not play, in a container we do.
"${ff[@]}" "${source[@]}" -vf "$bars" -c:v libvpx -b:v 200k -an "$out/tiny-vp8.webm"

# Wider than the decoder accepts.
"${ff[@]}" -f lavfi -i "color=black:s=4112x16:r=10:d=0.1" -c:v libvpx-vp9 -an "$out/too-wide.webm"

if ffmpeg -hide_banner -encoders 2>/dev/null | grep -c libx264 >/dev/null; then
  # B-frames on purpose: the decoder must put frames back in display order.
  "${ff[@]}" "${source[@]}" -vf "$bars" -c:v libx264 -preset veryslow -crf 4 -bf 2 -an \
    -movflags +faststart "$out/tiny.mp4"
else
  echo "libx264 missing: tiny.mp4 not made" >&2
fi
