#!/usr/bin/python3
"""Makes the atlas "Lobby": cloud shapes for the drifting cloud groups, the
bird's four flapping frames, the bobbing balloon, and the four mission
buttons' cards, each showing a sample of its game (Aa, cat, 3, c_t) with the
lower left kept clear for the character the scene stands there.

Shapes are SVG rendered with rsvg-convert; the cards' letters come from the
letter maker and the cat from the word maker, so they match the quizzes.

Asset time only. Debian packages: librsvg2-bin, python3-pil,
fonts-noto-color-emoji, fontconfig.
Run: /usr/bin/python3 tools/art/make_lobby.py
"""
from PIL import Image, ImageFont

import artkit
import make_letters
import make_quiz
import make_words
from artkit import CORAL, INK, SUN, WHITE

CARD = 360
# One tint per mission, each far from the colour of the character standing on
# it: PIMO (yellow) on sky, NUVA (violet) on mint, KOBI (green) on peach,
# DALU (blue) on cream.
CARD_TINTS = ["#DDF0FF", "#E0F5E6", "#FFE6D3", "#FFF3C4"]
CARD_RIMS = ["#8FD3FF", "#9ADBB0", "#FFB48A", "#FFD449"]


def cloud(width, height, bumps):
    """A flat white cloud from overlapping circles with a pale underside."""
    circles = "".join('<circle cx="%d" cy="%d" r="%d"/>' % b for b in bumps)
    base = '<rect x="%d" y="%d" width="%d" height="%d" rx="%d"/>' % (
        18, height - 70, width - 36, 56, 28)
    body = ('<g fill="#DCEAF5" transform="translate(0 6)">%s%s</g><g fill="%s">%s%s</g>'
            % (circles, base, WHITE, circles, base))
    return width, height, body, ""


def clouds():
    return {
        "cloud_0": cloud(380, 180, [(110, 100, 56), (190, 78, 70), (275, 104, 52)]),
        "cloud_1": cloud(300, 140, [(96, 80, 44), (170, 64, 52), (228, 88, 36)]),
        "cloud_2": cloud(460, 190, [(100, 120, 50), (180, 90, 66), (270, 80, 72), (360, 118, 52)]),
    }


# The wing's angle in each frame, in playing order: down, level, up, level.
WING_ANGLES = [-55, -12, 32, -12]


def bird(angle):
    body_colour, belly, wing = CORAL, "#FFD3C4", "#E5593A"
    bob = {-55: -4, -12: 0, 32: 4}[angle]   # the downstroke lifts the body
    body = ('<g transform="translate(0 %d)">'
            '<path d="M34 78 L6 62 L12 86 Z" fill="%s"/>'
            '<ellipse cx="80" cy="78" rx="50" ry="40" fill="%s"/>'
            '<ellipse cx="88" cy="92" rx="32" ry="20" fill="%s"/>'
            '<circle cx="104" cy="64" r="7" fill="%s"/><circle cx="106" cy="62" r="2.4" fill="%s"/>'
            '<path d="M126 70 L146 77 L126 84 Z" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>'
            '<g transform="rotate(%d 72 72)"><ellipse cx="48" cy="72" rx="34" ry="16" fill="%s"/></g>'
            '</g>' % (bob, wing, body_colour, belly, INK, WHITE, SUN, SUN, angle, wing))
    return 156, 140, body, ""


def balloon():
    defs = ('<radialGradient id="shine" cx="0.35" cy="0.3" r="0.75">'
            '<stop offset="0" stop-color="#C2ADFF"/><stop offset="1" stop-color="#8363F2"/></radialGradient>')
    body = ('<path d="M90 226 Q70 256 96 276 Q120 296 92 326" fill="none" stroke="#8A8AA8" stroke-width="4" '
            'stroke-linecap="round"/>'
            '<path d="M90 8 C150 8 172 60 168 106 C162 168 118 208 90 220 C62 208 18 168 12 106 C8 60 30 8 90 8 Z" '
            'fill="url(#shine)"/>'
            '<path d="M80 218 L100 218 L106 232 L74 232 Z" fill="#7657E6" stroke="#7657E6" stroke-width="4" '
            'stroke-linejoin="round"/>'
            '<ellipse cx="58" cy="62" rx="16" ry="26" fill="#FFFFFF" opacity="0.55" transform="rotate(24 58 62)"/>')
    return 180, 330, body, defs


def card_base(number):
    body = ('<rect x="12" y="8" width="336" height="336" rx="58" fill="%s" filter="url(#shadow)"/>'
            '<rect x="26" y="22" width="308" height="308" rx="46" fill="%s"/>'
            '<rect x="26" y="22" width="308" height="308" rx="46" fill="none" stroke="%s" stroke-width="5"/>'
            % (WHITE, CARD_TINTS[number], CARD_RIMS[number]))
    doc = artkit.svg_doc(CARD, CARD, body, artkit.soft_shadow_filter("shadow", dy=8, blur=8, opacity=0.22))
    return artkit.svg_picture(doc)


def scaled(picture, height):
    width = round(picture.width * height / picture.height)
    return picture.resize((width, height), Image.LANCZOS)


def row(pictures, gap=0):
    width = sum(p.width for p in pictures) + gap * (len(pictures) - 1)
    height = max(p.height for p in pictures)
    out = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    x = 0
    for p in pictures:
        out.alpha_composite(p, (x, height - p.height))
        x += p.width + gap
    return out


def place(card, picture, centre):
    card.alpha_composite(picture, (round(centre[0] - picture.width / 2), round(centre[1] - picture.height / 2)))


def mission_cards():
    font, baseline = make_letters.font_for_letters()

    def letter(c, height):
        colour = make_letters.LETTER_COLOURS[c.lower()]
        return scaled(make_letters.draw_glyph(c, font, baseline, colour), height)

    def word(text, height):
        return row([letter(c, height) for c in text], gap=-10)

    emoji_font = ImageFont.truetype(str(make_words.EMOJI_FONT), 109)
    cat = make_words.emoji_picture(emoji_font, make_words.WORD_EMOJI["cat"])
    numeral_font, numeral_baseline = make_letters.font_for_numerals()
    three = make_letters.draw_glyph("3", numeral_font, numeral_baseline, make_letters.NUMERAL_COLOURS[2])

    cards = [card_base(n) for n in range(4)]
    # The samples sit up and to the right; the character stands at the lower left.
    place(cards[0], word("Aa", 170), (214, 140))
    place(cards[1], scaled(cat, 150), (222, 112))
    place(cards[1], word("cat", 96), (236, 240))
    place(cards[2], scaled(three, 210), (226, 146))
    blank = artkit.svg_picture(artkit.svg_doc(*make_quiz.blank()))
    place(cards[3], row([letter("c", 150), scaled(blank, 98), letter("t", 150)], gap=2), (196, 136))
    return {"mission_%d" % n: card for n, card in enumerate(cards)}


def main():
    shapes = dict(clouds())
    for frame, angle in enumerate(WING_ANGLES):
        shapes["bird_%d" % frame] = bird(angle)
    shapes["balloon"] = balloon()
    pictures, sizes = {}, {}
    for name, (width, height, body, defs) in shapes.items():
        pictures[name] = artkit.svg_picture(artkit.svg_doc(width, height, body, defs))
        sizes[name] = (width, height)
    for name, card in mission_cards().items():
        pictures[name] = card
        sizes[name] = (CARD, CARD)
    artkit.pack_atlas("Lobby", pictures, sizes)


if __name__ == "__main__":
    main()
