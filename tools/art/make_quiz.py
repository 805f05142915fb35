#!/usr/bin/python3
"""Makes the atlas "Quiz": the board, blanks, letter blocks and marks of the
quiz missions, the launcher's speech bubbles and next button, and the end's
touch-to-continue pictures. Every picture is an SVG written here and rendered
with rsvg-convert; soft shadows are blur filters (rsvg-convert ignores
feDropShadow). Sizes include the shadow's margin; ASSETS.md says where the
card or body lies inside.

Asset time only. Debian packages: librsvg2-bin, python3-pil, fontconfig.
Run: /usr/bin/python3 tools/art/make_quiz.py
"""
import artkit
from artkit import INK, SUN, WHITE

TICK_GREEN = "#2FA35A"   # white tick on it: 3.2:1
NEXT_BLUE = "#2B86DA"    # white arrow on it: 3.8:1
SOFT_CORAL = "#F2683F"   # white "?" on it: 3.1:1
STAR_GRAPE = "#7C5CF0"   # the sun-yellow star on it: 3.2:1
SHADOW = artkit.soft_shadow_filter("shadow", dy=8, blur=9, opacity=0.22)


def board():
    # The card is 1700x460 at (40, 30); the rest is its shadow.
    body = ('<rect x="40" y="30" width="1700" height="460" rx="64" fill="%s" filter="url(#shadow)"/>'
            '<rect x="46" y="36" width="1688" height="448" rx="58" fill="none" stroke="#EEF3F9" stroke-width="4"/>'
            % WHITE)
    return 1780, 560, body, artkit.soft_shadow_filter("shadow", dy=12, blur=16, opacity=0.20)


def blank():
    defs = ('<linearGradient id="inset" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#DDEEFF"/><stop offset="0.35" stop-color="#EDF6FF"/>'
            '<stop offset="1" stop-color="#F7FBFF"/></linearGradient>')
    body = ('<rect x="4" y="4" width="142" height="162" rx="30" fill="url(#inset)"/>'
            '<rect x="4" y="4" width="142" height="162" rx="30" fill="none" stroke="#7FB6EC" stroke-width="6" '
            'stroke-dasharray="18 12" stroke-linecap="round"/>'
            '<rect x="45" y="138" width="60" height="8" rx="4" fill="#B9D8F6"/>')
    return 150, 170, body, defs


def block():
    # A cushion-like stone: a light top on a deeper side. Plain and light, so
    # it reads as it is and takes a tint from the mission.
    defs = ('<linearGradient id="top" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#FFFFFF"/><stop offset="1" stop-color="#F1EEE8"/></linearGradient>')
    body = ('<rect x="2" y="24" width="156" height="118" rx="46" fill="#CFC7BA"/>'
            '<rect x="2" y="2" width="156" height="124" rx="46" fill="url(#top)"/>'
            '<ellipse cx="58" cy="22" rx="34" ry="9" fill="#FFFFFF" opacity="0.9"/>')
    return 160, 144, body, defs


def block_glow():
    # Strong enough in the middle to show on the palest ground when faded in.
    defs = ('<filter id="blur" x="-50%" y="-50%" width="200%" height="200%">'
            '<feGaussianBlur stdDeviation="14"/></filter>')
    body = ('<rect x="28" y="26" width="204" height="178" rx="70" fill="#FFC531" filter="url(#blur)"/>'
            '<rect x="56" y="50" width="148" height="130" rx="54" fill="#FFE27A" filter="url(#blur)"/>'
            )
    return 260, 230, body, defs


def disc_mark(colour, glyph):
    body = ('<g filter="url(#shadow)"><circle cx="80" cy="76" r="66" fill="%s"/></g>'
            '<circle cx="80" cy="76" r="60" fill="%s"/>%s' % (WHITE, colour, glyph))
    return 160, 160, body, SHADOW


def mark_right():
    tick = ('<path d="M50 78 L72 100 L112 56" fill="none" stroke="%s" stroke-width="17" '
            'stroke-linecap="round" stroke-linejoin="round"/>' % WHITE)
    return disc_mark(TICK_GREEN, tick)


def mark_wrong():
    # A gentle question mark rather than a cross: "try again", never "wrong".
    mark = ('<text x="80" y="112" text-anchor="middle" font-family="%s" font-weight="bold" font-size="100" '
            'fill="%s">?</text>' % (artkit.FONT_FAMILY, WHITE))
    return disc_mark(SOFT_CORAL, mark)


def character_shadow():
    defs = ('<radialGradient id="g"><stop offset="0" stop-color="%s" stop-opacity="0.38"/>'
            '<stop offset="0.6" stop-color="%s" stop-opacity="0.22"/>'
            '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>' % (INK, INK, INK))
    return 260, 70, '<ellipse cx="130" cy="35" rx="130" ry="35" fill="url(#g)"/>', defs


