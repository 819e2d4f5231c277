#!/usr/bin/env bash
# Runs the browser tests against a built page, in headless Chromium.
#
#   tests/web/run.sh [PAGE_DIR | WEB_BUILD_DIR]     (default: build-web)
#
# Builds nothing: build the page first (cmake --preset web && cmake --build
# --preset web). Installs the npm dependencies (playwright-core, from
# package-lock.json) when they are missing, serves the page on 127.0.0.1 on a
# free port, runs the tests and ends with the line "N passed, N failed".
# Given the web build folder, it also runs the cross-platform determinism
# check (determinism.sh) when the native headless runner is built too
# (SORTPLAY_NATIVE_HEADLESS, default build/debug/app/headless/sortplay-headless).
# SORTPLAY_CHROMIUM=PATH picks the browser (default: chromium on PATH).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
given="${1:-$root/build-web}"
build=""
if [ -f "$given/page/index.html" ]; then
  build="$(cd "$given" && pwd)"
  page="$build/page"
else
  page="$(cd "$given" 2>/dev/null && pwd || true)"
fi
if [ -z "$page" ] || [ ! -f "$page/index.html" ]; then
  echo "web tests: no built page in $given (cmake --preset web && cmake --build --preset web)" >&2
  echo "0 passed, 1 failed"
  exit 1
fi

cd "$here"
if [ ! -f node_modules/playwright-core/package.json ]; then
  npm ci --no-audit --no-fund --loglevel=error >/dev/null
fi

tap="$(mktemp)"
trap 'rm -f "$tap"' EXIT
status=0
SORTPLAY_PAGE="$page" node --test --test-concurrency=1 \
  --test-reporter=spec --test-reporter-destination=stdout \
  --test-reporter=tap --test-reporter-destination="$tap" \
  ./*.test.mjs || status=$?

passed=$(sed -n 's/^# pass \([0-9]*\)$/\1/p' "$tap" | tail -1)
failed=$(sed -n 's/^# fail \([0-9]*\)$/\1/p' "$tap" | tail -1)
passed=${passed:-0}
failed=${failed:-0}
if [ "$status" != 0 ] && [ "$failed" = 0 ]; then failed=1; fi

native="${SORTPLAY_NATIVE_HEADLESS:-$root/build/debug/app/headless/sortplay-headless}"
if [ -n "$build" ] && [ -f "$build/app/headless/sortplay-headless.js" ] && [ -x "$native" ]; then
  echo "== native and web traces"
  "$here/determinism.sh" "$native" "$build/app/headless/sortplay-headless.js" | tee "$tap.det" || status=1
  last=$(tail -1 "$tap.det")
  rm -f "$tap.det"
  p2=$(echo "$last" | sed -n 's/^determinism: \([0-9]*\) passed, \([0-9]*\) failed$/\1/p')
  f2=$(echo "$last" | sed -n 's/^determinism: \([0-9]*\) passed, \([0-9]*\) failed$/\2/p')
  passed=$((passed + ${p2:-0}))
  failed=$((failed + ${f2:-1}))
fi
echo "$passed passed, $failed failed"
[ "$failed" = 0 ] && [ "$status" = 0 ]
