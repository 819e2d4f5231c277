#!/usr/bin/env bash
# Runs the browser tests against a built page, in headless Chromium.
#
#   tests/web/run.sh [PAGE_DIR]        (default: build-web/page)
#
# Builds nothing: build the page first (cmake --preset web && cmake --build
# --preset web). Installs the npm dependencies (playwright-core, from
# package-lock.json) when they are missing, serves the page on 127.0.0.1 on a
# free port, runs the tests and ends with the line "N passed, N failed".
# Extra: SORTPLAY_CHROMIUM=PATH picks the browser (default: chromium on PATH).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
page="${1:-$root/build-web/page}"
page="$(cd "$page" 2>/dev/null && pwd || true)"
if [ -z "$page" ] || [ ! -f "$page/index.html" ]; then
  echo "web tests: no built page in ${1:-build-web/page} (cmake --preset web && cmake --build --preset web)" >&2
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
echo "$passed passed, $failed failed"
[ "$failed" = 0 ] && [ "$status" = 0 ]
