#!/usr/bin/python3
"""Makes the full-screen backgrounds, resources/Backgrounds/Background_N.jpg
(1920x1080), in background-number order:

  0 a meadow, 1 sky with hills (the lobby's), 2 a beach, 3 a starry evening,
  4 a snowy hill.

The board covers the top half in a mission, so the sky stays plain there; the
letter blocks and the characters stand on the lower half, so the ground is
pale and calm, never near KOBI's deep green. Drawn as SVG, rendered with
rsvg-convert, saved as JPEG.

Asset time only. Debian packages: librsvg2-bin, python3-pil.
Run: /usr/bin/python3 tools/art/make_backgrounds.py
"""
import math
import random

from PIL import Image

import artkit

WIDTH, HEIGHT = 1920, 1080
MAX_BYTES = 400 * 1024
OUT = artkit.RESOURCES / "Backgrounds"


def smooth_path(points):
    """A closed-at-the-bottom path through points, as Catmull-Rom curves."""
    d = "M%.1f %.1f" % points[0]
    for i in range(len(points) - 1):
        p0 = points[max(i - 1, 0)]
        p1, p2 = points[i], points[i + 1]
        p3 = points[min(i + 2, len(points) - 1)]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += " C%.1f %.1f %.1f %.1f %.1f %.1f" % (c1 + c2 + p2)
    return d + " L%d %d L%d %d Z" % (WIDTH + 40, HEIGHT + 40, -40, HEIGHT + 40)


def hill(base, waves, fill, extra=""):
    """A ridge at height `base` shaped by (amplitude, wavelength, phase) waves."""
    points = []
    for i in range(25):
        x = -40 + i * (WIDTH + 80) / 24
        y = base + sum(a * math.sin(2 * math.pi * x / wl + ph) for a, wl, ph in waves)
        points.append((x, y))
    return '<path d="%s" fill="%s"%s/>' % (smooth_path(points), fill, extra)


def vertical_gradient(gid, stops):
    return ('<linearGradient id="%s" x1="0" y1="0" x2="0" y2="1">%s</linearGradient>'
            % (gid, "".join('<stop offset="%s" stop-color="%s"/>' % s for s in stops)))


def sky(stops):
    return vertical_gradient("sky", stops), '<rect width="%d" height="%d" fill="url(#sky)"/>' % (WIDTH, HEIGHT)


def sun(cx, cy, r):
    defs = ('<radialGradient id="sunglow"><stop offset="0" stop-color="#FFF6C8" stop-opacity="0.9"/>'
            '<stop offset="1" stop-color="#FFF6C8" stop-opacity="0"/></radialGradient>')
    body = ('<circle cx="%d" cy="%d" r="%d" fill="url(#sunglow)"/>'
            '<circle cx="%d" cy="%d" r="%d" fill="%s"/>' % (cx, cy, r * 2.4, cx, cy, r, artkit.SUN))
    return defs, body


def flowers(rng, count, top, bottom, colours, avoid=None):
    out = []
    for _ in range(count):
        x, y = rng.uniform(40, WIDTH - 40), rng.uniform(top, bottom)
        scale = 0.6 + 0.8 * (y - top) / (bottom - top)
        colour = rng.choice(colours)
        r = 7 * scale
        petals = "".join('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s"/>'
                         % (x + r * math.cos(a), y + r * math.sin(a), r * 0.8, colour)
                         for a in (k * 2 * math.pi / 5 for k in range(5)))
        out.append(petals + '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#FFF3B0"/>' % (x, y, r * 0.6))
    return "".join(out)


def meadow():
    rng = random.Random(10)
    defs, body = sky([(0, "#7CC8F8"), (0.55, "#BFE6FF"), (1, "#E9F7FF")])
    sun_defs, sun_body = sun(1700, 150, 80)
    body += sun_body
    body += hill(590, [(26, 900, 0.4), (14, 420, 1.7)], "#D4EFD6")
    body += round_tree(1780, 640, 0.9)
    body += hill(650, [(22, 1100, 2.1), (10, 500, 0.3)], "#C3E9C6")
    defs += vertical_gradient("grass", [(0, "#E0F4D2"), (1, "#F1FAE6")])
    body += hill(720, [(18, 1500, 1.0), (8, 640, 2.4)], "url(#grass)")
    body += flowers(rng, 46, 760, 1060, [artkit.CORAL, "#FFFFFF", artkit.GRAPE, "#FF9EC0"])
    return defs + sun_defs, body


