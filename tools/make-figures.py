#!/usr/bin/env python3
"""Writes the skeletal figures of resources/Figures/ (format: engine/skeleton/FORMAT.md).

The four friends are drawn from filled shapes; each character is a "rig"
builder (bones, slots, attachments) plus the animations every character
shares, tuned by the rig. The intro puts the four rigs side by side, the dust
puff is its own small figure. Run from the repository root:

    python3 tools/make-figures.py [output folder]
"""

import json
import math
import os
import sys

INK = "#3A3A55"          # pupils, brows, happy eyes: the text colour
WHITE = "#FFFFFF"
MOUTH = "#7A2E3A"
TONGUE = "#FF8C9A"
BLUSH = "#FF8FA38C"
KOBI_GREEN = "#4E9A2A"
# What the figures stand in front of: the palette's sky and grass, the white
# cards, and the main colours of the lower halves of resources/Backgrounds
# (meadow, hills, beach, starry evening, snow).
BACKGROUNDS = {"sky": "#8FD3FF", "grass": "#7BD389", "card": "#FFFFFF", "meadow": "#DAF1D4", "hills": "#BCE4AC",
               "sand": "#F8ECCC", "sea": "#90D6EC", "evening": "#474995", "dusk": "#D0C4ED", "snow": "#EFF5FC"}


# ---------------------------------------------------------------- shapes

def placed(shape, x, y, rotation):
    """Adds the placement on the bone, leaving out what is 0 anyway."""
    for key, value in (("x", x), ("y", y), ("rotation", rotation)):
        if value:
            shape[key] = value
    return shape


def ellipse(rx, ry, color, x=0, y=0, rotation=0):
    return placed({"type": "ellipse", "rx": rx, "ry": ry, "color": color}, x, y, rotation)


def rounded_rect(w, h, r, color, x=0, y=0, rotation=0):
    return placed({"type": "roundedRect", "width": w, "height": h, "radius": r, "color": color}, x, y, rotation)


def polygon(points, color, x=0, y=0, rotation=0):
    flat = [round(v, 2) for p in points for v in p]
    return placed({"type": "polygon", "points": flat, "color": color}, x, y, rotation)


def arc_band(radius, thickness, start, end, segments=14):
    """A curved stroke with round ends, angles in degrees (counter-clockwise)."""
    outer, inner = radius + thickness / 2, radius - thickness / 2
    a0, a1 = math.radians(start), math.radians(end)
    pts = [(outer * math.cos(a0 + (a1 - a0) * i / segments), outer * math.sin(a0 + (a1 - a0) * i / segments))
           for i in range(segments + 1)]
    cap = 6
    ex, ey = radius * math.cos(a1), radius * math.sin(a1)
    for i in range(1, cap):
        a = a1 + math.pi * i / cap
        pts.append((ex + thickness / 2 * math.cos(a), ey + thickness / 2 * math.sin(a)))
    pts += [(inner * math.cos(a1 - (a1 - a0) * i / segments), inner * math.sin(a1 - (a1 - a0) * i / segments))
            for i in range(segments + 1)]
    sx, sy = radius * math.cos(a0), radius * math.sin(a0)
    for i in range(1, cap):
        a = a0 + math.pi + math.pi * i / cap
        pts.append((sx + thickness / 2 * math.cos(a), sy + thickness / 2 * math.sin(a)))
    return pts


def star(outer, inner, points=5):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.pi / 2 + math.pi * i / points
        pts.append((r * math.cos(a), r * math.sin(a)))
    return pts


def rounded_spike(base, height, tip):
    """A soft triangle standing on the origin, pointing up, its tip a circle of radius `tip`."""
    half, cy = base / 2, height - tip
    pts = [(-half, 0), (half, 0)]
    for i in range(11):
        a = math.radians(10 + 160 * i / 10)
        pts.append((tip * math.cos(a), cy + tip * math.sin(a)))
    return pts


def leaf(width, height, segments=10):
    """A leaf or flame standing on the origin: wide in the middle, pointed at the top."""
    right = [(width * math.sin(math.pi * (i / segments)) ** 0.8 * (1 - 0.35 * i / segments), height * i / segments)
             for i in range(segments + 1)]
    left = [(-x, y) for x, y in reversed(right[1:-1])]
    return right + left


def bezier(p0, p1, p2, p3, t):
    u = 1 - t
    return tuple(u ** 3 * a + 3 * u * u * t * b + 3 * u * t * t * c + t ** 3 * d for a, b, c, d in zip(p0, p1, p2, p3))


def curled_tail(length, root, samples=24):
    """A tail leaving the body to the left and curling up at its tip: a smooth
    centre line (a cubic curve) with a width that tapers to a round tip."""
    p0, p1, p2, p3 = (10, 0), (-length * 0.55, -root * 0.35), (-length * 0.95, root * 0.1), (-length, root * 1.25)
    centre = [bezier(p0, p1, p2, p3, i / samples) for i in range(samples + 1)]
    def half_width(i):
        return root * (1 - 0.78 * (i / samples) ** 0.9)
    def normal(i):
        (ax, ay), (bx, by) = centre[max(0, i - 1)], centre[min(samples, i + 1)]
        length_ = math.hypot(bx - ax, by - ay) or 1
        return -(by - ay) / length_, (bx - ax) / length_
    top = [(x + nx * half_width(i), y + ny * half_width(i)) for i, ((x, y), (nx, ny)) in enumerate(zip(centre, map(normal, range(samples + 1))))]
    bottom = [(x - nx * half_width(i), y - ny * half_width(i)) for i, ((x, y), (nx, ny)) in enumerate(zip(centre, map(normal, range(samples + 1))))]
    # The round tip: half a circle from the top edge over to the bottom edge.
    tx, ty = centre[-1]
    nx, ny = normal(samples)
    r = half_width(samples)
    start = math.atan2(ny, nx)
    tip = [(tx + r * math.cos(start - math.pi * k / 8), ty + r * math.sin(start - math.pi * k / 8)) for k in range(1, 8)]
    return top + tip + list(reversed(bottom))


