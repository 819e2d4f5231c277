#!/usr/bin/env python3
"""Writes the SVGs of scenes 11 and 12 into assets/art/: the ball field and
its three ball crates (scene 11), and the animal parade's sky, hills, track,
locomotive and three wagons (scene 12).

Like tools/make_art.py the results are kept in the repository and the build
never runs this; run it again after changing a drawing:

    python3 tools/make_canvas_art.py

Ten viewBox units per world unit, as everywhere in assets/art/. The canvas
pictures (crates, loco, wagons) are drawn by their UIRect in canvas pixels;
their catalog size only sets how many texture pixels they get.
"""

import pathlib

ART = pathlib.Path(__file__).resolve().parent.parent / "assets" / "art"
HEADER = "<!-- Made by tools/make_canvas_art.py; edit that script, not this file. -->\n"


def svg(width, height, body, defs=""):
    defs = f"<defs>{defs}</defs>\n  " if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {width} {height}">\n'
            f"{HEADER}  {defs}{body}\n</svg>\n")


def gradient(ident, top, bottom):
    return (f'<linearGradient id="{ident}" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>')


# ---- scene 11: big and small balls ----------------------------------------------------

def ball_field():
    """2800 x 1600: sky, a row of trees, a striped lawn with a white line
    where the crates stand. The 1920 x 1080 safe area is the middle 2134 x 1200."""
    defs = gradient("sky", "#7fcaf8", "#d8f1ff") + gradient("lawn", "#8fdc6a", "#5fb845")
    trees = "".join(
        f'<circle cx="{x}" cy="{600 + (x * 37) % 60}" r="{90 + (x * 13) % 40}" fill="#4fa83d"/>'
        f'<circle cx="{x + 70}" cy="{640 + (x * 17) % 50}" r="{70 + (x * 7) % 30}" fill="#5cb848"/>'
        for x in range(-40, 2900, 230))
    stripes = "".join(f'<rect x="{x}" y="720" width="140" height="880" fill="#fff" opacity=".08"/>'
                      for x in range(0, 2800, 280))
    clouds = "".join(
        f'<g fill="#fff" opacity=".9"><circle cx="{x}" cy="{y}" r="50"/><circle cx="{x + 60}" cy="{y - 24}" r="64"/>'
        f'<circle cx="{x + 130}" cy="{y}" r="46"/><rect x="{x - 10}" y="{y}" width="150" height="46" rx="23"/></g>'
        for x, y in ((360, 260), (1180, 190), (1960, 300), (2520, 200)))
    body = (f'<rect width="2800" height="760" fill="url(#sky)"/>{clouds}'
            f'<circle cx="2330" cy="170" r="80" fill="#ffd23d"/>{trees}'
            f'<rect y="720" width="2800" height="880" fill="url(#lawn)"/>{stripes}'
            '<path d="M0 1020 H2800" stroke="#fff" stroke-width="14" opacity=".75"/>'
            '<ellipse cx="1400" cy="1060" rx="260" ry="60" fill="none" stroke="#fff" stroke-width="12" opacity=".6"/>'
            # a little goal on each side
            '<path d="M180 980 V800 H470 V980" fill="none" stroke="#fff" stroke-width="16"/>'
            '<path d="M2330 980 V800 H2620 V980" fill="none" stroke="#fff" stroke-width="16"/>')
    return svg(2800, 1600, body, defs)


def ball_crate(front):
    """A woven ball crate, 400 x 300: the back shows its dark inside, the front
    its body, so the balls it holds sit between the two."""
    if not front:
        body = ('<ellipse cx="200" cy="300" rx="190" ry="14" fill="#000" opacity=".12"/>'
                '<rect x="20" y="40" width="360" height="80" rx="36" fill="#b5713a"/>'
                '<rect x="40" y="52" width="320" height="60" rx="28" fill="#6e3f1d"/>')
        return svg(400, 300, body)
    weave = "".join(f'<path d="M{x} 110 V290" stroke="#c9874c" stroke-width="10" opacity=".7"/>'
                    for x in range(70, 340, 50))
    body = ('<path d="M28 96 H372 L346 286 Q344 296 334 296 H66 Q56 296 54 286 Z" fill="#e09a55"/>'
            f'{weave}'
            '<path d="M40 170 H360 M46 230 H354" stroke="#c9874c" stroke-width="10" opacity=".7"/>'
            '<rect x="16" y="84" width="368" height="34" rx="17" fill="#f2b777"/>'
            '<path d="M36 96 H364" stroke="#fff" stroke-width="6" opacity=".45"/>')
    return svg(400, 300, body)


# ---- scene 12: the animal parade ------------------------------------------------------

def parade_sky():
    """100 x 1600, stretched sideways across the whole ride."""
    return svg(100, 1600, '<rect width="100" height="1600" fill="url(#s)"/>',
               gradient("s", "#6cbff5", "#dff3ff"))


def parade_hills():
    """3000 x 900: rolling hills with trees and flowers; tiles side by side."""
    defs = gradient("h1", "#9ede78", "#6cc04a") + gradient("h2", "#7fcd5c", "#56a83b")
    trees = "".join(
        f'<rect x="{x - 12}" y="{250 + (x * 7) % 60}" width="24" height="90" fill="#8a5a32"/>'
        f'<circle cx="{x}" cy="{230 + (x * 7) % 60}" r="{60 + (x * 11) % 30}" fill="#3f9a35"/>'
        for x in range(150, 3000, 410))
    flowers = "".join(
        f'<circle cx="{x}" cy="{560 + (x * 29) % 240}" r="12" fill="{c}"/>'
        for x, c in zip(range(60, 3000, 97), ["#ff6b8a", "#ffd23d", "#fff", "#b78bff"] * 40))
    body = ('<path d="M0 300 Q500 120 1000 280 T2000 260 T3000 300 V900 H0 Z" fill="url(#h2)"/>'
            f'{trees}'
            '<path d="M0 420 Q750 300 1500 420 T3000 420 V900 H0 Z" fill="url(#h1)"/>'
            f'{flowers}')
    return svg(3000, 900, body, defs)


