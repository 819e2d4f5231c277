#!/usr/bin/env bash
# Memory across scenes: the native game visiting every scene of
# scenes/index.json in turn, three times (`sortplay --tour S --rounds 3`),
# against an empty SDL2 window with the same GL context and size
# (bench/empty_window), on SDL's offscreen driver and under Xvfb (Mesa's
# software GL on both here).
# Goals: the tour's peak no more than 25 MB above the empty window's (40
# under Xvfb, in every scene: each visit's own peak, from its load on), and
# resident memory at the end of the last round within 2 MB of the end of
# the first (the same scene, the same point). The last round is also
# compared with the second: what a round adds once every scene has been
# seen. Mesa's llvmpipe keeps its finished command scenes in a pool and each
# holds the textures it drew from until it is used again, the first idle one
# first; one deep in the pool (made while a mipmap chain was built, a scene a
# level) can keep a deleted page until the program ends. That is held once,
# not gathered: it shows between the first and the second round and not after.
# The same tour with Mesa's llvmpipe rasterizing in the calling thread is a
# control: it leaves the driver's threads out (before the shell fixed the
# allocator's mmap threshold, buffers freed around them stayed resident and the
# threaded tour grew by about 11 MB from round to round). The empty
# window drawing from a 4 x 4 texture shows what textured drawing costs there
# with no art at all, and drawing one 2048 x 1024 page what one page adds.
#
#   bench/scene_memory.sh [build-dir] [seconds-per-scene]   (default build/release, 4)
#   SORTPLAY_MEMORY_DRIVERS="xvfb" measures only some of offscreen, control, xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
seconds="${2:-4}"
rounds_asked=3
drivers="${SORTPLAY_MEMORY_DRIVERS:-offscreen control xvfb}" # which of the three to measure
game="$build/app/native/sortplay"
empty="$build/bench/sortplay_empty_window"
for b in "$game" "$empty"; do
  [ -x "$b" ] || { echo "no $b: cmake --preset release && cmake --build --preset release" >&2; exit 2; }
done
export SDL_AUDIODRIVER=dummy

measure() { # DRIVER-NAME, then the environment comes from the caller
  local name=$1 base tour peak first last
  base=$("$empty" 1280 720 | sed -E 's/.*peak ([0-9]+) KB.*/\1/')
  # The floor: the same window drawing one blended quad from one 2048 x 1024 page.
  floor=$("$empty" 1280 720 --textured | sed -E 's/.*peak ([0-9]+) KB.*/\1/')
  # Textured drawing with no art: a 4 x 4 texture.
  bare=$("$empty" 1280 720 --textured=4 | sed -E 's/.*peak ([0-9]+) KB.*/\1/')
  tour=$("$game" --no-settings --tour "$seconds" --rounds "$rounds_asked" 2>&1 | grep '^sortplay: tour:\|tour:' || true)
  peak=$(echo "$tour" | sed -nE 's/.*peak ([0-9]+) KB.*/\1/p' | sort -n | tail -1)
  peak1=$(echo "$tour" | grep 'round 1' | sed -nE 's/.*peak ([0-9]+) KB.*/\1/p' | sort -n | tail -1)
  rounds=$(echo "$tour" | grep -c 'round 1' || true)
  first=$(echo "$tour" | grep 'round 1' | tail -1 | sed -E 's/.*resident ([0-9]+) KB.*/\1/')
  second=$(echo "$tour" | grep 'round 2' | tail -1 | sed -E 's/.*resident ([0-9]+) KB.*/\1/')
  last=$(echo "$tour" | grep 'round 3' | tail -1 | sed -E 's/.*resident ([0-9]+) KB.*/\1/')
  echo "$tour" | sed "s/^/  [$name] /"
  # Each scene's peak: the highest resident size from its load on (its
  # decoding and upload, its first frames, a mipmap chain built) over all
  # its visits, against the empty window.
  echo "$tour" | sed -nE 's/.*round ([0-9]+) scene ([0-9]+):.*visit peak ([0-9]+) KB.*/\2 \3/p' |
    awk -v n="$name" -v b="$base" '{ if ($2 > top[$1]) top[$1] = $2 }
      END { for (s = 0; s < 1000; ++s) if (s in top)
        printf "  [%s] scene %2d: peak %.1f MB above the empty window (under Xvfb goal <= 40: %s)\n", n, s, (top[s] - b) / 1024, top[s] - b <= 40 * 1024 ? "met" : "NOT met" }'
  # The bytes the game itself holds in each scene of the last round: what it
  # holds through operator new (every container and string, the decoded sound
  # among them; counted by the game as blocks are taken and given back, see
  # platform/render/gl/sdl/own_heap.h) and the texture bytes the renderer keeps
  # resident by its own accounting. The allocator's own figure (mallinfo2)
  # beside it also holds the software GL's C allocations, its copies of the
  # textures among them. Goal: at most 32 MB in every scene.
  echo "$tour" | grep "round $rounds_asked " | sed -nE 's/.*scene ([0-9]+):.*pages ([0-9]+) KB.*sound ([0-9]+) KB, malloc in use ([0-9]+) KB, own heap ([0-9]+) KB.*/\1 \2 \3 \4 \5/p' |
    awk -v n="$name" '{ own = ($2 + $5) / 1024; if (own > worst) worst = own
      printf "  [%s] scene %2d: own %.1f MB = heap %.1f (sound %.1f of it) + textures %.1f (goal <= 32: %s); the allocator holds %.1f in all\n", n, $1, own, $5 / 1024, $3 / 1024, $2 / 1024, own <= 32 ? "met" : "NOT met", $4 / 1024 }
      END { printf "  [%s] own bytes, the largest scene: %.1f MB\n", n, worst }'
  awk -v n="$name" -v b="$base" -v p="$peak" -v p1="$peak1" -v t="$floor" -v s="$bare" -v f="$first" -v m="$second" -v l="$last" -v r="$rounds" 'BEGIN {
    above = (p - b) / 1024; growth = (l - f) / 1024; again = (l - m) / 1024
    printf "%s: empty window peak %.1f MB, tour of %d scenes peak %.1f MB (round 1: %.1f): %.1f MB above (goals <= 25: %s, under Xvfb <= 40: %s); ", n, b / 1024, r, p / 1024, p1 / 1024, above, above <= 25 ? "met" : "NOT met", above <= 40 ? "met" : "NOT met"
    printf "end of round 3 vs round 1 %+.2f MB (goal < 2: %s), vs round 2 %+.2f MB; ", growth, growth < 2 ? "met" : "NOT met", again
    printf "textured drawing from a 4 x 4 texture: %.1f MB above, from one 2048 x 1024 page: %.1f MB above; ", (s - b) / 1024, (t - b) / 1024
    printf "the tour %.1f MB above the 4 x 4 one\n", (p - s) / 1024 }'
}

case " $drivers " in *" offscreen "*) SDL_VIDEODRIVER=offscreen measure offscreen ;; esac
case " $drivers " in *" control "*) SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=0 measure "offscreen, llvmpipe unthreaded (control)" ;; esac
if [[ " $drivers " != *" xvfb "* ]]; then
  :
elif command -v Xvfb >/dev/null; then
  display=:$((90 + RANDOM % 100))
  Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null || true' EXIT
  sleep 1
  DISPLAY=$display SDL_VIDEODRIVER=x11 measure xvfb
else
  echo "xvfb: Xvfb not installed (apt-get install xvfb)"
fi
