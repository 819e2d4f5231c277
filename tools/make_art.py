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


def art_at(name, x, y, width):
    """One of our own drawings in assets/art/, nested at x, y and `width` wide."""
    text = (ART / f"{name}.svg").read_text()
    m = re.match(r'\s*<svg[^>]*viewBox="0 0 (\d+) (\d+)"[^>]*>(.*)</svg>\s*$', text, re.S)
    if not m or "id=" in m.group(3):
        raise SystemExit(f"unexpected layout of {name}.svg")
    w, h = int(m.group(1)), int(m.group(2))
    inner = re.sub(r"<!--.*?-->", "", m.group(3), flags=re.S)
    return (f'<svg x="{x:g}" y="{y:g}" width="{width:g}" height="{width * h / w:g}" viewBox="0 0 {w} {h}">'
            f"{inner}</svg>")


def basket_at(colour, x, y, width):
    height = width * 300 / 440
    return (f'<svg x="{x:g}" y="{y:g}" width="{width:g}" height="{height:g}" viewBox="0 0 440 300">'
            f'{basket_body(*BASKETS[colour])}</svg>')


# Card colours (top, bottom of the gradient) and the picture on each tile.
# Tile N opens game scene N and shows what that scene holds; every card is
# the same white-rimmed rounded card, pictures standing on a soft floor line.
TILES = [
    (("#8fd8ff", "#4fb3f5"), "baskets"),     # 1 colours into baskets
    (("#ffd37a", "#ffad33"), "homes"),       # 2 ten animals into their homes
    (("#b8f08a", "#7fd14b"), "sizes"),       # 3 toys by size into toy boxes
    (("#bfe6ff", "#7cc8f5"), "vehicles"),    # 4 road, water, sky
    (("#ffc7a8", "#ff9a66"), "feeding"),     # 5 hungry animals fed
    (("#d2f5a3", "#9fe05c"), "farm_sizes"),  # 6 farmyard animals by size
    (("#ffb3c7", "#ff7fa3"), "train"),       # 7 loading the moving train
    (("#d7c2ff", "#a98bf5"), "shapes"),      # 8 shapes onto their outlines
    (("#c2f0ff", "#7cd3f7"), "clothesline"), # 9 clothes onto a line
    (("#ffe2b3", "#ffc266"), "shelves"),     # 10 toys back to the shelves
    (("#8ff0e0", "#3ccfb8"), "balls"),       # 11 big and small balls
    (("#fff08a", "#ffd23d"), "parade"),      # 12 the animal parade train
]


def nested(drawing, x, y, width, height, box):
    """Our own drawing (viewBox 0 0 box) placed at x, y in width x height."""
    return f'<svg x="{x:g}" y="{y:g}" width="{width:g}" height="{height:g}" viewBox="0 0 {box}">{drawing}</svg>'


def floor(y=232):
    return f'<ellipse cx="150" cy="{y}" rx="110" ry="12" fill="#000" opacity=".12"/>'


def track(y):
    sleepers = "".join(f'<rect x="{x}" y="{y - 6}" width="12" height="18" rx="3" fill="#8a5a35"/>' for x in range(34, 266, 28))
    return sleepers + f'<rect x="26" y="{y}" width="248" height="7" rx="3.5" fill="#6d7480"/>'


