#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset, clang-14) and runs each on a
# seed corpus made from our own files.
#   tools/fuzz/run.sh [SECONDS_PER_TARGET]    (default 10; ./test runs a few seconds each)
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-10}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${JOBS:-6}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
corpus() { # target, files...
  local dir="$work/$1"
  mkdir -p "$dir"
  shift
  for f in "$@"; do [ -f "$f" ] && cp "$f" "$dir/$(echo "$f" | tr / _)"; done
  echo "$dir"
}
declare -A seeds=(
  [scene]="scenes/*.json tests/fixtures/*/scenes/*.json"
  [template]="scenes/templates/*.json"
  [clip]="scenes/animations/*.json"
  [index]="scenes/index.json tests/fixtures/*/scenes/index.json"
  [input_script]="tests/web/fixtures/*.txt"
  [png]="build/debug/assets/*.png build/debug/assets/*.jpg docs/screenshots/start-tiles.png"
  [sound]="assets/sounds/*.ogg assets/sounds/*.wav"
)
# A small WAV and PNG of our own beside the OGG clips and atlas pages.
tools/fuzz/make_seeds.py "$work"
seeds[sound]+=" $work/tone.wav"
seeds[png]+=" $work/small.png"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=$PWD/tools/fuzz/ubsan.supp
status=0
for target in scene template clip index input_script png sound; do
  # shellcheck disable=SC2086
  dir=$(corpus "$target" ${seeds[$target]})
  [ -n "$(ls -A "$dir")" ] || echo "0 tap 10 10" > "$dir/empty"
  echo "== fuzz_$target ($(ls "$dir" | wc -l) seeds, ${seconds} s)"
  # The JSON targets get JSON's tokens, numbers past a double and deep nesting.
  dict=()
  case $target in scene|template|clip|index) dict=(-dict=tools/fuzz/json.dict) ;; esac
  if ! build/fuzz/tools/fuzz/fuzz_$target -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=65536 \
       "${dict[@]}" -artifact_prefix="$work/" "$dir" 2> "$work/$target.log"; then
    tail -40 "$work/$target.log"
    mkdir -p build/fuzz/findings && cp "$work"/crash-* "$work"/oom-* "$work"/leak-* build/fuzz/findings/ 2>/dev/null || true
    status=1
  fi
  grep -E "^#[0-9]+ *DONE|Done [0-9]+ runs" "$work/$target.log" | tail -1 || true
done
exit $status
