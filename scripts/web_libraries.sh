#!/usr/bin/env bash
# Builds the libraries of the browser build with emscripten, from Debian's source packages, into
# the machine's cache (never into the project): SDL2, pugixml, freetype, SDL2_image (its own
# stb_image), SDL2_ttf (no harfbuzz), SDL2_mixer (its own dr_mp3 and stb_vorbis) and SQLite's
# amalgamation. (Box2D is built by every build from its source, cmake/Box2D.cmake.) Each library
# is built once; a finished one is marked and skipped after.
#   scripts/web_libraries.sh        builds what is missing (quiet when nothing is)
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=scripts/debian_source.sh
source "$ROOT/scripts/debian_source.sh"

WEB_DIR=$UNICYCLE_CACHE/web
WEB_PREFIX=$WEB_DIR/prefix
BUILD_DIR=$WEB_DIR/build
# emscripten's tools run on the machine's node, which finds Debian's acorn only here; and this
# emscripten predates node's own fetch, which it would otherwise take for a browser's (the web
# preset sets the same).
export NODE_PATH=/usr/share/nodejs
export NODE_OPTIONS=--no-experimental-fetch
JOBS=${JOBS:-$(nproc)}
((JOBS > 8)) && JOBS=8
# The same floating-point rules as our own code: no fused multiply-adds, whatever the optimiser
# would like, so the numbers of the physics do not depend on the build.
FLAGS="-O2 -ffp-contract=off -fno-fast-math"

done_mark() { echo "$WEB_PREFIX/.built-$1"; }
built=false

# emcmake cmake for one library; the arguments after the name go to its configure step.
cmake_library() {
    local name=$1 source=$2
    shift 2
    [[ -f $(done_mark "$name") ]] && return 0
    echo "web libraries: $name"
    built=true
    rm -rf "$BUILD_DIR/$name"
    emcmake cmake -S "$source" -B "$BUILD_DIR/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_C_FLAGS="$FLAGS" -DCMAKE_CXX_FLAGS="$FLAGS" -DCMAKE_INSTALL_PREFIX="$WEB_PREFIX" \
        -DCMAKE_FIND_ROOT_PATH="$WEB_PREFIX" -DCMAKE_PREFIX_PATH="$WEB_PREFIX" \
        -DBUILD_SHARED_LIBS=OFF "$@" >"$BUILD_DIR/$name.log" 2>&1
    cmake --build "$BUILD_DIR/$name" -j "$JOBS" >>"$BUILD_DIR/$name.log" 2>&1
    cmake --install "$BUILD_DIR/$name" >>"$BUILD_DIR/$name.log" 2>&1
    touch "$(done_mark "$name")"
}

# SDL2_image, SDL2_ttf and SDL2_mixer write a pkg-config file only when built shared; the
# static ones get one of ours, as Debian's packages have them.
satellite_pc() {
    local name=$1 source=$2 private=$3
    # The upstream version, from the source folder's name (libsdl2-ttf-2.20.1+dfsg).
    local version=${source##*-}
    version=${version%%+*}
    cat >"$WEB_PREFIX/lib/pkgconfig/$name.pc" <<EOF
prefix=$WEB_PREFIX
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $name
Description: $name for SDL2, built with emcc
Version: $version
Requires: sdl2
Requires.private: $private
Libs: -L\${libdir} -l$name
Cflags: -I\${includedir}/SDL2
EOF
}

# SQLite's amalgamation is made by its own build with the machine's compiler and tclsh, then
# compiled by emcc into a static library with a pkg-config file of our own.
sqlite_library() {
    local source=$1 build=$BUILD_DIR/sqlite
    [[ -f $(done_mark sqlite) ]] && return 0
    echo "web libraries: sqlite"
    built=true
    rm -rf "$build"
    mkdir -p "$build" "$WEB_PREFIX/include" "$WEB_PREFIX/lib/pkgconfig"
    (cd "$build" && "$source/configure" >configure.log 2>&1 && make sqlite3.c >make.log 2>&1)
    # No threads and no loadable extensions in a page; the rest as Debian builds it.
    emcc $FLAGS -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_ENABLE_COLUMN_METADATA \
        -c "$build/sqlite3.c" -o "$build/sqlite3.o"
    emar rcs "$WEB_PREFIX/lib/libsqlite3.a" "$build/sqlite3.o"
    cp "$build/sqlite3.h" "$build/sqlite3ext.h" "$WEB_PREFIX/include/"
    local version
    version=$(cat "$source/VERSION")
    cat >"$WEB_PREFIX/lib/pkgconfig/sqlite3.pc" <<EOF
prefix=$WEB_PREFIX
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: SQLite
Description: SQL database engine (amalgamation, built with emcc)
Version: $version
Libs: -L\${libdir} -lsqlite3
Cflags: -I\${includedir}
EOF
    touch "$(done_mark sqlite)"
}

mkdir -p "$BUILD_DIR" "$WEB_PREFIX"
start=$SECONDS

cmake_library sdl2 "$(debian_source libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
cmake_library pugixml "$(debian_source pugixml)" -DPUGIXML_BUILD_TESTS=OFF
cmake_library freetype "$(debian_source freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
# Only the PNG loader is needed (the game's sheets), through stb_image.
cmake_library sdl2_image "$(debian_source libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JPG=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SVG=OFF
cmake_library sdl2_ttf "$(debian_source libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_HARFBUZZ=OFF
# MP3 through dr_mp3 and Ogg through stb_vorbis, both inside SDL2_mixer; nothing loaded at run time.
cmake_library sdl2_mixer "$(debian_source libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
    -DSDL2MIXER_VORBIS=STB
sqlite_library "$(debian_source sqlite3)"
satellite_pc SDL2_image "$(debian_source libsdl2-image)" ""
satellite_pc SDL2_ttf "$(debian_source libsdl2-ttf)" freetype2
satellite_pc SDL2_mixer "$(debian_source libsdl2-mixer)" ""

if $built; then
    echo "web libraries: ready in $WEB_PREFIX ($((SECONDS - start)) s)"
fi
