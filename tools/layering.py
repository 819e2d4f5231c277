#!/usr/bin/env python3
"""The layers of the game code, checked.

Prints every C++ file of game/ and app/ over 300 lines, every include arrow
from game/navigation into game/canvas or game/sorting, and every include of
game/ that reaches past its layer: anything but game/, platform/ and the
standard library (app/ included). Exits 1 when game/ has any of these;
app/'s long files are reported and fail only with --app-fails.

  tools/layering.py [--root DIR] [--app-fails]
"""
import argparse
import pathlib
import re
import sys

MAX_LINES = 300
SOURCES = (".cpp", ".h", ".hpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
# game/navigation is below the games: it may not reach into them.
NAVIGATION_MAY_NOT_REACH = ("game/canvas/", "game/sorting/")


def sources(root, folder):
    base = root / folder
    if not base.is_dir():
        return []
    return sorted(p for p in base.rglob("*") if p.is_file() and p.suffix in SOURCES)


def long_files(root, folder):
    out = []
    for path in sources(root, folder):
        lines = path.read_text(encoding="utf-8", errors="replace").count("\n")
        if lines > MAX_LINES:
            out.append(f"{path.relative_to(root)}: {lines} lines (at most {MAX_LINES})")
    return out


def standard_header(name):
    # The standard library's headers have no folder and no extension.
    return "/" not in name and "." not in name


def include_faults(root):
    out = []
    for path in sources(root, "game"):
        rel = path.relative_to(root).as_posix()
        text = path.read_text(encoding="utf-8", errors="replace")
        for number, line in enumerate(text.splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            quote, name = m.groups()
            where = f"{rel}:{number}: includes {quote}{name}{'>' if quote == '<' else quote}"
            if quote == "<":
                if not standard_header(name):
                    out.append(f"{where}: game/ uses only the standard library and platform/")
            elif not name.startswith(("game/", "platform/")):
                out.append(f"{where}: game/ includes only game/ and platform/")
            elif rel.startswith("game/navigation/") and name.startswith(NAVIGATION_MAY_NOT_REACH):
                out.append(f"{where}: game/navigation may not include game/canvas or game/sorting")
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=pathlib.Path(__file__).resolve().parent.parent, type=pathlib.Path)
    parser.add_argument("--app-fails", action="store_true", help="app/'s long files fail the check too")
    args = parser.parse_args()
    root = args.root.resolve()

    game = long_files(root, "game") + include_faults(root)
    app = long_files(root, "app")
    for line in game:
        print(line)
    for line in app:
        print(line + ("" if args.app_fails else " (app/: reported, not yet a failure)"))
    failing = len(game) + (len(app) if args.app_fails else 0)
    print(f"layering: {len(game)} in game/, {len(app)} in app/")
    return 1 if failing else 0


if __name__ == "__main__":
    sys.exit(main())
