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
- Drop zones over the containers' drawn openings: each container's picture
  carries its opening (the mouth of the basket, box or wagon, the doorway,
  the outline; `"opening"` in assets/sprites.json, in its SVG's own units),
  and the zone where the game's drop rule takes a release of the picture's
  centre (a box per axis, bounds included, or a distance strictly below a
  radius, as the running scene's object dump reports it) must cover
  every point of it, must not reach into another container's opening, and
  must not reach more than 6 mm (half the smallest picture, so the carried
  picture would not even touch the container) past the container's drawn
  picture. See drop_zone_faults.

- Drawing order: a picture let go (on its way home after a wrong drop, and at
  rest in its slot) draws above everything it can pass over: its slot's
  bubble, every container and what a container shows, and the backdrop. In
  the world the dealt template's resting order and the order a release gives
  back (0 with `BringToFront`, which every gesture handler sets) must both be
  above every slot's, container's and other world picture's (the panda, the
  home control, the correct-drop effects, the start cloud and the pool's
  hidden pictures aside); on the canvas, which draws in hierarchy order,
  every slot must come after every container. See draw_order_faults.

That every backdrop covers 2520 x 1440 around the safe area is checked by the
renderer tests (tests/render/backdrop_test.cpp) on the same scene list.
`--table` prints the README's table of each scene's smallest draggable and
how much of the containers' openings the drop zones cover.
Exits 1 when a fault was found.
"""
import json
import os
import re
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
    line = f"{file}: {path}: {text}"
    if line not in faults:  # a picture several containers show is told of once
        faults.append(line)


# As deep as the game reads a file: 64 levels of objects holding a field 32 deep.
MAX_JSON_DEPTH = 164
STRINGS = re.compile(rb'"(?:[^"\\]|\\.)*"')
BRACKETS = re.compile(rb"[\[\]{}]")


def load_json(path):
    """The file's JSON; ValueError if it nests deeper than the game reads (looked
    for before parsing: the parser recurses, and a 20,000-deep file overflows it)."""
    with open(path, "rb") as f:
        text = f.read()
    depth = 0
    for m in BRACKETS.finditer(STRINGS.sub(b"", text)):
        depth += 1 if m.group() in (b"[", b"{") else -1
        if depth > MAX_JSON_DEPTH:
            raise ValueError(f"nested deeper than {MAX_JSON_DEPTH} levels")
    return json.loads(text)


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
        ctl = load_json(os.path.join(ROOT, "scenes", rel))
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
            sources.append((load_json(os.path.join(tdir, name)), "templates/" + name + ": "))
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


# Drop zones: the running scene reports them. In an object dump each
# draggable (and the shape board) lists under "drops" every container it
# judges releases against, with the rule its release uses and the tolerance
# in logical pixels: "box" (half sizes per axis, bounds included) or
# "distance" (strictly below), and the picture dropped when it is not the
# reporting object itself; "by" names the component whose rule it is.
# A release this far past the container's picture is one whose picture (at
# least 12 mm) would not even touch the container: it must not count.
FAR_MM = 6.0
SPRITES = "assets/sprites.json"
ZONE_STILL_SECONDS = 3.0  # containers and the first deal at rest, nothing dropped yet


def catalog():
    try:
        return load_json(os.path.join(ROOT, SPRITES))["sprites"]
    except (OSError, ValueError, KeyError):
        return {}


def viewbox(source):
    """The viewBox of an SVG (x, y, width, height), or None."""
    import re
    try:
        head = open(os.path.join(ROOT, "assets", source)).read(4000)
    except OSError:
        return None
    m = re.search(r'viewBox="([-\d.\s,]+)"', head)
    v = [float(t) for t in re.split(r"[\s,]+", m.group(1).strip())] if m else []
    return v if len(v) == 4 and v[2] > 0 and v[3] > 0 else None


def opening_outline(sprites, name, bounds):
    """The opening of sprite `name` drawn over `bounds` (screen pixels, y down),
    as a polygon; None when the sprite has none; a string saying what is wrong."""
    entry = sprites.get(name)
    if not isinstance(entry, dict) or "opening" not in entry:
        return None
    o = entry["opening"]
    if isinstance(o, list) and len(o) == 4 and all(isinstance(v, (int, float)) for v in o):
        x0, y0, x1, y1 = o
        points = [(x0, y0), (x1, y0), (x1, y1), (x0, y1)] if x1 > x0 and y1 > y0 else None
    elif isinstance(o, dict) and set(o) == {"ellipse"} and isinstance(o["ellipse"], list) and \
            len(o["ellipse"]) == 4 and all(isinstance(v, (int, float)) for v in o["ellipse"]):
        import math
        cx, cy, rx, ry = o["ellipse"]
        points = [(cx + rx * math.cos(2 * math.pi * k / 72), cy + ry * math.sin(2 * math.pi * k / 72))
                  for k in range(72)] if rx > 0 and ry > 0 else None
    elif isinstance(o, dict) and set(o) == {"polygon"} and isinstance(o["polygon"], list) and \
            len(o["polygon"]) >= 3 and all(isinstance(p, list) and len(p) == 2 and
                                           all(isinstance(v, (int, float)) for v in p) for p in o["polygon"]):
        points = [tuple(p) for p in o["polygon"]]
    else:
        points = None
    if points is None:
        return ("expected [x0, y0, x1, y1], {\"ellipse\": [cx, cy, rx, ry]} or {\"polygon\": [[x, y], ...]} "
                "in the SVG's units, with a positive size")
    vb = viewbox(str(entry.get("source", "")))
    if not vb:
        return f"its source {entry.get('source')} has no viewBox to measure the opening in"
    # The packer fits the SVG into the sprite's cell (its catalog size), centred;
    # the cell is drawn over the bounds.
    w, h = (entry.get("size") or [1, 1])[:2]
    k = min(w / vb[2], h / vb[3])
    ox, oy = (w - vb[2] * k) / 2, (h - vb[3] * k) / 2
    bx0, by0, bx1, by1 = bounds
    return [(bx0 + (ox + (x - vb[0]) * k) / w * (bx1 - bx0), by0 + (oy + (y - vb[1]) * k) / h * (by1 - by0))
            for x, y in points]


def inside(polygon, x, y):
    hit = False
    for (x0, y0), (x1, y1) in zip(polygon, polygon[1:] + polygon[:1]):
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            hit = not hit
    return hit


def area_samples(polygon, steps=40):
    xs, ys = [p[0] for p in polygon], [p[1] for p in polygon]
    out = []
    for i in range(steps):
        for j in range(steps):
            x = min(xs) + (i + 0.5) * (max(xs) - min(xs)) / steps
            y = min(ys) + (j + 0.5) * (max(ys) - min(ys)) / steps
            if inside(polygon, x, y):
                out.append((x, y))
    return out or [polygon[0]]


class Zone:
    """Where a release of the picture's centre counts for one container, in
    screen pixels: a box of half sizes (hx, hy), bounds included, or a disc
    of radius r, strictly inside, round the container's place; `offset` is
    the picture's centre less the item's own place, which the rule measures."""

    def __init__(self, target, offset, box=None, radius=None):
        self.target, self.offset, self.box, self.radius = target, offset, box, radius

    def accepts(self, x, y):
        dx = x - self.offset[0] - self.target[0]
        dy = y - self.offset[1] - self.target[1]
        if self.box:
            return abs(dx) <= self.box[0] + 1e-6 and abs(dy) <= self.box[1] + 1e-6
        return dx * dx + dy * dy < self.radius * self.radius

    def slack(self, x, y):
        """How far (pixels) the point lies inside the zone's edge; below 0 outside."""
        dx = abs(x - self.offset[0] - self.target[0])
        dy = abs(y - self.offset[1] - self.target[1])
        if self.box:
            return min(self.box[0] - dx, self.box[1] - dy)
        return self.radius - (dx * dx + dy * dy) ** 0.5

    def short_of(self, x, y):
        """How far (pixels) the point lies outside the zone."""
        return max(-self.slack(x, y), 0.0)

    def extent(self):
        hx, hy = self.box or (self.radius, self.radius)
        cx, cy = self.target[0] + self.offset[0], self.target[1] + self.offset[1]
        return cx - hx, cy - hy, cx + hx, cy + hy

    def text(self):
        if self.box:
            return f"a {2 * self.box[0]:.0f} x {2 * self.box[1]:.0f} px box"
        return f"a circle of radius {self.radius:.0f} px"


