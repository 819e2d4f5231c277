#!/usr/bin/env bash
# CPU time of the native program in a 1280 x 720 window, beside an empty SDL2 +
# GLES2 window clearing at 60 Hz (bench/idle_window.c) measured in the same
# run under the same Xvfb and the same GL (Mesa's llvmpipe here). The machine's
# load varies, so the figure to read is the ratio, not the seconds.
#   bench/native_cpu.sh [build-dir] [sortplay-binary]   (default build/release, its sortplay)
# Each case starts the program, lets it settle, then reads its CPU time
# (all threads, user + system, from /proc) over the window given, and for the
# game the frames it presented a second over that window (an idle scene: at
# most 12, the pose frames its idle motions share).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
bin="${2:-$build/app/native/sortplay}"
empty="$build/bench/sortplay_idle_window"
for b in "$bin" "$empty"; do
  [ -x "$b" ] || { echo "no $b: cmake --preset release && cmake --build --preset release" >&2; exit 2; }
done
export SORTPLAY_ATLAS_DIR="${SORTPLAY_ATLAS_DIR:-$build/assets}"

display=""
for n in $(seq 90 120); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
done
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
sleep 1
export DISPLAY="$display" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

ticks_per_second=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

script=$(mktemp)
trap 'kill $xvfb 2>/dev/null || true; rm -f "$script"' EXIT
# One finger holds a picture from the first slot and moves it for 12 s.
echo "2.5 drag 402 342 1500 600 12" >"$script"

log=$(mktemp)
trap 'kill $xvfb 2>/dev/null || true; rm -f "$script" "$log"' EXIT
# Frames the game has presented so far (it logs the count once a second with SORTPLAY_TIMING).
presents() { grep -o 'presented [0-9]* frames' "$log" | tail -1 | awk '{ print $2 }'; }

# measure NAME SETTLE_SECONDS WINDOW_SECONDS COMMAND...: prints CPU seconds per second
# and, for the game, the frames it presented a second.
measure() {
  local name=$1 settle=$2 window=$3
  shift 3
  : >"$log"
  SORTPLAY_TIMING=1 "$@" >/dev/null 2>"$log" &
  local pid=$!
  sleep "$settle"
  local t0 t1 p0 p1
  t0=$(cpu_ticks $pid)
  p0=$(presents)
  sleep "$window"
  t1=$(cpu_ticks $pid)
  p1=$(presents)
  kill $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
  awk -v a="$t0" -v b="$t1" -v hz="$ticks_per_second" -v w="$window" -v n="$name" -v p0="${p0:-}" -v p1="${p1:-}" \
    'BEGIN { printf "%s %.4f %.2f %s\n", n, (b - a) / hz / w, (b - a) / hz, p0 == "" ? "-" : sprintf("%.1f", (p1 - p0) / w) }'
}

results=$(
  measure empty 2 8 "$empty" 30 1280 720
  measure slot_idle 4 8 "$bin" --no-settings --scene 1
  measure slot_drag 4 8 "$bin" --no-settings --scene 1 --script "$script"
  measure slot_confetti 10 4 "$bin" --no-settings --scene 1 --autoplay --seed 1
  # The same game, measured while the rain falls (6.3 to 12.3 s into it; the
  # window above also takes in the start scene loading after it).
  measure slot_confetti_rain 7 4 "$bin" --no-settings --scene 1 --autoplay --seed 1
  measure start_idle 3 8 "$bin" --no-settings --scene 0
  measure empty_again 2 8 "$empty" 30 1280 720
  # The game draws through GLX here (changed rectangles copied to the window);
  # where GLX lacks that it takes EGL: the same empty window through EGL, to
  # show what that costs by itself.
  measure empty_egl 2 8 env SDL_VIDEO_X11_FORCE_EGL=1 "$empty" 30 1280 720
)
base=$(echo "$results" | awk '$1 == "empty" || $1 == "empty_again" { s += $2; n++ } END { print s / n }')
echo "CPU-seconds per 8 s at 1280 x 720 under Xvfb $(glxinfo -B 2>/dev/null | grep -m1 'renderer string' | sed 's/.*: //' || true)"
echo "$results" | awk -v base="$base" '{ printf "%-18s %7.3f CPU-s per 8 s   %6.2fx the empty window%s\n", $1, $2 * 8, $2 / base, $4 == "-" ? "" : sprintf("   %5.1f presents a second", $4) }'
