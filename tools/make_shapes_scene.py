#!/usr/bin/env python3
"""Writes scene 8, the shape puzzle (scenes/08-shapes.json), and its two
animation controllers (scenes/animations/thrower.json, shape-placed.json).

Everything of the puzzle lives on the canvas, in logical pixels of the
1920 x 1080 safe area: the backdrop (2520 x 1440 around the safe area), the
board with the nine dashed outlines in a 3 x 3 grid, three parking pads, the
thrower on the left, the nine shapes and their thrown copies, the home
control and the completion window. Like the other generators the result is
kept in the repository; run it again after changing the layout:

    python3 tools/make_shapes_scene.py [--out DIR]
"""

import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SCENES = ROOT / "scenes"
# Where the files are written: scenes/, or the folder given with --out (the
# scene-generator test writes to a temporary one and compares).
OUT = SCENES

SHAPES = ["pentagon", "square", "triangle", "rectangle", "heart", "oval", "circle", "star", "hexagon"]
CELL_X, CELL_Y = (1060, 1360, 1660), (240, 540, 840)  # outline grid on the board
PIECE = 280            # shapes and outlines (their pictures leave ~1 mm of margin for the grab area)
PADS = [(640, 220), (640, 540), (640, 860)]
THROWER = (250, 760)   # centre of the body, 414 x 468
SHOULDER = (403, 796)  # the throwing arm's pivot
HAND = (540, 660)      # where a thrown copy starts
SPEED = 1500           # pixels per second: a flight takes a third of a second


def rect(x, y, w, h=None, anchor=(0, 0)):
    return {"type": "UIRect", "anchor": list(anchor), "anchoredPosition": [x, y], "size": [w, h or w]}


def image(sprite, hits=False):
    return {"type": "UIImage", "sprite": sprite, "raycastTarget": hits}


def title(name):
    return name[0].upper() + name[1:]