def darker(hex_color, amount):
    r, g, b = (int(hex_color[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02X%02X%02X" % tuple(max(0, int(c * (1 - amount))) for c in (r, g, b))


def grown(shape, by):
    """The same shape, `by` units bigger all round: its outline when drawn behind it."""
    out = dict(shape)
    if shape["type"] == "ellipse":
        out["rx"], out["ry"] = shape["rx"] + by, shape["ry"] + by
    elif shape["type"] == "roundedRect":
        out["width"], out["height"], out["radius"] = shape["width"] + 2 * by, shape["height"] + 2 * by, shape["radius"] + by
    else:
        flat = shape["points"]
        pts = [(flat[i], flat[i + 1]) for i in range(0, len(flat), 2)]
        area = sum(pts[i][0] * pts[(i + 1) % len(pts)][1] - pts[(i + 1) % len(pts)][0] * pts[i][1]
                   for i in range(len(pts)))
        turn = 1 if area > 0 else -1
        moved = []
        for i, (px, py) in enumerate(pts):
            normals = []
            for ax, ay, bx, bY in ((*pts[i - 1], px, py), (px, py, *pts[(i + 1) % len(pts)])):
                length = math.hypot(bx - ax, bY - ay) or 1
                normals.append(((bY - ay) / length * turn, -(bx - ax) / length * turn))
            nx, ny = normals[0][0] + normals[1][0], normals[0][1] + normals[1][1]
            length = math.hypot(nx, ny) or 1
            cos_half = max(0.5, (nx * normals[0][0] + ny * normals[0][1]) / length)
            moved.append((px + nx / length * by / cos_half, py + ny / length * by / cos_half))
        out["points"] = [round(v, 2) for p in moved for v in p]
    return out


# ---------------------------------------------------------------- figure

class Figure:
    def __init__(self):
        self.bones, self.slots, self.attachments, self.animations = [], [], {}, {}

    def bone(self, name, parent=None, x=0, y=0, rotation=0):
        bone = {"name": name, "x": round(x, 2), "y": round(y, 2)}
        if parent:
            bone["parent"] = parent
        if rotation:
            bone["rotation"] = rotation
        self.bones.append(bone)
        return name

    def slot(self, name, bone, shapes, shown=True):
        """`shapes`: one attachment (named like the slot) or a dict name -> attachment."""
        if not isinstance(shapes, dict) or "type" in shapes:
            shapes = {name: shapes}
        slot = {"name": name, "bone": bone}
        if shown:
            slot["attachment"] = shown if isinstance(shown, str) else next(iter(shapes))
        self.slots.append(slot)
        self.attachments[name] = {k: {key: round(v, 2) if isinstance(v, float) else v for key, v in a.items()}
                                  for k, a in shapes.items()}
        return name

    def outlined(self, parts, width=6, line=None):
        """Parts drawn as one silhouette: every outline first, then every fill."""
        for name, bone, shape in parts:
            self.slot(name + "_line", bone, grown(shape, width) | {"color": line or darker(shape["color"], 0.22)})
        for name, bone, shape in parts:
            self.slot(name, bone, shape)

    def json(self):
        return {"bones": self.bones, "slots": self.slots, "attachments": self.attachments,
                "animations": {name: a.json() for name, a in self.animations.items()}}


class Anim:
    def __init__(self, duration):
        self.duration = duration
        self.bones, self.slots = {}, {}

    def _keys(self, table, target, prop, keys):
        timeline = table.setdefault(target, {}).setdefault(prop, [])
        timeline.extend(keys)
        timeline.sort(key=lambda k: k["time"])

    @staticmethod
    def _key(t, curve, **values):
        key = {"time": round(t, 3)}
        key.update({k: round(v, 2) for k, v in values.items()})
        if curve != "linear":
            key["curve"] = curve
        return key

    def rotate(self, bone, keys, curve="ease"):
        self._keys(self.bones, bone, "rotate", [self._key(t, curve, value=v) for t, v in keys])

    def translate(self, bone, keys, curve="ease"):
        self._keys(self.bones, bone, "translate", [self._key(t, curve, x=x, y=y) for t, x, y in keys])

    def scale(self, bone, keys, curve="ease"):
        self._keys(self.bones, bone, "scale", [self._key(t, curve, x=x, y=y) for t, x, y in keys])

    def attach(self, slot, keys):
        self._keys(self.slots, slot, "attachment", [{"time": round(t, 3), "name": n} for t, n in keys])

    def color(self, slot, keys, curve="linear"):
        self._keys(self.slots, slot, "color",
                   [dict({"time": round(t, 3), "color": c}, **({"curve": curve} if curve != "linear" else {}))
                    for t, c in keys])

    def json(self):
        out = {"duration": self.duration}
        if self.bones:
            out["bones"] = self.bones
        if self.slots:
            out["slots"] = self.slots
        return out


# ---------------------------------------------------------------- shared parts

class Rig:
    """The named parts of one character that the shared animations move."""

    def __init__(self, prefix):
        self.p = prefix
        self.hop = self.body = self.head = None
        self.arms = []          # (bone, side, raise angle)
        self.feet = []
        self.eyes = []          # dicts: bone, pupil, normal slots, happy slot, brow slot
        self.mouth = None       # slot with "smile", "open" and "frown"
        self.frown_only = None  # slot with only a "frown", shown when sad (a beak's mouth)
        self.tongue = None
        self.beak = None        # (lower bone, inside slot) for a beak that opens
        self.sway = []          # extra (bone, degrees) that wobble with the mood: tail, star, ears
        self.blink_at = 1.7

    def n(self, name):
        return self.p + name


def add_eye(fig, rig, side, bone_parent, x, y, rx, ry, look=(0, 0), brow_lift=15):
    n = rig.n
    s = "L" if side < 0 else "R"
    eye = fig.bone(n("eye_" + s), bone_parent, x, y)
    pupil = fig.bone(n("pupil_" + s), eye, -side * rx * 0.12 + look[0], -ry * 0.1 + look[1])
    white = ellipse(rx, ry, WHITE)
    fig.slot(n("eye_" + s + "_line"), eye, grown(white, 4) | {"color": INK})
    fig.slot(n("eye_" + s), eye, white)
    fig.slot(n("pupil_" + s), pupil, ellipse(rx * 0.64, ry * 0.66, INK))
    fig.slot(n("shine_" + s), pupil, ellipse(rx * 0.27, rx * 0.27, WHITE, -rx * 0.2, ry * 0.24))
    fig.slot(n("sparkle_" + s), pupil, ellipse(rx * 0.12, rx * 0.12, WHITE, rx * 0.22, -ry * 0.2))
    fig.slot(n("happy_" + s), eye, {"happy": polygon(arc_band(rx * 0.85, 9, 25, 155), INK, 0, -ry * 0.45)}, shown=False)
    # Thick and steep enough to read on a figure 75 pixels tall.
    fig.slot(n("brow_" + s), eye, {"sad": rounded_rect(rx * 1.25, 13, 6.5, INK, side * -rx * 0.1, ry + brow_lift, side * -24)},
             shown=False)
    rig.eyes.append({"bone": eye, "pupil": pupil,
                     "normal": [n("eye_" + s + "_line"), n("eye_" + s), n("pupil_" + s), n("shine_" + s),
                                n("sparkle_" + s)],
                     "happy": n("happy_" + s), "brow": n("brow_" + s), "ry": ry})


def add_mouth(fig, rig, bone, x, y, width):
    r = width / 2
    fig.slot(rig.n("mouth"), bone, {
        "smile": polygon(arc_band(r, 8, 205, 335), INK, x, y + r * 0.55),
        "open": polygon([(r * math.cos(math.radians(a)), r * 0.95 * math.sin(math.radians(a)))
                         for a in range(180, 361, 12)], MOUTH, x, y + r * 0.25),
        "frown": polygon(arc_band(r * 0.8, 8, 35, 145), INK, x, y - r * 0.8),
    }, shown="smile")
    fig.slot(rig.n("tongue"), bone, {"tongue": ellipse(r * 0.45, r * 0.22, TONGUE, x, y - r * 0.4)}, shown=False)
    rig.mouth, rig.tongue = rig.n("mouth"), rig.n("tongue")


def add_cheeks(fig, rig, bone, x, y, rx, color=BLUSH):
    for side in (-1, 1):
        fig.slot(rig.n("cheek_" + ("L" if side < 0 else "R")), bone, ellipse(rx, rx * 0.6, color, side * x, y))


# ---------------------------------------------------------------- the four friends

def pimo(fig, prefix="", parent=None, x=0):
    """A round yellow chick: a ball with orange feet, little wings and a tuft."""
    rig = Rig(prefix)
    n = rig.n
    yellow, orange, wing = "#FFD449", "#FF9A3C", "#F7BF2F"
    root = fig.bone(n("root"), parent, x, 0)
    rig.hop = fig.bone(n("hop"), root)
    for side in (-1, 1):
        s = "L" if side < 0 else "R"
        foot = fig.bone(n("foot_" + s), rig.hop, side * 44, 12)
        rig.feet.append(foot)
        fig.outlined([(n("foot_" + s), foot, ellipse(34, 14, orange, side * 6, 0, side * -8))], 5)
    rig.body = fig.bone(n("body"), rig.hop, 0, 16)
    tuft = fig.bone(n("tuft"), rig.body, 0, 250)
    for name, rot, h in (("tuft_L", 38, 40), ("tuft_R", -38, 40), ("tuft_M", 0, 58)):
        fig.slot(n(name), tuft, polygon(leaf(14, h), wing, 0, -8, rot))
    for side in (-1, 1):
        s = "L" if side < 0 else "R"
        w = fig.bone(n("wing_" + s), rig.body, side * 122, 118, side * -25)
        rig.arms.append((w, side, 80))
        fig.outlined([(n("wing_" + s), w, ellipse(42, 24, wing, side * 28, 0))], 5)
    body = ellipse(134, 124, yellow, 0, 128)
    fig.outlined([(n("body"), rig.body, body)], 6)
    fig.slot(n("belly"), rig.body, ellipse(92, 66, "#FFE89A", 0, 70))
    fig.slot(n("gloss"), rig.body, ellipse(36, 20, "#FFF2BF", -70, 200, 30))
    add_cheeks(fig, rig, rig.body, 96, 112, 22)
    for side in (-1, 1):
        add_eye(fig, rig, side, rig.body, side * 52, 160, 32, 38)
    beak = fig.bone(n("beak"), rig.body, 0, 118)
    low = fig.bone(n("beak_low"), beak)
    fig.slot(n("beak_inside"), beak, {"inside": ellipse(20, 15, MOUTH, 0, -9)}, shown=False)
    fig.slot(n("beak_tongue"), beak, {"tongue": ellipse(10, 5, TONGUE, 0, -16)}, shown=False)
    fig.slot(n("beak_bottom"), low, polygon([(-20, 1), (20, 1), (4, -15), (-4, -15)], "#F07F22"))
    fig.slot(n("beak_top"), beak, polygon([(-26, 0), (26, 0), (5, 20), (-5, 20)], orange))
    # A beak cannot frown, so the sad face has a small downturned mouth under it.
    fig.slot(n("mouth"), beak, {"frown": polygon(arc_band(17, 8, 35, 145), INK, 0, -42)}, shown=False)
    rig.beak = (low, n("beak_inside"), n("beak_tongue"))
    rig.frown_only = n("mouth")
    rig.sway = [(tuft, 8)]
    rig.blink_at = 1.75
    return rig


def nuva(fig, prefix="", parent=None, x=0):
    """A violet cloud-sprite floating above the ground, a star on its head."""
    rig = Rig(prefix)
    n = rig.n
    violet, line = "#A98BFF", "#7357DB"
    root = fig.bone(n("root"), parent, x, 0)
    rig.hop = fig.bone(n("hop"), root, 0, 0)
    rig.body = fig.bone(n("body"), rig.hop, 0, 34)
    for side in (-1, 1):
        s = "L" if side < 0 else "R"
        arm = fig.bone(n("arm_" + s), rig.body, side * 128, 96, side * -20)
        rig.arms.append((arm, side, 85))
        fig.outlined([(n("arm_" + s), arm, ellipse(34, 19, "#9576F5", side * 30, 0))], 5, line)
    puffs = [("puff_main", 0, 112, 122, 98), ("puff_L", -100, 74, 56, 54), ("puff_R", 100, 74, 56, 54),
             ("puff_TL", -56, 176, 58, 56), ("puff_TR", 46, 186, 62, 60),
             ("puff_BL", -56, 30, 40, 34), ("puff_BM", 6, 22, 44, 34), ("puff_BR", 62, 32, 38, 32)]
    fig.outlined([(n(name), rig.body, ellipse(rx, ry, violet, px, py)) for name, px, py, rx, ry in puffs], 6, line)
    fig.slot(n("glow"), rig.body, ellipse(42, 22, "#C8B7FF", -52, 190, 20))
    fig.slot(n("glow_small"), rig.body, ellipse(14, 9, "#DCD0FF", -98, 160, 40))
    star_bone = fig.bone(n("star"), rig.body, 30, 236, -12)
    fig.outlined([(n("star"), star_bone, polygon(star(42, 21), "#FFD449"))], 6, "#E8A317")
    fig.slot(n("star_shine"), star_bone, ellipse(7, 5, "#FFF3C4", -9, 12, 30))
    add_cheeks(fig, rig, rig.body, 84, 84, 20)
    for side in (-1, 1):
        add_eye(fig, rig, side, rig.body, side * 44, 124, 30, 36)
    add_mouth(fig, rig, rig.body, 0, 76, 34)
    rig.sway = [(star_bone, 14)]
    rig.blink_at = 1.55
    return rig


def kobi(fig, prefix="", parent=None, x=0):
    """A green baby dinosaur with three soft spikes down its back and a curly tail."""
    rig = Rig(prefix)
    n = rig.n
    # A deeper, yellower green than the grass he stands on (checked below).
    green, light, spike, limb = KOBI_GREEN, "#E3F6BD", "#FF8A5C", "#43892A"
    line = "#2F6B1A"
    root = fig.bone(n("root"), parent, x, 0)
    rig.hop = fig.bone(n("hop"), root)
    for side in (-1, 1):
        s = "L" if side < 0 else "R"
        foot = fig.bone(n("foot_" + s), rig.hop, side * 44, 16)
        rig.feet.append(foot)
        fig.outlined([(n("foot_" + s), foot, ellipse(34, 18, limb, side * 4, 0))], 5, line)
        for toe in (-1, 0, 1):
            fig.slot(n("toe_%s%d" % (s, toe + 1)), foot, ellipse(5, 4, WHITE, side * 4 + toe * 14, -6))
    rig.body = fig.bone(n("body"), rig.hop, 0, 20)
    tail = fig.bone(n("tail"), rig.body, -70, 52, 8)
    fig.outlined([(n("tail"), tail, polygon(curled_tail(92, 30), green))], 6, line)
    head = fig.bone(n("head"), rig.body, 8, 138)
    rig.head = head
    # The spikes go down the back of the head and body, biggest in the middle.
    spikes = [(head, -20, 132, 22, 30, 40, 11), (head, -78, 100, 58, 40, 50, 13), (rig.body, -74, 126, 72, 34, 40, 11)]
    for i, (bone, sx, sy, rot, base, height, tip) in enumerate(spikes):
        b = fig.bone(n("spike_%d" % (i + 1)), bone, sx, sy, rot)
        fig.outlined([(n("spike_%d" % (i + 1)), b, polygon(rounded_spike(base, height, tip), spike))], 6, "#E0603B")
    for side in (-1, 1):
        s = "L" if side < 0 else "R"
        arm = fig.bone(n("arm_" + s), rig.body, side * 66, 92, side * -30)
        rig.arms.append((arm, side, 110))
    fig.outlined([(n("body"), rig.body, ellipse(92, 84, green, 0, 78)),
                  (n("head"), head, ellipse(100, 80, green, 6, 58))], 6, line)
    fig.slot(n("belly"), rig.body, ellipse(58, 58, light, 4, 62))
    for side in (-1, 1):
        s = "L" if side < 0 else "R"
        arm = n("arm_" + s)
        fig.outlined([(arm, arm, ellipse(16, 26, limb, side * 6, -18, side * 20))], 5, line)
    fig.slot(n("muzzle"), head, ellipse(62, 36, "#9CCF6E", 10, 22))
    for side in (-1, 1):
        fig.slot(n("nostril_" + ("L" if side < 0 else "R")), head, ellipse(5, 4, "#2F6B1A", 10 + side * 16, 40))
    add_cheeks(fig, rig, head, 80, 30, 18, "#FF8FA3D9")  # see-through pink turns brown on the deep green
    for side in (-1, 1):
        # The brows sit low: the eyes are close under the top of his head.
        add_eye(fig, rig, side, head, 6 + side * 46, 80, 30, 36, brow_lift=2)
    add_mouth(fig, rig, head, 10, 10, 40)
    rig.sway = [(tail, 12)]
    rig.blink_at = 1.95
    return rig


def dalu(fig, prefix="", parent=None, x=0):
    """A blue bear cub: big round head, round ears, a light muzzle and belly."""
    rig = Rig(prefix)
    n = rig.n
    blue, light, line = "#6FA8FF", "#CFE2FF", "#4677D6"
    root = fig.bone(n("root"), parent, x, 0)
    rig.hop = fig.bone(n("hop"), root)
    for side in (-1, 1):
        s = "L" if side < 0 else "R"
        foot = fig.bone(n("foot_" + s), rig.hop, side * 42, 18)
        rig.feet.append(foot)
        fig.outlined([(n("foot_" + s), foot, ellipse(32, 20, blue, side * 4, 0))], 5, line)
        fig.slot(n("pad_" + s), foot, ellipse(16, 9, light, side * 6, 0))
    rig.body = fig.bone(n("body"), rig.hop, 0, 24)
    head = fig.bone(n("head"), rig.body, 0, 112)
    rig.head = head
    ears = []
    for side in (-1, 1):
        s = "L" if side < 0 else "R"
        ear = fig.bone(n("ear_" + s), head, side * 78, 128, side * -12)
        ears.append(ear)
        rig.sway.append((ear, side * -6))
    fig.outlined([(n("body"), rig.body, ellipse(80, 70, blue, 0, 62)),
                  (n("ear_L"), ears[0], ellipse(36, 36, blue)), (n("ear_R"), ears[1], ellipse(36, 36, blue)),
                  (n("head"), head, ellipse(112, 88, blue, 0, 66))], 6, line)
    for side, ear in zip((-1, 1), ears):
        fig.slot(n("ear_inner_" + ("L" if side < 0 else "R")), ear, ellipse(20, 20, light, side * 2, -2))
    fig.slot(n("belly"), rig.body, ellipse(50, 44, light, 0, 50))
    for side in (-1, 1):
        s = "L" if side < 0 else "R"
        arm = fig.bone(n("arm_" + s), rig.body, side * 70, 88, side * -18)
        rig.arms.append((arm, side, 108))
        fig.outlined([(n("arm_" + s), arm, ellipse(22, 38, blue, side * 4, -28, side * 12))], 5, line)
    fig.slot(n("muzzle"), head, ellipse(46, 34, "#E4EEFF", 0, 28))
    fig.slot(n("nose"), head, ellipse(17, 12, INK, 0, 46))
    fig.slot(n("nose_shine"), head, ellipse(5, 3, "#8A8AA8", -5, 50))
    add_cheeks(fig, rig, head, 78, 34, 20)
    for side in (-1, 1):
        add_eye(fig, rig, side, head, side * 48, 82, 27, 32)
    add_mouth(fig, rig, head, 0, 22, 30)
    rig.blink_at = 2.05
    return rig


# ---------------------------------------------------------------- shared animations
#
# Each adds its keys for one rig to an Anim, starting at `t0`, so the intro can
# play several rigs' moves side by side.

def expression(anim, rig, mood):
    """Holds a face: "happy" (eyes ^ ^, open mouth) or "sad" (brows, frown, eyes down)."""
    for eye in rig.eyes:
        if mood == "happy":
            for slot in eye["normal"]:
                anim.attach(slot, [(0.0, None)])
            anim.attach(eye["happy"], [(0.0, "happy")])
        else:
            anim.attach(eye["brow"], [(0.0, "sad")])
            anim.translate(eye["pupil"], [(0.0, 0, -eye["ry"] * 0.28)])
    if rig.mouth:
        anim.attach(rig.mouth, [(0.0, "open" if mood == "happy" else "frown")])
        if mood == "happy":
            anim.attach(rig.tongue, [(0.0, "tongue")])
    if rig.frown_only and mood == "sad":
        anim.attach(rig.frown_only, [(0.0, "frown")])
    if rig.beak and mood == "happy":
        anim.translate(rig.beak[0], [(0.0, 0, -16)])
        anim.attach(rig.beak[1], [(0.0, "inside")])
        anim.attach(rig.beak[2], [(0.0, "tongue")])


def blink(anim, rig, t):
    for eye in rig.eyes:
        anim.scale(eye["bone"], [(t, 1, 1), (t + 0.07, 1, 0.1), (t + 0.15, 1, 1)])


def idle(anim, rig, duration, blink_at=None):
    half = duration / 2
    anim.scale(rig.body, [(0.0, 1, 1), (half, 1.025, 0.97), (duration, 1, 1)])
    if rig.head:
        anim.translate(rig.head, [(0.0, 0, 0), (half, 0, -3), (duration, 0, 0)])
    for bone, side, lift in rig.arms:
        anim.rotate(bone, [(0.0, 0), (half, side * lift * 0.08), (duration, 0)])
    for bone, deg in rig.sway:
        anim.rotate(bone, [(0.0, 0), (half, deg * 0.5), (duration, 0)])
    blink(anim, rig, rig.blink_at if blink_at is None else blink_at)


def jump(anim, rig):
    keys = [(0.0, 1, 1, 0), (0.12, 1.16, 0.82, 0), (0.24, 0.86, 1.18, 26), (0.38, 1.08, 0.92, 40),
            (0.5, 0.96, 1.05, 14), (0.6, 1, 1, 0)]
    anim.scale(rig.body, [(t, sx, sy) for t, sx, sy, _ in keys])
    anim.translate(rig.hop, [(t, 0, y) for t, _, _, y in keys])
    for bone, side, lift in rig.arms:
        anim.rotate(bone, [(0.0, 0), (0.12, -side * 15), (0.24, side * lift * 0.9), (0.38, side * lift * 0.4),
                           (0.6, 0)])
    for foot in rig.feet:
        anim.translate(foot, [(0.0, 0, 0), (0.12, 0, 0), (0.3, 0, 10), (0.38, 0, 16), (0.5, 0, 4), (0.6, 0, 0)])
    for eye in rig.eyes:
        anim.scale(eye["bone"], [(0.0, 1, 1), (0.12, 1, 0.75), (0.24, 1.05, 1.12), (0.5, 1, 1)])
    for bone, deg in rig.sway:
        anim.rotate(bone, [(0.0, 0), (0.12, deg), (0.24, -deg), (0.5, deg * 0.3), (0.6, 0)])


def bounce(anim, rig, t0, period, count, height, lift, sway=0.0, arms_up=True):
    """Squash-and-stretch hops with the arms up, `count` times from `t0`."""
    squash, hops, arms, tilt = [], [], [], []
    for i in range(count):
        t = t0 + i * period
        squash += [(t, 1.14, 0.86), (t + period * 0.3, 0.9, 1.12), (t + period * 0.6, 1.0, 1.0)]
        hops += [(t, 0, 0), (t + period * 0.3, 0, height * 0.7), (t + period * 0.5, 0, height),
                 (t + period * 0.85, 0, height * 0.2)]
        arms += [(t, 0.85), (t + period * 0.5, 1.0)]
        if sway:
            tilt += [(t, sway if i % 2 == 0 else -sway)]
    end = t0 + count * period
    anim.scale(rig.body, squash + [(end, 1.14, 0.86)])
    anim.translate(rig.hop, hops + [(end, 0, 0)])
    for bone, side, a in rig.arms if arms_up else []:
        anim.rotate(bone, [(t, side * a * f * lift) for t, f in arms] + [(end, side * a * 0.85 * lift)])
    if sway:
        anim.rotate(rig.body, tilt + [(end, sway)])
    for bone, deg in rig.sway:
        anim.rotate(bone, [(t0 + i * period / 2, deg if i % 2 else -deg) for i in range(count * 2)] + [(end, -deg)])


def joy(anim, rig):
    """Two small hops on the spot, arms half up."""
    expression(anim, rig, "happy")
    bounce(anim, rig, 0.0, 0.5, 2, 26, 0.7)


def cheer(anim, rig):
    """The big one for the end: high leaps swaying from side to side, the
    arms (or wings) grown, up and flapping."""
    expression(anim, rig, "happy")
    bounce(anim, rig, 0.0, 0.6, 2, 110, 1.0, sway=12, arms_up=False)
    for bone, side, a in rig.arms:
        anim.rotate(bone, [(i * 0.15, side * a * (0.6 if i % 2 else 1.0)) for i in range(9)])
        anim.scale(bone, [(0.0, 1.3, 1.3), (1.2, 1.3, 1.3)])


def sad(anim, rig, duration=2.0):
    expression(anim, rig, "sad")
    half = duration / 2
    anim.scale(rig.body, [(0.0, 1.04, 0.93), (half, 1.05, 0.91), (duration, 1.04, 0.93)])
    anim.rotate(rig.body, [(0.0, -3), (half, 3), (duration, -3)])
    if rig.head:
        anim.translate(rig.head, [(0.0, 0, -6), (half, 0, -9), (duration, 0, -6)])
        anim.rotate(rig.head, [(0.0, -4), (half, 2), (duration, -4)])
    for bone, side, lift in rig.arms:
        anim.rotate(bone, [(0.0, -side * 22), (half, -side * 28), (duration, -side * 22)])
    for bone, deg in rig.sway:
        anim.rotate(bone, [(0.0, -deg * 0.8), (half, -deg), (duration, -deg * 0.8)])
    for eye in rig.eyes:
        anim.scale(eye["bone"], [(0.0, 1, 0.86), (1.2, 1, 0.86), (1.28, 1, 0.1), (1.4, 1, 0.86),
                                 (duration, 1, 0.86)])


def greeting(anim, rig, duration=2.4):
    """The launcher's hello: soft eyes looking up at the child with a slow
    blink, the small smile, a gentle sway and a little wave. It plays under
    the name the launcher asks for ("sad"), in a figure of its own, so the
    wrong-answer face stays the gentle sad one."""
    half = duration / 2
    for eye in rig.eyes:
        anim.scale(eye["bone"], [(0.0, 1, 0.9), (1.6, 1, 0.9), (1.7, 1, 0.12), (1.82, 1, 0.9), (duration, 1, 0.9)])
        anim.translate(eye["pupil"], [(0.0, 0, eye["ry"] * 0.14)])
    if rig.mouth:
        anim.attach(rig.mouth, [(0.0, "smile")])
    if rig.beak:  # a beak cannot smile: it says hello, a little open
        anim.translate(rig.beak[0], [(0.0, 0, -3), (half, 0, -8), (duration, 0, -3)])
        anim.attach(rig.beak[1], [(0.0, "inside")])
    anim.rotate(rig.body, [(0.0, -4), (half, 4), (duration, -4)])
    anim.scale(rig.body, [(0.0, 1, 1), (half / 2, 1.025, 0.975), (half, 1, 1), (half * 1.5, 1.025, 0.975),
                          (duration, 1, 1)])
    if rig.head:
        anim.rotate(rig.head, [(0.0, 4), (half, -2), (duration, 4)])
    for bone, side, lift in rig.arms:
        if side < 0:  # the near arm rests a little open
            anim.rotate(bone, [(0.0, side * lift * 0.15), (half, side * lift * 0.2), (duration, side * lift * 0.15)])
            continue
        wave = [(i * 0.3, side * lift * (0.75 if i % 2 else 0.55)) for i in range(5)]
        anim.rotate(bone, wave + [(duration, side * lift * 0.55)])
    for bone, deg in rig.sway:
        anim.rotate(bone, [(0.0, deg * 0.5), (half, -deg * 0.5), (duration, deg * 0.5)])


def launcher_character(builder):
    fig = Figure()
    rig = builder(fig)
    fig.animations["sad"] = Anim(2.4)
    greeting(fig.animations["sad"], rig)
    return fig


def character(builder):
    fig = Figure()
    rig = builder(fig)
    a = fig.animations
    a["idle"] = Anim(2.4)
    idle(a["idle"], rig, 2.4)
    a["jump"] = Anim(0.6)
    jump(a["jump"], rig)
    a["joy"] = Anim(1.0)
    joy(a["joy"], rig)
    a["sad"] = Anim(2.0)
    sad(a["sad"], rig)
    a["cheer"] = Anim(1.2)
    cheer(a["cheer"], rig)
    return fig


# ---------------------------------------------------------------- intro and dust

def intro():
    """The four friends pop up one after another, hop together, then idle;
    "hop_0" … "hop_3" make one of them hop when tapped."""
    fig = Figure()
    fig.bone("root")
    rigs = []
    for i, (builder, x) in enumerate(((pimo, -570), (nuva, -190), (kobi, 190), (dalu, 570))):
        pop = fig.bone("pop_%d" % i, "root", x, 0)
        rigs.append((pop, builder(fig, builder.__name__.upper() + "_", pop, 0)))

    pop_in = Anim(3.0)
    for i, (pop, rig) in enumerate(rigs):
        t = 0.2 + 0.35 * i
        pop_in.scale(pop, [(0.0, 0, 0), (t, 0, 0), (t + 0.18, 1.18, 0.9), (t + 0.3, 0.92, 1.1), (t + 0.42, 1, 1)])
        # Grows from its feet on the ground line, hops once and lands.
        pop_in.translate(pop, [(0.0, 0, 0), (t, 0, 0), (t + 0.18, 0, 30), (t + 0.42, 0, 0)])
        blink(pop_in, rig, t + 0.5)
    # All together: one happy hop, then back to rest for the loop.
    for _, rig in rigs:
        # At rest until the hop, whose first key is already squashed.
        pop_in.scale(rig.body, [(0.0, 1, 1), (1.8, 1, 1)])
        pop_in.translate(rig.hop, [(0.0, 0, 0)])
        for bone, side, a in rig.arms:
            pop_in.rotate(bone, [(0.0, 0), (1.8, 0)])
        for bone, deg in rig.sway:
            pop_in.rotate(bone, [(0.0, 0), (1.8, 0), (2.5, -deg), (2.75, 0)])
        bounce(pop_in, rig, 1.95, 0.55, 1, 50, 1.0)
        for eye in rig.eyes:
            for slot in eye["normal"]:
                pop_in.attach(slot, [(0.0, eye_slot_setup(fig, slot)), (1.95, None), (2.6, eye_slot_setup(fig, slot))])
            pop_in.attach(eye["happy"], [(0.0, None), (1.95, "happy"), (2.6, None)])
        for bone, side, a in rig.arms:
            pop_in.rotate(bone, [(2.5, side * a * 0.85), (2.75, 0)])
        pop_in.scale(rig.body, [(2.5, 1.14, 0.86), (2.75, 1, 1)])
    fig.animations["animation"] = pop_in

    loop = Anim(2.4)
    for i, (_, rig) in enumerate(rigs):
        anim_idle = Anim(2.4)
        idle(anim_idle, rig, 2.4, blink_at=0.4 + 0.5 * i)
        merge(loop, anim_idle, skip_bones={rig.hop})
        t = 0.15 + 0.5 * i
        loop.translate(rig.hop, [(0.0, 0, 0), (t, 0, 0), (t + 0.2, 0, 24), (t + 0.4, 0, 0), (2.4, 0, 0)])
    fig.animations["loop"] = loop
    # A tap on one friend in the lobby: it alone hops, stretching up and
    # squashing as it lands, over the loop (which leaves the pop bones be).
    for i, (pop, _) in enumerate(rigs):
        hop = Anim(0.6)
        hop.translate(pop, [(0.0, 0, 0), (0.25, 0, 70), (0.5, 0, 0), (0.6, 0, 0)])
        hop.scale(pop, [(0.0, 1.1, 0.9), (0.12, 0.92, 1.1), (0.45, 1, 1), (0.52, 1.12, 0.88), (0.6, 1, 1)])
        fig.animations["hop_%d" % i] = hop
    return fig


def eye_slot_setup(fig, slot):
    return next(s["attachment"] for s in fig.slots if s["name"] == slot)


def merge(into, other, skip_bones=()):
    for bone, props in other.bones.items():
        if bone in skip_bones:
            continue
        for prop, keys in props.items():
            into._keys(into.bones, bone, prop, keys)
    for slot, props in other.slots.items():
        for prop, keys in props.items():
            into._keys(into.slots, slot, prop, keys)


def dust():
    """A small burst of grey-white puffs at the feet. Invisible at its start
    and end, so a figure frozen on either shows nothing; the burst waits a
    moment because the game starts it at the top of the jump."""
    fig = Figure()
    fig.bone("root")
    puffs = [(-1, 0.0, 70, 26), (1, 0.0, 70, 26), (-1, 25, 45, 22), (1, 25, 45, 22), (-1, 50, 20, 16),
             (1, 50, 20, 16), (0, 10, 0, 20)]
    anim = Anim(0.8)
    for i, (side, lift, spread, r) in enumerate(puffs):
        b = fig.bone("puff_%d" % i, "root", side * 20, 6)
        shade = "#F4F4F6" if i % 2 == 0 else "#DADCE2"
        fig.slot("puff_%d" % i, b, ellipse(r, r * 0.85, shade))
        start = 0.2 + 0.02 * (i % 3)
        anim.translate(b, [(0.0, 0, 0), (start, 0, 0), (start + 0.45, side * spread, lift + 14)], "linear")
        anim.scale(b, [(0.0, 0.2, 0.2), (start, 0.3, 0.3), (start + 0.15, 1.1, 1.1), (start + 0.5, 1.3, 1.2)], "ease")
        anim.color("puff_%d" % i, [(0.0, "#FFFFFF00"), (start, "#FFFFFF00"), (start + 0.06, "#FFFFFFE6"),
                                   (start + 0.25, "#FFFFFFCC"), (start + 0.52, "#FFFFFF00")])
    fig.animations["dust_effect"] = anim
    fig.animations["animation"] = anim
    return fig


def dump(value, depth=0, open_levels=2):
    """JSON with one line per bone, slot, slot's attachments and timeline, so diffs stay readable."""
    if depth >= open_levels or not isinstance(value, (dict, list)) or not value:
        return json.dumps(value, separators=(",", ":"))
    pad = " " * (depth + 1)
    if isinstance(value, list):
        items = [pad + dump(v, depth + 1, open_levels) for v in value]
        return "[\n" + ",\n".join(items) + "]"
    items = []
    for k, v in value.items():
        levels = 5 if k == "animations" and depth == 0 else open_levels
        items.append(pad + json.dumps(k) + ":" + dump(v, depth + 1, levels))
    return "{\n" + ",\n".join(items) + "}"


def lab(hex_color):
    """CIE L*a*b* of an sRGB colour, for telling colours apart as an eye does."""
    def linear(c):
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(int(hex_color[i:i + 2], 16) / 255) for i in (1, 3, 5))
    x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047
    y = 0.2126 * r + 0.7152 * g + 0.0722 * b
    z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883
    def f(v):
        return v ** (1 / 3) if v > 0.008856 else 7.787 * v + 16 / 116
    return 116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))