def union(rects):
    return (min(r[0] for r in rects), min(r[1] for r in rects), max(r[2] for r in rects), max(r[3] for r in rects))


def drop_zone_faults(file, scene, objects):
    """Checks each container's drop zone against its drawn opening in one
    object dump; returns per container (name, zone text, opening width and
    height in pixels, share of the opening the zone covers, pixels to spare
    between the opening's edge and the zone's, below 0 where it pokes out)."""
    paths = {o.get("name"): path for path, o in walk(scene.get("objects", []))}
    sprites = catalog()
    live = [o for o in objects if o["active"]]
    by_name = {o["name"]: o for o in live}
    # The picture's centre less the item's place, from a draggable at rest.
    def offset_of(o):
        if not o or not o["bounds"]:
            return (0.0, 0.0)
        x0, y0, x1, y1 = o["bounds"]
        return ((x0 + x1) / 2 - o["screen"][0], (y0 + y1) / 2 - o["screen"][1])
    zones = {}  # container name -> (its zone, what it comes from); the first draggable to report it
    for o in live:
        for d in o.get("drops", []):
            c = by_name.get(d.get("container"))
            item = by_name.get(d["item"]) if "item" in d else o
            if not c or d["container"] in zones or (item is o and not o["bounds"]):
                continue
            hx, hy = d["tolerance"]
            if d["rule"] == "box":
                zone = Zone(c["screen"], offset_of(item), box=(hx, hy))
            else:
                zone = Zone(c["screen"], offset_of(item), radius=hx)
            zones[d["container"]] = (zone, f"the {d['rule']} rule of {d.get('by')} on {o['name']}, {hx:g}" +
                                     ("" if hx == hy else f" x {hy:g}") + " px as the running scene reports it")
    containers = [(o, *zones[o["name"]]) for o in live if o["name"] in zones]
    openings = {}
    for o, zone, where in containers:
        parts = [p for p in [o] + [ch for ch in live if ch["parent"] == o["name"]] if p["bounds"]]
        found, told = [], False
        for p in parts:
            shape = opening_outline(sprites, p["sprite"], p["bounds"])
            if isinstance(shape, str):
                fault(SPRITES, f"sprites.{p['sprite']}.opening", shape)
                told = True
            elif shape:
                found.append(shape)
        if not found and not told:
            names = ", ".join(sorted({p["sprite"] for p in parts if p["sprite"]})) or "none"
            fault(file, paths.get(o["name"], "objects"), f"container {o['name']} has no drawn opening: give its "
                  f"picture ({names}) an \"opening\" in {SPRITES}")
        if found:
            openings[o["name"]] = found
    rows = []
    far = FAR_MM * PHONE_PX_PER_MM
    for o, zone, where in containers:
        if o["name"] not in openings:
            continue
        path = paths.get(o["name"], "objects")
        samples = [pt for shape in openings[o["name"]] for pt in area_samples(shape) + shape]
        share = sum(zone.accepts(*pt) for pt in samples) / len(samples)
        edge = [pt for shape in openings[o["name"]] for pt in shape]
        box = union([(min(p[0] for p in sh), min(p[1] for p in sh), max(p[0] for p in sh), max(p[1] for p in sh))
                     for sh in openings[o["name"]]])
        spare = min(zone.slack(*pt) for pt in edge)
        rows.append((o["name"], zone.text(), box[2] - box[0], box[3] - box[1], share, spare))
        missed = [pt for pt in edge if not zone.accepts(*pt)]
        if missed:
            x, y = max(missed, key=lambda pt: zone.short_of(*pt))
            fault(file, path, f"a release with the picture's centre at ({x:.0f}, {y:.0f}), over the opening of "
                  f"{o['name']}, does not count: its drop zone ({zone.text()}, {where}) ends "
                  f"{zone.short_of(x, y):.1f} px short of it")
        for other in openings:
            if other != o["name"] and any(zone.accepts(*pt) for shape in openings[other]
                                          for pt in area_samples(shape) + shape):
                fault(file, path, f"the drop zone of {o['name']} ({zone.text()}, {where}) reaches into the "
                      f"opening of {other}")
        parts = [p["bounds"] for p in [o] + [ch for ch in live if ch["parent"] == o["name"]] if p["bounds"]]
        pic, ext = union(parts), zone.extent()
        reach = max(pic[0] - ext[0], ext[2] - pic[2], pic[1] - ext[1], ext[3] - pic[3])
        if reach > far + 0.5:
            fault(file, path, f"the drop zone of {o['name']} ({zone.text()}, {where}) reaches "
                  f"{reach / PHONE_PX_PER_MM:.1f} mm past its picture, more than {FAR_MM:.0f} mm")
    return rows


