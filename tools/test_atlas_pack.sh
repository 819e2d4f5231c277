#!/usr/bin/env bash
# Checks of the atlas packer that a normal build would not show:
# a missing or broken source stops it with a message naming sprite and file,
# a catalog too big for one page spills onto more pages, later and JPEG
# pictures get pages of their own, and the same input gives the same bytes.
#
#   tools/test_atlas_pack.sh PATH/TO/atlas_pack [rsvg-convert]
set -uo pipefail

pack=$1
rsvg=${2:-rsvg-convert}
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0 failed=0

ok() { echo "ok: $1"; passed=$((passed + 1)); }
bad() { echo "FAILED: $1"; failed=$((failed + 1)); }

square() { # FILE COLOUR: a 100 x 100 rounded square
  printf '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100"><rect x="5" y="5" width="90" height="90" rx="20" fill="%s"/></svg>\n' "$2" >"$1"
}

mkdir -p "$work/cat/art"
square "$work/cat/art/red.svg" "#f00"
square "$work/cat/art/blue.svg" "#00f"
printf '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 50"><rect width="200" height="50" fill="#0a0"/></svg>\n' >"$work/cat/art/wide.svg"
printf '<svg xmlns="http://www.w3.org/2000/svg"><rect width="10" height="10"\n' >"$work/cat/art/broken.svg"

catalog() { # FILE ENTRIES...
  local file=$1
  shift
  { printf '{"pixelsPerUnit": 10, "sprites": {'; local IFS=,; printf '%s' "$*"; printf '}}\n'; } >"$file"
}
entry() { printf '"%s": {"source": "%s", "size": [%s, %s], "pivot": [0.5, 0.5]}' "$@"; }

# 1. A missing source: non-zero exit, one message naming the sprite and the file.
catalog "$work/cat/missing.json" "$(entry red art/red.svg 6 6)" "$(entry ghost art/no_such_picture.svg 4 4)"
if out=$("$pack" pack --catalog "$work/cat/missing.json" --out "$work/out1" --rsvg "$rsvg" 2>&1); then
  bad "missing source: the packer succeeded"
elif grep -q 'sprite "ghost"' <<<"$out" && grep -q "art/no_such_picture.svg" <<<"$out" && grep -q "not found" <<<"$out"; then
  ok "missing source is named: $(grep 'ghost' <<<"$out")"
else
  bad "missing source: unclear message: $out"
fi

# 2. A source rsvg-convert cannot read: the same kind of message.
catalog "$work/cat/broken.json" "$(entry red art/red.svg 6 6)" "$(entry torn art/broken.svg 4 4)"
if out=$("$pack" pack --catalog "$work/cat/broken.json" --out "$work/out2" --rsvg "$rsvg" 2>&1); then
  bad "broken source: the packer succeeded"
elif grep -q 'sprite "torn"' <<<"$out" && grep -q "art/broken.svg" <<<"$out"; then
  ok "broken source is named: $(grep 'atlas_pack' <<<"$out")"
else
  bad "broken source: unclear message: $out"
fi

# 3. More than one page's worth, with a picture whose aspect is not its size's:
# every sprite is placed at its catalog size and the pages are written.
entries=()
for i in 1 2 3 4 5 6; do entries+=("$(entry "red_$i" art/red.svg 10 10)" "$(entry "blue_$i" art/blue.svg 8 8)"); done
entries+=("$(entry wide art/wide.svg 12 12)")
catalog "$work/cat/pages.json" "${entries[@]}"
if "$pack" pack --catalog "$work/cat/pages.json" --out "$work/out3" --rsvg "$rsvg" --page-max 256 >/dev/null &&
  "$pack" verify --catalog "$work/cat/pages.json" --atlas "$work/out3" >/dev/null && [ -f "$work/out3/atlas_shared_1.png" ]; then
  ok "a catalog larger than one page spills onto $(ls "$work/out3"/atlas_*.png | wc -l) pages"
else
  bad "multi-page packing"
fi
# Mipmaps down to a quarter size (a phone samples them) average 4 x 4 blocks:
# no block may hold pixels of two pictures (a picture's own extruded edge is fine).
if python3 - "$work/out3/atlas.json" <<'PY'
import json, sys
atlas = json.load(open(sys.argv[1]))
owner = {}
for name, s in atlas["sprites"].items():
    x0, y0, x1, y1 = (s["x"] - 4) // 4, (s["y"] - 4) // 4, (s["x"] + s["w"] + 3) // 4 + 1, (s["y"] + s["h"] + 3) // 4 + 1
    for bx in range(x0, x1):
        for by in range(y0, y1):
            other = owner.setdefault((s["page"], bx, by), name)
            if other != name:
                sys.exit(f"{name} and {other} share the 4 x 4 block at {bx * 4},{by * 4} of page {s['page']}")
PY
then
  ok "no quarter-size mipmap texel mixes two pictures"
else
  bad "pictures share mipmap blocks"
fi
# Shrinking the catalog again must not leave the old extra pages behind.
catalog "$work/cat/pages.json" "$(entry red_1 art/red.svg 10 10)"
"$pack" pack --catalog "$work/cat/pages.json" --out "$work/out3" --rsvg "$rsvg" --page-max 256 >/dev/null
if [ ! -e "$work/out3/atlas_shared_1.png" ]; then ok "stale pages are removed"; else bad "stale atlas_shared_1.png left behind"; fi

# 4. A picture too big for a 2048 page: one line naming it, nothing else.
catalog "$work/cat/huge.json" "$(entry red art/red.svg 6 6)" "$(entry giant art/wide.svg 300 60)"
if out=$("$pack" pack --catalog "$work/cat/huge.json" --out "$work/out4" --rsvg "$rsvg" 2>&1); then
  bad "too big a picture: the packer succeeded"
