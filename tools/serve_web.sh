#!/usr/bin/env bash
# Builds the web page (preset "web") and serves build-web/page/ for a browser.
#
#   tools/serve_web.sh [--lan] [--port N] [--no-build]
#
# By default the page is served on 127.0.0.1 only (this machine). --lan serves
# on every network interface, so phones and tablets on the same network can
# open it.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
host=127.0.0.1
port=8080
build=1
while [ $# -gt 0 ]; do
  case "$1" in
    --lan) host=0.0.0.0 ;;
    --port) port="$2"; shift ;;
    --port=*) port="${1#--port=}" ;;
    --no-build) build=0 ;;
    -h|--help) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "serve_web: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done

cd "$here"
if [ "$build" = 1 ]; then
  if [ ! -f build-web/CMakeCache.txt ]; then cmake --preset web >/dev/null; fi
  cmake --build --preset web
fi
if [ ! -f build-web/page/index.html ]; then
  echo "serve_web: build-web/page/index.html is missing (build the web preset first)" >&2
  exit 1
fi
if [ "$host" = 0.0.0.0 ]; then
  echo "Serving on ALL network interfaces: the game is now reachable from the local network."
fi
exec node app/web/serve.mjs build-web/page --host "$host" --port "$port"
