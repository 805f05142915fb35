#!/usr/bin/env bash
# Speaks every voice clip of the game (letters, cheers, comforts, praise,
# mission names and launcher dialogue for each character, in Korean and
# English) and every word clip under resources/TTS, with espeak-ng, then
# shapes each character's voice with sox and writes mono 22050 Hz OGG Vorbis.
# Asset-time only: the clips are committed, so a build needs neither tool.
# The dialogue and praise lines are read from the localization table, so the
# voices always say what the speech bubbles show.
#
# Usage: tools/make-voices.sh          (re-makes all clips; seconds on a multi-core machine)
# The per-language tables are read through namerefs, which shellcheck cannot
# follow:
# shellcheck disable=SC2034
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
res="$repo/resources"

# Each character's voice: espeak variant, base pitch (-p 0..99), words per
# minute (-s), SSML pitch range (how much the melody moves) and sox shaping.
# TTS is the neutral voice of the spoken words. DALU is the lowest voice, but
# a bear cub, not a drone: slow, with a wide, warm melody.
declare -A variant=([PIMO]=f5 [NUVA]=f2 [KOBI]=m3 [DALU]=m3 [TTS]=f3)
declare -A pitch=([PIMO]=70 [NUVA]=55 [KOBI]=70 [DALU]=40 [TTS]=50)
declare -A speed=([PIMO]=150 [NUVA]=118 [KOBI]=138 [DALU]=100 [TTS]=130)
declare -A range=([PIMO]=high [NUVA]=low [KOBI]=x-high [DALU]=x-high [TTS]=medium)
declare -A shape=(
  [PIMO]="pitch 250 treble 3 3000"
  [NUVA]="pitch 150 lowpass 4500"
  [KOBI]="pitch 250 treble 2 2500"
  [DALU]="pitch -200 lowpass 3500 bass 3 200"
  [TTS]=""
)
# A cheer or a comfort starts 1 s into a 2 s reaction and must be over before
# the next tap: those lines are spoken this much quicker than the character's
# talking pace.
quickPace=1.8
# A letter name is said at the talking pace but held to this many seconds:
# the cheer or comfort starts 1 s after the landing and must not run into it
# (a long Korean name such as 더블유).
letterSeconds=0.95
declare -A espeakLang=([Korean]=ko [English]=en-us)

# Peak level and loudest 50 ms RMS level of a clip, in dBFS, measured as the
# mix rule is checked. The windowed RMS is the loudness measure: unlike the
# whole-clip RMS it ignores the pauses between words, so a long sentence and a
# single letter come out alike.
Levels() {
  python3 "$repo/tools/check-clips.py" level "$1" | awk '{print $2, $1}'
}

