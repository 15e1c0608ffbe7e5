#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing, playing and regenerating the assets need.
# Quiet and quick when everything is already there; asks apt only for what is missing.
#   scripts/setup.sh        what building, testing and playing need
#   scripts/setup.sh fuzz   that, and clang with libFuzzer for scripts/fuzz.sh
#   scripts/setup.sh web    that, emscripten, Chromium and Node's npm for the browser build and
#                           its test, and the browser build's libraries (scripts/web_libraries.sh)
set -euo pipefail

PACKAGES=(
    # toolchain
    build-essential cmake ninja-build pkg-config git clang-format
    # libraries of the engine and the game
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
    libbox2d-dev libpugixml-dev libsqlite3-dev
    # the Java host and the JNI bridge
    openjdk-17-jdk-headless
    # tests and benchmarks (DejaVu Sans: a font with kerning pairs, which the game's has not)
    libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core
    # the asset generator: drawing, the game's font, MP3 encoding
    python3 python3-pil fonts-quicksand lame
    # headless and windowed runs without a real display
    xvfb xauth xdotool x11-utils
)
# The fuzz harnesses: clang and its runtime libraries (libFuzzer and the sanitizers).
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
# The browser build: emscripten with its wasm tools; SQLite's amalgamation is made with tclsh;
# the browser test drives Chromium from Node (npm installs its one package; a Node.js from
# elsewhere brings its own npm).
WEB_PACKAGES=(emscripten binaryen tcl chromium nodejs)
web=false

for group in "$@"; do
    case $group in
    fuzz) PACKAGES+=("${FUZZ_PACKAGES[@]}") ;;
    web)
        PACKAGES+=("${WEB_PACKAGES[@]}")
        command -v npm >/dev/null || PACKAGES+=(npm)
        web=true
        ;;
    *)
        echo "setup: unknown group $group (known: fuzz, web)" >&2
        exit 2
        ;;
    esac
done

missing=()
for pkg in "${PACKAGES[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Abbrev}' "$pkg" 2>/dev/null || true)
    [[ "$status" == ii* ]] || missing+=("$pkg")
done

if ((${#missing[@]} > 0)); then
    echo "setup: installing ${missing[*]}"
    SUDO=()
    if ((EUID != 0)); then
        SUDO=(sudo)
    fi
    export DEBIAN_FRONTEND=noninteractive
    "${SUDO[@]}" apt-get update -qq
    "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
    echo "setup: done"
fi

if $web; then
    "$(dirname "${BASH_SOURCE[0]}")/web_libraries.sh"
fi
