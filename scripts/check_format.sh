#!/usr/bin/env bash
# Checks that every C++ source of ours is formatted as the committed .clang-format says.
# Exits non-zero and names the files that differ; `scripts/check_format.sh --fix` formats them.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"

folders=()
for folder in engine Classes desktop tests bench fuzz; do
    [[ -d $folder ]] && folders+=("$folder")
done
mapfile -t sources < <(find "${folders[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) | sort)

if [[ ${1:-} == --fix ]]; then
    clang-format -i "${sources[@]}"
    exit 0
fi

# One clang-format for every file; its complaints name the files.
mapfile -t unformatted < <(clang-format --dry-run "${sources[@]}" 2>&1 |
    sed -n 's/^\(.*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
if ((${#unformatted[@]})); then
    echo "not formatted as .clang-format says (scripts/check_format.sh --fix formats them):" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    exit 1
fi
echo "format: ${#sources[@]} files as .clang-format says"