# One clip: speak, trim the silence espeak leaves around the speech, shape,
# then bring it to a common loudness (-16 dBFS over the loudest 50 ms) with
# peaks held at -3 dBFS, and fade the edges so it starts and ends without a
# click.
RenderClip() {
  local folder=$1 who=$2 out=$3 text=$4 pace=$5
  local raw mid lim peak loud limit gain wpm=${speed[$who]} tail=0.1
  if [ "$pace" = quick ]; then
    wpm="$(awk -v s="$wpm" -v q="$quickPace" 'BEGIN {printf "%d", s * q}')"
    tail=0.04
  fi
  raw="$(mktemp -p "$WORK" --suffix .wav)"
  mid="$(mktemp -p "$WORK" --suffix .wav)"
  lim="$(mktemp -p "$WORK" --suffix .wav)"
  # espeak says the name "Kobi" as "ko-bye"; spell it as it should sound.
  [ "$folder" = English ] && text="${text//Kobi/Kobee}"
  espeak-ng -m -v "${espeakLang[$folder]}+${variant[$who]}" -p "${pitch[$who]}" -s "$wpm" \
    -w "$raw" "<speak><prosody range=\"${range[$who]}\">$text</prosody></speak>"
  # shellcheck disable=SC2086  # the shaping is a list of sox effect words
  sox "$raw" "$mid" silence 1 0.01 -50d reverse silence 1 0.01 -50d reverse \
    gain -8 ${shape[$who]} highpass 90 compand 0.01,0.15 -70,-70,-40,-24,-20,-12,0,-6 -3 \
    rate 22050 pad 0.04 "$tail"
  if [ "$pace" = letter ]; then
    local seconds
    seconds="$(soxi -D "$mid")"
    if awk -v s="$seconds" -v m="$letterSeconds" 'BEGIN {exit !(s > m - 0.01)}'; then
      sox "$mid" "$lim" tempo -s "$(awk -v s="$seconds" -v m="$letterSeconds" 'BEGIN {printf "%.4f", s / (m - 0.02)}')"
      mv "$lim" "$mid"
    fi
  fi
  # A clip whose peaks stand far above its body (plosives, a low voice) would
  # come out quieter under the peak cap, so its peaks are limited first.
  read -r peak loud < <(Levels "$mid")
  limit="$(awk -v pk="$peak" -v rp="$loud" 'BEGIN {
    over = (-16 - rp) + pk + 3
    if (over > 0.5) printf "-90,-90,%.2f,%.2f,%.2f,%.2f", pk - over - 3, pk - over - 3, pk, pk - over }')"
  if [ -n "$limit" ]; then
    sox "$mid" "$lim" compand 0.001,0.05 "$limit"
    mv "$lim" "$mid"
    read -r peak loud < <(Levels "$mid")
  fi
  gain="$(awk -v pk="$peak" -v rp="$loud" 'BEGIN {g = -16 - rp; if (pk + g > -3) g = -3 - pk; print g}')"
  mkdir -p "$(dirname "$out")"
  sox "$mid" -C 3 "$out" gain "$gain" fade q 0.01 0 0.05
  rm -f "$raw" "$mid" "$lim"
}

if [ "${1:-}" = --one ]; then
  shift
  RenderClip "$@"
  exit 0
fi

for tool in espeak-ng sox python3; do
  command -v "$tool" >/dev/null || {
    echo "make-voices.sh needs $tool: sudo apt-get install espeak-ng sox libsox-fmt-all python3" >&2
    exit 1
  }
done
sox -h | grep -q '^AUDIO FILE FORMATS:.* vorbis' || {
  echo "make-voices.sh needs sox with OGG Vorbis: sudo apt-get install libsox-fmt-all" >&2
  exit 1
}

WORK="$(mktemp -d)"
export WORK
trap 'rm -rf "$WORK"' EXIT

# Korean column and English column of the localization table, by key.
declare -A Korean English
while IFS=$'\t' read -r key ko en; do
  Korean[$key]=$ko
  English[$key]=$en
done < <(python3 - "$res/Datas/PimoLetters - Localization.csv" <<'PY'
import csv, sys
with open(sys.argv[1], encoding="utf-8", newline="") as f:
    for row in list(csv.reader(f))[1:]:
        print("\t".join(row[:3]))
PY
)

