#!/usr/bin/env python3
"""The scene checker: loads every scene scenes/index.json lists in the headless
runner and checks what the game needs of its scene data and what a small child
needs of the screen. One line per fault, naming the file and the JSON path:

    tools/check_scenes.py [--table] [--root DIR] [HEADLESS_BIN]

- The loader's own checks: the scene loads (components find the services,
  containers, slots, templates and controllers they need; no two pool items
  share a container number; bound operations exist; fields have their types).
- Played once through by autoplay (seed 1) with its trace: every sound number
  the scene's code plays is a named clip of its AudioManager's table, every
  trigger the code fires on an object is a trigger of that object's animation
  controller, and no error is logged.
- For small hands, measured on a 6.1-inch 19.5:9 phone in landscape (1080
  logical rows over 64.6 mm): every draggable picture at least 12 mm on its
  shorter side (in the size games the large size of each deal; the canvas size
  game's small size is fixed at 100 pixels and not held to it), and a home
  control of at least 12 mm in a top corner of the safe area in every game
  scene.

That every backdrop covers 2520 x 1440 around the safe area is checked by the
renderer tests (tests/render/backdrop_test.cpp) on the same scene list.
`--table` prints the README's table of each scene's smallest draggable.
Exits 1 when a fault was found.
"""
import json
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PHONE_PX_PER_MM = 1080 / 64.6
MIN_PICTURE_MM = 12.0
MIN_BUTTON_MM = 12.0
# Components that make a world picture draggable (canvas pictures: the Dragable* types).
DRAG_HANDLERS = {"FingersTouchPos", "FingersTouchMoving", "FingersTouchMulti", "FingersTouchDefault"}
DUMP_EVERY_SECONDS = 0.1

faults = []


def fault(file, path, text):
    faults.append(f"{file}: {path}: {text}")


def walk(objects, base="objects"):
    """(json path, object) for every object of a scene file, children included."""
    for i, o in enumerate(objects):
        path = f"{base}[{i}]"
        yield path, o
        yield from walk(o.get("children", []), path + ".children")


def components(o, path):
    for j, c in enumerate(o.get("components", [])):
        yield f"{path}.components[{j}]", c


def run(binary, args):
    return subprocess.run([binary, "--root", ROOT] + args, capture_output=True, text=True)


def side(bounds):
    return min(bounds[2] - bounds[0], bounds[3] - bounds[1])


def controller_triggers(rel):
    try:
        ctl = json.load(open(os.path.join(ROOT, "scenes", rel)))
    except (OSError, ValueError):
        return None  # the loader has said what is wrong with it
    return {t.get("trigger") for t in ctl.get("transitions", [])}


def animators(scene_json):
    """Object name -> (json path, controller path) for the scene and its templates."""
    out = {}
    sources = [(scene_json, "")]
    tdir = os.path.join(ROOT, "scenes", "templates")
    for name in sorted(os.listdir(tdir)) if os.path.isdir(tdir) else []:
        try:
            sources.append((json.load(open(os.path.join(tdir, name))), "templates/" + name + ": "))
        except (OSError, ValueError):
            pass
    for doc, where in sources:
        roots = doc.get("objects") or ([doc["root"]] if "root" in doc else [doc] if "name" in doc else [])
        for path, o in walk(roots):
            for cpath, c in components(o, path):
                if c.get("type") == "Animator" and isinstance(c.get("controller"), str):
                    out.setdefault(o.get("name"), (where + cpath + ".controller", c["controller"]))
    return out


def draggable(o):
    """A world picture with a drag handler, or a canvas picture with one of the Dragable* types."""
    return bool(DRAG_HANDLERS & set(o["components"])) or any(c.startswith("Dragable") for c in o["components"])


def split_dumps(lines):
    """The object dumps of a run's output, one list per dump: each dump starts
    with the first root object of the scene."""
    samples = []
    objects = [l for l in lines if "ev" not in l]
    for o in objects:
        if not samples or (o["name"], o["parent"]) == (objects[0]["name"], objects[0]["parent"]):
            samples.append([])
        samples[-1].append(o)
    return samples