def trail_dot():
    defs = ('<radialGradient id="g"><stop offset="0" stop-color="#FFFFFF"/>'
            '<stop offset="0.35" stop-color="#FFF3B8"/><stop offset="0.7" stop-color="%s" stop-opacity="0.6"/>'
            '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>' % (SUN, SUN))
    return 48, 48, '<circle cx="24" cy="24" r="24" fill="url(#g)"/>', defs


def trail_star():
    defs = ('<filter id="glow" x="-50%" y="-50%" width="200%" height="200%">'
            '<feGaussianBlur stdDeviation="4"/></filter>')
    star = artkit.star_path(32, 33, 24, 11)
    body = ('<path d="%s" fill="%s" opacity="0.8" filter="url(#glow)"/>'
            '<path d="%s" fill="%s" stroke="%s" stroke-width="5" stroke-linejoin="round"/>'
            '<circle cx="32" cy="33" r="6" fill="#FFFFFF" opacity="0.85"/>'
            % (star, SUN, star, SUN, SUN))
    return 64, 64, body, defs


def touch_star():
    # A big round button with a star: "tap me" at the end of a mission.
    star = artkit.star_path(130, 128, 80, 37)
    body = ('<g filter="url(#shadow)"><circle cx="130" cy="126" r="118" fill="%s"/></g>'
            '<circle cx="130" cy="126" r="108" fill="%s"/>'
            '<path d="%s" fill="%s" stroke="%s" stroke-width="12" stroke-linejoin="round"/>'
            '<path d="%s" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>'
            % (WHITE, STAR_GRAPE, star, WHITE, WHITE, star, SUN, SUN))
    return 260, 260, body, artkit.soft_shadow_filter("shadow", dy=10, blur=10, opacity=0.25)


def touch_ring():
    # A soft ring the scene pulses around the touch button, to draw the eye.
    body = ('<circle cx="160" cy="160" r="146" fill="none" stroke="%s" stroke-width="14" opacity="0.9"/>'
            '<circle cx="160" cy="160" r="146" fill="none" stroke="%s" stroke-width="4" opacity="0.9"/>'
            % (SUN, WHITE))
    return 320, 320, body, ""


def bubble(width, height, body_rect, tail):
    x, y, w, h, r = body_rect
    body = ('<g filter="url(#shadow)" fill="%s"><rect x="%d" y="%d" width="%d" height="%d" rx="%d"/>'
            '<path d="%s"/></g>' % (WHITE, x, y, w, h, r, tail))
    return width, height, body, artkit.soft_shadow_filter("shadow", dy=10, blur=12, opacity=0.22)


def bubble_start():
    # Body 1040x340 at (110, 24); the tail points left, down towards the
    # character standing left of the bubble.
    tail = "M118 170 C96 236 64 288 28 324 Q20 334 34 334 C96 330 150 312 196 282 Z"
    return bubble(1180, 400, (110, 24, 1040, 340, 80), tail)


def bubble_praise():
    # Body 640x220 at (100, 24); the tail points left and down, towards the
    # cheering character standing left of the bubble.
    tail = "M108 120 C92 176 64 222 30 252 Q22 262 36 262 C92 258 140 244 184 222 Z"
    return bubble(760, 300, (100, 24, 640, 220, 70), tail)


def button_next():
    arrow = ('<path d="M68 96 L122 96 M100 70 L126 96 L100 122" fill="none" stroke="%s" stroke-width="18" '
             'stroke-linecap="round" stroke-linejoin="round"/>' % WHITE)
    body = ('<g filter="url(#shadow)"><circle cx="96" cy="96" r="84" fill="%s"/></g>'
            '<circle cx="96" cy="96" r="76" fill="%s"/>%s' % (WHITE, NEXT_BLUE, arrow))
    return 192, 200, body, artkit.soft_shadow_filter("shadow", dy=8, blur=8, opacity=0.25)


SPRITES = {
    "board": board, "blank": blank, "block": block, "block_glow": block_glow,
    "mark_right": mark_right, "mark_wrong": mark_wrong, "character_shadow": character_shadow,
    "trail_dot": trail_dot, "trail_star": trail_star, "touch_star": touch_star, "touch_ring": touch_ring,
    "bubble_start": bubble_start, "bubble_praise": bubble_praise, "button_next": button_next,
}


def main():
    for name, colour in (("tick", TICK_GREEN), ("next arrow", NEXT_BLUE), ("question mark", SOFT_CORAL)):
        if artkit.contrast(WHITE, colour) < 3.0:
            artkit.fail("the white %s needs 3:1 on %s" % (name, colour))
    if artkit.contrast(SUN, STAR_GRAPE) < 3.0:
        artkit.fail("the touch star needs 3:1 on its disc")
    pictures, sizes = {}, {}
    for name, make in SPRITES.items():
        width, height, body, defs = make()
        pictures[name] = artkit.svg_picture(artkit.svg_doc(width, height, body, defs))
        sizes[name] = (width, height)
    artkit.pack_atlas("Quiz", pictures, sizes)


if __name__ == "__main__":
    main()
