#!/usr/bin/python3
"""Makes the letter and numeral atlases the quizzes show on the board and in
the blanks, and the letter colours the block and blank labels share:

  resources/Atlas/Letters_Upper   "A" … "Z"
  resources/Atlas/Letters_Lower   "a" … "z"
  resources/Atlas/Numerals        "1" … "10"
  resources/Datas/letter-colours.json   {"a": "#RRGGBB", …}

Drawn from the bundled NanumSquareRound Bold: each letter in its own colour
(the same for both cases), lighter at the top, with a white rim and a soft
dark shadow so it reads on the white board and on any background. Upper and
lower case share one font size, one sprite height and one baseline, so "c"
stays smaller than "C" as a child sees it in a book.

Asset time only. Debian packages: python3-pil, plus what artkit needs.
Run: /usr/bin/python3 tools/art/make_letters.py
"""
import json
import string

from PIL import Image, ImageChops, ImageDraw, ImageFilter

import artkit

# One steady colour per letter, the same for both cases. Every one keeps at
# least 3:1 against the white board, so a label in the colour without a rim
# still reads; neighbours in the alphabet differ in hue.
LETTER_COLOURS = {
    "a": "#E53935", "b": "#1E7FD8", "c": "#2E9A4E", "d": "#E8650C", "e": "#8E44C9", "f": "#00897B",
    "g": "#D6336C", "h": "#3F51B5", "i": "#5E9A1C", "j": "#C77700", "k": "#0A8FB0", "l": "#B8369A",
    "m": "#D84315", "n": "#2D6CC0", "o": "#EB6A0A", "p": "#7B4FD6", "q": "#16977A", "r": "#E0304E",
    "s": "#0077C2", "t": "#A0651F", "u": "#6A5ACD", "v": "#1B9E3E", "w": "#C2185B", "x": "#00838F",
    "y": "#BF8400", "z": "#5C6BC0",
}
# The numerals in rainbow order, one to ten.
NUMERAL_COLOURS = ["#E53935", "#EB6A0A", "#BF8400", "#2E9A4E", "#00897B",
                   "#1E7FD8", "#3F51B5", "#7B4FD6", "#B8369A", "#D6336C"]

HEIGHT = 220          # every letter and numeral sprite
MARGIN = 16           # room for the rim and the shadow
RIM = 6
SHADOW_DY = 5
MIN_CONTRAST = 3.0


def glyph_box(font, text):
    return font.getbbox(text, anchor="ls")


def font_for_letters():
    """The largest size at which every letter, ascender to descender, fits."""
    letters = string.ascii_letters
    size = 200
    while size > 20:
        font = artkit.label_font(size)
        top = min(glyph_box(font, c)[1] for c in letters)
        bottom = max(glyph_box(font, c)[3] for c in letters)
        if bottom - top + 2 * MARGIN + SHADOW_DY <= HEIGHT:
            return font, MARGIN - top
        size -= 1
    artkit.fail("no font size fits")


def font_for_numerals():
    digits = [str(n) for n in range(1, 11)]
    size = 300
    while size > 20:
        font = artkit.label_font(size)
        top = min(glyph_box(font, d)[1] for d in digits)
        bottom = max(glyph_box(font, d)[3] for d in digits)
        if bottom - top + 2 * MARGIN + SHADOW_DY <= HEIGHT:
            return font, MARGIN - top
        size -= 1
    artkit.fail("no font size fits")


def lighter(colour, amount):
    r, g, b = artkit.rgb(colour)
    return tuple(int(v + (255 - v) * amount) for v in (r, g, b))


def draw_glyph(text, font, baseline, colour):
    left, _, right, _ = glyph_box(font, text)
    width = right - left + 2 * MARGIN
    mask = Image.new("L", (width, HEIGHT), 0)
    ImageDraw.Draw(mask).text((MARGIN - left, baseline), text, font=font, fill=255, anchor="ls")

    rim = mask.filter(ImageFilter.MaxFilter(2 * RIM + 1)).filter(ImageFilter.GaussianBlur(1.2))
    shadow_mask = ImageChops.offset(rim, 0, SHADOW_DY)
    picture = artkit.soft_glow(shadow_mask, 4, artkit.INK, 0.45)
    white = Image.new("RGBA", mask.size, (255, 255, 255, 0))
    white.putalpha(rim)
    picture.alpha_composite(white)

    # Lighter at the top: a soft candy look that keeps the colour at the base.
    _, top, _, bottom = mask.getbbox()
    fill = Image.new("RGBA", mask.size)
    top_colour, base_colour = lighter(colour, 0.28), artkit.rgb(colour)
    for y in range(HEIGHT):
        t = min(1.0, max(0.0, (y - top) / max(1, (bottom - top) * 0.7)))
        row = tuple(int(a + (b - a) * t) for a, b in zip(top_colour, base_colour))
        ImageDraw.Draw(fill).line([(0, y), (width, y)], fill=row + (255,))
    fill.putalpha(mask)
    picture.alpha_composite(fill)
    return picture


def main():
    for letter, colour in LETTER_COLOURS.items():
        if artkit.contrast(colour, artkit.WHITE) < MIN_CONTRAST:
            artkit.fail("%s %s is too pale on white" % (letter, colour))
    if sorted(LETTER_COLOURS) != list(string.ascii_lowercase):
        artkit.fail("the palette must name every letter once")

    font, baseline = font_for_letters()
    upper = {c.upper(): draw_glyph(c.upper(), font, baseline, LETTER_COLOURS[c]) for c in string.ascii_lowercase}
    lower = {c: draw_glyph(c, font, baseline, LETTER_COLOURS[c]) for c in string.ascii_lowercase}
    numeral_font, numeral_baseline = font_for_numerals()
    numerals = {str(n): draw_glyph(str(n), numeral_font, numeral_baseline, NUMERAL_COLOURS[n - 1])
                for n in range(1, 11)}
    for pictures in (upper, lower, numerals):
        for name, picture in pictures.items():
            if picture.height != HEIGHT:
                artkit.fail("%s is %d high" % (name, picture.height))
    print("letters: %d pt, baseline at y=%d; numerals: %d pt" % (font.size, baseline, numeral_font.size))

    artkit.pack_atlas("Letters_Upper", upper)
    artkit.pack_atlas("Letters_Lower", lower)
    artkit.pack_atlas("Numerals", numerals)
    out = artkit.RESOURCES / "Datas" / "letter-colours.json"
    out.write_text(json.dumps(LETTER_COLOURS, indent=2) + "\n")
    print("wrote " + str(out))


if __name__ == "__main__":
    main()
