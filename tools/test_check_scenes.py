#!/usr/bin/env python3
"""The scene checker finds what it is for: on a copy of the project's scenes
with one fault planted per scene, it prints each fault once with its file and
JSON path, and exits 1; on the scenes as they are it exits 0 (that run is
SceneChecker.EveryListedScene).

    tools/test_check_scenes.py HEADLESS_BIN
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def edit(path, change):
    with open(path) as f:
        doc = json.load(f)
    change(doc)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)


def named(doc, name):
    return next(o for o in doc["objects"] if o["name"] == name)


def component(o, kind):
    return next(c for c in o["components"] if c["type"] == kind)


def main():
    binary = sys.argv[1]
    with tempfile.TemporaryDirectory() as root:
        shutil.copytree(os.path.join(ROOT, "scenes"), os.path.join(root, "scenes"))
        # A copy of the assets (the game reads no file whose real path leaves the root's assets/).
        shutil.copytree(os.path.join(ROOT, "assets"), os.path.join(root, "assets"))
        scenes = os.path.join(root, "scenes")
        # Scene 1: the home control at the bottom, and the correct-drop sound gone from the table.
        def scene1(doc):
            named(doc, "HomeButton")["position"][1] = -20
            component(named(doc, "AudioManager"), "AudioManager")["sounds"][0] = ""
            for slot in ("POS1", "POS2", "POS3"):  # pictures dealt at half their size
                named(doc, slot)["scale"] = [0.5 * v for v in named(doc, slot).get("scale", [1, 1, 1])]
        edit(os.path.join(scenes, "01-colour-baskets.json"), scene1)

        # The panda's controller without its cheers.
        edit(os.path.join(scenes, "animations", "panda.json"),
             lambda c: c.update(transitions=[t for t in c["transitions"] if not t["trigger"].startswith("happy")]))
        # The red basket's picture without its opening; a wagon's opening of the wrong shape.
        def openings(doc):
            del doc["sprites"]["basket_red"]["opening"]
            doc["sprites"]["wagon_farm"]["opening"] = {"circle": [1, 2]}
        edit(os.path.join(root, "assets", "sprites.json"), openings)
        # Scene 3's boxes too narrow for the large box's opening; scene 2's so wide that
        # they reach into the neighbours' homes and far past their own.
        edit(os.path.join(scenes, "03-toy-boxes.json"),
             lambda d: component(named(d, "GameManager"), "ManagerDifferentSizes").update(distanceToDropPointX=15))
        edit(os.path.join(scenes, "02-animal-homes.json"),
             lambda d: component(named(d, "GameManager"), "ManagerMulti").update(distanceToDropPoint=30))
        # Scene 6's middle slot drawn above the picture let go; scene 10's first
        # slot first on the canvas, under every shelf spot.
        edit(os.path.join(scenes, "06-farmyard.json"),
             lambda d: component(named(d, "POS2"), "SpriteRenderer").update(sortingOrder=0))
        def slot_first(doc):
            canvas = named(doc, "Canvas")
            slot = next(c for c in canvas["children"] if c["name"] == "POS1")
            canvas["children"] = [slot] + [c for c in canvas["children"] if c is not slot]
        edit(os.path.join(scenes, "10-toy-shelves.json"), slot_first)
        # Scene 4 does not load.
        edit(os.path.join(scenes, "04-road-water-sky.json"), lambda d: d.update(colour="blue"))
        # Scene 5 nested 20,000 objects deep (the checker once died of RecursionError).
        with open(os.path.join(scenes, "05-feeding.json"), "w") as f:
            f.write('{"objects":[' + '{"name":"N","children":[' * 19999 + '{"name":"N"}' + ']}' * 19999 + ']}')
        r = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "check_scenes.py"), "--root", root, binary],
                           capture_output=True, text=True)
    lines = r.stdout.splitlines()
    expected = [
        ("scenes/01-colour-baskets.json: objects[6]: home control HomeButton is not in a top corner", 1),
        ("scenes/01-colour-baskets.json: objects[15].components[1].sounds: sound 0 is played", 1),
        ("scenes/01-colour-baskets.json: objects: draggable Item(Clone)", 1),
        ("scenes/01-colour-baskets.json: objects[16].components[1].controller: animations/panda.json has no trigger \"happy", None),
        ("scenes/04-road-water-sky.json: does not load: ", 1),
        ("scenes/05-feeding.json: does not load: scenes/05-feeding.json: /objects/0" + "/children/0" * 81 +
         ": nested deeper than 164 levels", 1),
        ("scenes/01-colour-baskets.json: objects[7]: container Basket1 has no drawn opening", 1),
        ("assets/sprites.json: sprites.wagon_farm.opening: expected [x0, y0, x1, y1]", 1),
        ("scenes/03-toy-boxes.json: objects[7]: a release with the picture's centre at (1048, 716), over the "
         "opening of LargeBox, does not count", 1),
        ("scenes/02-animal-homes.json: objects[4]: the drop zone of Home_coop (a 540 x 540 px box, "
         "the box rule of FingersTouchMulti on Item(Clone), 270 px", None),
        ("scenes/02-animal-homes.json: objects[8]: the drop zone of Home_nest (a 540 x 540 px box, "
         "the box rule of FingersTouchMulti on Item(Clone), 270 px as the running scene reports it) reaches 8.6 mm "
         "past its picture", 1),
        ("scenes/06-farmyard.json: objects[16].components[0].sortingOrder: POS2 draws at 0, not below the "
         "picture let go", 1),
        ("scenes/10-toy-shelves.json: objects[5].children[0]: slot POS1 comes before container Spot_teddy_bear", 1),
    ]
    ok = r.returncode == 1
    for text, count in expected:
        found = sum(l.startswith(text) for l in lines)
        if found == 0 or (count is not None and found != count):
            print(f"expected {count or 'some'} line(s) starting '{text}', found {found}")
            ok = False
    if not ok:
        print("checker output:\n" + r.stdout + r.stderr)
        return 1
    print(f"scene checker found all {len(expected)} planted faults ({len(lines)} lines)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