def hills():
    defs, body = sky([(0, "#6FC0F6"), (0.6, "#B5E2FF"), (1, "#E4F5FF")])
    sun_defs, sun_body = sun(260, 170, 90)
    body += sun_body
    body += hill(600, [(40, 1300, 0.2), (18, 560, 2.0)], "#CDEBC0")
    body += round_tree(190, 640, 1.0) + round_tree(300, 650, 0.75) + round_tree(1760, 600, 0.9)
    body += hill(690, [(46, 1500, 2.6), (16, 700, 0.8)], "#BCE4AC")
    defs += vertical_gradient("near", [(0, "#D8F0C4"), (1, "#ECF8DE")])
    body += hill(800, [(36, 1700, 1.3), (12, 800, 3.1)], "url(#near)")
    return defs + sun_defs, body


def beach():
    rng = random.Random(12)
    defs, body = sky([(0, "#6CC3F7"), (0.5, "#AEE0FF"), (1, "#DDF3FF")])
    sun_defs, sun_body = sun(1660, 160, 86)
    body += sun_body
    defs += vertical_gradient("sea", [(0, "#7FD0E8"), (1, "#A8E3EE")])
    body += '<rect y="560" width="%d" height="200" fill="url(#sea)"/>' % WIDTH
    for i in range(9):
        x, y = rng.uniform(80, WIDTH - 200), rng.uniform(590, 700)
        body += ('<path d="M%.0f %.0f q24 -10 48 0 q24 10 48 0" fill="none" stroke="#FFFFFF" '
                 'stroke-width="5" stroke-linecap="round" opacity="0.7"/>' % (x, y))
    body += hill(700, [(10, 900, 0.5), (6, 380, 2.0)], "#FFFFFF", ' opacity="0.85"')
    defs += vertical_gradient("sand", [(0, "#FBE7BE"), (1, "#FFF3DA")])
    body += hill(718, [(10, 900, 0.5), (6, 380, 2.0)], "url(#sand)")
    for _ in range(7):
        x, y = rng.uniform(60, WIDTH - 60), rng.uniform(800, 1040)
        body += '<ellipse cx="%.0f" cy="%.0f" rx="14" ry="9" fill="#F6D6A4"/>' % (x, y)
    # A starfish and a shell at the edges, away from the blocks' arc.
    body += '<path d="%s" fill="#FF9E7A" transform="translate(150 990) rotate(12)"/>' % artkit.star_path(0, 0, 34, 15)
    body += ('<path d="M1770 1010 q30 -60 60 0 z" fill="#FFC8D6"/>'
             '<path d="M1800 1010 l-18 -44 M1800 1010 l0 -48 M1800 1010 l18 -44" stroke="#F39BB2" stroke-width="4"/>')
    return defs + sun_defs, body


def round_tree(x, y, size, crown="#9CCB8E", shade="#8ABF7C"):
    """A soft round tree standing at (x, y), far away and muted."""
    return ('<rect x="%.0f" y="%.0f" width="%.0f" height="%.0f" rx="%.0f" fill="#B99A7A"/>'
            '<circle cx="%.0f" cy="%.0f" r="%.0f" fill="%s"/>'
            '<circle cx="%.0f" cy="%.0f" r="%.0f" fill="%s"/>'
            % (x - 7 * size, y - 60 * size, 14 * size, 60 * size, 6 * size,
               x, y - 80 * size, 46 * size, shade, x - 8 * size, y - 88 * size, 38 * size, crown))


def pine(x, y, size, colour="#8DB9A9", snowcap="#FFFFFF"):
    """A snowy fir of three rounded tiers standing at (x, y)."""
    out = '<rect x="%.0f" y="%.0f" width="%.0f" height="%.0f" fill="#A58C78"/>' % (
        x - 8 * size, y - 30 * size, 16 * size, 30 * size)
    for tier, (width, top) in enumerate(((70, 150), (56, 110), (40, 70))):
        base = y - 24 * size - tier * 40 * size
        apex = y - (top + 40) * size
        out += ('<path d="M%.0f %.0f L%.0f %.0f L%.0f %.0f Z" fill="%s" stroke="%s" stroke-width="%.0f" '
                'stroke-linejoin="round"/>' % (x - width * size, base, x, apex, x + width * size, base,
                                               colour, colour, 10 * size))
        out += ('<path d="M%.0f %.0f Q%.0f %.0f %.0f %.0f L%.0f %.0f Q%.0f %.0f %.0f %.0f Z" fill="%s"/>'
                % (x - width * size * 0.45, apex + (base - apex) * 0.45, x, apex + (base - apex) * 0.58,
                   x + width * size * 0.45, apex + (base - apex) * 0.45, x + 4 * size, apex + 4 * size,
                   x, apex - 2 * size, x - 4 * size, apex + 4 * size, snowcap))
    return out


