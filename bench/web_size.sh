#!/usr/bin/env bash
# What a first visit downloads: every file of the web page, raw and
# gzip-compressed (level 9, as a static host would serve it): what comes
# before the first frame (goal: under 700 KB) and the whole page with every
# scene, fetched after it (goal: under 1.5 MB).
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
# What the first frame waits for: the page, the shell, the start package and
# the decoder worker (the start scene's pages are decoded there).
first=(index.html game.data.js game.js game.wasm game.data decoder.js decoder.wasm)
# Everything a full visit fetches (the service worker caches the same set).
files=("${first[@]}" manifest.webmanifest icon.svg icon-maskable.svg sw.js sky.svg meadow.svg)
for f in icon-192.png icon-512.png icon-maskable-192.png icon-maskable-512.png apple-touch-icon.png; do
  [ -f "$page/$f" ] && files+=("$f")
done
while IFS= read -r f; do files+=("${f#"$page"/}"); done < <(find "$page/assets" -type f 2>/dev/null | sort)

total_raw=0
total_gz=0
first_gz=0
printf '%-22s %12s %12s\n' file bytes gzip
for f in "${files[@]}"; do
  raw=$(stat -c %s "$page/$f")
  gz=$(gzip -9 -c "$page/$f" | wc -c)
  # PNG and other compressed files go as they are.
  case "$f" in *.png | *.jpg | *.ogg) gz=$raw ;; esac
  printf '%-22s %12d %12d\n' "$f" "$raw" "$gz"
  total_raw=$((total_raw + raw))
  total_gz=$((total_gz + gz))
  for g in "${first[@]}"; do [ "$g" = "$f" ] && first_gz=$((first_gz + gz)); done
done
printf '%-22s %12d %12d\n' total "$total_raw" "$total_gz"
first_verdict="met"
[ "$first_gz" -lt $((700 * 1000)) ] || first_verdict="NOT met"
awk -v t="$first_gz" -v v="$first_verdict" 'BEGIN { printf "before the first frame: %.0f KB gzip (goal < 700 KB: %s)\n", t / 1e3, v }'

verdict="met"
[ "$total_gz" -lt "$goal" ] || verdict="NOT met"
awk -v t="$total_gz" -v v="$verdict" 'BEGIN { printf "web page transfer: %.2f MB gzip (goal < 1.5 MB: %s)\n", t / 1e6, v }'
