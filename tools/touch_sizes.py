#!/usr/bin/env python3
"""Prints the README's table of sizes for small hands, per scene, measured on
the running scenes through the headless runner's object dump.

    tools/touch_sizes.py [HEADLESS_BIN]   (default build/debug/app/headless/sortplay-headless)

Per scene: the smallest draggable picture, tile and button (their shorter
side) in millimetres on a 6.1-inch 19.5:9 phone in landscape (its 1080
logical rows span 64.6 mm) and on a 10-inch 16:10 tablet (1200 logical rows
over 134.6 mm), and the drop zone where a release of the picture's centre
counts (the handler's box tolerance in world units at the scene's camera
scale; in the canvas games the drop radius in logical pixels, 150 for the
shape board) against the container's drawn opening, as the scene checker
measures it: the container with the least of its opening covered.
"""
import json
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PHONE_PX_PER_MM = 1080 / 64.6
TABLET_PX_PER_MM = 1200 / 134.6
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_scenes  # noqa: E402  the drop zones and openings, as the scene checker judges them


def dump(binary, scene, at):
    out = subprocess.run([binary, "--scene", str(scene), "--seconds", str(at + 0.1), "--dump-at", str(at),
                          "--root", ROOT], capture_output=True, text=True, check=True).stdout
    return [json.loads(line) for line in out.splitlines() if line.startswith("{")]


def side(o):
    b = o["bounds"]
    return min(b[2] - b[0], b[3] - b[1])


def mm(px):
    return "—" if px is None else f"{px / PHONE_PX_PER_MM:.1f} / {px / TABLET_PX_PER_MM:.1f}"


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build/debug/app/headless/sortplay-headless")
    index = json.load(open(os.path.join(ROOT, "scenes/index.json")))["scenes"]
    print("| scene | smallest picture | tile | button | drop zone over the drawn opening |")
    print("|---|---|---|---|---|")
    for s in sorted(index, key=lambda s: s["index"]):
        dumped = dump(binary, s["index"], 0.5 if s["index"] == 0 else check_scenes.ZONE_STILL_SECONDS)
        objects = [o for o in dumped if o["active"] and o["bounds"]]
        has = lambda o, names: any(c in names for c in o["components"])
        pictures = [o for o in objects if has(o, check_scenes.WORLD_RULES)]
        tiles = [o for o in objects if has(o, {"FingersTouchStartScene"})]
        buttons = [o for o in objects if (has(o, {"TapOperation", "FingersTouchButtons"}) and o["name"] != "Panda")
                   or (o["name"] == "HomeButton" and has(o, {"CanvasPointerEvents"}))]
        least = lambda group: min((side(o) for o in group), default=None)
        zone = "—"
        if s["index"] != 0:
            scene = json.load(open(os.path.join(ROOT, "scenes", s["file"])))
            rows = check_scenes.drop_zone_faults("scenes/" + s["file"], scene, dumped)
            if rows:
                name, text, w, h, share, spare = min(rows, key=lambda r: (r[4], r[5]))
                zone = (f"{text} over {name}'s opening of {w:.0f} x {h:.0f} px: covers {int(100 * share)}%, "
                        f"{spare:.0f} px to spare" if spare >= 0 else f"pokes out {-spare:.0f} px")
        canvas = [o for o in objects if has(o, {"DragableObjectFrom", "DragableObjectMultiple", "DragableObject",
                                                  "DragableObjectMoving"})]
        shapes = [o for o in objects if o["parent"] in ("POS1", "POS2", "POS3") and has(o, {"CanvasPointerEvents"})]
        pictures = pictures + canvas + shapes
        print(f"| {s['index']} {s['name']} | {mm(least(pictures))} | {mm(least(tiles))} | {mm(least(buttons))} | {zone} |")


if __name__ == "__main__":
    main()
