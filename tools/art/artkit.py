"""Shared helpers of the picture makers in tools/art: the palette, contrast,
SVG rendering, atlas packing with a check of the packed index, and contact
sheets for looking at the results.

Asset time only. Debian packages: python3-pil, librsvg2-bin (rsvg-convert),
fontconfig; the atlases are packed with the pack-atlas tool of this build.
"""
import json
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

from PIL import Image, ImageDraw, ImageFilter, ImageFont

ROOT = Path(__file__).resolve().parents[2]
RESOURCES = ROOT / "resources"
ATLAS_DIR = RESOURCES / "Atlas"
FONT_BOLD = RESOURCES / "Fonts" / "NanumSquareRoundB.ttf"
FONT_FAMILY = "NanumSquareRound"

# The game's palette.
SKY = "#8FD3FF"
GRASS = "#7BD389"
SUN = "#FFD449"
CORAL = "#FF7A59"
GRAPE = "#9B7BFF"
WHITE = "#FFFFFF"
INK = "#3A3A55"


def rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def luminance(hex_colour):
    def channel(v):
        v /= 255
        return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(v) for v in rgb(hex_colour))
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def fail(message):
    print("error: " + message, file=sys.stderr)
    sys.exit(1)


def sheet_dir():
    """Where the contact sheets go: build/art-sheets, never into resources."""
    folder = Path(os.environ.get("ART_SHEETS", ROOT / "build" / "art-sheets"))
    folder.mkdir(parents=True, exist_ok=True)
    return folder


def pack_tool():
    tool = Path(os.environ.get("PACK_ATLAS", ROOT / "build" / "dev" / "pack-atlas"))
    if not os.access(tool, os.X_OK):
        fail("build the pack-atlas target first (or set PACK_ATLAS): " + str(tool))
    return tool


def _fontconfig_env():
    # rsvg-convert finds fonts through fontconfig; point it at the bundled
    # font so SVG text uses NanumSquareRound without installing it.
    conf = Path(tempfile.gettempdir()) / "pimo-art-fonts.conf"
    conf.write_text('<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "fonts.dtd"><fontconfig>'
                    '<include ignore_missing="yes">/etc/fonts/fonts.conf</include>'
                    '<dir>%s</dir></fontconfig>' % (RESOURCES / "Fonts"))
    env = dict(os.environ)
    env["FONTCONFIG_FILE"] = str(conf)
    return env


def render_svg(svg_text, out_png):
    """Renders an SVG document to a PNG at its own width and height."""
    if shutil.which("rsvg-convert") is None:
        fail("needs rsvg-convert: apt-get install librsvg2-bin")
    subprocess.run(["rsvg-convert", "-o", str(out_png)], input=svg_text.encode(), check=True,
                   env=_fontconfig_env())


def svg_picture(svg_text):
    """An SVG document rendered to a Pillow picture."""
    with tempfile.TemporaryDirectory() as work:
        out = Path(work) / "p.png"
        render_svg(svg_text, out)
        return Image.open(out).convert("RGBA")


def soft_shadow_filter(fid, dy=8, blur=10, opacity=0.22, colour=INK):
    """A drop shadow rsvg-convert draws (it ignores feDropShadow)."""
    return ('<filter id="%s" x="-30%%" y="-30%%" width="160%%" height="160%%">'
            '<feGaussianBlur in="SourceAlpha" stdDeviation="%s"/>'
            '<feOffset dy="%s" result="blur"/>'
            '<feFlood flood-color="%s" flood-opacity="%s"/>'
            '<feComposite in2="blur" operator="in" result="shadow"/>'
            '<feMerge><feMergeNode in="shadow"/><feMergeNode in="SourceGraphic"/></feMerge>'
            '</filter>') % (fid, blur, dy, colour, opacity)


def svg_doc(width, height, body, defs=""):
    return ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            'width="%d" height="%d" viewBox="0 0 %d %d"><defs>%s</defs>%s</svg>'
            % (width, height, width, height, defs, body))


def star_path(cx, cy, outer, inner, points=5):
    """A star's outline, one point straight up."""
    coords = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.pi * i / points - math.pi / 2
        coords.append("%.1f %.1f" % (cx + r * math.cos(a), cy + r * math.sin(a)))
    return "M" + " L".join(coords) + " Z"


