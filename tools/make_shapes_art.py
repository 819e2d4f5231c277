#!/usr/bin/env python3
"""Writes the SVGs of the shape puzzle (scene 8) into assets/art/: the nine
bright shapes and their dashed outlines, the board they sit on, the parking
pads, the thrower (a round friendly creature whose arm is a part of its own,
in three poses, so it can swing) and the playroom backdrop (280 x 160 world units, enough for
every screen shape).

Like tools/make_art.py the results are kept in the repository and the build
never runs this; run it again after changing a drawing:

    python3 tools/make_shapes_art.py

Shapes and outlines share one 240 x 240 viewBox, so a shape drawn over its
outline covers it exactly whatever size the scene gives both.
"""

import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from make_art import ART  # noqa: E402

HEADER = "<!-- Made by tools/make_shapes_art.py; edit that script, not this file. -->\n"
C = 120  # centre of the shape viewBox


def svg(width, height, body, defs=""):
    defs = f"<defs>{defs}</defs>\n  " if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {width} {height}">\n'
            f"{HEADER}  {defs}{body}\n</svg>\n")


def polygon(points):
    return "M" + " L".join(f"{x:.1f} {y:.1f}" for x, y in points) + " Z"


def regular(n, radius, cy=C, turn=-90):
    return polygon([(C + radius * math.cos(math.radians(turn + i * 360 / n)),
                     cy + radius * math.sin(math.radians(turn + i * 360 / n))) for i in range(n)])


