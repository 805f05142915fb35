#!/usr/bin/env python3
"""Checks the made clips before they ship, against the mix rule of
resources/ASSETS.md: loudness per kind of clip (the loudest 50 ms), no silent
or clipped clip, right and wrong lines that fit the reaction, letter names that
differ from each other, and effects whose ring has died away inside the clip.
Exits non-zero and names every clip that fails.

Usage: tools/check-clips.py voices|sounds RESOURCES_FOLDER
       tools/check-clips.py level FILE   (prints the loudest 50 ms and the peak, in dBFS)
The loudness is the RMS of the loudest 50 ms window (10 ms steps), the one
measure the scripts level by and the rule is written in.
Needs sox (with libsox-fmt-all) and Python's standard library only."""

import array
import glob
import math
import operator
import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

RATE = 22050                 # the rate every clip is made at
VOICE = -16.0                # dBFS over the loudest 50 ms, every voice and word
EFFECT = VOICE - 3           # effects a little under the voices
MUSIC_MAX = VOICE - 10       # music, at the volume the game plays it
TOLERANCE = 1.5
REACTION_LINE = 1.0          # seconds a right or wrong line may last
LETTER_NAME = 0.95           # seconds a letter name may last: it ends before the line 1 s after landing
SHORT_EFFECT = 0.5           # seconds
RING_DROP = 30.0             # dB an effect has fallen by just before its end fade
SAME_CLIP = 0.99             # correlation above which two letters sound alike
# The music volumes of the game: the launcher plays its tune at 0.75, the
# lobby and the missions at 0.5.
MUSIC_VOLUME = {"bgm_launcher": 0.75}
DEFAULT_MUSIC_VOLUME = 0.5
LONG_EFFECTS = ("Win_fx", "Pimo_gameIntro")  # the fanfare and the intro jingle
# Effects the game plays under full volume, judged as they sound: the jump at
# 0.3 must reach the effect level over the music.
EFFECT_VOLUME = {"sfx_jump": 0.3}


def Decode(path):
    raw = subprocess.run(["sox", path, "-t", "raw", "-e", "signed", "-b", "16", "-c", "1", "-r", str(RATE), "-"],
                         capture_output=True, check=True).stdout
    samples = array.array("h")
    samples.frombytes(raw)
    return samples


def Db(power):
    return 10 * math.log10(power) if power > 0 else -120.0


class Clip:
    def __init__(self, path):
        self.path = path
        self.name = os.path.splitext(os.path.basename(path))[0]
        self.samples = Decode(path)
        self.seconds = len(self.samples) / RATE
        block = RATE // 100  # 10 ms blocks
        scale = 1.0 / (32768.0 * 32768.0 * block)
        s = self.samples
        self.blocks = [sum(map(operator.mul, s[i:i + block], s[i:i + block])) * scale
                       for i in range(0, len(s) - block + 1, block)]
        windows = [sum(self.blocks[i:i + 5]) / 5 for i in range(max(1, len(self.blocks) - 4))]
        self.loudest = Db(max(windows)) if self.blocks else -120.0
        self.peak = 20 * math.log10(max(1, max(map(abs, s), default=1)) / 32768.0)

    def LevelBeforeEnd(self, fromEnd, length):
        """RMS level of `length` seconds that end `fromEnd` seconds before the end."""
        last = len(self.blocks) - round(fromEnd * 100)
        part = self.blocks[max(0, last - round(length * 100)):max(0, last)]
        return Db(sum(part) / len(part)) if part else -120.0


def Correlation(a, b):
    n = min(len(a.samples), len(b.samples))
    x, y = a.samples[:n], b.samples[:n]
    xy = sum(map(operator.mul, x, y))
    xx = sum(map(operator.mul, x, x))
    yy = sum(map(operator.mul, y, y))
    return xy / math.sqrt(xx * yy) if xx and yy else 0.0


