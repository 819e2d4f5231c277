#!/usr/bin/env bash
# Autoplay traces of every scene scenes/index.json lists, for a range of seeds,
# written to one folder; with a second folder, the two are compared file by
# file. A change that only moves code must leave every trace byte-identical.
# With --taps every game is played by taps only (`--autoplay taps`), with
# --keys by keys only (`--autoplay keys`). It exits non-zero when a game did
# not finish.
#
#   tools/autoplay_traces.sh [--taps | --keys] HEADLESS OUT_DIR [FIRST_SEED LAST_SEED]
#   tools/autoplay_traces.sh --compare BEFORE_DIR AFTER_DIR
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
autoplay=(--autoplay)
if [ "${1:-}" = "--taps" ]; then
  autoplay=(--autoplay taps)
  shift
elif [ "${1:-}" = "--keys" ]; then
  autoplay=(--autoplay keys)
  shift
fi
if [ "${1:-}" = "--compare" ]; then
  before="${2:?before folder}" after="${3:?after folder}"
  same=0 differ=0
  for f in "$before"/*.trace; do
    name="$(basename "$f")"
    if cmp -s "$f" "$after/$name"; then
      same=$((same + 1))
    else
      differ=$((differ + 1))
      echo "differs: $name"
    fi
  done
  echo "traces: $same identical, $differ differ"
  [ "$differ" -eq 0 ]
  exit
fi
headless="${1:?headless runner}" out="${2:?output folder}"
first="${3:-1}" last="${4:-20}"
mkdir -p "$out"
mapfile -t scenes < <(python3 -c '
import json, sys
for s in sorted(json.load(open(sys.argv[1]))["scenes"], key=lambda s: s["index"]):
    if s["index"] != 0: print(s["index"])' "$root/scenes/index.json")
pids=()
for scene in "${scenes[@]}"; do
  (
    for seed in $(seq "$first" "$last"); do
      "$headless" --root "$root" --scene "$scene" --seed "$seed" "${autoplay[@]}" --seconds 600 \
        --trace "$out/scene$scene-seed$seed.trace" >/dev/null 2>&1 || {
        echo "scene $scene seed $seed: exit $?" >&2
        failed=1
      }
    done
    exit "${failed:-0}"
  ) &
  pids+=($!)
done
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
echo "traces in $out: $(ls "$out" | wc -l)"
exit $status
