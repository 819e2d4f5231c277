#!/usr/bin/env python3
"""Writes the SVGs in assets/art/ that are built from other pictures.

The baskets come in three colours from one drawing; the start-scene tiles put
Fluent Emoji pictures (assets/emoji/) and our own baskets and shapes on
coloured cards. The results are kept in the repository like the hand-drawn
SVGs, so the build never runs this; run it again after changing a drawing:

    python3 tools/make_art.py

Every SVG here uses a viewBox of ten units per world unit, so a drawing's
viewBox is its catalog size times ten.
"""

import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parent.parent
EMOJI = ROOT / "assets" / "emoji"
ART = ROOT / "assets" / "art"

HEADER = "<!-- Made by tools/make_art.py; edit that script, not this file. -->\n"

# Basket palettes: body, shade (weave and inside), light (rim and highlights).
BASKETS = {
    "red": ("#f2504b", "#b92d2f", "#ff8f84"),
    "yellow": ("#ffc531", "#d99100", "#ffe48a"),
    "green": ("#5cc43a", "#2f8a25", "#a9e886"),
}


def basket_body(body, shade, light):
    """A round-cornered woven basket, 440 x 300: its dark inside shows above
    the rim (pictures sit in front of it), three rows of weave below, a thick
    light rim and a soft shadow on the ground."""
    weave = []
    for row, (y, x0, x1) in enumerate([(118, 34, 406), (168, 44, 396), (218, 54, 386)]):
        step = 58
        offset = 0 if row % 2 == 0 else step / 2
        x = x0 - offset
        while x < x1:
            a, b = max(x + 5, x0), min(x + step - 5, x1)
            if b - a > 12:
                weave.append(f'<rect x="{a:g}" y="{y}" width="{b - a:g}" height="38" rx="17" fill="{light}" opacity=".35"/>')
            x += step
    weave = "\n  ".join(weave)
    return f"""
  <ellipse cx="220" cy="289" rx="178" ry="10" fill="#000" opacity=".13"/>
  <path d="M34 92 Q34 40 220 36 Q406 40 406 92 Z" fill="{shade}"/>
  <path d="M60 90 Q70 56 220 52 Q370 56 380 90 Z" fill="#000" opacity=".18"/>
  <path d="M24 92 H416 L384 266 Q380 286 358 286 H82 Q60 286 56 266 Z" fill="{body}"/>
  {weave}
  <rect x="6" y="72" width="428" height="44" rx="22" fill="{light}"/>
  <rect x="6" y="98" width="428" height="18" rx="9" fill="{body}" opacity=".35"/>
  <rect x="32" y="80" width="140" height="11" rx="5.5" fill="#fff" opacity=".6"/>
  <path d="M62 262 Q220 276 378 262" stroke="{shade}" stroke-width="8" stroke-linecap="round" fill="none" opacity=".35"/>"""


def basket_svg(colour):
    body = basket_body(*BASKETS[colour])
    return f"""<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 440 300">
{HEADER}{body}
</svg>
"""


def emoji_inner(name):
    """The drawing inside an emoji file, ready to nest in another SVG."""
    text = (EMOJI / f"{name}.svg").read_text()
    m = re.match(r'\s*<svg[^>]*viewBox="0 0 32 32"[^>]*>(.*)</svg>\s*$', text, re.S)
    if not m:
        raise SystemExit(f"unexpected layout of {name}.svg")
    if "id=" in m.group(1):
        raise SystemExit(f"{name}.svg has ids; nesting it needs renaming them")
    return m.group(1)


def emoji_at(name, x, y, size):
    return (f'<svg x="{x:g}" y="{y:g}" width="{size:g}" height="{size:g}" viewBox="0 0 32 32" fill="none">'
            f'{emoji_inner(name)}</svg>')


def basket_at(colour, x, y, width):
    height = width * 300 / 440
    return (f'<svg x="{x:g}" y="{y:g}" width="{width:g}" height="{height:g}" viewBox="0 0 440 300">'
            f'{basket_body(*BASKETS[colour])}</svg>')


# Card colours (top, bottom of the gradient) and the picture on each tile.
# Tile N opens game scene N.
TILES = [
    (("#8fd8ff", "#4fb3f5"), "baskets"),
    (("#ffd37a", "#ffad33"), "teddy_bear"),
    (("#b8f08a", "#7fd14b"), "sizes"),
    (("#ffb3c7", "#ff7fa3"), "locomotive"),
    (("#d7c2ff", "#a98bf5"), "shapes"),
    (("#8ff0e0", "#3ccfb8"), "tropical_fish"),
    (("#fff08a", "#ffd23d"), "automobile"),
    (("#ffc7a8", "#ff9a66"), "butterfly"),
    (("#c2f0ff", "#7cd3f7"), "lady_beetle"),
    (("#d2f5a3", "#9fe05c"), "soccer_ball"),
    (("#ffd0ea", "#ff9ccf"), "balloon"),
    (("#ffe2b3", "#ffc266"), "rabbit_face"),
]


def tile_picture(kind):
    if kind == "baskets":
        # The slot game: a picture above each of the three coloured baskets.
        # The slot game: a picture resting on the rim of each coloured basket.
        return "\n  ".join([
            basket_at("red", 22, 160, 88), basket_at("yellow", 106, 160, 88), basket_at("green", 190, 160, 88),
            emoji_at("red_apple", 31, 104, 70), emoji_at("banana", 115, 100, 70), emoji_at("pear", 199, 104, 70),
        ])
    if kind == "sizes":
        return "\n  ".join([emoji_at("red_apple", 30, 170, 56), emoji_at("red_apple", 82, 130, 96),
                            emoji_at("red_apple", 164, 88, 128)])
    if kind == "shapes":
        return "\n  ".join([
            emoji_at("red_heart", 34, 40, 112), emoji_at("star", 152, 36, 116),
            '<circle cx="96" cy="206" r="50" fill="#2f8cff"/>',
            '<path d="M204 150 Q212 138 220 150 L266 236 Q272 250 256 250 H168 Q152 250 158 236 Z" fill="#33c16b"/>',
        ])
    return emoji_at(kind, 45, 45, 210)


def tile_svg(index, colours, kind):
    top, bottom = colours
    return f"""<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 300 300">
{HEADER}  <defs><linearGradient id="card" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient></defs>
  <rect x="8" y="14" width="284" height="280" rx="54" fill="#000" opacity=".14"/>
  <rect x="6" y="6" width="288" height="280" rx="54" fill="#fff"/>
  <rect x="18" y="18" width="264" height="256" rx="44" fill="url(#card)"/>
  <path d="M62 34 H238 Q262 34 262 50 Q262 60 238 60 H62 Q38 60 38 48 Q38 34 62 34 Z" fill="#fff" opacity=".3"/>
  {tile_picture(kind)}
</svg>
"""


def main():
    ART.mkdir(parents=True, exist_ok=True)
    for colour in BASKETS:
        (ART / f"basket_{colour}.svg").write_text(basket_svg(colour))
    for i, (colours, kind) in enumerate(TILES, start=1):
        (ART / f"tile_{i}.svg").write_text(tile_svg(i, colours, kind))


if __name__ == "__main__":
    main()
