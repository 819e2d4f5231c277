#!/usr/bin/env python3
"""Puts the web page together in PAGE (beside game.js and game.wasm, which the
linker writes there):

- the static page files (index.html, icon), the icons as PNG and the web app
  manifest;
- the data file the game reads at /sortplay before its first frame: game.data
  and its loader game.data.js, made by emscripten's file packager from
  scenes/ (each file without the blanks between its tokens, from copies in
  page-data/ beside PAGE), the sprite and sound catalogs, the atlas table and
  the shared and start-scene atlas pages but its "later" ones (only what the
  game reads: no art sources);
- the files the game fetches after its first frame (app/web/scene_fetch.h),
  plain under assets/: the start scene's later pages, the other scenes' atlas
  pages and the sound clips;
- the service worker sw.js, whose cache name is a hash of every page file, so
  each build that changes the page installs a new worker.

Files are rewritten only when their content changes, and the data file is
packed again only when one of its inputs changed.

  pack_page.py --page DIR --source ROOT --assets BUILT_ASSETS --web APP_WEB
               --file-packager PATH [--rsvg PATH]
"""
import argparse
import hashlib
import json
import os
import subprocess
import sys

MOUNT = "/sortplay"


def write_if_changed(path, data):
    if isinstance(data, str):
        data = data.encode()
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return False
    except FileNotFoundError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)
    return True


def read(path):
    with open(path, "rb") as f:
        return f.read()


def fail(message):
    print(f"pack_page: {message}", file=sys.stderr)
    sys.exit(1)


def without_blanks(text):
    """JSON text with the white space between its tokens left out (strings and
    numbers kept byte for byte): fewer bytes to download and to parse."""
    out, in_string, escaped = bytearray(), False, False
    for c in text:
        if in_string:
            out.append(c)
            if escaped:
                escaped = False
            elif c == 0x5C:  # backslash
                escaped = True
            elif c == 0x22:  # quote
                in_string = False
        elif c not in b" \t\r\n":
            out.append(c)
            in_string = c == 0x22
    return bytes(out)


def compact_scenes(files, staging):
    """The scene files as packed: copies without blanks under STAGING."""
    out = []
    for src, dst in files:
        if dst.startswith(f"{MOUNT}/scenes/") and dst.endswith(".json"):
            copy = os.path.join(staging, dst[len(MOUNT) + 1 :])
            os.makedirs(os.path.dirname(copy), exist_ok=True)
            write_if_changed(copy, without_blanks(read(src)))
            src = copy
        out.append((src, dst))
    return out


def data_inputs(source, assets):
    """(file on disk, path in the data file) for everything the game reads."""
    files = []
    scenes = os.path.join(source, "scenes")
    for top, dirs, names in os.walk(scenes):
        dirs.sort()
        for n in sorted(names):
            if n.endswith(".json"):
                full = os.path.join(top, n)
                files.append((full, f"{MOUNT}/scenes/{os.path.relpath(full, scenes)}"))

    def asset(rel, where):
        for d in (assets, os.path.join(source, "assets")):
            full = os.path.join(d, rel)
            if os.path.isfile(full):
                return full
        fail(f"{where}: {rel} is neither in {assets} nor in {source}/assets (was sortplay_assets built?)")

    catalogs = {}
    for name in ("sprites.json", "sounds.json", "atlas.json"):
        full = asset(name, "the page")
        files.append((full, f"{MOUNT}/assets/{name}"))
        try:
            catalogs[name] = json.loads(read(full))
        except ValueError as e:
            fail(f"{full}: not valid JSON ({e})")

    # The shared pages and the start scene's come with the page; the other
    # scenes' pages and the sound clips are fetched after the first frame.
    later = []
    atlas_dir = os.path.dirname(asset("atlas.json", "the page"))
    for entry in catalogs["atlas.json"].get("pages", []):
        page = entry["file"] if isinstance(entry, dict) else entry
        scene = entry.get("scene", -1) if isinstance(entry, dict) else -1
        full = os.path.join(atlas_dir, page)
        if not os.path.isfile(full):
            fail(f"{atlas_dir}/atlas.json names the page {page}, which is missing")
        # -1: shared by every scene, 0: the start scene's; -2 (every game scene's), the rest and
        # the start scene's "later" pages (what it shows once its camera moves) come after.
        first = scene in (-1, 0) and not (isinstance(entry, dict) and entry.get("later", False))
        (files if first else later).append((full, page))

    for name, clip in sorted(catalogs["sounds.json"].get("clips", {}).items()):
        rel = clip.get("source", "")
        later.append((asset(rel, f"assets/sounds.json: clip {name}"), rel))

    def unique(pairs):
        # One copy of each destination (a clip file may serve several clips).
        seen, out = set(), []
        for src, dst in pairs:
            if dst not in seen:
                seen.add(dst)
                out.append((src, dst))
        return out

    start = [(src, dst if dst.startswith(MOUNT) else f"{MOUNT}/assets/{dst}") for src, dst in files]
    return unique(start), unique(later)


def copy_later(page, later):
    """The files fetched after the first frame, as plain files under PAGE/assets/."""
    names = []
    for src, rel in later:
        out = os.path.join(page, "assets", rel)
        os.makedirs(os.path.dirname(out), exist_ok=True)
        write_if_changed(out, read(src))
        names.append(f"assets/{rel}")
    # Nothing stale: files of an earlier build that no scene names any more.
    keep = {os.path.normpath(os.path.join(page, n)) for n in names}
    for top, dirs, found in os.walk(os.path.join(page, "assets")):
        for f in found:
            full = os.path.normpath(os.path.join(top, f))
            if full not in keep:
                os.remove(full)
    return names


