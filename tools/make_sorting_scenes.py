#!/usr/bin/env python3
"""Writes the scene files of scenes 2, 4 and 5 from a short description of
each, taking the pieces every game scene shares (camera, panda, sound table,
hint controller, progress bar, completion window and whatever scene 1 has
besides its own game) from scenes/01-colour-baskets.json, so that a change
there reaches these scenes the next time this runs:

    python3 tools/make_sorting_scenes.py [--out DIR]

The results are kept in the repository; edit this script, not the files.
"""

import copy
import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from make_sorting_art import animal_at_home  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent
SCENES = ROOT / "scenes"
# Where the files are written: scenes/, or the folder given with --out (the
# scene-generator test writes to a temporary one and compares).
OUT = SCENES

# Objects of scene 1 that belong to its own game; everything else is shared.
SCENE1_OWN = {"Background", "Sun", "SunCloud", "Basket1", "Basket2", "Basket3", "POS1", "POS2", "POS3", "Pool",
              "GameManager", "GameAudio"}

CONTAINER_TAGS = ["DropPoint"] + [f"DropPoint{n}" for n in range(2, 11)]


def sprite(name, order, enabled=True):
    c = {"type": "SpriteRenderer", "sprite": name, "sortingOrder": order}
    if not enabled:
        c["enabled"] = False
    return c