def check_scene(binary, entry):
    index, file = entry["index"], "scenes/" + entry["file"]
    scene = json.load(open(os.path.join(ROOT, file)))
    game = index != 0
    probe = run(binary, ["--scene", str(index), "--seconds", "0.2"])
    if probe.returncode == 3:
        msg = probe.stderr.strip().splitlines()[-1].replace("sortplay-headless: ", "")
        faults.append(f"{file}: does not load: {msg}")
        return None
    dumps = [0.5] if not game else [DUMP_EVERY_SECONDS * k for k in range(1, 1200)]
    args = ["--scene", str(index), "--seconds", str(dumps[-1] + 0.1 if not game else 120), "--trace", "-"]
    for t in dumps:
        args += ["--dump-at", str(t)]
    if game:
        args.append("--autoplay")
    r = run(binary, args)
    lines = [json.loads(l) for l in r.stdout.splitlines() if l.startswith("{")]
    trace = [l for l in lines if "ev" in l]
    samples = split_dumps(lines)
    if game:
        # Left alone for a while, the first deal rests where autoplay would take it at once.
        still = run(binary, ["--scene", str(index), "--seconds", "8.1", "--trace", "-"] +
                    [a for k in range(1, 80) for a in ("--dump-at", str(DUMP_EVERY_SECONDS * k))])
        samples += split_dumps([json.loads(l) for l in still.stdout.splitlines() if l.startswith("{")])
    if game and r.returncode != 0:
        fault(file, "objects", "autoplay does not finish it: " + (r.stderr.strip().splitlines() or ["?"])[-1])
    for e in trace:
        if e["ev"] == "log" and str(e.get("text", "")).startswith("error"):
            fault(file, "objects", "logged while it ran: " + e["text"])

    # Sound numbers the scene's code plays against its AudioManager's table.
    tables = {o.get("name"): (cpath, c.get("sounds", [])) for path, o in walk(scene.get("objects", []))
              for cpath, c in components(o, path) if c.get("type") == "AudioManager"}
    told_sounds = set()
    for e in trace:
        if e["ev"] == "sound_missing" and (e.get("object"), e.get("nr")) not in told_sounds:
            told_sounds.add((e.get("object"), e.get("nr")))
            cpath = tables.get(e.get("object"), ("objects", []))[0]
            fault(file, cpath + ".sounds", f"sound {e.get('nr')} is played on {e.get('object')} but the table has no clip there")
    # Triggers the code fires against the controllers of the objects they are fired on.
    ctl = animators(scene)
    told = set()
    for e in trace:
        if e["ev"] != "trigger":
            continue
        name = str(e.get("object", "")).replace("(Clone)", "")
        if name not in ctl or (name, e["name"]) in told:
            continue
        path, rel = ctl[name]
        triggers = controller_triggers(rel)
        if triggers is not None and e["name"] not in triggers:
            told.add((name, e["name"]))
            fault(file, path, f"{rel} has no trigger \"{e['name']}\" (fired on {e['object']})")

    # Sizes for small hands. Canvas pictures are draggable when their pointer events bind a drag.
    canvas_drag = {o.get("name") for _, o in walk(scene.get("objects", [])) for c in o.get("components", [])
                   if c.get("type") == "CanvasPointerEvents" and c.get("onDrag")}
    # Each picture at rest (drawn at the same size and about the same place in
    # two samples in a row: not growing in, squashed, or lifted and carried by a
    # finger; a slow float is rest), at the largest it rests: in the size games
    # that is its large size (all three sizes share the picture).
    largest = {}
    previous = []
    for objects in samples:
        drawn = []
        for o in objects:
            if o["active"] and o["bounds"] and (draggable(o) or o["name"] in canvas_drag):
                x0, y0, x1, y1 = o["bounds"]
                drawn.append((o["sprite"] or o["name"], o["name"], round(x1 - x0, 1), round(y1 - y0, 1),
                              (x0 + x1) / 2, (y0 + y1) / 2))
        for key, name, w, h, cx, cy in drawn:
            if any(p[0] == key and p[2] == w and p[3] == h and abs(p[4] - cx) + abs(p[5] - cy) < 40 for p in previous):
                largest[key] = max(largest.get(key, (0, "", "")), (min(w, h), name, key))
        previous = drawn
    smallest = None
    for size in largest.values():
        if smallest is None or size[0] < smallest[0]:
            smallest = size
    if smallest and smallest[0] / PHONE_PX_PER_MM < MIN_PICTURE_MM - 0.05:
        fault(file, "objects", f"draggable {smallest[1]} ({smallest[2]}) is {smallest[0] / PHONE_PX_PER_MM:.1f} mm "
              f"on its shorter side on a phone, less than {MIN_PICTURE_MM:.0f} mm")
    if game:
        homes = []
        for path, o in walk(scene.get("objects", [])):
            calls = []
            for c in o.get("components", []):
                if c.get("type") == "TapOperation":
                    calls.append(c.get("onTap"))
                if c.get("type") == "CanvasPointerEvents":
                    calls += list(c.get("onClick") or []) + list(c.get("onUp") or [])
            if any(isinstance(t, dict) and t.get("op") == "ReturnToMain" for t in calls):
                homes.append((path, o.get("name")))
        if not homes:
            fault(file, "objects", "no home control (a tap or click calling ReturnToMain)")
        first = samples[0] if samples else []
        for path, name in homes:
            drawn = next((o for o in first if o["name"] == name and o["bounds"]), None)
            if not drawn:
                fault(file, path, f"home control {name} is not drawn")
                continue
            x0, y0, x1, y1 = drawn["bounds"]
            cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
            if cy > 1080 / 4 or 1920 / 4 < cx < 1920 * 3 / 4:
                fault(file, path, f"home control {name} is not in a top corner (centre at {cx:.0f}, {cy:.0f})")
            if side(drawn["bounds"]) / PHONE_PX_PER_MM < MIN_BUTTON_MM - 0.05:
                fault(file, path, f"home control {name} is {side(drawn['bounds']) / PHONE_PX_PER_MM:.1f} mm, "
                      f"less than {MIN_BUTTON_MM:.0f} mm")
    return smallest


def main():
    global ROOT
    args = [a for a in sys.argv[1:] if a != "--table"]
    if "--root" in args:
        at = args.index("--root")
        ROOT = os.path.abspath(args[at + 1])
        del args[at:at + 2]
    binary = args[0] if args else os.path.join(ROOT, "build/debug/app/headless/sortplay-headless")
    index = json.load(open(os.path.join(ROOT, "scenes/index.json")))["scenes"]
    rows = []
    for entry in sorted(index, key=lambda s: s["index"]):
        smallest = check_scene(binary, entry)
        rows.append((entry, smallest))
    if "--table" in sys.argv:
        print("| scene | smallest draggable on a phone | picture |")
        print("|---|---|---|")
        for entry, smallest in rows:
            if smallest:
                print(f"| {entry['index']} {entry['name']} | {smallest[0] / PHONE_PX_PER_MM:.1f} mm | `{smallest[2]}` |")
            elif entry["index"] != 0:
                print(f"| {entry['index']} {entry['name']} | — | |")
    for f in faults:
        print(f)
    sys.stdout.flush()
    print(f"scene checker: {len(index)} scenes, {len(faults)} faults", file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