elif [ "$(wc -l <<<"$out")" -eq 1 ] && grep -q 'sprite "giant".*3000x600 px does not fit a 2048 px atlas page' <<<"$out"; then
  ok "too big a picture fails in one line: $out"
else
  bad "too big a picture: unclear message: $out"
fi
if "$pack" pack --catalog "$work/cat/pages.json" --out "$work/out4" --page-max 4096 >/dev/null 2>&1; then
  bad "pages over 2048 were allowed"
else
  ok "pages over 2048 are refused"
fi

# 5. Page sets from what the scenes name: a sprite of one scene goes with that
# scene; one that the start scene names with another (here through a template
# both name) or that no scene names is shared; one that two game scenes name
# goes with every game scene.
mkdir -p "$work/scenes/templates"
printf '{"scenes": [{"index": 0, "name": "A", "file": "a.json"}, {"index": 3, "name": "B", "file": "b.json"}, {"index": 5, "name": "C", "file": "c.json"}]}\n' >"$work/scenes/index.json"
printf '{"objects": [{"sprite": "blue"}]}\n' >"$work/scenes/c.json"
printf '{"objects": [{"sprite": "red"}, {"template": "templates/t.json"}]}\n' >"$work/scenes/a.json"
printf '{"objects": [{"sprite": "blue"}, {"x": {"y": ["wide"]}}, {"template": "templates/t.json"}]}\n' >"$work/scenes/b.json"
printf '{"sprite": "red_2"}\n' >"$work/scenes/templates/t.json"
catalog "$work/cat/sets.json" "$(entry red art/red.svg 6 6)" "$(entry blue art/blue.svg 6 6)" \
  "$(entry wide art/wide.svg 6 6)" "$(entry red_2 art/red.svg 6 6)" "$(entry unused art/blue.svg 6 6)"
if "$pack" pack --catalog "$work/cat/sets.json" --scenes "$work/scenes" --out "$work/out5" --rsvg "$rsvg" >/dev/null &&
  "$pack" verify --catalog "$work/cat/sets.json" --atlas "$work/out5" >/dev/null; then
  sets=$(python3 -c '
import json, sys
a = json.load(open(sys.argv[1]))
print(" ".join("%s:%d" % (n, a["pages"][s["page"]]["scene"]) for n, s in sorted(a["sprites"].items())))' "$work/out5/atlas.json")
  if [ "$sets" = "blue:-2 red:0 red_2:-1 unused:-1 wide:3" ] && [ -f "$work/out5/atlas_scene_3_0.png" ] &&
    [ -f "$work/out5/atlas_shared_0.png" ] && [ -f "$work/out5/atlas_games_0.png" ]; then
    ok "page sets follow the scenes: $sets"
  else
    bad "page sets: $sets"
  fi
else
  bad "packing with --scenes"
fi

# 6. "later" pictures on pages of their own, marked later in the table; a
# "jpeg" picture, opaque, on a JPEG page of exactly its size; a "jpeg" picture
# that is not opaque fails in one line.
flagged() { printf '"%s": {"source": "%s", "size": [%s, %s], "pivot": [0.5, 0.5], "%s": true}' "$@"; }
catalog "$work/cat/flags.json" "$(entry red art/red.svg 6 6)" "$(flagged blue art/blue.svg 6 6 later)" \
  "$(flagged wide art/wide.svg 20 5 jpeg)"
if "$pack" pack --catalog "$work/cat/flags.json" --out "$work/out6" --rsvg "$rsvg" >/dev/null &&
  "$pack" verify --catalog "$work/cat/flags.json" --atlas "$work/out6" >/dev/null; then
  pages=$(python3 -c '
import json, sys
a = json.load(open(sys.argv[1]))
p = a["pages"]
print(" ".join("%s:%s:%s" % (n, p[s["page"]]["file"], p[s["page"]].get("later", False)) for n, s in sorted(a["sprites"].items())),
      "%dx%d" % (p[a["sprites"]["wide"]["page"]]["width"], p[a["sprites"]["wide"]["page"]]["height"]))' "$work/out6/atlas.json")
  if [ "$pages" = "blue:atlas_shared_later_0.png:True red:atlas_shared_0.png:False wide:atlas_shared_wide.jpg:False 208x58" ] &&
    [ "$(head -c 3 "$work/out6/atlas_shared_wide.jpg" | od -An -tx1 | tr -d ' ')" = ffd8ff ]; then
    ok "later and JPEG pages: $pages"
  else
    bad "later and JPEG pages: $pages"
  fi
else
  bad "packing later and JPEG pictures"
fi
catalog "$work/cat/clear.json" "$(flagged red art/red.svg 6 6 jpeg)"
if out=$("$pack" pack --catalog "$work/cat/clear.json" --out "$work/out7" --rsvg "$rsvg" 2>&1); then
  bad "a JPEG picture with transparent corners was packed"
elif [ "$(wc -l <<<"$out")" -eq 1 ] && grep -q 'sprite "red".*"jpeg": true, but the picture is not opaque' <<<"$out"; then
  ok "a JPEG picture that is not opaque fails in one line: $out"
else
  bad "a JPEG picture that is not opaque: unclear message: $out"
fi

# 7. The real catalog twice: the same bytes.
"$pack" pack --catalog "$root/assets/sprites.json" --out "$work/a" --rsvg "$rsvg" >/dev/null &&
  "$pack" pack --catalog "$root/assets/sprites.json" --out "$work/b" --rsvg "$rsvg" >/dev/null
if diff -r "$work/a" "$work/b" >/dev/null; then ok "same catalog, same bytes"; else bad "two packs of the catalog differ"; fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
