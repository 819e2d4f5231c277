#!/usr/bin/env python3
"""Prints the README's table of sizes for small hands, per scene, measured on
the running scenes through the headless runner's object dump.

    tools/touch_sizes.py [HEADLESS_BIN]   (default build/debug/app/headless/sortplay-headless)

Per scene: the smallest draggable picture, tile and button (their shorter
side) in millimetres on a 6.1-inch 19.5:9 phone in landscape (its 1080
logical rows span 64.6 mm) and on a 10-inch 16:10 tablet (1200 logical rows
over 134.6 mm), and the drop zone (the handler's box tolerance in world units
at the scene's camera scale; in the canvas games the drop radius in logical
pixels, 150 for the shape board) against the container as drawn.
"""
import json
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PHONE_PX_PER_MM = 1080 / 64.6
TABLET_PX_PER_MM = 1200 / 134.6
# Drop box half-sizes (x, y) in world units of the gesture handlers: fixed, or
# authored on the scene's controller (component type, field names).
FIXED = {"FingersTouchPos": (13.0, 13.0), "FingersTouchMoving": (6.0, 6.0)}
AUTHORED = {"FingersTouchMulti": ("ManagerMulti", "distanceToDropPoint", "distanceToDropPoint"),
            "FingersTouchDefault": ("ManagerDifferentSizes", "distanceToDropPointX", "distanceToDropPointY")}
PICTURES = set(FIXED) | set(AUTHORED)
# Canvas drag items and their controllers, whose `distanceToDropPoint` holds a
# radius in logical pixels per container; the shape board's radius is fixed.
CANVAS_ITEMS = {"DragableObjectFrom": "InstantiateToPos",
                "DragableObjectMultiple": "InstantiateToPosMultipleDropPoints",
                "DragableObject": "InstantiateToPosDifferentSizes",
                "DragableObjectMoving": "InstantiateToPosMoving"}
SHAPE_RADIUS = 150.0


def circle_share(bounds, centre, radius, steps=60):
    """The share of a container's rectangle within `radius` of `centre` (sampled)."""
    x0, y0, x1, y1 = bounds
    inside = 0
    for i in range(steps):
        for j in range(steps):
            x = x0 + (i + 0.5) * (x1 - x0) / steps
            y = y0 + (j + 0.5) * (y1 - y0) / steps
            inside += (x - centre[0]) ** 2 + (y - centre[1]) ** 2 < radius * radius
    return inside / (steps * steps)


def container_number(tag):
    return 1 if tag == "DropPoint" else int(tag[len("DropPoint"):])


def dump(binary, scene, at):
    out = subprocess.run([binary, "--scene", str(scene), "--seconds", str(at + 0.1), "--dump-at", str(at),
                          "--root", ROOT], capture_output=True, text=True, check=True).stdout
    return [json.loads(line) for line in out.splitlines() if line.startswith("{")]


def side(o):
    b = o["bounds"]
    return min(b[2] - b[0], b[3] - b[1])


def mm(px):
    return "—" if px is None else f"{px / PHONE_PX_PER_MM:.1f} / {px / TABLET_PX_PER_MM:.1f}"


def components(scene_file):
    def walk(o):
        yield from o.get("components", [])
        for ch in o.get("children", []):
            yield from walk(ch)
    for o in json.load(open(os.path.join(ROOT, "scenes", scene_file)))["objects"]:
        yield from walk(o)


def camera_size(scene_file):
    return next((c.get("orthographicSize", 60) for c in components(scene_file) if c["type"] == "Camera"), 60)


def tolerance(handler, scene_file):
    if handler in FIXED:
        return FIXED[handler]
    kind, fx, fy = AUTHORED[handler]
    c = next((c for c in components(scene_file) if c["type"] == kind), {})
    return (c.get(fx, 0), c.get(fy, 0))


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build/debug/app/headless/sortplay-headless")
    index = json.load(open(os.path.join(ROOT, "scenes/index.json")))["scenes"]
    print("| scene | smallest picture | tile | button | drop zone over the drawn container |")
    print("|---|---|---|---|---|")
    for s in sorted(index, key=lambda s: s["index"]):
        objects = [o for o in dump(binary, s["index"], 0.5 if s["index"] == 0 else 3.0) if o["active"] and o["bounds"]]
        has = lambda o, names: any(c in names for c in o["components"])
        pictures = [o for o in objects if has(o, PICTURES)]
        tiles = [o for o in objects if has(o, {"FingersTouchStartScene"})]
        buttons = [o for o in objects if (has(o, {"TapOperation", "FingersTouchButtons"}) and o["name"] != "Panda")
                   or (o["name"] == "HomeButton" and has(o, {"CanvasPointerEvents"}))]
        least = lambda group: min((side(o) for o in group), default=None)
        zone = "—"
        handler = next((c for o in pictures for c in o["components"] if c in PICTURES), None)
        containers = [o for o in objects if o["tag"].startswith("DropPoint")]
        canvas = [o for o in objects if has(o, CANVAS_ITEMS)]
        shapes = [o for o in objects if o["parent"] in ("POS1", "POS2", "POS3") and has(o, {"CanvasPointerEvents"})]
        if handler and containers:
            tx, ty = tolerance(handler, s["file"])
            hx, hy = (t * 540 / camera_size(s["file"]) for t in (tx, ty))
            shares = []
            for c in containers:
                x0, y0, x1, y1 = c["bounds"]
                cx, cy = c["screen"]
                ix = max(0.0, min(x1, cx + hx) - max(x0, cx - hx))
                iy = max(0.0, min(y1, cy + hy) - max(y0, cy - hy))
                shares.append((ix * iy / ((x1 - x0) * (y1 - y0)), x1 - x0, y1 - y0))
            worst = min(shares)
            zone = (f"{2 * hx:.0f} x {2 * hy:.0f} px box over {worst[1]:.0f} x {worst[2]:.0f} px: "
                    f"covers {100 * worst[0]:.0f}%")
        elif canvas and containers:
            item = next(c for c in canvas[0]["components"] if c in CANVAS_ITEMS)
            radii = next((c.get("distanceToDropPoint", []) for c in components(s["file"])
                          if c["type"] == CANVAS_ITEMS[item]), [])
            shares = []
            for c in containers:
                n = container_number(c["tag"])
                r = float(radii[n - 1]) if n <= len(radii) else 0.0
                x0, y0, x1, y1 = c["bounds"]
                shares.append((circle_share(c["bounds"], c["screen"], r), r, x1 - x0, y1 - y0))
            worst = min(shares)
            zone = (f"radius {worst[1]:.0f} px over {worst[2]:.0f} x {worst[3]:.0f} px: "
                    f"covers {100 * worst[0]:.0f}%")
        elif shapes:
            outlines = [o for o in objects if o["name"].endswith("Empty") and has(o, {"UIImage"})]
            if outlines:
                worst = min(((circle_share(o["bounds"], o["screen"], SHAPE_RADIUS), o["bounds"]) for o in outlines),
                            key=lambda w: w[0])
                b = worst[1]
                zone = (f"radius {SHAPE_RADIUS:.0f} px over {b[2] - b[0]:.0f} x {b[3] - b[1]:.0f} px: "
                        f"covers {100 * worst[0]:.0f}%")
        pictures = pictures + canvas + shapes
        print(f"| {s['index']} {s['name']} | {mm(least(pictures))} | {mm(least(tiles))} | {mm(least(buttons))} | {zone} |")


if __name__ == "__main__":
    main()