def check_colours():
    """Each friend's body colour stands apart from every background (a colour
    difference of at least 20, where 2 is just noticeable)."""
    bodies = {"PIMO": "#FFD449", "NUVA": "#A98BFF", "KOBI": KOBI_GREEN, "DALU": "#6FA8FF"}
    faults = []
    for who, body in bodies.items():
        for where, colour in BACKGROUNDS.items():
            difference = math.dist(lab(body), lab(colour))
            if difference < 20:
                faults.append(f"{who} ({body}) is hard to tell from the {where} ({colour}): difference {difference:.0f}")
    if faults:
        sys.exit("\n".join(faults))


def main():
    check_colours()
    out = sys.argv[1] if len(sys.argv) > 1 else "resources/Figures"
    os.makedirs(out, exist_ok=True)
    figures = {"PIMO": character(pimo), "NUVA": character(nuva), "KOBI": character(kobi),
               "DALU": character(dalu), "Intro": intro(), "dust_effect": dust()}
    # The launcher's figures: the same friends, whose "sad" is the greeting.
    for name, builder in {"PIMO": pimo, "NUVA": nuva, "KOBI": kobi, "DALU": dalu}.items():
        figures["Launcher/" + name] = launcher_character(builder)
    os.makedirs(os.path.join(out, "Launcher"), exist_ok=True)
    for name, fig in figures.items():
        with open(os.path.join(out, name + ".json"), "w") as f:
            f.write(dump(fig.json()) + "\n")
        print(os.path.join(out, name + ".json"))


if __name__ == "__main__":
    main()