def scene():
    outlines = []
    for i, shape in enumerate(SHAPES):
        outlines.append({"name": title(shape) + "Empty", "components": [
            rect(CELL_X[i % 3], CELL_Y[i // 3], PIECE), image("outline_" + shape),
            {"type": "OutlineFilled", "onFilled": [{"object": title(shape), "op": "SetTrigger", "string": "Placed"}]}]})
    pads = [{"name": f"Pad{k + 1}", "components": [rect(x, y, 280), image("shape_pad")]} for k, (x, y) in enumerate(PADS)]
    positions = [{"name": f"POS{k + 1}", "components": [rect(x, y, 10)]} for k, (x, y) in enumerate(PADS)]
    shapes = [{"name": title(s), "active": False, "components": [
        rect(HAND[0], HAND[1], PIECE), image("shape_" + s, hits=True),
        {"type": "AudioSource", "clip": "correct"},
        {"type": "Animator", "controller": "animations/shape-placed.json"},
        {"type": "CanvasPointerEvents", "onDrag": [{"object": "ShapeBoard", "op": "Drag" + title(s)}],
         "onUp": [{"object": "ShapeBoard", "op": "Drop" + title(s)}]}]} for s in SHAPES]
    copies = [{"name": title(s) + "Anim", "active": False, "components": [
        rect(HAND[0], HAND[1], PIECE), image("shape_" + s)]} for s in SHAPES]
    board_fields = {s: title(s) for s in SHAPES}
    board_fields.update({s + "Empty": title(s) + "Empty" for s in SHAPES})
    thrower = {"name": "Thrower", "components": [
        rect(THROWER[0], THROWER[1], 414, 468), image("thrower_body"),
        {"type": "AudioSource", "clip": "whoosh"},
        {"type": "Animator", "controller": "animations/thrower.json"}],
        "children": [{"name": "Arm", "components": [
            rect(SHOULDER[0] - (THROWER[0] - 207), SHOULDER[1] - (THROWER[1] - 234), 432), image("thrower_arm_down")]}]}
    confetti = {"name": "ConfettiWindow", "active": False, "components": [
        {"type": "UIRect", "size": [1920, 1080]},
        {"type": "ConfettiScript", "confettiPrefab": "templates/confetti-piece.json",
         "colorArray": [[1, 0.31, 0.43], [1, 0.79, 0.16], [0.21, 0.66, 1], [0.31, 0.82, 0.42], [0.7, 0.42, 1],
                        [1, 0.6, 0.18], [1, 0.5, 0.78]]}],
        "children": [{"name": "WindowCard", "components": [{"type": "UIRect", "size": [990, 630]},
                                                           image("window_complete")]},
                     {"name": "TwinkleL", "components": [
                         {"type": "UIRect", "anchoredPosition": [-400, -190], "size": [90, 90]}, image("confetti_1"),
                         {"type": "ImageAnimator", "frameArray": ["confetti_1", "confetti_2", "confetti_3",
                                                                  "confetti_4", "confetti_5"]},
                         {"type": "DisableGo", "maxTime": 4}]},
                     {"name": "TwinkleR", "components": [
                         {"type": "UIRect", "anchoredPosition": [400, -190], "size": [90, 90]}, image("confetti_3"),
                         {"type": "ImageAnimator", "frameArray": ["confetti_3", "confetti_4", "confetti_5",
                                                                  "confetti_1", "confetti_2"]},
                         {"type": "DisableGo", "maxTime": 4}]}]}
    home = {"name": "HomeButton", "components": [
        rect(132, 126, 216), dict(image("home_button", hits=True), roundHit=True),
        {"type": "StartSceneLoader", "onBack": True},
        {"type": "CanvasPointerEvents", "onClick": [{"object": "HomeButton", "op": "ReturnToMain"}]}]}
    canvas = {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Backdrop", "components": [rect(0, 0, 2520, 1440, anchor=(0.5, 0.5)), image("bg_playroom")]},
        {"name": "ShapeBoard", "components": [
            rect(1360, 540, 1000, 960), image("shape_board"),
            dict({"type": "Manager", "transformObjectsScript": "Conveyor"}, **board_fields)]},
        *outlines, *pads, thrower, *positions, *shapes, *copies, home, confetti]}
    conveyor = {"name": "Conveyor", "components": [{"type": "TransformObjects", "confettiWindow": "ConfettiWindow",
                "shapeObjects": [title(s) + "Anim" for s in SHAPES], "anim": "Thrower", "pos1": "POS1",
                "pos2": "POS2", "pos3": "POS3", "speed": SPEED, "manager": "ShapeBoard"}]}
    camera = {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [
        {"type": "Camera", "orthographicSize": 60}, {"type": "FollowCamera"}, {"type": "CameraDontDestroyPos"}]}
    music = {"name": "GameAudio", "components": [
        {"type": "AudioSource", "clip": "music_bounce", "loop": True, "playOnAwake": True, "volume": 0.5}]}
    return {"name": "ShapePuzzle", "background": [0.85, 0.92, 1], "objects": [camera, music, canvas, conveyor]}


def thrower():
    """Wind back, fling the arm up (the copy leaves the hand), let it fall; the body bounces. The
    whoosh plays from the clip's first frame."""
    clip = {"length": 0.6, "events": [{"time": 0, "name": "Play"}], "tracks": [
        {"path": "Arm", "property": "sprite", "keys": [
            {"time": 0, "value": "thrower_arm_back"}, {"time": 0.08, "value": "thrower_arm_up"},
            {"time": 0.4, "value": "thrower_arm_down"}]},
        {"property": "scale", "relative": True, "ease": "ease-in-out", "keys": [
            {"time": 0, "value": [1, 1]}, {"time": 0.08, "value": [1.06, 0.94]}, {"time": 0.2, "value": [0.96, 1.05]},
            {"time": 0.4, "value": [1.02, 0.98]}, {"time": 0.6, "value": [1, 1]}]}]}
    return {"default": "Idle", "states": [{"name": "Idle"}, {"name": "Throw", "next": "Idle", "clip": clip}]}


def shape_placed():
    """A placed shape pops and settles, with its sound."""
    clip = {"length": 0.45, "events": [{"time": 0, "name": "Play"}], "tracks": [
        {"property": "scale", "relative": True, "ease": "ease-in-out", "keys": [
            {"time": 0, "value": [1, 1]}, {"time": 0.12, "value": [1.22, 1.22]}, {"time": 0.26, "value": [0.94, 0.94]},
            {"time": 0.36, "value": [1.04, 1.04]}, {"time": 0.45, "value": [1, 1]}]}]}
    return {"default": "Idle", "states": [{"name": "Idle"}, {"name": "Placed", "next": "Idle", "clip": clip}],
            "transitions": [{"from": "any", "trigger": "Placed", "to": "Placed"}]}


def main():
    (OUT / "08-shapes.json").write_text(json.dumps(scene(), indent=1) + "\n")
    (OUT / "animations" / "thrower.json").write_text(json.dumps(thrower(), indent=1) + "\n")
    (OUT / "animations" / "shape-placed.json").write_text(json.dumps(shape_placed(), indent=1) + "\n")


if __name__ == "__main__":
    if sys.argv[1:2] == ["--out"]:
        OUT = pathlib.Path(sys.argv[2])
        for sub in ("animations", "templates"):
            (OUT / sub).mkdir(parents=True, exist_ok=True)
    main()