def star(outer, inner, cy=C + 6):
    pts = []
    for i in range(10):
        r = outer if i % 2 == 0 else inner
        a = math.radians(-90 + i * 36)
        pts.append((C + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(pts)


def rounded_rect(w, h, r):
    x, y = C - w / 2, C - h / 2
    return (f"M{x + r} {y} H{x + w - r} A{r} {r} 0 0 1 {x + w} {y + r} V{y + h - r} "
            f"A{r} {r} 0 0 1 {x + w - r} {y + h} H{x + r} A{r} {r} 0 0 1 {x} {y + h - r} "
            f"V{y + r} A{r} {r} 0 0 1 {x + r} {y} Z")


def ellipse(rx, ry):
    return f"M{C - rx} {C} A{rx} {ry} 0 1 0 {C + rx} {C} A{rx} {ry} 0 1 0 {C - rx} {C} Z"


HEART = ("M120 206 C96 186 30 146 24 96 C20 56 48 30 80 30 C100 30 114 42 120 58 "
         "C126 42 140 30 160 30 C192 30 220 56 216 96 C210 146 144 186 120 206 Z")

# name: (outline path, face colour, edge colour)
SHAPES = {
    "pentagon": (regular(5, 104, cy=128), "#ff8a2b", "#c85a0c"),
    "square": (rounded_rect(184, 184, 18), "#3a8dff", "#1d5fc4"),
    # Centred a little high, so its corners stay within the board's 150-pixel drop circle.
    "triangle": (regular(3, 118, cy=134), "#2fbf5f", "#1a8a40"),
    "rectangle": (rounded_rect(216, 128, 16), "#9b5cff", "#6a35c9"),
    "heart": (HEART, "#f23b4e", "#b51d30"),
    "oval": (ellipse(108, 74), "#19c3c9", "#0e8d92"),
    "circle": (ellipse(102, 102), "#ffd02a", "#d19a00"),
    "star": (star(116, 50), "#ff5ac8", "#c42b93"),
    "hexagon": (regular(6, 106, turn=0), "#a3d51f", "#6f9a0b"),
}


def shape_svg(path, face, edge):
    body = (f'<path d="{path}" fill="#000" opacity=".16" transform="translate(0 8)"/>\n'
            f'  <path d="{path}" fill="{face}" stroke="{edge}" stroke-width="9" stroke-linejoin="round"/>\n'
            f'  <ellipse cx="88" cy="84" rx="26" ry="12" fill="#fff" opacity=".5" transform="rotate(-32 88 84)"/>')
    return svg(240, 240, body)


def outline_svg(path):
    body = (f'<path d="{path}" fill="#fffaf0" opacity=".55"/>\n'
            f'  <path d="{path}" fill="none" stroke="#6b5640" stroke-width="8" stroke-dasharray="20 13" '
            f'stroke-linecap="round" stroke-linejoin="round" opacity=".8"/>')
    return svg(240, 240, body)


def board_svg():
    defs = ('<linearGradient id="wood" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#f7d9a8"/><stop offset="1" stop-color="#e9b877"/></linearGradient>')
    body = ['<rect x="14" y="26" width="972" height="924" rx="70" fill="#000" opacity=".15"/>',
            '<rect x="10" y="10" width="980" height="930" rx="70" fill="#c98a4b"/>',
            '<rect x="34" y="34" width="932" height="882" rx="52" fill="url(#wood)"/>']
    for i in range(7):  # soft wood grain
        y = 120 + i * 118
        body.append(f'<path d="M70 {y} C300 {y - 22} 620 {y + 26} 930 {y - 8}" fill="none" stroke="#d9a264" '
                    f'stroke-width="6" opacity=".35" stroke-linecap="round"/>')
    for x, y in ((70, 70), (930, 70), (70, 880), (930, 880)):  # screw heads
        body.append(f'<circle cx="{x}" cy="{y}" r="12" fill="#a86e35"/>'
                    f'<path d="M{x - 7} {y} H{x + 7}" stroke="#7a4b1e" stroke-width="4"/>')
    return svg(1000, 960, "\n  ".join(body), defs)


def pad_svg():
    body = ('<ellipse cx="140" cy="150" rx="128" ry="124" fill="#000" opacity=".14"/>\n'
            '  <circle cx="140" cy="138" r="126" fill="#ffffff" opacity=".9"/>\n'
            '  <circle cx="140" cy="138" r="110" fill="#ffe6f2"/>\n'
            '  <circle cx="140" cy="138" r="110" fill="none" stroke="#ff9fcf" stroke-width="8" '
            'stroke-dasharray="4 18" stroke-linecap="round"/>')
    return svg(280, 280, body)


def thrower_body_svg():
    """A round purple friend with a big belly, two feet, little horns and a smile (no right arm:
    that is thrower_arm)."""
    body = [
        '<ellipse cx="230" cy="500" rx="170" ry="22" fill="#000" opacity=".16"/>',
        # feet
        '<ellipse cx="160" cy="480" rx="62" ry="32" fill="#6d3fb8"/>',
        '<ellipse cx="300" cy="480" rx="62" ry="32" fill="#6d3fb8"/>',
        # horns
        '<path d="M130 120 Q110 50 150 40 Q160 90 178 108 Z" fill="#ffc94a" stroke="#e09a12" stroke-width="6"/>',
        '<path d="M330 120 Q350 50 310 40 Q300 90 282 108 Z" fill="#ffc94a" stroke="#e09a12" stroke-width="6"/>',
        # left arm, waving a little
        '<path d="M70 300 Q20 250 40 200" fill="none" stroke="#7b4cd0" stroke-width="46" stroke-linecap="round"/>',
        '<circle cx="40" cy="196" r="30" fill="#8d5ee0"/>',
        # body and belly
        '<ellipse cx="230" cy="290" rx="190" ry="200" fill="#8d5ee0" stroke="#6d3fb8" stroke-width="8"/>',
        '<ellipse cx="230" cy="350" rx="120" ry="118" fill="#efe3ff"/>',
        '<ellipse cx="170" cy="170" rx="60" ry="30" fill="#fff" opacity=".25" transform="rotate(-25 170 170)"/>',
        # eyes
        '<ellipse cx="170" cy="215" rx="40" ry="46" fill="#fff"/>',
        '<ellipse cx="290" cy="215" rx="40" ry="46" fill="#fff"/>',
        '<circle cx="180" cy="224" r="22" fill="#2b1d3d"/><circle cx="188" cy="214" r="8" fill="#fff"/>',
        '<circle cx="300" cy="224" r="22" fill="#2b1d3d"/><circle cx="308" cy="214" r="8" fill="#fff"/>',
        # cheeks and smile
        '<ellipse cx="130" cy="280" rx="26" ry="16" fill="#ff8fb8" opacity=".8"/>',
        '<ellipse cx="330" cy="280" rx="26" ry="16" fill="#ff8fb8" opacity=".8"/>',
        '<path d="M186 280 Q230 330 274 280 Q230 304 186 280 Z" fill="#c2185b" stroke="#8e1846" stroke-width="6" '
        'stroke-linejoin="round"/>',
    ]
    return svg(460, 520, "\n  ".join(body))


# The throwing arm in three poses, each in a 480 x 480 box whose centre is the
# shoulder, so the poses swap in place: hanging, wound back, flung up.
ARM_POSES = {"down": 0, "back": 35, "up": -140}


def thrower_arm_svg(turn):
    body = (f'<g transform="rotate({turn} 240 240)">\n'
            '    <path d="M240 240 Q252 330 240 400" fill="none" stroke="#7b4cd0" stroke-width="50" '
            'stroke-linecap="round"/>\n'
            '    <circle cx="240" cy="410" r="36" fill="#8d5ee0" stroke="#6d3fb8" stroke-width="6"/>\n'
            '    <circle cx="226" cy="398" r="10" fill="#fff" opacity=".3"/>\n  </g>')
    return svg(480, 480, body)


def backdrop_svg():
    """A playroom: a pastel wall with faint shapes and a wooden floor, 2800 x 1600 (280 x 160 units)."""
    defs = ('<linearGradient id="wall" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#d9ecff"/><stop offset="1" stop-color="#f3e8ff"/></linearGradient>'
            '<linearGradient id="floor" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#e8b67a"/><stop offset="1" stop-color="#cf9354"/></linearGradient>')
    body = ['<rect width="2800" height="1600" fill="url(#wall)"/>']
    colours = ["#ff8a2b", "#3a8dff", "#2fbf5f", "#9b5cff", "#f23b4e", "#19c3c9", "#ffd02a", "#ff5ac8"]
    k = 0
    for row in range(5):
        for col in range(10):
            x = 140 + col * 280 + (140 if row % 2 else 0)
            y = 120 + row * 230
            colour = colours[k % len(colours)]
            k += 1
            kind = (row + col) % 3
            if kind == 0:
                body.append(f'<circle cx="{x}" cy="{y}" r="34" fill="{colour}" opacity=".16"/>')
            elif kind == 1:
                body.append(f'<path d="M{x} {y - 38} L{x + 38} {y + 28} L{x - 38} {y + 28} Z" fill="{colour}" '
                            'opacity=".16"/>')
            else:
                body.append(f'<rect x="{x - 30}" y="{y - 30}" width="60" height="60" rx="10" fill="{colour}" '
                            f'opacity=".16" transform="rotate(15 {x} {y})"/>')
    body.append('<rect y="1210" width="2800" height="390" fill="url(#floor)"/>')
    body.append('<rect y="1190" width="2800" height="34" fill="#fff" opacity=".8"/>')
    for x in range(0, 2800, 200):
        body.append(f'<path d="M{x} 1224 V1600" stroke="#b97a3d" stroke-width="5" opacity=".45"/>')
    body.append('<ellipse cx="1400" cy="1420" rx="900" ry="120" fill="#ff9fcf" opacity=".35"/>')  # a soft rug
    return svg(2800, 1600, "\n  ".join(body), defs)


def main():
    for name, (path, face, edge) in SHAPES.items():
        (ART / f"shape_{name}.svg").write_text(shape_svg(path, face, edge))
        (ART / f"outline_{name}.svg").write_text(outline_svg(path))
    (ART / "shape_board.svg").write_text(board_svg())
    (ART / "shape_pad.svg").write_text(pad_svg())
    (ART / "thrower_body.svg").write_text(thrower_body_svg())
    for pose, turn in ARM_POSES.items():
        (ART / f"thrower_arm_{pose}.svg").write_text(thrower_arm_svg(turn))
    (ART / "bg_playroom.svg").write_text(backdrop_svg())


if __name__ == "__main__":
    main()