def template_json(ref):
    try:
        return json.load(open(os.path.join(ROOT, "scenes", ref)))
    except (OSError, ValueError, TypeError):
        return None  # the loader has said what is wrong with it


def draw_order_faults(file, scene):
    """A released or resting picture draws above its slot, every container and the backdrop."""
    objects = scene.get("objects", [])
    controllers = [(cpath, c) for path, o in walk(objects) for cpath, c in components(o, path)
                   if isinstance(c.get("dragablePrefab"), str)]
    for cpath, ctl in controllers:
        doc = template_json(ctl["dragablePrefab"])
        root = (doc or {}).get("object") or {}
        comps = {c.get("type"): c for c in root.get("components", [])}
        handler = next((comps[h] for h in DRAG_HANDLERS if h in comps), None)
        if "Canvas" in {c.get("type") for _, o in walk(objects) for c in o.get("components", [])} and not handler:
            canvas_order_faults(file, objects)
            continue
        if not handler or "SpriteRenderer" not in comps:
            continue
        resting = int(comps["SpriteRenderer"].get("sortingOrder", 0))
        released = 0 if handler.get("BringToFront", True) else resting
        lowest = min(resting, released)
        # What may draw above it: the panda, the home control, the effects, the start cloud, the pool.
        above = {ctl.get("sceneStartCloud")} | set(ctl.get("effects") or [])
        aside = []  # paths of the subtrees that may draw above it
        for path, o in walk(objects):
            if any(path.startswith(a + ".") for a in aside):
                continue
            types = {c.get("type") for c in o.get("components", [])}
            calls = [c.get("onTap") for c in o.get("components", []) if c.get("type") == "TapOperation"]
            if "Panda" in types or o.get("tag") == "PopUpObjects" or o.get("name") in above or \
                    any(isinstance(t, dict) and t.get("op") == "ReturnToMain" for t in calls):
                aside.append(path)
                continue
            for spath, c in components(o, path):
                if c.get("type") == "SpriteRenderer" and int(c.get("sortingOrder", 0)) >= lowest:
                    fault(file, spath + ".sortingOrder",
                          f"{o.get('name')} draws at {c.get('sortingOrder', 0)}, not below the picture let go "
                          f"({ctl['dragablePrefab']} rests at {resting} and is given back {released} on release, "
                          f"{cpath}): a picture sliding home or resting in its slot would pass behind it")