def obj(name, position=(0, 0), components=(), children=(), tag=None, active=True, scale=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    o["position"] = [position[0], position[1], 0]
    if scale is not None:
        o["scale"] = [scale, scale, 1]
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


# These scenes are laid out for a camera of orthographic size 60 (9 logical
# pixels per world unit); scene 1's shared world objects are brought to that
# scale whatever scene 1's own camera is.
ORTHOGRAPHIC_SIZE = 60


def shared_objects():
    scene1 = json.loads((SCENES / "01-colour-baskets.json").read_text())
    shared = [copy.deepcopy(o) for o in scene1["objects"] if o["name"] not in SCENE1_OWN]
    camera = next(c for o in shared for c in o.get("components", []) if c["type"] == "Camera")
    k = ORTHOGRAPHIC_SIZE / camera.get("orthographicSize", ORTHOGRAPHIC_SIZE)
    camera["orthographicSize"] = ORTHOGRAPHIC_SIZE
    for o in shared:
        if any(c["type"] == "Camera" for c in o.get("components", [])):
            continue
        if "position" in o:
            o["position"] = [round(o["position"][0] * k, 3), round(o["position"][1] * k, 3), o["position"][2]]
        if "scale" in o:
            o["scale"] = [round(o["scale"][0] * k, 3), round(o["scale"][1] * k, 3), o["scale"][2]]
        if o["name"] == "StartCloud":
            o["position"] = [100, 47, 0]  # clear of the slots, right of the progress bar
    return shared


# Drawing orders: a picture let go slides home and rests above its slot's
# bubble (-10), every container (-20 and what it shows) and the backdrop
# (-100); the dealt item rests at 5 and a release gives it back 0.
SLOT_ORDER, CONTAINER_ORDER = -10, -20


def slots(y, xs, pad):
    return [obj(f"POS{i}", (x, y), [sprite(pad, SLOT_ORDER), {"type": "Animator", "controller": "animations/slot.json"}])
            for i, x in enumerate(xs, start=1)]


def pool(pictures):
    """pictures: (sprite, container number)."""
    return obj("Pool", children=[
        obj(f"Pool_{name}", tag="PopUpObjects",
            components=[sprite(name, 0, enabled=False), {"type": "DropToNr", "dropNr": nr}])
        for name, nr in pictures])


def music(clip):
    return obj("GameAudio", components=[{"type": "AudioSource", "clip": clip, "loop": True, "playOnAwake": True,
                                         "volume": 1.0}])


def write(file, name, background, objects):
    scene = {"name": name, "background": background, "objects": objects}
    (OUT / file).write_text(json.dumps(scene, indent=1) + "\n")


def slot_game(controller_extra):
    base = {
        "type": "ManagerPos", "sceneStartCloud": "StartCloud", "cameraSceneTarget": "CameraTarget",
        "pos1": "POS1", "pos2": "POS2", "pos3": "POS3", "scalePrefab": [1.5, 1.5, 1],
        "confettiWindow": "ConfettiWindow", "distanceToDropPoint": [], "completeSound": 6,
        "gameAudioTrack": "GameAudio", "pos1Anim": "POS1", "pos2Anim": "POS2", "pos3Anim": "POS3",
    }
    base.update(controller_extra)
    return obj("GameManager", components=[{"type": "RandomItemInstatiater"}, base])


def shown(name, x, y, scale, order=CONTAINER_ORDER + 2):
    return obj(f"{name}_shown", (x, y), [sprite(name, order)], active=False, scale=scale)


# ---- scene 4: vehicles sorted by where they go ----------------------------------------

VEHICLES = [("road", ["car", "bus", "fire_engine", "tractor"]),
            ("water", ["sailboat", "speedboat", "ship", "canoe"]),
            ("sky", ["airplane", "helicopter", "rocket", "parachute"])]


def scene4():
    objects = [obj("Background", components=[sprite("bg_roads", -100)])]
    objects[0]["position"][2] = 5
    objects += slots(24, [-62, 0, 62], "slot_big")
    for i, (zone, vehicles) in enumerate(VEHICLES):
        # The sorted vehicles stand two by two on the card, each big enough to
        # be seen landing there.
        children = [shown(v, -6.5 + 13 * (k % 2), 5.5 - 11 * (k // 2), 0.7) for k, v in enumerate(vehicles)]
        # At 0.96 the card's picture (241 x 218 logical pixels) lies within the
        # slot game's fixed 13-unit drop box (234 x 234 at this camera).
        objects.append(obj(f"Zone_{zone}", (-62 + 62 * i, -30), [sprite(f"zone_{zone}", CONTAINER_ORDER),
                                                                  {"type": "DropPoint"}],
                           children, tag=CONTAINER_TAGS[i], scale=0.96))
    objects.append(pool([(v, i + 1) for i, (_, vs) in enumerate(VEHICLES) for v in vs]))
    objects.append(music("music_vehicles"))
    names = [v for _, vs in VEHICLES for v in vs]
    objects.append(slot_game({"dragablePrefab": "templates/vehicle-item.json", "objectNames": names,
                              "completePrefabs": [f"{n}_shown" for n in names]}))
    return objects


# ---- scene 5: three hungry animals, each fed its own food -----------------------------

HUNGRY = [("rabbit", "orange", ["carrot", "leafy_green", "broccoli", "cucumber"]),
          ("monkey", "blue", ["banana", "pineapple", "watermelon", "grapes"]),
          ("dog", "red", ["bone", "meat_on_bone", "poultry_leg", "hot_dog"])]


def scene5():
    objects = [obj("Background", components=[sprite("bg_picnic", -100)])]
    objects[0]["position"][2] = 5
    objects += slots(26, [-62, 0, 62], "slot_big")
    for i, (animal, colour, foods) in enumerate(HUNGRY):
        # Fed food heaps up in the bowl, in front of the animal and behind the
        # bowl's rim; the animal munches ("Activate") when fed.
        children = [obj("Animal", (0, 5), [sprite(f"hungry_{animal}", CONTAINER_ORDER - 2)]),
                    obj("Bowl", (0, -12), [sprite(f"bowl_{colour}", CONTAINER_ORDER + 1)])]
        children += [shown(f, -7.5 + 5 * k, -6.5, 0.5, CONTAINER_ORDER) for k, f in enumerate(foods)]
        objects.append(obj(f"Hungry_{animal}", (-62 + 62 * i, -28),
                           [{"type": "DropPoint"}, {"type": "Animator", "controller": "animations/munch.json"}],
                           children, tag=CONTAINER_TAGS[i]))
    objects.append(pool([(f, i + 1) for i, (_, _, fs) in enumerate(HUNGRY) for f in fs]))
    objects.append(music("music_feeding"))
    names = [f for _, _, fs in HUNGRY for f in fs]
    objects.append(slot_game({"dragablePrefab": "templates/feeding-item.json", "objectNames": names,
                              "completePrefabs": [f"{n}_shown" for n in names]}))
    return objects


# ---- scene 2: ten animals, each into its own home ------------------------------------

ANIMAL_HOMES = [("hen", "coop"), ("bee", "hive"), ("fish", "bowl"), ("dog", "kennel"), ("bird", "nest"),
                ("bunny", "hutch"), ("mouse", "hole"), ("horse", "stable"), ("spider", "web"), ("pond_frog", "pond")]


def scene2(shared):
    objects = [obj("Background", components=[sprite("bg_farm", -100)])]
    objects[0]["position"][2] = 5
    objects += slots(28, [-52, -18, 16], "slot_big")
    for i, (animal, home) in enumerate(ANIMAL_HOMES):
        # Two rows of five homes; a filled home shows its animal at the door.
        x, y = -84 + 42 * (i % 5), -4 - 32 * (i // 5)
        (dx, dy), scale = animal_at_home(home)
        filled = obj(f"{home}_with_{animal}", components=[sprite(f"home_{home}", CONTAINER_ORDER)], active=False,
                     children=[obj(f"{animal}_at_home", (round(dx, 2), round(dy, 2)),
                                   [sprite(animal, CONTAINER_ORDER + 1)],
                                   scale=round(scale, 3))])
        objects.append(obj(f"Home_{home}", (x, y), [sprite(f"home_{home}", CONTAINER_ORDER), {"type": "DropPoint"}],
                           [filled],
                           tag=CONTAINER_TAGS[i]))
    objects.append(pool([(animal, i + 1) for i, (animal, _) in enumerate(ANIMAL_HOMES)]))
    objects.append(music("music_animals"))
    objects.append(obj("GameManager", components=[{"type": "RandomItemInstatiater"}, {
        "type": "ManagerMulti", "sceneStartCloud": "StartCloud", "cameraSceneTarget": "CameraTarget",
        "pos1": "POS1", "pos2": "POS2", "pos3": "POS3", "dragablePrefab": "templates/multi-item.json",
        "confettiWindow": "ConfettiWindow", "scalePrefab": [1.5, 1.5, 1], "completeSound": 6,
        "completePrefabs": [f"{home}_with_{animal}" for animal, home in ANIMAL_HOMES],
        "gameAudioTrack": "GameAudio", "pos1Anim": "POS1", "pos2Anim": "POS2", "pos3Anim": "POS3",
        # 15 units (a 270 x 270 box): the widest home's opening, the pond's
        # water (263 pixels), lies within it; the neighbours' doors stay outside.
        "distanceToDropPoint": 15}]))
    for o in shared:
        if o["name"] == "Panda":  # beside the slots, above the homes
            o["position"], o["scale"] = [76, 22, 0], [0.7, 0.7, 1]
    return objects + shared


def main():
    shared = shared_objects()
    write("02-animal-homes.json", "AnimalHomes", [0.6, 0.83, 0.97], scene2(copy.deepcopy(shared)))
    write("04-road-water-sky.json", "RoadWaterSky", [0.6, 0.82, 0.97], scene4() + copy.deepcopy(shared))
    write("05-feeding.json", "Feeding", [0.62, 0.84, 0.98], scene5() + copy.deepcopy(shared))


if __name__ == "__main__":
    if sys.argv[1:2] == ["--out"]:
        OUT = pathlib.Path(sys.argv[2])
        for sub in ("animations", "templates"):
            (OUT / sub).mkdir(parents=True, exist_ok=True)
    main()
