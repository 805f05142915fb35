#!/usr/bin/env python3
"""Helpers of bench/hostile.sh: the hostile catalogues, the patch stream,
and a headless script paced in real time.

  hostile.py make pictures|long DIR   a data folder for tools/backend-server
  hostile.py patch PORT SECONDS       one change of the catalogue a frame (60 a second)
  hostile.py feed SECONDS ENTRIES     a headless script in real time: to the lobby,
                                      the panel opened, SECONDS of scrolling its list
  hostile.py drive-window WINDOW SECONDS ENTRIES   the same through the pointer
"""
import http.client
import json
import os
import shutil
import struct
import subprocess
import sys
import time
import zlib

FRAME = 1 / 60
SAMPLE = os.path.join(os.path.dirname(__file__), "..", "tools", "backend-server", "sample")


def png(width, height, colour):
    """A picture of one colour: 4096x4096 compresses to about 65 KB."""
    row = b"\0" + bytes(colour) * width
    compressor = zlib.compressobj(9)
    data = b"".join(compressor.compress(row) for _ in range(height)) + compressor.flush()

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", data) + chunk(b"IEND", b"")


def entry(n, thumbnail):
    return {"thumbnail": thumbnail, "url": f"https://example.org/app/{n}", "bundleid": f"org.example.app{n}"}


def make(kind, folder):
    os.makedirs(os.path.join(folder, "storage"), exist_ok=True)
    with open(os.path.join(SAMPLE, "config.json")) as source:
        config = source.read()
    with open(os.path.join(folder, "config.json"), "w") as target:
        target.write(config)
    storage = {}
    if kind == "pictures":
        # Thirty apps, each with its own 4096x4096 picture of 65 KB.
        datas = []
        for n in range(30):
            name = f"huge{n}.png"
            with open(os.path.join(folder, "storage", name), "wb") as picture:
                picture.write(png(4096, 4096, (40 + 7 * n, 120, 200 - 5 * n, 255)))
            storage[f"Thumbnail/English/{name}"] = f"storage/{name}"
            datas.append(entry(n, name))
    elif kind == "long":
        # Twenty thousand apps; the first ones shown have small real pictures.
        samples = ["pimoletters.png", "bubblecolours.png", "littlepiano.png"]
        for name in samples:
            shutil.copy(os.path.join(SAMPLE, name), os.path.join(folder, "storage", name))
        datas = [entry(n, f"app{n}.png") for n in range(20000)]
        for n in range(300):
            storage[f"Thumbnail/English/app{n}.png"] = f"storage/{samples[n % 3]}"
    else:
        sys.exit(f"hostile.py: no catalogue \"{kind}\"")
    with open(os.path.join(folder, "database.json"), "w") as database:
        json.dump({"android": {"datas": datas}}, database)
    with open(os.path.join(folder, "storage.json"), "w") as index:
        json.dump(storage, index)
    size = os.path.getsize(os.path.join(folder, "database.json"))
    print(f"  catalogue {kind}: {len(datas)} apps, document {size / 1e6:.2f} MB", file=sys.stderr)


def patch(port, seconds):
    """Changes an entry's address once a frame, going round the entries in
    view of the panel and the rest of those shown, for SECONDS."""
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
    started = time.monotonic()
    sent = 0
    failures = {}
    while time.monotonic() - started < seconds:
        index = sent % 200
        body = json.dumps(f"https://example.org/app/{index}?v={sent}")
        for attempt in range(2):  # the server closes a kept-alive connection now and then
            try:
                connection.request("PUT", f"/admin/database/android/datas/{index}/url", body,
                                   {"Content-Type": "application/json"})
                answer = connection.getresponse()
                answer.read()
                if answer.status != 200:
                    failures[f"status {answer.status}"] = failures.get(f"status {answer.status}", 0) + 1
                break
            except (OSError, http.client.HTTPException) as error:
                connection.close()
                connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
                if attempt == 1:
                    failures[type(error).__name__] = failures.get(type(error).__name__, 0) + 1
        sent += 1
        time.sleep(max(0.0, started + sent * FRAME - time.monotonic()))
    elapsed = time.monotonic() - started
    print(f"  patches: {sent} in {elapsed:.0f} s ({sent / elapsed:.1f} a second), failed: {failures or 'none'}", file=sys.stderr)


LOBBY_SECONDS = 16  # the splash, the intro and the lobby's fade: then it takes taps
DRAG = 600  # pixels of the 1920x1080 screen a drag scrolls (about two and a half entries)
ENTRY = 232  # an entry and the space under it


def drags_per_sweep(entries):
    """Drags from the top of a list of ENTRIES to its end."""
    return max(1, -(-entries * ENTRY // DRAG))


def feed(seconds, entries):
    """The headless script on standard output, one frame at a time in real
    time, so the game's clock keeps pace with the server's stream: to the
    lobby, the more-apps panel opened, then SECONDS of drags down the list
    of ENTRIES to its end and back up, one every half second."""
    start = time.monotonic()
    frames = 0

    def say(line):
        print(line, flush=True)

    def run_for(duration):
        nonlocal frames
        end = frames + round(duration / FRAME)
        while frames < end:
            say("frames 1")
            frames += 1
            time.sleep(max(0.0, start + frames * FRAME - time.monotonic()))

    run_for(FRAME)
    say("frame-times")  # the first frame starts the game: not a frame a child waits through
    run_for(LOBBY_SECONDS)
    say("frame-times")  # to the lobby
    say("tap Button_MoreApps")
    frames += 2
    sweep = drags_per_sweep(entries)
    drags = 0
    began = frames
    while (frames - began) * FRAME < seconds:
        y = 760 if (drags // sweep) % 2 == 0 else 760 - DRAG
        say(f"drag 960 {y} 960 {1520 - DRAG - y}")
        frames += 14
        drags += 1
        run_for(0.5)
    say("frame-times")  # with the panel open
    say("find OrbenoMoreAppsItem")
    say("quit")


def drive_window(window, seconds, entries):
    """The same in a 1280x720 window, through the pointer (xdotool)."""
    scale = 1280 / 1920

    def xdotool(*words):
        subprocess.run(["xdotool", *map(str, words)], check=True)

    def at(x, y):
        return ["mousemove", "--window", window, round(x * scale), round(y * scale)]

    time.sleep(LOBBY_SECONDS)
    xdotool(*at(140, 140), "click", "1")  # the more-apps button
    sweep = drags_per_sweep(entries)
    started = time.monotonic()
    drags = 0
    while time.monotonic() - started < seconds:
        y = 760 if (drags // sweep) % 2 == 0 else 760 - DRAG
        to = 1520 - DRAG - y
        words = [*at(960, y), "mousedown", "1"]
        for step in range(1, 13):
            words += [*at(960, y + (to - y) * step / 12), "sleep", f"{FRAME:.4f}"]
        xdotool(*words, "mouseup", "1")
        drags += 1
        time.sleep(0.5)


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "make":
        make(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 4 and sys.argv[1] == "patch":
        patch(int(sys.argv[2]), float(sys.argv[3]))
    elif len(sys.argv) == 4 and sys.argv[1] == "feed":
        try:
            feed(float(sys.argv[2]), int(sys.argv[3]))
        except BrokenPipeError:
            pass  # the game ended first
    elif len(sys.argv) == 5 and sys.argv[1] == "drive-window":
        drive_window(sys.argv[2], float(sys.argv[3]), int(sys.argv[4]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
