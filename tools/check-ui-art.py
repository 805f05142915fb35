#!/usr/bin/env python3
"""Checks the packed UI atlas: every round icon ("icon_*") keeps its white disc
and its shadow (a renderer that skips a filter drops the whole disc), and the
glyph on the disc stands out from it by 3:1 or more. Reads the atlas PNG and
its JSON index; Python's standard library only.

Usage: tools/check-ui-art.py resources/Atlas/UI"""

import json
import math
import struct
import sys
import zlib

DISC_CENTRE = (80, 78)   # in the 160 x 160 icon, as the SVGs draw it
DISC_RADIUS = 68
ICON_CONTRAST = 3.0


def ReadPng(path):
    """Rows of (r, g, b, a) from an 8-bit RGBA, non-interlaced PNG."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG")
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if (depth, colour, interlace) != (8, 6, 0):
                sys.exit(f"{path}: expected 8-bit RGBA without interlacing")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride, rows, previous = zlib.decompress(idat), width * 4, [], bytearray(width * 4)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up, corner = previous[i], previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append([tuple(line[x * 4:x * 4 + 4]) for x in range(width)])
        previous = line
    return rows


def Luminance(rgb):
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in rgb[:3])
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def Contrast(a, b):
    la, lb = sorted((Luminance(a), Luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def CheckIcon(name, pixel, faults):
    cx, cy = DISC_CENTRE
    rim = [pixel(round(cx + (DISC_RADIUS - 4) * math.cos(a)), round(cy + (DISC_RADIUS - 4) * math.sin(a)))
           for a in (2 * math.pi * k / 24 for k in range(24))]
    if any(p[3] < 250 or min(p[:3]) < 245 for p in rim):
        faults.append(f"{name}: no white disc round the glyph")
        return
    below = pixel(cx, cy + DISC_RADIUS + 4)
    if not 8 <= below[3] < 250:
        faults.append(f"{name}: no soft shadow under the disc (alpha {below[3]} below it)")
    # The glyph's own colours: those that fill a good part of the disc (the
    # blended edge pixels each cover little).
    counts = {}
    for y in range(cy - DISC_RADIUS + 6, cy + DISC_RADIUS - 6):
        for x in range(cx - DISC_RADIUS + 6, cx + DISC_RADIUS - 6):
            p = pixel(x, y)
            if p[3] == 255 and min(p[:3]) < 245 and math.hypot(x - cx, y - cy) < DISC_RADIUS - 6:
                counts[p[:3]] = counts.get(p[:3], 0) + 1
    glyph = [c for c, n in counts.items() if n >= 0.01 * math.pi * DISC_RADIUS ** 2]
    if not glyph:
        faults.append(f"{name}: no glyph on the disc")
    for colour in glyph:
        ratio = Contrast(colour, (255, 255, 255))
        if ratio < ICON_CONTRAST:
            faults.append(f"{name}: #%02X%02X%02X on white is {ratio:.2f}:1, under {ICON_CONTRAST}:1" % colour)
    print(f"{name}: disc and shadow present, glyph colours " +
          ", ".join("#%02X%02X%02X %.1f:1" % (*c, Contrast(c, (255, 255, 255))) for c in glyph))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    atlas = sys.argv[1]
    index = json.load(open(atlas + ".json"))
    rows = ReadPng(atlas + ".png")
    faults = []
    icons = {n: r for n, r in index["sprites"].items() if n.startswith("icon_")}
    if not icons:
        faults.append("no icons in the atlas")
    for name, region in sorted(icons.items()):
        def pixel(x, y, region=region):
            return rows[region["y"] + y][region["x"] + x]
        CheckIcon(name, pixel, faults)
    for fault in faults:
        print("FAIL", fault, file=sys.stderr)
    if faults:
        sys.exit(f"{len(faults)} faults in {atlas}.png")


if __name__ == "__main__":
    main()
