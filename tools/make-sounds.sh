#!/usr/bin/env bash
# Synthesises the game's sound effects, intro jingle, win fanfare and the six
# looping music tracks from scratch (a small additive synthesiser in Python's
# standard library writes WAV; sox adds room, levels and encodes OGG Vorbis).
# No recordings are used. Asset-time only: the OGG files are committed, so a
# build needs neither tool.
#
# Usage: tools/make-sounds.sh          (re-makes everything, about half a minute)
set -euo pipefail

for tool in sox python3; do
  command -v "$tool" >/dev/null || {
    echo "make-sounds.sh needs $tool: sudo apt-get install sox libsox-fmt-all python3" >&2
    exit 1
  }
done
sox -h | grep -q '^AUDIO FILE FORMATS:.* vorbis' || {
  echo "make-sounds.sh needs sox with OGG Vorbis: sudo apt-get install libsox-fmt-all" >&2
  exit 1
}

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$repo/resources/Audio_FX"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import array, math, random, sys, wave
from concurrent.futures import ProcessPoolExecutor

SR = 22050
TABLE = 4096
workDir = sys.argv[1]


def Table(partials):
    t = [sum(a * math.sin(2 * math.pi * h * i / TABLE) for h, a in partials) for i in range(TABLE)]
    peak = max(abs(v) for v in t)
    return [v / peak for v in t]


SINE = Table([(1, 1)])
SOFT = Table([(1, 1), (2, 0.25), (3, 0.08)])                 # round flute-like
WARM = Table([(1, 1), (2, 0.35), (3, 0.15), (4, 0.05)])      # pad and bass
BRASS = Table([(1, 1), (2, 0.6), (3, 0.45), (4, 0.3), (5, 0.18), (6, 0.1), (7, 0.05)])


def Midi(note):
    return 440.0 * 2 ** ((note - 69) / 12)