characters=(PIMO NUVA KOBI DALU)          # index = mission number
dialogKinds=(Match WordHard Number WordEasy)
letters=(a b c d e f g h i j k l m n o p q r s t u v w x y z)
# The names a Korean teacher says for the alphabet (Z as 제트, never 지 like G).
koreanLetterNames=(에이 비 씨 디 이 에프 지 에이치 아이 제이 케이 엘 엠 엔 오 피 큐 알 에스 티 유 브이 더블유 엑스 와이 제트)
missionNames_English=("Match the letters!" "Spell the words!" "Spell the numbers!" "Easy words!")
missionNames_Korean=("짝꿍 글자 찾기!" "단어 만들기!" "숫자를 영어로 써 보자!" "쉬운 단어 놀이!")
# What each friend says when tapped in the lobby, in its own voice.
friendNames_English=("I'm Pimo!" "I'm Nuva!" "I'm Kobi!" "I'm Dalu!")
friendNames_Korean=("나는 피모야!" "나는 누바야!" "나는 코비야!" "나는 달루야!")
right_English=("Yes!" "Great!" "Right!" "Good job!")
right_Korean=("맞았어!" "좋아!" "잘했어!" "최고야!")
wrong_English=("Oops!" "Try again!" "Almost!" "Once more!" "It's okay!")
wrong_Korean=("앗!" "다시 해 보자!" "한 번 더!" "괜찮아!" "아깝다!")
words=(apple arrow banana berry book burger cat cookie corn cow dog duck earth egg fire fish gold grape
       hand honey ice jewel juice key lemon letter light lion magnet map milk mute nose onion orange photo
       pig pizza potato queen rabbit rocket ruler star sun tablet tea tomato ufo upset video wallet water
       xmas xray yacht yellow zebra)
numbers=(one two three four five six seven eight nine ten)
# Words the synthesiser reads wrongly as written, in the form it says right.
declare -A spokenAs=([xmas]=Christmas)

jobs="$WORK/jobs"
: >"$jobs"
Job() { printf '%s\0' "$@" >>"$jobs"; }

for folder in Korean English; do
  voices="$res/Audio_FX/Voices/$folder"
  declare -n table=$folder missionNames=missionNames_$folder friendNames=friendNames_$folder right=right_$folder \
    wrong=wrong_$folder
  for c in "${characters[@]}"; do
    for i in "${!letters[@]}"; do
      lower=${letters[$i]}
      upper=${lower^^}
      if [ "$folder" = Korean ]; then name=${koreanLetterNames[$i]}; else name=$lower; fi
      Job "$folder" "$c" "$voices/AlphabetTTS/$c/${c}_$lower.ogg" "$name" letter
      Job "$folder" "$c" "$voices/AlphabetTTS/$c/${c}_$upper.ogg" "$name" letter
    done
    for n in "${!right[@]}"; do Job "$folder" "$c" "$voices/Check/$c/Right/${c}_Right$n.ogg" "${right[$n]}" quick; done
    for n in "${!wrong[@]}"; do Job "$folder" "$c" "$voices/Check/$c/Wrong/${c}_Wrong$n.ogg" "${wrong[$n]}" quick; done
    for n in 0 1 2 3; do Job "$folder" "$c" "$voices/Success/$c/${c}_Success$n.ogg" "${table[UIText_Ending$((n + 1))]}" talk; done
  done
  for m in 0 1 2 3; do
    c=${characters[$m]}
    Job "$folder" "$c" "$voices/Missions/Mission_00$m.ogg" "${missionNames[$m]}" talk
    Job "$folder" "$c" "$voices/Names/$c.ogg" "${friendNames[$m]}" talk
    for line in 1 2; do
      Job "$folder" "$c" "$voices/Missions/Mission_00${m}_$line.ogg" "${table[UIText_Dialog${line}_${dialogKinds[$m]}]}" talk
    done
  done
  unset -n table missionNames friendNames right wrong
done

for item in "${words[@]}" "${numbers[@]}"; do
  Job English TTS "$res/TTS/$item.ogg" "${spokenAs[$item]:-$item}" talk
done
for lower in "${letters[@]}"; do
  Job English TTS "$res/TTS/$lower.ogg" "$lower" letter
  Job English TTS "$res/TTS/${lower^^}.ogg" "$lower" letter
done

rm -rf "$res/Audio_FX/Voices" "$res/TTS"
xargs -0 -n 5 -P "$(nproc)" "${BASH_SOURCE[0]}" --one <"$jobs"
echo "made $(tr -cd '\0' <"$jobs" | wc -c | awk '{print $1 / 5}') clips"
python3 "$repo/tools/check-clips.py" voices "$res"