def evening():
    rng = random.Random(14)
    defs, body = sky([(0, "#2A2F6E"), (0.5, "#4B4C9A"), (0.8, "#8B78C4"), (1, "#B7A3DD")])
    body += ('<circle cx="1640" cy="170" r="74" fill="#FFF4C9"/>'
             '<circle cx="1670" cy="150" r="66" fill="#3A3D84"/>')
    for _ in range(70):
        x, y = rng.uniform(20, WIDTH - 20), rng.uniform(20, 620)
        r = rng.choice((2, 2, 3, 3, 4))
        body += '<circle cx="%.0f" cy="%.0f" r="%d" fill="#FFFFFF" opacity="%.2f"/>' % (x, y, r, rng.uniform(0.5, 0.95))
    for cx, cy in ((260, 130), (980, 90), (1360, 330), (560, 420)):
        body += '<path d="%s" fill="%s"/>' % (artkit.star_path(cx, cy, 16, 7), artkit.SUN)
    body += hill(700, [(34, 1300, 0.9), (14, 560, 2.4)], "#A896D6")
    defs += vertical_gradient("dusk", [(0, "#C4B6E8"), (1, "#DCD2F2")])
    body += hill(790, [(30, 1600, 2.2), (10, 700, 0.6)], "url(#dusk)")
    return defs, body


def snow():
    rng = random.Random(16)
    defs, body = sky([(0, "#86CBF5"), (0.6, "#C6E8FC"), (1, "#EEF8FF")])
    sun_defs, sun_body = sun(300, 150, 70)
    body += sun_body
    body += hill(620, [(40, 1200, 1.4), (16, 520, 0.2)], "#DCEBF7")
    for x, y, size in ((130, 660, 1.0), (250, 680, 0.75), (1730, 650, 1.1), (1850, 690, 0.8)):
        body += pine(x, y, size)
    defs += vertical_gradient("snowfield", [(0, "#F4F9FF"), (1, "#FFFFFF")])
    body += hill(720, [(30, 1600, 0.4), (10, 700, 2.2)], "url(#snowfield)")
    body += hill(960, [(14, 1100, 1.2)], "#E6F0FA", ' opacity="0.7"')
    for _ in range(60):
        x, y = rng.uniform(10, WIDTH - 10), rng.uniform(10, 700)
        body += '<circle cx="%.0f" cy="%.0f" r="%.1f" fill="#FFFFFF" opacity="0.8"/>' % (x, y, rng.uniform(2, 5))
    return defs + sun_defs, body


BACKGROUNDS = [meadow, hills, beach, evening, snow]


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    items = []
    for number, make in enumerate(BACKGROUNDS):
        defs, body = make()
        picture = artkit.svg_picture(artkit.svg_doc(WIDTH, HEIGHT, body, defs)).convert("RGB")
        out = OUT / ("Background_%d.jpg" % number)
        picture.save(out, "JPEG", quality=88, optimize=True, subsampling=0)
        written = Image.open(out)
        if written.size != (WIDTH, HEIGHT):
            artkit.fail("%s is %dx%d" % (out.name, *written.size))
        if out.stat().st_size > MAX_BYTES:
            artkit.fail("%s is %d KB, more than %d" % (out.name, out.stat().st_size // 1024, MAX_BYTES // 1024))
        print("%s: %s, %d KB" % (out.name, make.__name__, out.stat().st_size // 1024))
        items.append(("Background_%d %s" % (number, make.__name__), written.convert("RGBA")))
    print("contact sheet: " + str(artkit.contact_sheet("Backgrounds", items, "backgrounds.png", cell=940, columns=2)))


if __name__ == "__main__":
    main()
