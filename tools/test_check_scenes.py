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
        os.symlink(os.path.join(ROOT, "assets"), os.path.join(root, "assets"))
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
        # Scene 4 does not load.
        edit(os.path.join(scenes, "04-road-water-sky.json"), lambda d: d.update(colour="blue"))
        r = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "check_scenes.py"), "--root", root, binary],
                           capture_output=True, text=True)
    lines = r.stdout.splitlines()
    expected = [
        ("scenes/01-colour-baskets.json: objects[6]: home control HomeButton is not in a top corner", 1),
        ("scenes/01-colour-baskets.json: objects[15].components[1].sounds: sound 0 is played", 1),
        ("scenes/01-colour-baskets.json: objects: draggable Item(Clone)", 1),
        ("scenes/01-colour-baskets.json: objects[16].components[1].controller: animations/panda.json has no trigger \"happy", None),
        ("scenes/04-road-water-sky.json: does not load: ", 1),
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
