#!/usr/bin/env python3
"""The layering check finds what it is for: in a small tree with one fault
planted per case it prints that fault and exits 1; a clean tree, and app/'s
long files without --app-fails, exit 0 (the run on the project is
Layering.GameKeepsItsLayers).

    tools/test_layering.py
"""
import pathlib
import subprocess
import sys
import tempfile

CHECK = pathlib.Path(__file__).resolve().parent / "layering.py"

CLEAN = {
    "game/navigation/menu.cpp": '#include "game/navigation/menu.h"\n#include "game/shared/panda.h"\n'
    '#include "platform/core/engine.h"\n#include <vector>\n',
    "game/sorting/deal.cpp": '#include "game/navigation/camera_target_dont_destroy.h"\n',
    "game/shared/pool.h": "#pragma once\n" + "int x;\n" * 299,
    "app/native/main.cpp": '#include <SDL2/SDL.h>\n#include "game/register.h"\n',
}

# (what, the files planted over the clean tree, flags, a fragment of the report, exit code)
CASES = [
    ("the clean tree", {}, [], "layering: 0 in game/, 0 in app/", 0),
    ("a game file of 301 lines", {"game/shared/pool.h": "int x;\n" * 301}, [],
     "game/shared/pool.h: 301 lines (at most 300)", 1),
    ("navigation including a canvas game", {"game/navigation/cam.cpp": '#include "game/canvas/train.h"\n'}, [],
     'game/navigation/cam.cpp:1: includes "game/canvas/train.h": game/navigation may not include', 1),
    ("navigation including a sorting game", {"game/navigation/cam.h": '#pragma once\n# include "game/sorting/x.h"\n'},
     [], 'game/navigation/cam.h:2: includes "game/sorting/x.h"', 1),
    ("game including app", {"game/shared/a.cpp": '#include "app/native/native_input.h"\n'}, [],
     'game/shared/a.cpp:1: includes "app/native/native_input.h": game/ includes only game/ and platform/', 1),
    ("game including a library", {"game/shared/b.cpp": "#include <nlohmann/json.hpp>\n"}, [],
     "game/shared/b.cpp:1: includes <nlohmann/json.hpp>: game/ uses only the standard library", 1),
    ("an app file of 400 lines, reported", {"app/web/main.cpp": "int y;\n" * 400}, [],
     "app/web/main.cpp: 400 lines (at most 300) (app/: reported, not yet a failure)", 0),
    ("an app file of 400 lines with --app-fails", {"app/web/main.cpp": "int y;\n" * 400}, ["--app-fails"],
     "app/web/main.cpp: 400 lines (at most 300)\n", 1),
]


def main():
    failures = 0
    for what, planted, flags, fragment, code in CASES:
        with tempfile.TemporaryDirectory(prefix="sortplay-layering-") as tmp:
            root = pathlib.Path(tmp)
            for rel, text in {**CLEAN, **planted}.items():
                (root / rel).parent.mkdir(parents=True, exist_ok=True)
                (root / rel).write_text(text)
            run = subprocess.run([sys.executable, str(CHECK), "--root", tmp, *flags], capture_output=True, text=True)
            ok = run.returncode == code and fragment in run.stdout
            if not ok:
                failures += 1
                print(f"FAIL {what}: exit {run.returncode} (want {code}), want {fragment!r} in:\n{run.stdout}")
            else:
                print(f"ok   {what}")
    print(f"{len(CASES) - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