def pack_data(page, files, file_packager):
    h = hashlib.sha256()
    for src, dst in files:
        h.update(dst.encode() + b"\0" + hashlib.sha256(read(src)).digest())
    key = h.hexdigest()
    stamp = os.path.join(page, ".data-inputs")
    outputs = [os.path.join(page, "game.data"), os.path.join(page, "game.data.js")]
    if all(os.path.exists(p) for p in outputs) and os.path.exists(stamp) and read(stamp).decode() == key:
        return
    cmd = [sys.executable, file_packager, "game.data", "--no-node", "--js-output=game.data.js", "--preload"]
    cmd += [f"{src}@{dst}" for src, dst in files]
    r = subprocess.run(cmd, cwd=page, capture_output=True, text=True)
    if r.returncode != 0:
        fail(f"the file packager failed:\n{r.stdout}{r.stderr}")
    write_if_changed(stamp, key)


def maskable_icon(svg):
    """The icon for launchers that cut their own shape out of it (Android's
    circles and squircles): the full square in the icon's background colour,
    the picture shrunk into the middle 80 % circle that every such shape keeps."""
    start = svg.index(">", svg.index("<svg")) + 1
    end = svg.rindex("</svg>")
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 512 512">\n'
        '  <rect width="512" height="512" fill="#1b2a3a"/>\n'
        '  <g transform="translate(256 256) scale(0.7) translate(-256 -256)">'
        + svg[start:end]
        + "  </g>\n</svg>\n"
    )


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--page", required=True)
    ap.add_argument("--source", required=True)
    ap.add_argument("--assets", required=True)
    ap.add_argument("--web", required=True)
    ap.add_argument("--file-packager", required=True)
    ap.add_argument("--rsvg", default="")
    a = ap.parse_args()
    os.makedirs(a.page, exist_ok=True)
    static = os.path.join(a.web, "page")

    write_if_changed(os.path.join(a.page, "index.html"), read(os.path.join(static, "index.html")))
    # The turn-the-device picture in portrait lies over the start scene's own sky and meadow.
    for name in ("sky.svg", "meadow.svg"):
        write_if_changed(os.path.join(a.page, name), read(os.path.join(a.source, "assets", "art", name)))
    icon = read(os.path.join(static, "icon.svg"))
    write_if_changed(os.path.join(a.page, "icon.svg"), icon)
    maskable = maskable_icon(icon.decode())
    write_if_changed(os.path.join(a.page, "icon-maskable.svg"), maskable)

    icons = [{"src": "icon.svg", "sizes": "any", "type": "image/svg+xml"}]
    png_files = []
    # (picture, file, size, purpose); apple-touch-icon.png is what iOS puts on its home screen,
    # with its own rounded corners over the full square.
    pngs = [("icon.svg", f"icon-{size}.png", size, "any") for size in (192, 512)]
    pngs += [("icon-maskable.svg", f"icon-maskable-{size}.png", size, "maskable") for size in (192, 512)]
    pngs += [("icon-maskable.svg", "apple-touch-icon.png", 180, None)]
    if a.rsvg:
        for source, name, size, purpose in pngs:
            src = os.path.join(a.page, source)
            out = os.path.join(a.page, name)
            if not os.path.exists(out) or os.path.getmtime(out) < os.path.getmtime(src):
                subprocess.run([a.rsvg, "-w", str(size), "-h", str(size), src, "-o", out], check=True)
            if purpose:
                icons.append({"src": name, "sizes": f"{size}x{size}", "type": "image/png", "purpose": purpose})
            png_files.append(name)
    else:
        # The page links apple-touch-icon.png for home screens; without rsvg-convert there is none.
        for _, name, _, _ in pngs:
            p = os.path.join(a.page, name)
            if os.path.exists(p):
                os.remove(p)
    entries = ",\n    ".join(json.dumps(i) for i in icons)
    manifest = read(os.path.join(static, "manifest.webmanifest.in")).decode().replace("@SORTPLAY_ICON_ENTRIES@", entries)
    write_if_changed(os.path.join(a.page, "manifest.webmanifest"), manifest)

    start, later = data_inputs(a.source, a.assets)
    start = compact_scenes(start, os.path.join(os.path.dirname(os.path.abspath(a.page)), "page-data"))
    pack_data(a.page, start, a.file_packager)
    later_files = copy_later(a.page, later)

    page_files = ["index.html", "game.js", "game.wasm", "game.data.js", "game.data", "decoder.js", "decoder.wasm",
                  "manifest.webmanifest",
                  "icon.svg", "icon-maskable.svg", "sky.svg", "meadow.svg"] + png_files + later_files
    h = hashlib.sha256()
    for name in page_files:
        path = os.path.join(a.page, name)
        if not os.path.exists(path):
            fail(f"{path} is missing")
        h.update(name.encode() + b"\0" + hashlib.sha256(read(path)).digest())
    version = h.hexdigest()[:16]
    listed = ", ".join(json.dumps(f) for f in ["./"] + page_files)
    sw = read(os.path.join(static, "sw.js.in")).decode()
    sw = sw.replace("@SORTPLAY_PAGE_VERSION@", version).replace("@SORTPLAY_PAGE_FILES@", listed)
    write_if_changed(os.path.join(a.page, "sw.js"), sw)


if __name__ == "__main__":
    main()