def tile_picture(kind):
    if kind == "baskets":
        # The slot game: a picture resting on the rim of each coloured basket.
        return "\n  ".join([
            basket_at("red", 22, 160, 88), basket_at("yellow", 106, 160, 88), basket_at("green", 190, 160, 88),
            emoji_at("red_apple", 31, 104, 70), emoji_at("banana", 115, 100, 70), emoji_at("green_apple", 199, 104, 70),
        ])
    if kind == "homes":
        from make_sorting_art import HOMES
        coop, hive = HOMES["coop"], HOMES["hive"]
        return "\n  ".join([
            floor(250),
            nested(coop[1](), 24, 66, 150, 140, "300 280"), emoji_at("chicken", 71, 136, 56),
            nested(hive[1](), 160, 110, 112, 104, "300 280"), emoji_at("honeybee", 196, 164, 40),
            emoji_at("dog", 36, 196, 70), emoji_at("tropical_fish", 190, 52, 56),
        ])
    if kind == "sizes":
        # Toys by size into the toy boxes: a small, a middle and a big teddy.
        boxes = []
        for x, size in [(20, 50), (107, 72), (194, 94)]:
            boxes += [art_at("toybox_back", x, 170, 86), emoji_at("teddy_bear", x + 43 - size / 2, 216 - size, size),
                      art_at("toybox_front", x, 170, 86)]
        return "\n  ".join(boxes)
    if kind == "vehicles":
        return "\n  ".join([
            '<path d="M18 150 H282 V204 H18 Z" fill="#3aa7e8"/>',
            '<path d="M30 168 q16 -10 32 0 t32 0 t32 0 t32 0 t32 0 t32 0 t32 0" stroke="#fff" stroke-width="6" fill="none" opacity=".7"/>',
            '<path d="M18 204 H282 V258 Q282 274 262 274 H38 Q18 274 18 258 Z" fill="#5d6470"/>',
            '<g fill="#ffd34d"><rect x="40" y="236" width="34" height="7" rx="3.5"/><rect x="226" y="236" width="34" height="7" rx="3.5"/></g>',
            emoji_at("airplane", 150, 40, 100), emoji_at("sailboat", 40, 96, 92), emoji_at("automobile", 118, 188, 84),
        ])
    if kind == "feeding":
        from make_sorting_art import bowl_drawing
        return "\n  ".join([
            floor(256), emoji_at("rabbit", 52, 50, 170),
            nested(bowl_drawing("#ff9a3d", "#ffc27a"), 60, 196, 180, 69, "260 100"),
            emoji_at("carrot", 96, 160, 56), emoji_at("leafy_green", 146, 164, 50),
        ])
    if kind == "farm_sizes":
        # Farmyard animals by size into the barn.
        return "\n  ".join([
            art_at("barn_back", 40, 36, 220),
            emoji_at("pig", 60, 186, 52), emoji_at("pig", 104, 160, 78), emoji_at("pig", 166, 128, 108),
            art_at("barn_front", 40, 36, 220),
        ])
    if kind == "train":
        return "\n  ".join([
            track(226), emoji_at("railway_car", 20, 130, 104), emoji_at("locomotive", 134, 92, 144),
            emoji_at("red_apple", 44, 110, 34), emoji_at("banana", 80, 108, 34),
        ])
    if kind == "shapes":
        return "\n  ".join([
            emoji_at("red_heart", 34, 40, 112), emoji_at("star", 152, 36, 116),
            '<circle cx="96" cy="206" r="50" fill="#2f8cff"/>',
            '<path d="M204 150 Q212 138 220 150 L266 236 Q272 250 256 250 H168 Q152 250 158 236 Z" fill="#33c16b"/>',
        ])
    if kind == "clothesline":
        return "\n  ".join([
            '<rect x="30" y="70" width="12" height="190" rx="6" fill="#8a5a35"/><rect x="258" y="70" width="12" height="190" rx="6" fill="#8a5a35"/>',
            '<path d="M36 84 Q150 120 264 84" stroke="#fff" stroke-width="5" fill="none"/>',
            emoji_at("t_shirt", 46, 88, 84), emoji_at("running_shoe", 118, 98, 80), emoji_at("socks", 190, 90, 70),
            '<g fill="#ff6f91"><rect x="82" y="92" width="10" height="20" rx="3"/><rect x="154" y="100" width="10" height="20" rx="3"/>'
            '<rect x="222" y="94" width="10" height="20" rx="3"/></g>',
        ])
    if kind == "shelves":
        return "\n  ".join([
            '<rect x="34" y="40" width="232" height="220" rx="12" fill="#b07a40"/>',
            '<rect x="46" y="52" width="208" height="196" rx="8" fill="#ffe9c7"/>',
            '<g fill="#8a5a35"><rect x="40" y="144" width="220" height="14" rx="5"/><rect x="40" y="238" width="220" height="14" rx="5"/></g>',
            emoji_at("teddy_bear", 60, 64, 82), emoji_at("kite", 160, 62, 80),
            emoji_at("soccer_ball", 66, 170, 68), emoji_at("yo_yo", 168, 176, 60),
        ])
    if kind == "balls":
        return "\n  ".join([floor(250), emoji_at("basketball", 36, 70, 170), emoji_at("soccer_ball", 196, 176, 70)])
    if kind == "parade":
        return "\n  ".join([
            track(230), emoji_at("elephant", 16, 92, 86), emoji_at("duck", 92, 120, 58),
            emoji_at("railway_car", 14, 150, 90), emoji_at("railway_car", 96, 150, 90),
            emoji_at("locomotive", 176, 124, 110),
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
