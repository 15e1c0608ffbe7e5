#!/usr/bin/env bash
# Builds the browser build and serves it on 127.0.0.1; open the address it prints in a browser.
# The first run installs emscripten and builds the libraries into the machine's cache.
#   scripts/web.sh [PORT]     PORT 8080 unless given; 0 takes a free one
#   scripts/web.sh --build    only builds it, into build/web/web/site
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"

SITE=build/web/web/site
scripts/setup.sh web
cmake --preset web >/dev/null
cmake --build --preset web -j "$(nproc)"
if [[ ${1:-} == --build ]]; then
    exit 0
fi
exec node web/serve.mjs "$SITE" "${1:-8080}"
