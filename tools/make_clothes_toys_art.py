#!/usr/bin/env python3
"""Our own art of the canvas scenes 9 (clothes lines in a garden) and 10
(toy shelves): backdrops, lines, baskets, shelves and the empty shelf spot.
Ten viewBox units per world unit; writes assets/art/*.svg."""
import os

ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "art")
HEAD = "<!-- Made by tools/make_clothes_toys_art.py; edit that script, not this file. -->"


def write(name, w, h, body):
    with open(os.path.join(ART, name + ".svg"), "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {w} {h}">\n{HEAD}\n{body}\n</svg>\n')


def garden():
    flowers = "".join(
        f'<g transform="translate({x} {y})"><circle r="22" fill="{c}"/><circle r="9" fill="#ffd23f"/></g>'
        for (x, y), c in zip([(150, 1420), (420, 1500), (760, 1450), (1120, 1530), (1500, 1440), (1880, 1520),
                              (2240, 1440), (2600, 1500), (2700, 1380), (60, 1540)],
                             ["#ff6b9a", "#ffffff", "#b18cff", "#ff9f43"] * 3))
    posts = "".join(f'<rect x="{x}" y="1060" width="34" height="190" rx="8" fill="#f4e3c7"/>' for x in range(20, 2800, 120))
    write("bg_garden", 2800, 1600, f'''  <defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#8fd3ff"/><stop offset="1" stop-color="#dff4ff"/></linearGradient>
  <linearGradient id="lawn" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#8fd35b"/><stop offset="1" stop-color="#5fb043"/></linearGradient></defs>
  <rect width="2800" height="1600" fill="url(#sky)"/>
  <circle cx="2450" cy="230" r="120" fill="#fff3a6"/><circle cx="2450" cy="230" r="170" fill="#fff3a6" opacity=".35"/>
  <g fill="#ffffff" opacity=".9"><ellipse cx="520" cy="250" rx="150" ry="55"/><ellipse cx="620" cy="215" rx="100" ry="60"/><ellipse cx="1650" cy="180" rx="170" ry="50"/><ellipse cx="1760" cy="150" rx="90" ry="55"/></g>
  <path d="M0 1000 Q500 820 1000 960 T2000 930 T2800 900 V1600 H0 Z" fill="#a9de7c"/>
  <g>{posts}<rect x="0" y="1100" width="2800" height="22" fill="#e8d2ad"/><rect x="0" y="1190" width="2800" height="22" fill="#e8d2ad"/></g>
  <rect x="0" y="1230" width="2800" height="370" fill="url(#lawn)"/>
  <g>{flowers}</g>''')


def clothesline():
    pegs = "".join(f'<rect x="{x - 7}" y="{y - 18}" width="14" height="30" rx="4" fill="#ff6b6b"/>'
                   for x, y in [(125, 88), (240, 101), (380, 101), (495, 88)])
    write("clothesline", 620, 360, f'''  <g fill="#8a5a3b"><rect x="14" y="30" width="30" height="330" rx="10"/><rect x="576" y="30" width="30" height="330" rx="10"/></g>
  <g fill="#a9714c"><rect x="0" y="40" width="58" height="18" rx="8"/><rect x="562" y="40" width="58" height="18" rx="8"/></g>
  <path d="M30 60 Q310 150 590 60" fill="none" stroke="#ffffff" stroke-width="8"/>
  <path d="M30 60 Q310 150 590 60" fill="none" stroke="#6b6b6b" stroke-width="3" opacity=".35"/>
  {pegs}''')


def laundry_basket():
    weave = "".join(f'<path d="M{x} 70 L{x + 10} 190" stroke="#c98f4e" stroke-width="6"/>' for x in range(40, 250, 26))
    write("laundry_basket", 280, 200, f'''  <path d="M20 60 H260 L230 195 H50 Z" fill="#e2ad69"/>
  {weave}
  <rect x="10" y="46" width="260" height="30" rx="14" fill="#b97b3d"/>
  <ellipse cx="140" cy="196" rx="95" ry="6" fill="#000" opacity=".12"/>''')


def shelf_room():
    write("bg_shelfroom", 2800, 1600, '''  <defs><linearGradient id="wall" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fff1d6"/><stop offset="1" stop-color="#ffe2ec"/></linearGradient>
  <linearGradient id="floor" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#9fd4c9"/><stop offset="1" stop-color="#78bdb0"/></linearGradient></defs>
  <rect width="2800" height="1600" fill="url(#wall)"/>
  <g fill="#ffd6e4" opacity=".7"><circle cx="200" cy="160" r="40"/><circle cx="520" cy="90" r="28"/><circle cx="2300" cy="140" r="44"/><circle cx="2620" cy="420" r="30"/><circle cx="160" cy="700" r="34"/></g>
  <rect x="300" y="170" width="2200" height="900" rx="40" fill="#c98d5a"/>
  <rect x="340" y="210" width="2120" height="820" rx="24" fill="#f7d9b4"/>
  <rect x="0" y="1180" width="2800" height="420" fill="url(#floor)"/>
  <rect x="0" y="1170" width="2800" height="22" fill="#5aa192"/>
  <ellipse cx="1400" cy="1420" rx="900" ry="120" fill="#ffffff" opacity=".35"/>''')


def shelf_plank():
    write("shelf_plank", 1680, 60, '''  <rect x="0" y="6" width="1680" height="44" rx="12" fill="#a8683b"/>
  <rect x="0" y="0" width="1680" height="22" rx="10" fill="#c98d5a"/>
  <rect x="20" y="50" width="1640" height="10" rx="5" fill="#000" opacity=".12"/>''')


def shelf_spot():
    write("shelf_spot", 220, 220, '''  <circle cx="110" cy="110" r="96" fill="#ffffff" opacity=".45"/>
  <circle cx="110" cy="110" r="96" fill="none" stroke="#b77a4a" stroke-width="8" stroke-dasharray="26 18"/>''')


def toy_rug():
    write("toy_rug", 300, 214, '''  <ellipse cx="150" cy="130" rx="146" ry="80" fill="#7fb6ff"/>
  <ellipse cx="150" cy="130" rx="118" ry="60" fill="#ffd36b"/>
  <ellipse cx="150" cy="130" rx="88" ry="42" fill="#ff8fab"/>''')


if __name__ == "__main__":
    garden()
    clothesline()
    laundry_basket()
    shelf_room()
    shelf_plank()
    shelf_spot()
    toy_rug()
