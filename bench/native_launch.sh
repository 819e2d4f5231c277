#!/usr/bin/env bash
# Launch to first presented frame of the native program, and peak memory of a
# whole autoplayed game, on SDL's offscreen driver (Mesa's software GL here).
#   bench/native_launch.sh [build-dir]   (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
bin="$build/app/native/sortplay"
headless="$build/app/headless/sortplay-headless"
[ -x "$bin" ] || { echo "no $bin: cmake --preset release && cmake --build --preset release" >&2; exit 2; }
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
times=()
for i in $(seq 1 9); do
  line=$(SORTPLAY_TIMING=1 "$bin" --no-settings --frames 1 2>&1 | grep 'first frame presented' || true)
  times+=("$(echo "$line" | sed -E 's/.*presented ([0-9]+) ms.*/\1/')")
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
echo "launch to first presented frame (ms), 9 runs: $(echo $sorted) median $(echo "$sorted" | sed -n 5p)"
# A whole game: the slot scene played by autoplay, with the renderer open and a frame drawn.
/usr/bin/time -f "whole autoplayed game, renderer open: peak RSS %M KB (%e s)" \
  "$headless" --scene 1 --autoplay --seconds 120 --screenshot 10:/tmp/sortplay-bench-last.png 2>&1 | grep 'peak RSS'
/usr/bin/time -f "whole autoplayed game, simulation only: peak RSS %M KB" \
  "$headless" --scene 1 --autoplay --seconds 120 2>&1 | grep 'peak RSS'
