#!/usr/bin/env bash
# The long monkey: at least a million events over every listed scene, under the
# AddressSanitizer + UBSan build, leak detection on. Prints a line per round.
#   tools/monkey_long.sh [EVENTS] [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."
events=${1:-1000000}
seed=${2:-1}
cmake --preset asan >/dev/null
cmake --build --preset asan -j "${JOBS:-6}" --target sortplay-monkey
export ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$PWD/tools/lsan.supp
time build/asan/tools/sortplay-monkey --events "$events" --seed "$seed" --per-scene 5000