def parade_track():
    """3000 x 140: gravel, sleepers and two rails; tiles side by side."""
    sleepers = "".join(f'<rect x="{x}" y="40" width="44" height="80" rx="6" fill="#8a5a32"/>'
                       for x in range(10, 3000, 100))
    body = ('<rect width="3000" height="140" fill="#b9a48a"/>'
            f'{sleepers}'
            '<rect y="52" width="3000" height="14" fill="#6d7480"/><rect y="94" width="3000" height="14" fill="#6d7480"/>')
    return svg(3000, 140, body)


def loco():
    """400 x 320, facing right."""
    body = ('<rect x="20" y="120" width="280" height="150" rx="24" fill="#e84a4a"/>'
            '<rect x="30" y="40" width="140" height="130" rx="18" fill="#e84a4a"/>'
            '<rect x="52" y="62" width="96" height="70" rx="14" fill="#bfe6ff"/>'
            '<rect x="16" y="28" width="168" height="24" rx="12" fill="#9b2c2c"/>'
            '<rect x="220" y="60" width="46" height="70" rx="10" fill="#333a45"/>'
            '<rect x="208" y="46" width="70" height="22" rx="10" fill="#333a45"/>'
            '<path d="M300 170 L380 250 H300 Z" fill="#ffd23d"/>'
            '<circle cx="310" cy="150" r="20" fill="#ffe680"/>'
            '<circle cx="90" cy="270" r="44" fill="#333a45"/><circle cx="90" cy="270" r="18" fill="#aab2bd"/>'
            '<circle cx="230" cy="270" r="44" fill="#333a45"/><circle cx="230" cy="270" r="18" fill="#aab2bd"/>')
    return svg(400, 320, body)


def wagon(colour, dark, sign):
    """440 x 300: an open wagon in its colour, its sign on the side."""
    body = (f'<rect x="14" y="60" width="412" height="170" rx="22" fill="{colour}"/>'
            f'<rect x="4" y="48" width="432" height="30" rx="15" fill="{dark}"/>'
            f'<rect x="34" y="96" width="372" height="110" rx="18" fill="#fff" opacity=".22"/>'
            f'{sign}'
            '<rect x="-10" y="200" width="40" height="14" rx="7" fill="#555"/>'
            '<rect x="410" y="200" width="40" height="14" rx="7" fill="#555"/>'
            '<circle cx="100" cy="244" r="42" fill="#333a45"/><circle cx="100" cy="244" r="16" fill="#aab2bd"/>'
            '<circle cx="340" cy="244" r="42" fill="#333a45"/><circle cx="340" cy="244" r="16" fill="#aab2bd"/>')
    return svg(440, 300, body)


# The wagons' signs: a hay bale with a fence (farm), waves (water), palm leaves (wild).
FARM_SIGN = ('<rect x="160" y="104" width="120" height="84" rx="14" fill="#f5cf4a"/>'
             '<path d="M172 128 H268 M172 150 H268 M172 172 H268" stroke="#d9a520" stroke-width="8"/>'
             '<path d="M60 190 V120 M110 190 V120 M330 190 V120 M380 190 V120 M50 140 H120 M320 140 H390 '
             'M50 170 H120 M320 170 H390" stroke="#fff" stroke-width="10" stroke-linecap="round"/>')
WATER_SIGN = "".join(
    f'<path d="M50 {y} Q95 {y - 26} 140 {y} T230 {y} T320 {y} T410 {y}" fill="none" stroke="#fff" '
    f'stroke-width="12" stroke-linecap="round" opacity="{o}"/>' for y, o in ((120, 1), (152, .85), (184, .7)))
WILD_SIGN = ('<path d="M220 196 Q214 150 222 112" stroke="#8a5a32" stroke-width="14" fill="none" stroke-linecap="round"/>'
             '<path d="M222 112 Q170 86 120 120 Q176 110 222 112 Q270 80 320 118 Q266 108 222 112 '
             'Q190 140 160 176 Q214 136 222 112 Q262 140 286 178 Q232 136 222 112 Z" fill="#2f9e44"/>'
             '<circle cx="90" cy="150" r="26" fill="#ffd23d"/><circle cx="360" cy="150" r="26" fill="#ff9f2e"/>')


def main():
    files = {
        "bg_ballfield.svg": ball_field(),
        "ball_crate_back.svg": ball_crate(False),
        "ball_crate_front.svg": ball_crate(True),
        "parade_sky.svg": parade_sky(),
        "parade_hills.svg": parade_hills(),
        "parade_track.svg": parade_track(),
        "parade_loco.svg": loco(),
        "wagon_farm.svg": wagon("#e8a33d", "#b86f1c", FARM_SIGN),
        "wagon_water.svg": wagon("#3d8fe8", "#1f5fb0", WATER_SIGN),
        "wagon_wild.svg": wagon("#4cb04c", "#2e7d32", WILD_SIGN),
    }
    for name, text in files.items():
        (ART / name).write_text(text)


if __name__ == "__main__":
    main()
