#!/usr/bin/env bash
# Builds the browser build and serves it on 127.0.0.1; open the address it prints in a browser.
# The first run installs emscripten and builds the libraries into the machine's cache.
#   scripts/web.sh [PORT]     PORT 8080 unless given; 0 takes a free one
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"

scripts/setup.sh web
cmake --preset web >/dev/null
cmake --build --preset web -j "$(nproc)"
exec node web/serve.mjs build/web/web/site "${1:-8080}"
