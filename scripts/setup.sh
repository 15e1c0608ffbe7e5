#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing, playing and regenerating the assets need,
# and fetches Box2D's source (every build compiles it with our flags) into the machine's cache.
# Quiet and quick when everything is already there; asks apt only for what is missing.
#   scripts/setup.sh        what building, testing and playing need
#   scripts/setup.sh fuzz   that, and clang with libFuzzer for scripts/fuzz.sh
#   scripts/setup.sh arm64  that, the cross compiler, qemu and a sysroot of Debian's arm64
#                           packages for the arm64 presets (armhf: the same for 32-bit ARM)
#   scripts/setup.sh web    that, emscripten, Chromium and Node's npm for the browser build and
#                           its test, and the browser build's libraries (scripts/web_libraries.sh)
#   scripts/setup.sh love   that, and LÖVE, which scripts/window_cpu.py measures the window beside
# The cache is $UNICYCLE_CACHE, else $XDG_CACHE_HOME/unicycle, else ~/.cache/unicycle.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=scripts/debian_source.sh
source "$ROOT/scripts/debian_source.sh"

PACKAGES=(
    # toolchain
    build-essential cmake ninja-build pkg-config git clang-format
    # libraries of the engine and the game
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
    libpugixml-dev libsqlite3-dev
    # the Java host and the JNI bridge
    openjdk-17-jdk-headless
    # tests and benchmarks (DejaVu Sans: a font with kerning pairs, which the game's has not)
    libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core
    # a German locale (decimal comma) that the locale tests build with localedef
    locales
    # the asset generator: drawing, the game's font, MP3 encoding
    python3 python3-pil fonts-quicksand lame
    # headless and windowed runs without a real display
    xvfb xauth xdotool x11-utils
    # the Debian package's check
    lintian
    # the window tests: a window manager for maximise and fullscreen, xwd for the screen's pixels
    openbox x11-apps
)
# The fuzz harnesses: clang and its runtime libraries (libFuzzer and the sanitizers).
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
# The phone's CPUs: Debian's cross compilers, qemu to run the binaries here without binfmt, and
# mmdebstrap for the sysroot (the machine's own apt architectures stay as they are). clang and
# lld link the arm64 phone library a second time, as the NDK's toolchain would.
ARM64_PACKAGES=(g++-aarch64-linux-gnu qemu-user-static mmdebstrap clang lld)
ARMHF_PACKAGES=(g++-arm-linux-gnueabihf qemu-user-static mmdebstrap)
# What the sysroot holds: the target's libraries and headers, and its JDK for the embedded JVM.
SYSROOT_PACKAGES=(
    libc6-dev libstdc++-12-dev
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
    libpugixml-dev libsqlite3-dev
    libgtest-dev libgmock-dev
    openjdk-17-jdk-headless
)
# The browser build: emscripten with its wasm tools; SQLite's amalgamation is made with tclsh;
# the browser test drives Chromium from Node (npm installs its one package; a Node.js from
# elsewhere brings its own npm).
WEB_PACKAGES=(emscripten binaryen tcl chromium nodejs)
# Another engine's window drawing the same ride, for comparison only: no test needs it.
LOVE_PACKAGES=(love)
web=false

sysroots=()
for group in "$@"; do
    case $group in
    fuzz) PACKAGES+=("${FUZZ_PACKAGES[@]}") ;;
    arm64)
        PACKAGES+=("${ARM64_PACKAGES[@]}")
        sysroots+=(arm64)
        ;;
    armhf)
        PACKAGES+=("${ARMHF_PACKAGES[@]}")
        sysroots+=(armhf)
        ;;
    love) PACKAGES+=("${LOVE_PACKAGES[@]}") ;;
    web)
        PACKAGES+=("${WEB_PACKAGES[@]}")
        command -v npm >/dev/null || PACKAGES+=(npm)
        web=true
        ;;
    *)
        echo "setup: unknown group $group (known: fuzz, arm64, armhf, web, love)" >&2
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

debian_source box2d >/dev/null

# A sysroot per target architecture, made once: Debian's packages for that architecture,
# unpacked (not installed) from the machine's own apt sources. Made again when the list changes.
for arch in "${sysroots[@]}"; do
    sysroot=$UNICYCLE_CACHE/sysroot-$arch
    wanted="${SYSROOT_PACKAGES[*]}"
    if [[ -f $sysroot/.packages && $(<"$sysroot/.packages") == "$wanted" ]]; then
        continue
    fi
    echo "setup: making the $arch sysroot in $sysroot"
    rm -rf "$sysroot"
    sources=()
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
        [[ -s $file ]] && sources+=("$file")
    done
    mmdebstrap --quiet --variant=extract --architectures="$arch" \
        --include="$(IFS=,; echo "${SYSROOT_PACKAGES[*]}")" \
        "$(. /etc/os-release && echo "$VERSION_CODENAME")" "$sysroot" "${sources[@]}"
    echo "$wanted" >"$sysroot/.packages"
done

if $web; then
    "$ROOT/scripts/web_libraries.sh"
fi