def canvas_order_faults(file, objects):
    """On the canvas, drawn in hierarchy order, every slot comes after every container."""
    order = [(path, o) for path, o in walk(objects)]
    containers = [i for i, (_, o) in enumerate(order) if str(o.get("tag", "")).startswith("DropPoint")]
    last = {}
    for i in containers:  # a container's subtree ends where the next object outside it starts
        path = order[i][0]
        j = i
        while j + 1 < len(order) and order[j + 1][0].startswith(path + ".children"):
            j += 1
        last[i] = j
    for k, (path, o) in enumerate(order):
        name = str(o.get("name", ""))
        if name.startswith("POS") and name[3:].isdigit():
            for i in containers:
                if last[i] > k:
                    fault(file, path, f"slot {name} comes before container {order[i][1].get('name')} in the "
                          f"canvas: a picture let go over it would slide home behind it")
                    break


def check_scene(binary, entry):
    index, file = entry["index"], "scenes/" + entry["file"]
    game = index != 0
    probe = run(binary, ["--scene", str(index), "--seconds", "0.2"])
    if probe.returncode == 3:
        msg = probe.stderr.strip().splitlines()[-1].replace("sortplay-headless: ", "")
        faults.append(f"{file}: does not load: {msg}")
        return None
    try:
        scene = load_json(os.path.join(ROOT, file))
    except (OSError, ValueError) as e:
        faults.append(f"{file}: does not load: {e}")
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
        still_samples = split_dumps([json.loads(l) for l in still.stdout.splitlines() if l.startswith("{")])
        samples += still_samples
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
    if game:
        draw_order_faults(file, scene)
    coverage = None
    if game and len(still_samples) >= int(ZONE_STILL_SECONDS / DUMP_EVERY_SECONDS):
        rows = drop_zone_faults(file, scene, still_samples[int(ZONE_STILL_SECONDS / DUMP_EVERY_SECONDS) - 1])
        coverage = min((r[4] for r in rows), default=None)
    return smallest, coverage


def main():
    global ROOT
    args = [a for a in sys.argv[1:] if a != "--table"]
    if "--root" in args:
        at = args.index("--root")
        ROOT = os.path.abspath(args[at + 1])
        del args[at:at + 2]
    binary = args[0] if args else os.path.join(ROOT, "build/debug/app/headless/sortplay-headless")
    index = load_json(os.path.join(ROOT, "scenes/index.json"))["scenes"]
    rows = []
    for entry in sorted(index, key=lambda s: s["index"]):
        smallest, coverage = check_scene(binary, entry) or (None, None)
        rows.append((entry, smallest, coverage))
    if "--table" in sys.argv:
        print("| scene | smallest draggable on a phone | picture | openings covered |")
        print("|---|---|---|---|")
        for entry, smallest, coverage in rows:
            if entry["index"] == 0:
                continue
            size = f"{smallest[0] / PHONE_PX_PER_MM:.1f} mm | `{smallest[2]}`" if smallest else "— |"
            covered = "—" if coverage is None else f"{int(100 * coverage)}%"
            print(f"| {entry['index']} {entry['name']} | {size} | {covered} |")
    for f in faults:
        print(f)
    sys.stdout.flush()
    print(f"scene checker: {len(index)} scenes, {len(faults)} faults", file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
