# Sourced by the scripts of the browser build: what Debian's emscripten 3.1.6 needs on Debian 12,
# and where the libraries built for it live.
UNICYCLE_CACHE=${UNICYCLE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/unicycle}
WEB_PREFIX=$UNICYCLE_CACHE/web/prefix
# emscripten's tools run on the machine's node, which finds Debian's acorn only here; and this
# emscripten predates node's own fetch, which it would otherwise take for a browser's.
export NODE_PATH=/usr/share/nodejs
export NODE_OPTIONS=--no-experimental-fetch
export UNICYCLE_WEB_PREFIX=$WEB_PREFIX
