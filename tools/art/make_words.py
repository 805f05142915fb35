#!/usr/bin/python3
"""Makes the word atlas "Words": one picture per entry of the game's word
list, named exactly like the word, for the word quizzes' board.

Each picture is one emoji of the Noto Color Emoji font, drawn at 109 pt (the
size its colour bitmaps are made at), scaled into a square cell and given a
soft shadow so it sits on the white board. The licence of the font lies
beside the atlas (resources/Atlas/NotoColorEmoji-LICENSE.txt).

Asset time only. Debian packages: fonts-noto-color-emoji, python3-pil (with
libraqm for emoji sequences), plus what artkit needs.
Run: /usr/bin/python3 tools/art/make_words.py
"""
import re
from pathlib import Path

from PIL import Image, ImageChops, ImageDraw, ImageFont

import artkit

EMOJI_FONT = Path("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf")
EMOJI_LICENCE = Path("/usr/share/doc/fonts-noto-color-emoji/copyright")
CELL = 256
ART = 232             # the emoji's longer side inside the cell

# What a three-year-old would call the picture, word by word.
WORD_EMOJI = {
    "apple": "🍎", "arrow": "🏹", "banana": "🍌", "berry": "🍓", "book": "📖", "burger": "🍔",
    "cat": "🐱", "cookie": "🍪", "corn": "🌽", "cow": "🐮", "dog": "🐶", "duck": "🦆",
    "earth": "🌍", "egg": "🥚", "fire": "🔥", "fish": "🐟", "gold": "🪙", "grape": "🍇",
    "hand": "✋", "honey": "🍯", "ice": "🧊", "jewel": "💎", "juice": "🧃", "key": "🔑",
    "lemon": "🍋", "letter": "💌", "light": "💡", "lion": "🦁", "magnet": "🧲", "map": "🗺️",
    "milk": "🥛", "mute": "🔇", "nose": "👃", "onion": "🧅", "orange": "🍊", "photo": "🖼️",
    "pig": "🐷", "pizza": "🍕", "potato": "🥔", "queen": "👸", "rabbit": "🐰", "rocket": "🚀",
    "ruler": "📏", "star": "⭐", "sun": "☀️", "tablet": "📱", "tea": "🍵", "tomato": "🍅",
    "ufo": "🛸", "upset": "😢", "video": "📹", "wallet": "👛", "water": "💧", "xmas": "🎄",
    "xray": "🩻", "yacht": "⛵", "yellow": "🟡", "zebra": "🦓",
}


def game_words():
    """The word list as the game holds it, read from its source."""
    source = (artkit.ROOT / "content" / "SaveConstData.h").read_text()
    block = re.search(r"Words\s*\{(.*?)\};", source, re.S)
    if not block:
        artkit.fail("cannot find Words in content/SaveConstData.h")
    return re.findall(r'"([a-z]+)"', block.group(1))


def emoji_picture(font, emoji):
    canvas = Image.new("RGBA", (200, 180), (0, 0, 0, 0))
    ImageDraw.Draw(canvas).text((20, 20), emoji, font=font, embedded_color=True)
    box = canvas.getbbox()
    if box is None:
        artkit.fail("the font draws nothing for " + emoji)
    glyph = canvas.crop(box)
    scale = ART / max(glyph.size)
    glyph = glyph.resize((round(glyph.width * scale), round(glyph.height * scale)), Image.LANCZOS)

    cell = Image.new("RGBA", (CELL, CELL), (0, 0, 0, 0))
    at = ((CELL - glyph.width) // 2, (CELL - glyph.height) // 2 - 3)
    placed = Image.new("RGBA", (CELL, CELL), (0, 0, 0, 0))
    placed.alpha_composite(glyph, at)
    shadow = artkit.soft_glow(ImageChops.offset(placed.getchannel("A"), 0, 5), 4, artkit.INK, 0.28)
    cell.alpha_composite(shadow)
    cell.alpha_composite(placed)
    return cell


def main():
    if not EMOJI_FONT.exists():
        artkit.fail("needs the colour emoji font: apt-get install fonts-noto-color-emoji")
    words = game_words()
    if len(words) != 58 or sorted(words) != sorted(WORD_EMOJI):
        missing = sorted(set(words) ^ set(WORD_EMOJI))
        artkit.fail("the pictures and the word list differ: " + ", ".join(missing))
    font = ImageFont.truetype(str(EMOJI_FONT), 109)
    pictures = {word: emoji_picture(font, WORD_EMOJI[word]) for word in words}
    # A word mission shows one word's picture at a time.
    artkit.pack_atlas("Words", pictures, {word: (CELL, CELL) for word in words}, separate=True)
    write_licence()


def write_licence():
    """The font's OFL text from its Debian copyright file, as plain text."""
    text = EMOJI_LICENCE.read_text()
    body = text[text.rindex("License:   SIL-1.1\n") + len("License:   SIL-1.1\n"):]
    lines = ["" if line.strip() == "." else line[1:] for line in body.rstrip().splitlines()]
    header = ["Noto Color Emoji (the word pictures of Atlas/Words are drawn from it)",
              "Copyright 2013-2017 Google Inc.", ""]
    (artkit.ATLAS_DIR / "NotoColorEmoji-LICENSE.txt").write_text("\n".join(header + lines) + "\n")


if __name__ == "__main__":
    main()
