#!/usr/bin/env bash
# The browser test: builds the browser build and the desktop launcher (debug), plays a ride in
# Debian's Chromium headless and compares the page's trace with the desktop's replay of the same
# inputs (web/test/browser_test.mjs). Screenshots and both traces go to build/web/browser-test.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"

scripts/web.sh --build
cmake --preset debug >/dev/null
cmake --build --preset debug --target unicycle -j "$(nproc)"
# The test's one package, at the version its lock file holds; no browser is downloaded.
(cd web/test && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --silent)
node --test web/test/compare_traces.test.mjs >/dev/null
node web/test/browser_test.mjs --site build/web/web/site --desktop build/debug/desktop/unicycle \
    --out build/web/browser-test