def pack_atlas(name, pictures, stated_sizes=None, separate=False):
    """Packs {sprite name: Pillow picture} into resources/Atlas/NAME.png/.json
    with pack-atlas, then checks that the index holds every sprite at the
    size stated for it (by default the size of its picture). `separate`: the
    pictures are shown one or a few at a time, and the game decodes each on
    its own."""
    stated = stated_sizes or {sprite: picture.size for sprite, picture in pictures.items()}
    for sprite, size in stated.items():
        if sprite not in pictures or pictures[sprite].size != tuple(size):
            fail("%s/%s is not drawn at %dx%d" % (name, sprite, size[0], size[1]))
    with tempfile.TemporaryDirectory() as work:
        for sprite, picture in pictures.items():
            picture.save(Path(work) / (sprite + ".png"))
        flags = ["--separate"] if separate else []
        subprocess.run([str(pack_tool())] + flags + [work, str(ATLAS_DIR / name)], check=True)
    check_atlas(name, stated)
    contact_sheet_of_atlas(name)


def check_atlas(name, sizes):
    index = json.loads((ATLAS_DIR / (name + ".json")).read_text())
    sprites = index["sprites"]
    for sprite, (w, h) in sizes.items():
        entry = sprites.get(sprite)
        if entry is None:
            fail("atlas %s lacks sprite %s" % (name, sprite))
        if (entry["w"], entry["h"]) != (w, h):
            fail("atlas %s sprite %s is %dx%d, expected %dx%d" % (name, sprite, entry["w"], entry["h"], w, h))
    print("%s: %d sprites checked" % (name, len(sizes)))


def label_font(size):
    return ImageFont.truetype(str(FONT_BOLD), size)


def contact_sheet(title, items, out_name, cell=200, background=(191, 226, 250), columns=8):
    """A grid of (caption, picture) on pale sky blue, where white cards still
    show, each picture fitted into a cell: a glance shows every sprite, its
    name and its size."""
    columns = max(1, min(columns, len(items)))
    rows = (len(items) + columns - 1) // columns
    caption = 26
    sheet = Image.new("RGBA", (columns * (cell + 12) + 12, rows * (cell + caption + 12) + 60), background + (255,))
    draw = ImageDraw.Draw(sheet)
    draw.text((12, 12), title, fill=rgb(INK), font=label_font(30))
    for i, (name, picture) in enumerate(items):
        x = 12 + (i % columns) * (cell + 12)
        y = 60 + (i // columns) * (cell + caption + 12)
        draw.rectangle([x, y, x + cell, y + cell], fill=(214, 238, 255, 255))
        fitted = picture.copy()
        fitted.thumbnail((cell, cell), Image.LANCZOS)
        sheet.alpha_composite(fitted, (x + (cell - fitted.width) // 2, y + (cell - fitted.height) // 2))
        draw.text((x, y + cell + 2), "%s %dx%d" % (name, picture.width, picture.height), fill=rgb(INK),
                  font=label_font(16))
    out = sheet_dir() / out_name
    sheet.convert("RGB").save(out)
    return out


def contact_sheet_of_atlas(name, cell=200):
    index = json.loads((ATLAS_DIR / (name + ".json")).read_text())
    sheet = Image.open(ATLAS_DIR / index["image"]).convert("RGBA")
    items = []
    for sprite, r in sorted(index["sprites"].items(), key=lambda kv: natural_key(kv[0])):
        items.append((sprite, sheet.crop((r["x"], r["y"], r["x"] + r["w"], r["y"] + r["h"]))))
    out = contact_sheet("Atlas/" + name, items, "atlas-%s.png" % name, cell)
    print("contact sheet: " + str(out))


def natural_key(name):
    return [int(part) if part.isdigit() else part for part in re.split(r"(\d+)", name)]


def soft_glow(mask, radius, colour, opacity):
    """A blurred copy of an alpha mask in one colour: outlines and shadows."""
    blurred = mask.filter(ImageFilter.GaussianBlur(radius))
    layer = Image.new("RGBA", mask.size, rgb(colour) + (0,))
    layer.putalpha(blurred.point(lambda a: int(a * opacity)))
    return layer
