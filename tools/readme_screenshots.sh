#!/usr/bin/env bash
# The README's screenshots of the game scenes, each made the way a child
# comes to the game: the start scene, the arrow, the scene's tile
# (sortplay-headless --from-tile; the times count from the game's first frame),
# seed 1 under autoplay. Every game scene also on a phone (844 x 390) and a
# 4:3 tablet (1024 x 768). Look at every picture after a change.
#
#   tools/readme_screenshots.sh [HEADLESS]   (default: build/debug/app/headless/sortplay-headless)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
headless="${1:-$root/build/debug/app/headless/sortplay-headless}"
out="$root/docs/screenshots"
shot() { # scene seconds file size [more autoplay seconds]
  "$headless" --root "$root" --scene "$1" --seed 1 --from-tile --autoplay --seconds 120 \
    --screenshot "$2:$out/$3" --size "$4" >/dev/null 2>&1 ||
    { echo "scene $1: the run failed" >&2; exit 1; }
  [ -f "$out/$3" ] || { echo "scene $1: no picture at $2 s" >&2; exit 1; }
}
# The tiles, after a tap on the start scene's arrow.
printf '1.0 tap 960 934\n' >"$out/.arrow"
"$headless" --root "$root" --scene 0 --seconds 4 --input "$out/.arrow" \
  --screenshot "3.5:$out/start-tiles.png" --size 960x540 >/dev/null 2>&1
rm -f "$out/.arrow"
# One mid-game moment per scene (the same on the phone and the tablet).
mid=(0 4.0 4.3 7.8 4.0 3.4 7.8 12.2 3.6 4.0 2.2 6.0 5.0)
for scene in $(seq 1 12); do
  shot "$scene" "${mid[$scene]}" "scene-$scene-phone.png" 844x390
  shot "$scene" "${mid[$scene]}" "scene-$scene-tablet.png" 1024x768
done
# The pictures the README shows beside the text.
shot 2 4.3 animal-homes.png 960x540
shot 3 7.8 toy-boxes.png 960x540
shot 4 4.0 road-water-sky.png 960x540
shot 5 3.4 feeding.png 960x540
shot 6 7.8 farmyard.png 960x540
shot 7 12.2 train-midgame.png 960x540
shot 7 16.0 train-final-run.png 960x540
shot 8 3.6 shapes-mid.png 960x540
shot 8 7.5 shapes-complete.png 960x540
shot 9 4.0 clothes-lines.png 960x540
shot 10 2.2 toy-shelves.png 960x540
shot 11 6.0 ball-crates.png 844x390
shot 12 5.0 animal-parade.png 1024x768
echo "screenshots in $out"
