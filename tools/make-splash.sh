#!/usr/bin/env bash
# Makes resources/Video/splash.webm, the launch animation: on the sky a sun
# yellow ball hops along and the letters of "PimoLetters" spring up behind
# it, wave hello, and everything fades back to the plain sky the lobby starts
# with. Asset time only (ffmpeg with libvpx and drawtext; fonts-nanum); the
# video is committed.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
font=/usr/share/fonts/truetype/nanum/NanumSquareRoundB.ttf
out="$root/resources/Video/splash.webm"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
[ -f "$font" ] || { echo "missing $font (apt-get install fonts-nanum)" >&2; exit 1; }

word=PimoLetters
colours=(0xFF7A59 0xFFD449 0x9B7BFF 0x7BD389)  # coral, sun yellow, grape, grass green
sky=0x8FD3FF
size=180     # font size in pixels at rest
baseline=420
length=3.0

# Ink box of `text` drawn at x=0, as "x1 x2", read back with the bbox filter.
ink() {
  ffmpeg -hide_banner -nostats -f lavfi -i "color=black:s=1400x300:r=25:d=0.04" \
    -vf "drawtext=fontfile=$font:text='$1':fontsize=$size:x=0:y=50:fontcolor=white,bbox=min_val=128" \
    -f null - 2>&1 | sed -n 's/.* x1:\([0-9]*\) x2:\([0-9]*\) .*/\1 \2/p' | head -1
}

# Each letter's centre as it sits in the whole word (kerning included): the
# right edge of the word up to it, less half its own width.
read -r wordLeft wordRight < <(ink "$word")
offset=$(( (1280 - (wordRight - wordLeft)) / 2 - wordLeft ))
centres=()
for ((i = 0; i < ${#word}; i++)); do
  read -r _ prefixRight < <(ink "${word:0:i+1}")
  read -r letterLeft letterRight < <(ink "${word:i:1}")
  centres+=( $(( offset + prefixRight - (letterRight - letterLeft) / 2 )) )
done

# The ball rolls in from off the left edge and out past the right one in four
# hops; each letter springs up just after the ball has passed over it.
radius=50
ballFrom=-$radius
ballTo=$(( 1280 + radius ))
hopStart=0.0
hopTime=1.8
graph="$work/graph.txt"
{
  echo "color=c=$sky:s=1280x720:r=30:d=$length,format=yuv444p[sky];"
  # A sun yellow disc in a white ring, edges smoothed over one pixel.
  side=$(( 2 * radius ))
  d="hypot(X-$radius+0.5,Y-$radius+0.5)"
  echo "color=c=black@0:s=${side}x${side}:r=30:d=$length,format=rgba,geq="
  echo "r='255':g='if(lt($d,$radius-7),212,255)':b='if(lt($d,$radius-7),73,255)':"
  echo "a='255*clip($radius-0.5-$d,0,1)'[ball];"
  echo "[sky]"
  for ((i = 0; i < ${#word}; i++)); do
    c=${centres[i]}
    start=$(awk -v c="$c" -v f="$ballFrom" -v to="$ballTo" -v s="$hopStart" -v d="$hopTime" \
      'BEGIN { printf "%.3f", s + (c - f) / (to - f) * d + 0.05 }')
    # Ease out with a little overshoot, as a pop; then a travelling wave hello.
    v="min(max((t-$start)/0.3,0),1)"
    pop="(1+2.70158*pow($v-1,3)+1.70158*pow($v-1,2))"
    wave="16*sin(2*PI*(t-1.9)/0.6-$i*0.55)*between(t,1.9,2.5)*sin(PI*min(max((t-1.9)/0.6,0),1))"
    echo "drawtext=fontfile=$font:text='${word:i:1}':fontcolor=${colours[i % 4]}:"
    echo "borderw=7:bordercolor=white:shadowcolor=0x3A3A55@0.25:shadowx=0:shadowy=8:"
    echo "fontsize='max(1,$size*$pop)':alpha='min(max((t-$start)/0.12,0),1)':"
    echo "x='$c-text_w/2':y='$baseline-ascent-($wave)',"
  done
  echo "null[word];"
  # Hops touch down just above the capitals, about 130 px over the baseline.
  p="min(max((t-$hopStart)/$hopTime,0),1)"
  echo "[word][ball]overlay=enable='between(t,$hopStart,$hopStart+$hopTime)':"
  echo "x='$ballFrom+($ballTo-$ballFrom)*$p-$radius':"
  echo "y='$baseline-130-2*$radius-170*abs(sin(PI*4*$p))',"
  echo "fade=t=out:st=2.55:d=0.45:color=$sky,format=yuv420p[out]"
} >"$graph"

mkdir -p "$(dirname "$out")"
ffmpeg -hide_banner -loglevel error -y -filter_complex_script "$graph" -map "[out]" -t "$length" \
  -c:v libvpx-vp9 -crf 36 -b:v 0 -row-mt 1 -deadline good -cpu-used 1 -an "$out"
echo "$out: $(stat -c %s "$out") bytes"
