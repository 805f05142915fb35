#!/usr/bin/python3
"""Makes the atlas "Dialogs" for the popups (settings, message box): the
card, the yes/no/ok buttons, the large "no" and the plain button of the
questions that end or leave something, the toggle switch, the dropdown and
the close button. The scene writes the buttons' words over them in dark text (#3A3A55);
every button colour keeps that text at 4.5:1 or more, and the switch and
dropdown rims keep 3:1 against the white card, checked here.

Asset time only. Debian packages: librsvg2-bin, python3-pil, fontconfig.
Run: /usr/bin/python3 tools/art/make_dialogs.py
"""
import artkit
from artkit import GRASS, INK, SUN, WHITE

# Top face and the deeper side below it, per button.
BUTTONS = {
    "button_yes": (GRASS, "#5DBA6E"),
    "button_no": ("#FF8A6A", "#E96A4A"),    # the palette's coral, lightened for dark text
    "button_ok": (SUN, "#EDB92A"),
}
# A question that ends or leaves something offers the safe answer large and
# bright, the other plain: white with a grey rim.
BIG_NO = BUTTONS["button_yes"]  # the inviting green
PLAIN = (WHITE, "#8A91A3")
TOGGLE_ON = "#2FA35A"
TOGGLE_OFF = "#8A91A3"
RIM = "#8A91A3"
CLOSE = "#F2683F"


def shadow(dy=8, blur=9, opacity=0.22):
    return artkit.soft_shadow_filter("shadow", dy=dy, blur=blur, opacity=opacity)


def card():
    # The card is 1000x640 at (40, 28); the rest is its shadow.
    body = '<rect x="40" y="28" width="1000" height="640" rx="64" fill="%s" filter="url(#shadow)"/>' % WHITE
    return 1080, 720, body, shadow(dy=12, blur=16, opacity=0.22)


def button(face, side, width=280, height=120):
    # The face is width x height at (10, 6); its side shows 10 more below.
    r = height // 2
    body = ('<g filter="url(#shadow)"><rect x="10" y="16" width="%d" height="%d" rx="%d" fill="%s"/></g>'
            '<rect x="10" y="6" width="%d" height="%d" rx="%d" fill="%s"/>'
            '<rect x="%d" y="16" width="%d" height="%d" rx="%d" fill="#FFFFFF" opacity="0.35"/>'
            % (width, height, r, side, width, height, r, face, 26 * width // 280, 150 * width // 280,
               18 * height // 120, 9 * height // 120))
    return width + 20, height + 36, body, shadow(dy=6, blur=6, opacity=0.2)


def plain_button():
    # The same 280x120 face at (10, 6), white with a grey rim and no side.
    body = ('<rect x="12.5" y="8.5" width="275" height="115" rx="57.5" fill="%s" stroke="%s" stroke-width="5"/>'
            % PLAIN)
    return 300, 156, body, ""


def toggle(on):
    track = TOGGLE_ON if on else TOGGLE_OFF
    knob_x = 128 if on else 52
    defs = artkit.soft_shadow_filter("knob", dy=3, blur=3, opacity=0.3)
    body = ('<rect x="4" y="6" width="172" height="92" rx="46" fill="%s"/>'
            '<circle cx="%d" cy="52" r="38" fill="%s" filter="url(#knob)"/>' % (track, knob_x, WHITE))
    return 180, 104, body, defs


def dropdown():
    body = ('<rect x="3" y="3" width="554" height="104" rx="34" fill="%s" stroke="%s" stroke-width="5"/>'
            % (WHITE, RIM))
    return 560, 110, body, ""


def dropdown_list():
    # The opened list: 560x360 at (20, 12), its shadow around.
    body = ('<rect x="20" y="12" width="560" height="360" rx="34" fill="%s" filter="url(#shadow)"/>'
            '<rect x="22" y="14" width="556" height="356" rx="32" fill="none" stroke="%s" stroke-width="4"/>'
            % (WHITE, RIM))
    return 600, 400, body, shadow()


def dropdown_arrow():
    body = ('<path d="M14 24 L32 42 L50 24" fill="none" stroke="%s" stroke-width="10" stroke-linecap="round" '
            'stroke-linejoin="round"/>' % INK)
    return 64, 64, body, ""


def close():
    body = ('<g filter="url(#shadow)"><circle cx="68" cy="64" r="60" fill="%s"/></g>'
            '<circle cx="68" cy="64" r="53" fill="%s"/>'
            '<path d="M48 44 L88 84 M88 44 L48 84" stroke="%s" stroke-width="14" stroke-linecap="round"/>'
            % (WHITE, CLOSE, WHITE))
    return 136, 140, body, shadow(dy=6, blur=6, opacity=0.25)


def shapes():
    out = {"card": card(), "toggle_on": toggle(True), "toggle_off": toggle(False), "dropdown": dropdown(),
           "dropdown_list": dropdown_list(), "dropdown_arrow": dropdown_arrow(), "close": close()}
    for name, (face, side) in BUTTONS.items():
        out[name] = button(face, side)
    out["button_no_large"] = button(*BIG_NO, width=520, height=200)
    out["button_plain"] = plain_button()
    return out


def check_contrast():
    for name, (face, _) in BUTTONS.items():
        ratio = artkit.contrast(face, INK)
        if ratio < 4.5:
            artkit.fail("dark text on %s is %.2f:1, under 4.5:1" % (name, ratio))
        print("%s %s: dark text %.2f:1" % (name, face, ratio))
    print("button_plain %s: dark text %.2f:1" % (PLAIN[0], artkit.contrast(PLAIN[0], INK)))
    for name, colour in (("switch on", TOGGLE_ON), ("switch off", TOGGLE_OFF), ("dropdown rim", RIM),
                         ("close", CLOSE)):
        ratio = artkit.contrast(colour, WHITE)
        if ratio < 3.0:
            artkit.fail("%s %s is %.2f:1 on white, under 3:1" % (name, colour, ratio))
        print("%s %s: %.2f:1 on white" % (name, colour, ratio))


def main():
    check_contrast()
    pictures, sizes = {}, {}
    for name, (width, height, body, defs) in shapes().items():
        pictures[name] = artkit.svg_picture(artkit.svg_doc(width, height, body, defs))
        sizes[name] = (width, height)
    artkit.pack_atlas("Dialogs", pictures, sizes)


if __name__ == "__main__":
    main()
