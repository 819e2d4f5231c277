#!/usr/bin/env python3
"""Writes the scene files of scenes 11 (big and small balls into three ball
crates) and 12 (an animal parade boarding a train), their item templates and
their animations. The progress bar and the completion window are taken from
scenes/03-toy-boxes.json, so a change there reaches these scenes the next
time this runs:

    python3 tools/make_canvas_scenes.py [--out DIR]

The results are kept in the repository; edit this script, not the files.

Both games are played on the canvas: every position, size and radius below
is in logical pixels of the 1920 x 1080 safe area (origin top-left, y down).
The world behind holds only the backdrop (orthographic size 60, 9 logical
pixels per world unit).
"""

import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SCENES = ROOT / "scenes"
# Where the files are written: scenes/, or the folder given with --out (the
# scene-generator test writes to a temporary one and compares).
OUT = SCENES

CONTAINER_TAGS = ["DropPoint", "DropPoint2", "DropPoint3"]


def obj(name, components=(), children=(), tag=None, active=True, position=None, scale=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if position is not None:
        o["position"] = list(position)
    if scale is not None:
        o["scale"] = list(scale)
    o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def rect(x, y, w, h, anchor=(0, 0)):
    return {"type": "UIRect", "anchor": list(anchor), "anchoredPosition": [x, y], "size": [w, h]}


def image(sprite, hits=False, enabled=True):
    c = {"type": "UIImage", "sprite": sprite, "raycastTarget": hits}
    if not enabled:
        c["enabled"] = False
    return c


def shared_canvas_pieces(sizes):
    """The progress bar and the completion window of scene 3; the bar counts
    three steps a picture in a size game (`sizes`), one otherwise."""
    scene3 = json.loads((SCENES / "03-toy-boxes.json").read_text())
    canvas = next(o for o in scene3["objects"] if o["name"] == "Canvas")
    pieces = [c for c in canvas["children"] if c["name"] in ("XpBar", "ConfettiWindow")]
    for c in pieces[0]["components"]:
        if c["type"] == "XpBar":
            c["isDifferentSizes"] = sizes
    return pieces


def home_button():
    """The way home, a house in the top-left corner, 216 pixels."""
    # Only its round picture takes a touch; a click is a lift over it after a press that never became a drag.
    return obj("HomeButton", [rect(130, 130, 216, 216), dict(image("home_button", hits=True), roundHit=True),
                              {"type": "CanvasPointerEvents",
                               "onClick": [{"object": "GameManager", "op": "ReturnToMain"}]},
                              # The system's Back (the browser's, a phone's) goes home as well.
                              {"type": "StartSceneLoader", "onBack": True}])


def audio(music):
    return [obj("GameAudio", [{"type": "AudioSource", "clip": music, "loop": True, "playOnAwake": True,
                               "volume": 1}]),
            obj("AudioManager", [{"type": "AudioSource"}, {"type": "AudioManager", "sounds": ["correct", "wrong"]}])]


def camera():
    """The scene's camera: from a tile, the one that lives on takes its place and scale."""
    return obj("Main Camera", [{"type": "Camera", "orthographicSize": 60}, {"type": "FollowCamera"},
                               {"type": "CameraDontDestroyPos"}], tag="MainCamera", position=(0, 0, -10))


def item_template(handler, grab):
    """A canvas item: its picture, the pointer's drag and release, its drag
    item, and an unseen grab area of `grab` pixels (width, height) round it."""
    return {"object": {"name": "Item", "components": [
        rect(0, 0, 200, 200, anchor=(0.5, 0.5)),
        {"type": "UIImage", "sprite": "", "enabled": False},
        {"type": "CanvasPointerEvents", "onDown": [{"object": "Item", "op": "GrabObject"}],
         "onDrag": [{"object": "Item", "op": "DragObject"}],
         "onUp": [{"object": "Item", "op": "DropObject"}],
         "onCancel": [{"object": "Item", "op": "CancelObject"}]},
        {"type": handler}],
        "children": [obj("GrabArea", [rect(0, 0, grab[0], grab[1], anchor=(0.5, 0.5)),
                                      {"type": "UIImage", "color": [1, 1, 1, 0], "raycastTarget": True}])]}}


def write(path, data):
    path.write_text(json.dumps(data, indent=1) + "\n")


# The slot pops as its item is dealt: a canvas slot scales, its children with it.
SLOT_POP = {
    "default": "Idle",
    "states": [
        {"name": "Idle"},
        {"name": "PosMove", "next": "Idle", "clip": {"length": 0.3, "tracks": [
            {"property": "scale", "relative": True, "ease": "ease-in-out", "keys": [
                {"time": 0, "value": [1, 1]}, {"time": 0.08, "value": [1.12, 0.88]},
                {"time": 0.18, "value": [0.94, 1.08]}, {"time": 0.3, "value": [1, 1]}]}]}},
    ],
    "transitions": [{"from": "any", "trigger": "PosMove", "to": "PosMove"}],
}

# ---- scene 11 -------------------------------------------------------------------------

BALLS = ["baseball", "softball", "tennis_ball", "volleyball", "pool_ball", "rugby_ball"]
# Crates: (name, centre x, centre y, width, radius). Each radius is at least
# half the crate's drawn width's worth of the item it takes (100, 150, 200
# pixels) and about half the crate's width, so a release over the crate counts.
CRATES = [("SmallCrate", 430, 840, 260, 130), ("MediumCrate", 960, 820, 340, 170),
          ("LargeCrate", 1530, 800, 440, 210)]
SLOTS11 = [(560, 380), (960, 380), (1360, 380)]


def crate(n, name, x, y, w):
    h = w * 3 // 4
    ball = w * 3 // 10
    inside = [obj(b, [rect(int((i - 2.5) * w * 0.13), -h // 4, ball, ball, anchor=(0.5, 0.5)), image(b)],
                  active=False) for i, b in enumerate(BALLS)]
    front = obj("Front", [rect(0, 0, w, h, anchor=(0.5, 0.5)), image("ball_crate_front")])
    return obj(name, [rect(x, y, w, h), image("ball_crate_back"), {"type": "DropPoint"}],
               inside + [front], tag=CONTAINER_TAGS[n])


def scene11():
    crates = [crate(n, name, x, y, w) for n, (name, x, y, w, _) in enumerate(CRATES)]
    markers = [obj(f"Marker{n + 1}", [rect(x + w // 2 - 30, y - w * 3 // 8 - 20, 90, 90), image("star")], active=False)
               for n, (_, x, y, w, _) in enumerate(CRATES)]
    slots = [obj(f"POS{n + 1}", [rect(x, y, 220, 220), {"type": "Animator", "controller": "animations/canvas-pop.json"}])
             for n, (x, y) in enumerate(SLOTS11)]
    pool = obj("Pool", children=[obj(f"Pool_{b}", [image(b, enabled=False)], tag="PopUpObjects") for b in BALLS])
    canvas = obj("Canvas", [{"type": "Canvas"}],
                 crates + markers + slots + [home_button()] + shared_canvas_pieces(True))
    manager = obj("GameManager", [{"type": "RandomItemInstatiater"}, {
        "type": "InstantiateToPosDifferentSizes", "pos1": "POS1", "pos2": "POS2", "pos3": "POS3",
        "dragablePrefab": "templates/canvas-ball.json", "confettiWindow": "ConfettiWindow",
        "prefabObject": [f"Marker{n}" for n in (1, 2, 3)],
        "distanceToDropPoint": [r for *_, r in CRATES],
        "dpS1": "SmallCrate", "dpS2": "MediumCrate", "dpS3": "LargeCrate"}])
    objects = [camera(), obj("Background", [{"type": "SpriteRenderer", "sprite": "bg_ballfield", "sortingOrder": -100}],
                             position=(0, 0, 5)),
               pool, *audio("music_bounce"), canvas, manager]
    write(OUT / "11-ball-crates.json", {"name": "BallCrates", "background": [0.56, 0.83, 0.42], "objects": objects})
    write(OUT / "templates" / "canvas-ball.json", # Every size is grabbed over the large one's picture and about 2 mm more
    # (the slots are 400 pixels apart), so the 100-pixel ball is as easy to take.
    item_template("DragableObject", (266, 266)))


# ---- scene 12 -------------------------------------------------------------------------

# (wagon, tag, animals); the animals go to the wagon of their number.
WAGONS = [("wagon_farm", ["goat", "ox", "ram", "turkey", "donkey", "llama"]),
          ("wagon_water", ["octopus", "crab", "dolphin", "seal", "turtle", "tropical_fish"]),
          ("wagon_wild", ["lion", "giraffe", "zebra", "tiger", "gorilla", "rhinoceros"])]
# The radius takes a release anywhere over a wagon's body (its corners 230
# pixels from its centre) and stays short of the next wagon's (450 apart).
WAGON_X, WAGON_Y, WAGON_W, WAGON_H, WAGON_RADIUS = [410, 860, 1310], 900, 440, 300, 236
ROWS_Y = [235, 440, 645]  # one row of six positions per group
ROW_X = [385, 615, 845, 1075, 1305, 1535]
# The landscape rides back 200 world units at each move (the camera stays: from a
# tile it is the start scene's, which the scene cannot animate); the backdrop
# covers the whole ride.
RIDE_STEP = 200
MOVE_SECONDS = 4.0


def parade_backdrop():
    sky = obj("Sky", [{"type": "SpriteRenderer", "sprite": "parade_sky", "sortingOrder": -100}],
              position=(RIDE_STEP, 0, 5), scale=(72, 1, 1))
    hills = [obj(f"Hills{i + 1}", [{"type": "SpriteRenderer", "sprite": "parade_hills", "sortingOrder": -95}],
                 position=(x, -40, 4)) for i, x in enumerate((0, 300, 600))]
    track = [obj(f"Track{i + 1}", [{"type": "SpriteRenderer", "sprite": "parade_track", "sortingOrder": -90}],
                 position=(x, -58.1, 3)) for i, x in enumerate((0, 300, 600))]
    return [obj("Landscape", [{"type": "Animator", "controller": "animations/parade-camera.json"},
                              {"type": "EnableCameraEvents"}], children=[sky] + hills + track)]


def parade_camera_anim():
    def move(name, start, end, event):
        return {"name": name, "next": "At" + name, "tag": "Moving", "clip": {
            "length": MOVE_SECONDS,
            "tracks": [{"property": "position", "ease": "ease-in-out",
                        "keys": [{"time": 0, "value": [start, 0]}, {"time": MOVE_SECONDS, "value": [end, 0]}]}],
            # The next animals come into view before the ride ends.
            "events": [{"time": 3.0, "name": event}]}}
    return {"default": "Station", "states": [
        {"name": "Station"},
        move("Move1", 0, -RIDE_STEP, "EnableDragObjMovingPos2"), {"name": "AtMove1"},
        move("Move2", -RIDE_STEP, -2 * RIDE_STEP, "EnableDragObjMovingPos3"), {"name": "AtMove2"}],
        "transitions": [{"from": "Station", "trigger": "Move1", "to": "Move1"},
                        {"from": "AtMove1", "trigger": "Move2", "to": "Move2"}]}


def parade_train_anim():
    """The train chugs while it rides: a small squash and stretch, looped."""
    def chug(name):
        return {"name": name, "next": "Still", "length": MOVE_SECONDS, "clip": {
            "length": 0.5, "loop": True, "tracks": [{"property": "scale", "relative": True, "ease": "ease-in-out", "keys": [
                {"time": 0, "value": [1, 1]}, {"time": 0.25, "value": [1.015, 0.985]}, {"time": 0.5, "value": [1, 1]}]}]}}
    return {"default": "Still", "states": [{"name": "Still"}, chug("Move1"), chug("Move2")],
            "transitions": [{"from": "any", "trigger": "Move1", "to": "Move1"},
                            {"from": "any", "trigger": "Move2", "to": "Move2"}]}


def scene12():
    wagons = [obj(f"Wagon{n + 1}", [rect(WAGON_X[n], WAGON_Y, WAGON_W, WAGON_H), image(sprite), {"type": "DropPoint"}],
                  tag=CONTAINER_TAGS[n]) for n, (sprite, _) in enumerate(WAGONS)]
    loco = obj("Loco", [rect(1730, WAGON_Y - 20, 400, 320), image("parade_loco")])
    train = obj("Train", [rect(0, 0, 1920, 1080, anchor=(0.5, 0.5)),
                          {"type": "Animator", "controller": "animations/parade-train.json"}], wagons + [loco])
    groups = []
    for g, y in enumerate(ROWS_Y):
        positions = [obj(f"POS{g * 6 + i + 1}", [rect(x, y, 220, 220)]) for i, x in enumerate(ROW_X)]
        groups.append(obj(f"Group{g + 1}", children=positions, active=g == 0))
    pool = obj("Pool", children=[
        obj(f"Pool_{a}", [image("parade_" + a, enabled=False), {"type": "DropToNr", "dropNr": n + 1}], tag="PopUpObjects")
        for n, (_, animals) in enumerate(WAGONS) for a in animals])
    canvas = obj("Canvas", [{"type": "Canvas"}], [train] + groups + [home_button()] + shared_canvas_pieces(False))
    manager = obj("GameManager", [{"type": "RandomItemInstatiater"}, {
        "type": "InstantiateToPosMoving", "pos": [f"POS{n}" for n in range(1, 19)],
        "dragablePrefab": "templates/canvas-animal.json", "confettiWindow": "ConfettiWindow",
        "distanceToDropPoint": [WAGON_RADIUS] * 3, "camAnim": "Landscape", "trainTrackAnim": "Train",
        "pos2GO": "Group2", "pos3GO": "Group3"}])
    objects = [camera(), *parade_backdrop(), pool, *audio("music_march"), canvas, manager]
    write(OUT / "12-animal-parade.json", {"name": "AnimalParade", "background": [0.42, 0.75, 0.96], "objects": objects})
    write(OUT / "templates" / "canvas-animal.json", # The picture and what the 230-pixel columns leave between neighbours; the
    # rows, 205 pixels apart, leave no more.
    item_template("DragableObjectMoving", (226, 204)))
    write(OUT / "animations" / "parade-camera.json", parade_camera_anim())
    write(OUT / "animations" / "parade-train.json", parade_train_anim())


def main():
    write(OUT / "animations" / "canvas-pop.json", SLOT_POP)
    scene11()
    scene12()


if __name__ == "__main__":
    if sys.argv[1:2] == ["--out"]:
        OUT = pathlib.Path(sys.argv[2])
        for sub in ("animations", "templates"):
            (OUT / sub).mkdir(parents=True, exist_ok=True)
    main()
