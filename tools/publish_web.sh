#!/usr/bin/env bash
# Copies a built web page (build-web/page) into DIR, ready for any static
# HTTPS host, at the root of a site or under a path of it.
#
#   tools/publish_web.sh PAGE_DIR DIR
#
# DIR must be new, empty or an earlier publish: nothing else is overwritten.
# The build's own stamps stay behind; an earlier publish's pictures that no
# scene names any more go.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: tools/publish_web.sh PAGE_DIR DIR" >&2
  exit 2
fi
page="$1"
dir="$2"
if [ ! -f "$page/index.html" ] || [ ! -f "$page/game.wasm" ] || [ ! -f "$page/sw.js" ]; then
  echo "publish: $page holds no built page (cmake --preset web && cmake --build --preset web)" >&2
  exit 1
fi
if [ -d "$dir" ] && [ -n "$(ls -A "$dir")" ] && ! grep -qs "sortplay-" "$dir/sw.js"; then
  echo "publish: $dir holds other files; publish into a new or empty folder" >&2
  exit 1
fi
mkdir -p "$dir"
rm -rf "${dir:?}/assets"
(cd "$page" && find . -type f ! -name '.*' ! -name '*.tmp' -print0) |
  while IFS= read -r -d '' f; do
    mkdir -p "$dir/$(dirname "$f")"
    cp "$page/$f" "$dir/$f"
  done
echo "Published the page into $dir ($(find "$dir" -type f | wc -l) files, $(du -sh "$dir" | cut -f1))."
