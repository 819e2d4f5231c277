#!/usr/bin/env bash
# What a first visit downloads: every file of the web page, raw and
# gzip-compressed (level 9, as a static host would serve it), and the total
# compressed transfer of the page (goal: under 1.5 MB).
#
#   bench/web_size.sh [PAGE_DIR]        (default: build-web/page)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
page="${1:-$root/build-web/page}"
goal=$((1500 * 1000))
if [ ! -f "$page/index.html" ] || [ ! -f "$page/game.wasm" ]; then
  echo "web_size: no built page in $page (cmake --preset web && cmake --build --preset web)" >&2
  exit 1
fi
# The files the page fetches on a first visit (the service worker caches the same set).
files=(index.html game.data.js game.js game.wasm game.data manifest.webmanifest icon.svg sw.js)
for f in icon-192.png icon-512.png; do [ -f "$page/$f" ] && files+=("$f"); done

total_raw=0
total_gz=0
printf '%-22s %12s %12s\n' file bytes gzip
for f in "${files[@]}"; do
  raw=$(stat -c %s "$page/$f")
  gz=$(gzip -9 -c "$page/$f" | wc -c)
  # PNG and other compressed files go as they are.
  case "$f" in *.png) gz=$raw ;; esac
  printf '%-22s %12d %12d\n' "$f" "$raw" "$gz"
  total_raw=$((total_raw + raw))
  total_gz=$((total_gz + gz))
done
printf '%-22s %12d %12d\n' total "$total_raw" "$total_gz"
verdict="met"
[ "$total_gz" -lt "$goal" ] || verdict="NOT met"
awk -v t="$total_gz" -v v="$verdict" 'BEGIN { printf "web page transfer: %.2f MB gzip (goal < 1.5 MB: %s)\n", t / 1e6, v }'
