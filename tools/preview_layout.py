#!/usr/bin/env python3
"""Draws a few sample screens from the built atlas, to judge the art by eye.

    python3 tools/preview_layout.py BUILD/assets OUTDIR

Reads assets/sprites.json (sizes, pivots) and BUILD/assets/atlas.json
(rectangles), cuts each sprite out of its page and places it with
ImageMagick's convert, the way the engine would: position in world units
from the screen centre, y up, 9 px per unit (1080 px for the camera's 120
units). The panda is assembled from assets/art/panda-layout.md's offsets.
The screens are samples, not the scenes' real data.
"""

import json
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
PX = 9.0
SCREEN_W, SCREEN_H = 1920, 1080


def panda_parts():
    """(sprite, x, y) in drawing order, read from the layout note."""
    text = (ROOT / "assets" / "art" / "panda-layout.md").read_text()
    rows = re.findall(r"^\|\s*\d+\s*\|\s*`(panda_\w+)`\s*\|\s*(-?[\d.]+)\s*\|\s*(-?[\d.]+)\s*\|", text, re.M)
    return [(name, float(x), float(y)) for name, x, y in rows]


def panda(x0, y0, mouth="happy", scale=1.0, angles=None):
    """The panda's parts; `angles` turns parts about their pivots (degrees,
    counter-clockwise). Parts hang off the body, not the head, here."""
    out = []
    for name, x, y in panda_parts():
        if name.startswith("panda_mouth_") and name != f"panda_mouth_{mouth}":
            continue
        out.append((name, x0 + x * scale, y0 + y * scale, scale, (angles or {}).get(name, 0)))
    return out


def slot_game():
    s = [("bg_meadow", 0, 0, 1), ("sun", -88, 44, 1), ("cloud", -40, 46, 1), ("cloud", 62, 40, 0.8)]
    s += [("flower", -100, -50, 1), ("flower", 98, -54, 1), ("flower", -28, -56, 0.8)]
    s += [("xpbar_back", 0, 52, 1), ("xpbar_fill", 0, 52, 1), ("star", -64, 52, 1)]
    for x, basket in [(-62, "basket_red"), (0, "basket_yellow"), (62, "basket_green")]:
        s.append((basket, x, -36, 1))
    s += [("apple", -70, -28, 0.8), ("banana", -8, -28, 0.8)]
    for x, pic in [(-50, "strawberry"), (0, "lemon"), (50, "broccoli")]:
        s += [("slot", x, 16, 1), (pic, x, 16, 1)]
    s += panda(88, -22)
    s += [("hand_point", 4, 8, 1)]
    return s


def start_top():
    s = [("sky", 0, 0, 1), ("meadow", 0, 0, 1), ("sun", 78, 40, 1), ("cloud", -60, 40, 1), ("cloud", 30, 48, 0.7)]
    s += panda(-30, -16, scale=1.2, angles={"panda_arm_r": 140, "panda_arm_l": -20, "panda_ear_r": 10})
    s += [("start_button", 40, -10, 1), ("arrow_button", 0, -46, 1), ("flower", 84, -44, 1), ("flower", -90, -50, 1)]
    return s


def start_tiles():
    s = [("sky", 0, 0, 1), ("meadow", 0, -20, 1)]
    for i in range(12):
        col, row = i % 6, i // 6
        s.append((f"tile_{i + 1}", -85 + col * 34, 22 - row * 40, 1))
    return s


def complete():
    s = slot_game() + [("window_complete", 0, 4, 1)]
    pieces = [(-40, 36, 1), (-18, 30, 2), (12, 38, 3), (30, 26, 4), (44, 34, 5), (-48, 10, 3), (50, 6, 1), (-30, -14, 4)]
    s += [(f"confetti_{n}", x, y, 1) for x, y, n in pieces]
    return s


def render(atlas_dir, catalog, atlas, placements, out):
    pages = [str(atlas_dir / (p["file"] if isinstance(p, dict) else p)) for p in atlas["pages"]]
    cmd = ["convert", "-size", f"{SCREEN_W}x{SCREEN_H}", "xc:#202020"]
    for name, x, y, scale, *turn in placements:
        angle = turn[0] if turn else 0
        info, rect = catalog["sprites"][name], atlas["sprites"][name]
        w, h = info["size"][0] * scale * PX, info["size"][1] * scale * PX
        px, py = SCREEN_W / 2 + x * PX, SCREEN_H / 2 - y * PX
        left, top = px - info["pivot"][0] * w, py - (1 - info["pivot"][1]) * h
        if "trim" in rect:  # the page holds only the visible part, at its place in the picture
            tx, ty, fw, fh = rect["trim"]
            left, top = left + w * tx / fw, top + h * ty / fh
            w, h = w * rect["w"] / fw, h * rect["h"] / fh
        sprite = ["(", pages[rect["page"]], "-crop", f'{rect["w"]}x{rect["h"]}+{rect["x"]}+{rect["y"]}', "+repage",
                  "-resize", f"{round(w)}x{round(h)}!", ")", "-geometry", f"+{round(left)}+{round(top)}", "-composite"]
        if angle:
            # On a screen-sized layer, turned about the pivot (ImageMagick turns clockwise, y down).
            cmd += ["(", "-size", f"{SCREEN_W}x{SCREEN_H}", "xc:none", *sprite, "-virtual-pixel", "transparent",
                    "-distort", "SRT", f"{px:.1f},{py:.1f} {-angle}", ")", "-geometry", "+0+0", "-composite"]
        else:
            cmd += sprite
    cmd.append(str(out))
    subprocess.run(cmd, check=True)


def main():
    atlas_dir, out_dir = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    out_dir.mkdir(parents=True, exist_ok=True)
    catalog = json.loads((ROOT / "assets" / "sprites.json").read_text())
    atlas = json.loads((atlas_dir / "atlas.json").read_text())
    for name, screen in [("slot_game", slot_game), ("start_top", start_top), ("start_tiles", start_tiles),
                         ("complete", complete)]:
        render(atlas_dir, catalog, atlas, screen(), out_dir / f"{name}.png")
        print(out_dir / f"{name}.png")


if __name__ == "__main__":
    main()