class Buffer:
    """Mono float samples. A looping buffer wraps anything past its end back to
    its start, so note tails ring on into the next pass of the loop."""

    def __init__(self, seconds=None, samples=None, loop=False):
        self.n = samples if samples is not None else int(seconds * SR)
        self.data = array.array("d", bytes(8 * self.n))
        self.loop = loop

    def Tone(self, start, dur, freq, table=SINE, amp=0.3, attack=0.005, decay=None,
             release=0.05, toFreq=None, vibrato=0.0, vibratoRate=5.5):
        """One note: linear attack, exponential decay with time constant
        `decay` (none = sustained), linear release over the last `release`
        seconds; optional glide to `toFreq` and vibrato in semitones."""
        count = int(dur * SR)
        first = int(start * SR)
        phase = 0.0
        data, n, loop = self.data, self.n, self.loop
        fall = math.exp(-1.0 / (decay * SR)) if decay else 1.0
        level = 1.0
        aN, rN = max(1, int(attack * SR)), max(1, int(release * SR))
        glide = math.log(toFreq / freq) / count if toFreq else 0.0
        for i in range(count):
            env = level * min(1.0, i / aN, (count - i) / rN)
            level *= fall
            f = freq * math.exp(glide * i)
            if vibrato:
                f *= 2 ** (vibrato * math.sin(2 * math.pi * vibratoRate * i / SR) / 12)
            phase += f * TABLE / SR
            k = first + i
            if k >= n:
                if not loop:
                    break
                k %= n
            data[k] += amp * env * table[int(phase) % TABLE]

    def Noise(self, start, dur, amp=0.3, decay=0.05, smooth=0.5, seed=1):
        """A burst of noise with exponential decay; `smooth` 0..1 is a one-pole
        low-pass (higher = darker)."""
        rnd = random.Random(seed)
        first, count = int(start * SR), int(dur * SR)
        fall = math.exp(-1.0 / (decay * SR))
        level, y = 1.0, 0.0
        for i in range(count):
            y = smooth * y + (1 - smooth) * rnd.uniform(-1, 1)
            k = first + i
            if k >= self.n:
                break
            self.data[k] += amp * level * y * min(1.0, i / 40)
            level *= fall

    def Save(self, name):
        top = max(abs(v) for v in self.data) or 1.0
        scale = 0.9 / top * 32767
        pcm = array.array("h", (int(v * scale) for v in self.data))
        with wave.open(f"{workDir}/{name}.wav", "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(SR)
            w.writeframes(pcm.tobytes())


# Instruments built from tones.
def Bell(buf, t, note, amp=0.3, decay=0.6, dur=None):
    f = Midi(note)
    d = dur or decay * 4
    buf.Tone(t, d, f, SINE, amp, 0.002, decay)
    buf.Tone(t, d * 0.5, f * 2.76, SINE, amp * 0.22, 0.002, decay * 0.3)
    buf.Tone(t, d * 0.3, f * 5.4, SINE, amp * 0.08, 0.002, decay * 0.12)


def Marimba(buf, t, note, amp=0.3, decay=0.28):
    f = Midi(note)
    buf.Tone(t, 0.9, f, SINE, amp, 0.003, decay)
    buf.Tone(t, 0.2, f * 4, SINE, amp * 0.12, 0.001, 0.04)


def Pad(buf, t, dur, note, amp=0.06):
    f = Midi(note)
    for detune in (-0.06, 0.06):  # two voices a few cents apart for width
        buf.Tone(t, dur + 0.6, f * 2 ** (detune / 12), WARM, amp, 0.35, None, 0.8, vibrato=0.05, vibratoRate=4.2)


def Bass(buf, t, dur, note, amp=0.22):
    buf.Tone(t, dur, Midi(note), WARM, amp, 0.01, 0.9, 0.12)


def Brass(buf, t, dur, note, amp=0.22):
    buf.Tone(t, dur, Midi(note), BRASS, amp, 0.025, 1.2, 0.08, vibrato=0.08)


# Effects, each under half a second except the fanfare and the intro.
def Click():
    b = Buffer(0.08)
    b.Tone(0, 0.06, 1760, SINE, 0.5, 0.001, 0.008, 0.01)
    b.Noise(0, 0.02, 0.15, 0.004, 0.3)
    b.Save("sfx_click")


def GetAnswer():
    b = Buffer(0.48)
    for i, note in enumerate((88, 91, 96)):  # E6 G6 C7, rung out before the clip ends
        Bell(b, 0.05 * i, note, 0.3, 0.1, 0.44 - 0.05 * i)
    b.Save("sfx_getAnswer")


def BlankOpen():
    # A short strike that has died away (about -45 dB) by the end of the clip,
    # so nothing is cut off while it still rings.
    for n, note in enumerate((72, 74, 76, 79, 81, 84), start=1):  # C D E G A C
        b = Buffer(0.45)
        Marimba(b, 0, note, 0.35, decay=0.08)
        Bell(b, 0, note + 12, 0.08, 0.06, 0.4)
        b.Save(f"sfx_blankOpen{n}")


def Firework():
    b = Buffer(0.48)
    b.Tone(0, 0.2, 170, SINE, 0.5, 0.004, 0.05, 0.05, toFreq=60)  # soft thump
    b.Noise(0, 0.15, 0.25, 0.03, 0.8, seed=4)
    rnd = random.Random(7)
    for _ in range(9):  # the sparkle
        b.Tone(rnd.uniform(0.06, 0.3), 0.15, rnd.uniform(2600, 5200), SINE, rnd.uniform(0.06, 0.12), 0.002, 0.035, 0.03)
    b.Save("sfx_firework4")


def Jump():
    b = Buffer(0.38)
    b.Tone(0, 0.36, 220, SOFT, 0.5, 0.01, 0.14, 0.06, toFreq=560, vibrato=0.8, vibratoRate=14)
    b.Save("sfx_jump")


def Bump():
    # A soft, low knock for a tap the game cannot take yet: no pitch a child
    # could read as right or wrong.
    b = Buffer(0.2)
    b.Tone(0, 0.16, 190, SOFT, 0.5, 0.004, 0.045, 0.05, toFreq=120)
    b.Noise(0, 0.03, 0.08, 0.008, 0.2, seed=11)
    b.Save("sfx_bump")


def Oops():
    b = Buffer(0.46)
    b.Tone(0.0, 0.17, Midi(72), SOFT, 0.4, 0.02, None, 0.05)
    b.Tone(0.2, 0.22, Midi(67), SOFT, 0.4, 0.02, 0.12, 0.08, toFreq=Midi(66), vibrato=0.1)
    b.Save("sfx_oops")


def WinFanfare():
    b = Buffer(2.2)
    beat = 0.13
    for i, note in enumerate((67, 67, 67)):  # ta-ta-ta
        Brass(b, i * beat, beat * 0.8, note)
    Brass(b, 3 * beat, beat * 2, 72)
    Brass(b, 5 * beat, beat, 76)
    for note in (72, 76, 79, 84):  # the held chord
        Brass(b, 6 * beat, 1.1, note, 0.14)
        Bell(b, 6 * beat, note + 12, 0.06, 0.5, 1.3)
    Bass(b, 6 * beat, 1.1, 48, 0.3)
    b.Save("Win_fx")


def IntroJingle():
    b = Buffer(3.2)
    step = 0.16
    tune = [(0, 67), (1, 72), (2, 76), (3, 79), (4, 76), (5, 79), (6, 84)]
    for i, note in tune:
        Marimba(b, i * step, note, 0.3)
        Bell(b, i * step, note + 12, 0.07, 0.2, 0.6)
    for i, root in enumerate((48, 53, 55)):
        Bass(b, i * 2 * step, 2 * step, root, 0.25)
    end = 7 * step
    for note in (72, 76, 79, 84):
        Bell(b, end, note + 12, 0.12, 0.45, 3.2 - end)
        Pad(b, end, 1.2, note - 12, 0.05)
    Bass(b, end, 1.4, 48, 0.3)
    rnd = random.Random(3)
    for k in range(6):  # a little sparkle on the last chord
        Bell(b, end + 0.1 + 0.09 * k, rnd.choice((96, 100, 103, 108)), 0.05, 0.12, 0.5)
    b.Save("Pimo_gameIntro")


# Music: gentle loops built on a chord progression, with a pad, a soft bass
# and a melody drawn from the chord tones and the major scale. Everything is
# rendered into a looping buffer, so the tails of the last bar ring into the
# first and the loop has no seam.
MAJOR = [0, 2, 4, 5, 7, 9, 11]
RHYTHMS = [[1, 1, 1, 1], [1, 0.5, 0.5, 2], [1.5, 0.5, 2], [0.5, 0.5, 1, 2], [2, 1, 1],
           [1, 1, 2], [0.5, 0.5, 0.5, 0.5, 1, 1], [1, 0.5, 0.5, 1, 1]]


def Degree(root, d):
    return root + 12 * (d // 7) + MAJOR[d % 7]


def Melody(progression, rnd):
    """(beat, length, scale degree) per note. Four-bar phrases; the third phrase
    repeats the first so the tune has a shape a child can follow."""
    notes, phrases = [], []
    low, high = 7, 16  # the octave above the pad and a little more
    d = 9
    for p in range(0, len(progression), 4):
        bars = progression[p:p + 4]
        if p // 4 == 2 and phrases:
            phrase = [(beat + 4 * p, length, deg) for beat, length, deg in phrases[0]]
        else:
            phrase, beat = [], 4 * p
            for i, chord in enumerate(bars):
                last = i == len(bars) - 1
                rhythm = [2, 2] if last else rnd.choice(RHYTHMS)
                pos = 0
                for length in rhythm:
                    tones = [chord + k + 7 * m for k in (0, 2, 4) for m in (0, 1, 2)]
                    if pos == int(pos):  # on the beat: the nearest chord tone
                        d = min((t for t in tones if low <= t <= high), key=lambda t: (abs(t - d), rnd.random()))
                    else:                # off the beat: a step
                        d = max(low, min(high, d + rnd.choice((-1, 1))))
                    phrase.append((beat + pos, length, d))
                    pos += length
                beat += 4
            phrases.append([(b - 4 * p, l, g) for b, l, g in phrase])
        notes += phrase
    return notes


def Music(name, root, bpm, progression, lead, arpeggio, seed):
    spb = 60.0 / bpm
    beats = 4 * len(progression)
    b = Buffer(samples=round(beats * spb * SR), loop=True)
    rnd = random.Random(seed)
    for bar, chord in enumerate(progression):
        t = 4 * bar * spb
        for k in (0, 2, 4):
            Pad(b, t, 4 * spb, Degree(root, chord + k), 0.045)
        Bass(b, t, 2 * spb, Degree(root - 12, chord), 0.2)
        Bass(b, t + 2 * spb, 2 * spb, Degree(root - 12, chord + 4), 0.16)
        if arpeggio:
            for e, k in enumerate((0, 2, 4, 7, 4, 2, 0, 2)):
                Bell(b, t + e * spb / 2, Degree(root, chord + k), 0.035, 0.25, 1.0)
    for beat, length, d in Melody(progression, rnd):
        note = Degree(root, d)
        if lead == "marimba":
            Marimba(b, beat * spb, note, 0.22)
        else:
            Bell(b, beat * spb, note, 0.2, min(0.9, length * spb * 0.7), max(1.0, length * spb * 2))
    b.Save(name)


I, ii, iii, IV, V, vi = 0, 1, 2, 3, 4, 5
TRACKS = [
    ("bgm_lobby", 60, 96, [I, V, vi, IV, I, V, IV, V, I, V, vi, IV], "marimba", True, 11),
    ("bgm_launcher", 53, 84, [I, vi, IV, V, I, IV, ii, V], "bell", False, 12),
    ("bgm_mission0", 55, 104, [I, IV, I, V, vi, IV, I, V, I, IV, I, V], "marimba", False, 13),
    ("bgm_mission1", 62, 92, [I, vi, IV, V, I, iii, IV, V, I, vi, IV, V], "bell", False, 14),
    ("bgm_mission2", 58, 108, [I, V, vi, IV, I, V, IV, V, I, V, vi, IV, IV, V, ii, V], "marimba", True, 15),
    ("bgm_mission3", 63, 80, [I, IV, I, V, vi, IV, ii, V], "bell", False, 16),
]


def Run(job):
    job[0](*job[1:])


if __name__ == "__main__":
    jobs = [(f,) for f in (Click, GetAnswer, BlankOpen, Firework, Jump, Bump, Oops, WinFanfare, IntroJingle)]
    jobs += [(Music,) + track for track in TRACKS]
    with ProcessPoolExecutor() as pool:
        list(pool.map(Run, jobs))
PY

# The mix rule (resources/ASSETS.md), in dBFS over the loudest 50 ms: voices
# at -16, every effect 3 dB under them, the music 12 dB under them at the
# volume the game plays it (the ceiling is 10 dB under).
effectLevel=-19
musicLevel=-28
Loudest() { python3 "$repo/tools/check-clips.py" level "$1" | awk '{print $1}'; }
Peak() { python3 "$repo/tools/check-clips.py" level "$1" | awk '{print $2}'; }

# Effects: the tonal ones get a touch of room (cut back to their length),
# then each is brought to the effect level at the volume the game plays it
# (1 unless given: the jump plays at 0.3), peaks held under -3 dBFS, with a
# short fade so nothing ends on a click.
Effect() {
  local name=$1 room="" volume=${3:-1} gain
  [ "${2:-}" = room ] && room="reverb 25 60 40 0 0 -8 trim 0 $(soxi -D "$work/$name.wav")"
  # shellcheck disable=SC2086  # room is a list of sox effect words
  sox "$work/$name.wav" "$work/$name.room.wav" $room
  gain="$(awk -v l="$(Loudest "$work/$name.room.wav")" -v pk="$(Peak "$work/$name.room.wav")" -v t="$effectLevel" \
    -v v="$volume" 'BEGIN {g = t - 20 * log(v) / log(10) - l; if (pk + g > -3) g = -3 - pk; print g}')"
  sox "$work/$name.room.wav" -C 3 "$out/$name.ogg" gain "$gain" fade q 0.003 0 0.02
}
mkdir -p "$out/BGM"
Effect sfx_click
Effect sfx_jump "" 0.3
# The bump of a refused tap is played at half volume (Block_Manager), 6 dB
# under the other effects.
Effect sfx_bump
Effect sfx_oops
Effect sfx_firework4
Effect sfx_getAnswer room
for n in 1 2 3 4 5 6; do Effect "sfx_blankOpen$n" room; done
Effect Win_fx room
Effect Pimo_gameIntro room

# Music: the reverb runs over two passes of the loop and the second pass is
# kept, so the room's tail from the end carries over into the start. Then the
# loop is set so that, at the volume the game plays it (the launcher 0.75,
# the lobby and the missions 0.5), it sits at the music level. No fades: the
# loop must join itself.
declare -A playVolume=([bgm_launcher]=0.75)
for track in bgm_lobby bgm_launcher bgm_mission0 bgm_mission1 bgm_mission2 bgm_mission3; do
  samples="$(soxi -s "$work/$track.wav")"
  sox "$work/$track.wav" "$work/$track.wav" "$work/$track.twice.wav"
  sox "$work/$track.twice.wav" "$work/$track.wet.wav" reverb 45 50 80 0 0 -4 trim "${samples}s" "${samples}s"
  gain="$(awk -v l="$(Loudest "$work/$track.wet.wav")" -v v="${playVolume[$track]:-0.5}" -v t="$musicLevel" \
    'BEGIN {print t - 20 * log(v) / log(10) - l}')"
  sox "$work/$track.wet.wav" -C 3 "$out/BGM/$track.ogg" gain "$gain"
done
echo "made the effects in $out and the music in $out/BGM"
python3 "$repo/tools/check-clips.py" sounds "$repo/resources"
