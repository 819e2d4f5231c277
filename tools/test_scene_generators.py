#!/usr/bin/env python3
"""Every scene generator (tools/make_*_scenes.py, tools/make_*_scene.py) run
again into a temporary folder must write exactly the files kept in scenes/:
a hand edit of a generated scene, or a generator change not run again, is a
fault. One line per file that differs or is missing; exits 1 if any."""
import difflib
import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent


def main():
    generators = sorted(ROOT.glob("tools/make_*_scenes.py")) + sorted(ROOT.glob("tools/make_*_scene.py"))
    faults = []
    if not generators:
        faults.append("no scene generator found in tools/")
    for gen in generators:
        with tempfile.TemporaryDirectory() as tmp:
            r = subprocess.run([sys.executable, str(gen), "--out", tmp], capture_output=True, text=True)
            if r.returncode != 0:
                faults.append(f"{gen.name}: exits {r.returncode}: {r.stderr.strip()}")
                continue
            written = sorted(p for p in pathlib.Path(tmp).rglob("*") if p.is_file())
            if not written:
                faults.append(f"{gen.name}: writes nothing into the folder --out names")
            for made in written:
                rel = made.relative_to(tmp)
                kept = ROOT / "scenes" / rel
                if not kept.exists():
                    faults.append(f"{gen.name}: writes scenes/{rel}, which is not in the repository")
                    continue
                a, b = kept.read_text().splitlines(), made.read_text().splitlines()
                if a != b:
                    diff = list(difflib.unified_diff(a, b, f"scenes/{rel}", f"{gen.name} --out", n=1, lineterm=""))
                    faults.append(f"{gen.name}: scenes/{rel} differs from what it writes:\n" + "\n".join(diff[:40]))
    for f in faults:
        print(f)
    print(f"scene generators: {len(generators)} run, {len(faults)} faults", file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