class Report:
    def __init__(self):
        self.faults = []

    def Fault(self, clip, text):
        self.faults.append(f"{os.path.relpath(clip.path)}: {text}")

    def Level(self, clip, target, tolerance=TOLERANCE):
        if abs(clip.loudest - target) > tolerance:
            self.Fault(clip, f"loudest 50 ms at {clip.loudest:.1f} dBFS, the rule is {target:.1f} ± {tolerance}")

    def Sound(self, clip):
        if clip.loudest < -45:
            self.Fault(clip, f"silent (loudest 50 ms at {clip.loudest:.1f} dBFS)")
        if clip.peak > -0.1:
            self.Fault(clip, f"clipped (peak {clip.peak:.2f} dBFS)")

    def Summary(self, label, clips):
        levels = [c.loudest for c in clips]
        mean = sum(levels) / len(levels)
        print(f"{label:>8}: {len(clips):4d} clips, loudest 50 ms {mean:6.1f} dBFS "
              f"({min(levels):.1f} … {max(levels):.1f}), {min(c.seconds for c in clips):.2f}"
              f"–{max(c.seconds for c in clips):.2f} s")


def Load(paths):
    with ThreadPoolExecutor(max_workers=os.cpu_count()) as pool:
        return list(pool.map(Clip, sorted(paths)))


def DistinctLetters(report, clips, label):
    """Different letters must never share a clip (the upper and lower case of one
    letter do)."""
    lower = [c for c in clips if c.name[-1].islower()]
    for i, a in enumerate(lower):
        for b in lower[i + 1:]:
            r = Correlation(a, b)
            if r > SAME_CLIP:
                report.Fault(a, f"sounds like {b.name} (correlation {r:.3f}) in {label}")


def CheckVoices(res, report):
    voices = Load(glob.glob(f"{res}/Audio_FX/Voices/**/*.ogg", recursive=True))
    words = Load(glob.glob(f"{res}/TTS/*.ogg"))
    for clip in voices + words:
        report.Sound(clip)
        report.Level(clip, VOICE)
    reactions = [c for c in voices if "/Check/" in c.path]
    for clip in reactions:
        if clip.seconds > REACTION_LINE:
            report.Fault(clip, f"{clip.seconds:.2f} s, a right or wrong line must end within {REACTION_LINE} s")
    letters = {}
    for clip in voices:
        if "/AlphabetTTS/" in clip.path:
            letters.setdefault(os.path.dirname(clip.path), []).append(clip)
    letters["TTS"] = [c for c in words if len(c.name) == 1]
    for clip in (c for group in letters.values() for c in group):
        if clip.seconds > LETTER_NAME:
            report.Fault(clip, f"{clip.seconds:.2f} s, a letter name must end within {LETTER_NAME} s")
    for folder, group in letters.items():
        DistinctLetters(report, group, os.path.relpath(folder, res))
    report.Summary("voices", voices)
    report.Summary("reaction", reactions)
    report.Summary("words", words)


def CheckSounds(res, report):
    effects = Load(glob.glob(f"{res}/Audio_FX/*.ogg"))
    music = Load(glob.glob(f"{res}/Audio_FX/BGM/*.ogg"))
    for clip in effects:
        report.Sound(clip)
        report.Level(clip, EFFECT - 20 * math.log10(EFFECT_VOLUME.get(clip.name, 1)))
        if clip.name in LONG_EFFECTS:
            continue
        if clip.seconds >= SHORT_EFFECT:
            report.Fault(clip, f"{clip.seconds:.2f} s, an effect stays under {SHORT_EFFECT} s")
        tail = clip.LevelBeforeEnd(0, 0.02)
        if clip.loudest - tail < RING_DROP:
            report.Fault(clip, f"still ringing at {tail:.1f} dBFS just before the end; let it decay inside the clip")
    for clip in music:
        report.Sound(clip)
        volume = MUSIC_VOLUME.get(clip.name, DEFAULT_MUSIC_VOLUME)
        played = clip.loudest + 20 * math.log10(volume)
        if played > MUSIC_MAX:
            report.Fault(clip, f"at volume {volume} the loudest 50 ms is {played:.1f} dBFS, "
                               f"above the ceiling of {MUSIC_MAX:.1f} (10 dB under the voices)")
        print(f"{clip.name:>14}: {played:6.1f} dBFS at volume {volume}")
    report.Summary("effects", effects)


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("voices", "sounds", "level"):
        sys.exit(__doc__)
    if sys.argv[1] == "level":
        clip = Clip(sys.argv[2])
        print(f"{clip.loudest:.2f} {clip.peak:.2f}")
        return
    report = Report()
    (CheckVoices if sys.argv[1] == "voices" else CheckSounds)(sys.argv[2], report)
    for fault in report.faults:
        print("FAIL", fault, file=sys.stderr)
    if report.faults:
        sys.exit(f"{len(report.faults)} clips break the mix rule or the checks")
    print("all clips pass")


if __name__ == "__main__":
    main()
