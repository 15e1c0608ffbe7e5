#!/usr/bin/env bash
# Builds the fuzz harnesses (clang, libFuzzer, address and undefined-behaviour sanitizers) and
# runs each for SECONDS: the sprite-sheet plist, the particle description, the headless script
# and the settings store. A harness goes on past a finding, so one run collects every kind it
# meets; each finding is kept under build/fuzz/findings/<reader>/ and named with what it broke.
# A job that crashed, ran out of memory or hung counts as a finding even when it left no input
# behind, and a reader's whole run is cut off when it outlives its time by JOB_GRACE seconds.
# Exits non-zero when any harness found anything.
#
#   scripts/fuzz.sh SECONDS [READER...]    (readers: sheet particle script store; default all)
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"

READERS=(sheet particle script store)
# One input that takes longer than this is a hang.
INPUT_TIMEOUT=10
# A reader's run that goes this long past its time is a hang of the fuzzer itself (a job stuck
# where libFuzzer's own timer cannot reach it): it is stopped and counted as a finding.
JOB_GRACE=120
# Memory one job may take before it counts as out of memory (libFuzzer's default, said aloud).
RSS_LIMIT_MB=2048

if (($# < 1)) || ! [[ "$1" =~ ^[0-9]+$ ]] || (($1 < 1)); then
    echo "usage: scripts/fuzz.sh SECONDS [READER...]   (readers: ${READERS[*]})" >&2
    exit 2
fi
SECONDS_EACH=$1
shift
if (($# > 0)); then
    READERS=("$@")
fi

scripts/setup.sh fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j 6 >/dev/null

OUT=build/fuzz
# Readers write their input to a scratch file: on a memory-backed folder when there is one.
SCRATCH=$(mktemp -d "$( [[ -d /dev/shm && -w /dev/shm ]] && echo /dev/shm || echo "${TMPDIR:-/tmp}")/unicycle-fuzz.XXXXXX")
trap 'rm -rf "$SCRATCH"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# The seeds of a reader into the folder: what the game ships, the hand-made seeds and the
# regression inputs.
gather_seeds() {
    local reader=$1 folder=$2
    mkdir -p "$folder"
    case $reader in
    sheet) cp assets/images/*.plist "$folder"/ ;;
    particle) cp assets/particle/*.plist "$folder"/ ;;
    script) cp scripts/*.script "$folder"/ ;;
    esac
    for extra in "fuzz/seeds/$reader" "tests/regressions/$reader"; do
        if [[ -d "$extra" ]] && compgen -G "$extra/*" >/dev/null; then cp "$extra"/* "$folder"/; fi
    done
}

# What the harness says of one finding, as "KIND<tab>DETAIL": its own lines, or the sanitizer's
# summary, or a hang.
finding_of() {
    local harness=$1 input=$2
    case $(basename "$input") in
    timeout-*) printf 'hang: an input ran past %s s\t\n' "$INPUT_TIMEOUT"; return ;;
    oom-*) printf 'out of memory\t\n'; return ;;
    esac
    local said kind
    # The scratch folder's name differs from run to run: left out, findings of one kind read alike.
    said=$(TMPDIR="$SCRATCH" timeout 60 "$harness" -runs=1 "$input" 2>&1 | sed "s#$SCRATCH/unicycle-fuzz-[0-9]*#<scratch>#g" || true)
    kind=$(grep -m1 -o 'fuzz finding: .*' <<<"$said" || grep -m1 -o 'SUMMARY: .*' <<<"$said" ||
        echo "unclassified (replay: $harness $input)")
    printf '%s\t%s\n' "$kind" "$(grep -m1 -o 'fuzz detail: .*' <<<"$said" || true)"
}

total_findings=0
declare -a SUMMARY
for reader in "${READERS[@]}"; do
    harness=$OUT/fuzz/fuzz_$reader
    [[ -x "$harness" ]] || { echo "fuzz: no harness for $reader" >&2; exit 2; }
    corpus=$OUT/corpus/$reader
    findings=$OUT/findings/$reader
    seeds=$SCRATCH/seeds-$reader
    mkdir -p "$corpus" "$findings"
    rm -f "$findings"/*
    gather_seeds "$reader" "$seeds"
    dict=()
    [[ -f "fuzz/dict/$reader.dict" ]] && dict=(-dict="$ROOT/fuzz/dict/$reader.dict")
    log=$OUT/fuzz-$reader.log

    echo "== fuzz $reader: ${SECONDS_EACH} s"
    # Fork mode with the ignore flags: a finding is written out and the run goes on.
    status=0
    (cd "$SCRATCH" && TMPDIR="$SCRATCH" timeout --kill-after=30 $((SECONDS_EACH + JOB_GRACE)) \
        "$ROOT/$harness" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
        -max_total_time="$SECONDS_EACH" -timeout="$INPUT_TIMEOUT" -rss_limit_mb="$RSS_LIMIT_MB" \
        -artifact_prefix="$ROOT/$findings/" "${dict[@]}" \
        "$ROOT/$corpus" "$seeds") >"$log" 2>&1 || status=$?

    executions=$(grep -oE '^#[0-9]+' "$log" | tail -1 | tr -d '#')
    shopt -s nullglob
    found=("$findings"/crash-* "$findings"/timeout-* "$findings"/oom-* "$findings"/leak-*)
    shopt -u nullglob
    # What the jobs went through, as fork mode counts it: a job that ran out of memory after many
    # inputs (a leak across inputs) leaves no input that shows it, but it is counted here.
    job_faults=$(grep -oE 'oom/timeout/crash: [0-9]+/[0-9]+/[0-9]+' "$log" | tail -1 | grep -oE '[0-9]+/[0-9]+/[0-9]+' || true)
    faults=0
    if [[ -n "$job_faults" ]]; then
        IFS=/ read -r ooms timeouts crashes <<<"$job_faults"
        faults=$((ooms + timeouts + crashes))
        ((faults == 0)) || echo "   jobs: $ooms out of memory, $timeouts hung, $crashes crashed"
    fi
    unexplained=$((faults > ${#found[@]} ? faults - ${#found[@]} : 0))
    ((unexplained == 0)) || echo "   - $unexplained job faults without an input (see $log)"
    # The fuzzer itself cut off, or ending with a status of its own: a finding too.
    stuck=0
    if ((status == 124 || status == 137)); then
        stuck=1
        echo "   - hang: the run went ${JOB_GRACE} s past its time and was stopped (see $log)"
    elif ((status != 0)) && ((${#found[@]} + unexplained == 0)); then
        stuck=1
        echo "   - the fuzzer ended with status $status and no input (see $log)"
    fi
    count=$((${#found[@]} + unexplained + stuck))
    echo "   executions: ${executions:-0}, corpus: $(find "$corpus" -type f | wc -l) inputs, findings: $count"
    # Findings of one kind (their numbers aside), counted, with one input that shows it.
    for input in "${found[@]}"; do
        printf '%s\t%s\n' "$(finding_of "$harness" "$input")" "$input"
    done | sort | awk -F'\t' '{ kind = $1; gsub(/[0-9]+/, "N", kind); n[kind]++
            if (!(kind in example)) { example[kind] = $3; detail[kind] = $2 } }
        END { for (k in n) printf "   - %d x %s\n       e.g. %s %s\n", n[k], k, example[k], detail[k] }'
    SUMMARY+=("$reader: ${executions:-0} executions, $count findings")
    total_findings=$((total_findings + count))
done

echo "== fuzz summary"
printf '   %s\n' "${SUMMARY[@]}"
if ((total_findings > 0)); then
    echo "fuzz: $total_findings findings (inputs under $OUT/findings/)"
    exit 1
fi
echo "fuzz: no finding"
