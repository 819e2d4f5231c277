#!/usr/bin/env bash
# Cross-platform determinism: the same seed and input give byte-identical
# traces (and object dumps) from the native headless runner and from the same
# runner built with emscripten and run under Node.
#
#   tests/web/determinism.sh NATIVE_HEADLESS WEB_HEADLESS_JS
#   e.g. tests/web/determinism.sh build/debug/app/headless/sortplay-headless \
#                                 build-web/app/headless/sortplay-headless.js
#
# Cases: autoplay through each game scene; the whole game from scene 1 back
# to scene 0; scripted taps and drags on every scene with dumps along the way.
# Ends with the line "determinism: N passed, N failed"; keeps the traces of a failing case
# in a temporary folder and prints the first differing line.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
native="${1:-}"
web="${2:-}"
if [ -z "$native" ] || [ -z "$web" ] || [ ! -x "$native" ] || [ ! -f "$web" ]; then
  echo "usage: tests/web/determinism.sh NATIVE_HEADLESS WEB_HEADLESS_JS (both must be built)" >&2
  echo "determinism: 0 passed, 1 failed"
  exit 1
fi
node="$(command -v node)"
out="$(mktemp -d)"
passed=0
failed=0
keep=0

# Scene indexes from scenes/index.json.
mapfile -t scenes < <("$node" -e '
  const s = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8")).scenes;
  for (const e of s.map((x) => x.index).sort((a, b) => a - b)) console.log(e);' "$root/scenes/index.json")

run_case() { # name, then the runner arguments
  local name="$1"
  shift
  local a="$out/$name.native" b="$out/$name.web" ca cb
  "$native" --root "$root" "$@" --trace "$a.trace" >"$a.dump" 2>"$a.err"
  ca=$?
  "$node" --no-experimental-fetch "$web" --root "$root" "$@" --trace "$b.trace" >"$b.dump" 2>"$b.err"
  cb=$?
  if [ "$ca" != "$cb" ]; then
    echo "FAIL $name: exit code $ca natively, $cb under Node"
    sed 's/^/  native: /' "$a.err" | head -3
    sed 's/^/  web:    /' "$b.err" | head -3
    failed=$((failed + 1)); keep=1
    return
  fi
  if [ ! -s "$a.trace" ]; then
    echo "FAIL $name: empty trace ($(head -1 "$a.err"))"
    failed=$((failed + 1)); keep=1
    return
  fi
  for kind in trace dump; do
    if ! cmp -s "$a.$kind" "$b.$kind"; then
      local line
      line=$(cmp "$a.$kind" "$b.$kind" 2>&1 | sed -n 's/.* line \([0-9]*\).*/\1/p')
      echo "FAIL $name: the ${kind}s differ from line ${line:-?} ($out/$name.{native,web}.$kind)"
      [ -n "$line" ] && { echo "  native: $(sed -n "${line}p" "$a.$kind" | cut -c1-300)"; echo "  web:    $(sed -n "${line}p" "$b.$kind" | cut -c1-300)"; }
      failed=$((failed + 1)); keep=1
      return
    fi
  done
  echo "ok   $name ($(wc -l <"$a.trace") trace lines, exit $ca)"
  passed=$((passed + 1))
}

for s in "${scenes[@]}"; do
  [ "$s" = 0 ] && continue
  run_case "autoplay-scene-$s" --scene "$s" --seed $((1000 + s)) --seconds 120 --autoplay
done
run_case "whole-game" --scene 1 --seed 42 --seconds 1800 --autoplay
for s in "${scenes[@]}"; do
  run_case "input-scene-$s" --scene "$s" --seed $((77 + s)) --seconds 10 --input "$here/fixtures/mixed-input.txt" \
    --dump-at 0 --dump-at 2.5 --dump-at 5 --dump-at 9.99
done

if [ "$keep" = 0 ]; then rm -rf "$out"; fi
echo "determinism: $passed passed, $failed failed"
[ "$failed" = 0 ]
