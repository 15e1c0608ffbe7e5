#!/usr/bin/env bash
# Random play, headless, under the address and undefined-behaviour sanitizers: N seeded runs
# (seeds FIRST.. FIRST+N-1, from 1 by default), each a random script of touches, keys,
# lifecycle changes and store writes at one of several phone sizes. Prints the runs, the frames
# and the findings, with the seed and the script of each; exits non-zero on any finding.
#
#   scripts/soak.sh N [FIRST_SEED]
# SOAK_JOBS runs at once (4 by default); SOAK_MAX_FRAMES is the longest run (900 by default).
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"

if (($# < 1)) || ! [[ "$1" =~ ^[0-9]+$ ]] || (($1 < 1)) || { (($# > 1)) && ! [[ "$2" =~ ^[0-9]+$ ]]; }; then
    echo "usage: scripts/soak.sh N [FIRST_SEED]" >&2
    exit 2
fi

scripts/setup.sh
cmake --preset asan >/dev/null
cmake --build --preset asan -j 6 --target unicycle >/dev/null

# As the sanitizer test preset runs its tests.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:handle_segv=0:allow_user_segv_handler=1:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

exec python3 scripts/soak.py --bin build/asan/desktop/unicycle --runs "$1" --first-seed "${2:-1}" \
    --jobs "${SOAK_JOBS:-4}" --max-frames "${SOAK_MAX_FRAMES:-900}" --out build/soak
