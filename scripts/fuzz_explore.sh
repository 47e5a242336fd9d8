#!/usr/bin/env bash
# Explores the form model with libFuzzer for a while, with a random seed, starting
# from the seed corpus. Every crash it finds is added to tests/fuzz/corpus, so that the
# fuzz gate (scripts/fuzz.sh, run by the test command) replays it from then on: commit
# it with the fix. Usage: scripts/fuzz_explore.sh [SECONDS]   (default 600)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
. scripts/fuzz_build.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
"$FUZZ_TARGET" -max_total_time="$seconds" -timeout=5 -print_final_stats=1 \
    -artifact_prefix="$scratch/" "$scratch" tests/fuzz/corpus >"$scratch/log" 2>&1 || status=$?
grep -E '^(stat::|Done|==|SUMMARY|form invariant|INFO: Seed)|ERROR' "$scratch/log" || true
for found in "$scratch"/crash-* "$scratch"/timeout-* "$scratch"/oom-*; do
    [ -e "$found" ] || continue
    cp "$found" tests/fuzz/corpus/
    echo "fuzz: added $(basename "$found") to tests/fuzz/corpus"
done
echo "fuzz: exit status $status"
exit "$status"
