#!/usr/bin/env bash
# The soak: one simulated hour cycling through every listed scene, monkey then
# autoplay on each, in the release build; RSS after every cycle. Fails when the
# resident size grows by more than 1 MB after the first cycle.
#   tools/soak.sh [SIMULATED_SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j "${JOBS:-6}" --target sortplay-monkey
build/release/tools/sortplay-monkey --soak "${1:-3600}" --per-scene 3000
