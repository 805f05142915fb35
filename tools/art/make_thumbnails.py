#!/usr/bin/python3
"""Makes the app icons of the more-apps panel's sample catalogue, 256x256
PNGs in tools/backend-server/sample/: our own PimoLetters (PIMO, the yellow
chick ball, with letters) and two made-up apps of the same maker, "Bubble
Colours" and "Little Piano". The local backend server serves them as
thumbnails in development and tests.

Asset time only. Debian packages: librsvg2-bin, python3-pil, fontconfig.
Run: /usr/bin/python3 tools/art/make_thumbnails.py
"""
from PIL import Image

import artkit
import make_letters
from artkit import CORAL, INK, SUN, WHITE

SIZE = 256
OUT = artkit.ROOT / "tools" / "backend-server" / "sample"


def icon_base(top, bottom):
    defs = ('<linearGradient id="bg" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></linearGradient>' % (top, bottom))
    return defs, '<rect width="256" height="256" rx="56" fill="url(#bg)"/>'


def pimo_letters():
    defs, body = icon_base("#9ED9FF", "#5DB6F2")
    body += '<ellipse cx="128" cy="232" rx="70" ry="10" fill="#3A3A55" opacity="0.18"/>'
    # PIMO: feet, wings, the round body, belly, eyes, beak.
    body += ('<ellipse cx="104" cy="224" rx="20" ry="10" fill="#FF9A3C"/>'
             '<ellipse cx="152" cy="224" rx="20" ry="10" fill="#FF9A3C"/>'
             '<ellipse cx="56" cy="160" rx="22" ry="14" fill="#F7BF2F" transform="rotate(-30 56 160)"/>'
             '<ellipse cx="200" cy="160" rx="22" ry="14" fill="#F7BF2F" transform="rotate(30 200 160)"/>'
             '<circle cx="128" cy="156" r="70" fill="%s"/>'
             '<ellipse cx="128" cy="186" rx="44" ry="30" fill="#FFE89A"/>'
             '<ellipse cx="104" cy="92" rx="18" ry="10" fill="#FFF2BF" opacity="0.9"/>'
             '<circle cx="104" cy="144" r="12" fill="%s"/><circle cx="152" cy="144" r="12" fill="%s"/>'
             '<circle cx="108" cy="140" r="4" fill="%s"/><circle cx="156" cy="140" r="4" fill="%s"/>'
             '<ellipse cx="88" cy="168" rx="10" ry="6" fill="#FF8FA3" opacity="0.6"/>'
             '<ellipse cx="168" cy="168" rx="10" ry="6" fill="#FF8FA3" opacity="0.6"/>'
             '<path d="M116 160 L140 160 L128 176 Z" fill="#FF9A3C" stroke="#FF9A3C" stroke-width="6" '
             'stroke-linejoin="round"/>' % (SUN, INK, INK, WHITE, WHITE))
    picture = artkit.svg_picture(artkit.svg_doc(SIZE, SIZE, body, defs))
    font, baseline = make_letters.font_for_letters()
    for letter, height, at in (("A", 92, (14, 6)), ("b", 80, (102, 4)), ("c", 80, (178, 16))):
        glyph = make_letters.draw_glyph(letter, font, baseline, make_letters.LETTER_COLOURS[letter.lower()])
        glyph = glyph.resize((round(glyph.width * height / glyph.height), height), Image.LANCZOS)
        picture.alpha_composite(glyph, at)
    return picture


def bubble_colours():
    defs, body = icon_base("#B9A4FF", "#8B6CF5")
    for cx, cy, r, colour in ((92, 104, 52, CORAL), (170, 84, 40, SUN), (160, 170, 58, "#5DC8F5"),
                              (78, 190, 34, "#7BD389")):
        body += ('<circle cx="%d" cy="%d" r="%d" fill="%s"/>'
                 '<ellipse cx="%d" cy="%d" rx="%d" ry="%d" fill="#FFFFFF" opacity="0.6" transform="rotate(-30 %d %d)"/>'
                 % (cx, cy, r, colour, cx - r * 0.35, cy - r * 0.4, r * 0.3, r * 0.18, cx - r * 0.35, cy - r * 0.4))
    return artkit.svg_picture(artkit.svg_doc(SIZE, SIZE, body, defs))


def little_piano():
    defs, body = icon_base("#FFA488", "#FF7A59")
    body += '<rect x="36" y="112" width="184" height="108" rx="20" fill="%s"/>' % WHITE
    for i in range(1, 5):
        body += '<rect x="%d" y="112" width="4" height="108" fill="#D8DCE6"/>' % (34 + i * 37)
    for i in (0, 1, 3):
        body += '<rect x="%d" y="112" width="22" height="62" rx="6" fill="%s"/>' % (60 + i * 37, INK)
    body += ('<path d="M150 38 L150 86" stroke="%s" stroke-width="10" stroke-linecap="round"/>'
             '<path d="M150 38 Q176 44 184 64" fill="none" stroke="%s" stroke-width="10" stroke-linecap="round"/>'
             '<ellipse cx="136" cy="88" rx="18" ry="14" fill="%s" transform="rotate(-20 136 88)"/>'
             % (WHITE, WHITE, WHITE))
    return artkit.svg_picture(artkit.svg_doc(SIZE, SIZE, body, defs))


ICONS = {"pimoletters.png": pimo_letters, "bubblecolours.png": bubble_colours, "littlepiano.png": little_piano}


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    items = []
    for name, make in ICONS.items():
        picture = make()
        picture.save(OUT / name, optimize=True)
        if Image.open(OUT / name).size != (SIZE, SIZE):
            artkit.fail(name + " is not 256x256")
        items.append((name, picture))
    print("contact sheet: " + str(artkit.contact_sheet("Catalogue thumbnails", items, "thumbnails.png", cell=256)))


if __name__ == "__main__":
    main()
