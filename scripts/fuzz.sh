#!/usr/bin/env bash
# The fuzz gate: runs the fuzz target over its seed corpus (tests/fuzz/corpus, crash
# cases included) with a fixed seed and a fixed number of runs, so that a failure here
# fails the same way on every machine and every run. New inputs go to a scratch folder.
# Usage: scripts/fuzz.sh [RUNS]   (default 100000)
# For a longer run that explores with random seeds: scripts/fuzz_explore.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-100000}
. scripts/fuzz_build.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The log stays out of the folder of new inputs: libFuzzer would read it back as one.
mkdir "$scratch/new"
status=0
"$FUZZ_TARGET" -seed=1 -runs="$runs" -timeout=5 -print_final_stats=1 \
    -artifact_prefix="$scratch/" "$scratch/new" tests/fuzz/corpus >"$scratch/log" 2>&1 || status=$?
grep -E '^(stat::number_of_executed_units|stat::new_units_added|Done|==|SUMMARY|form invariant)|ERROR|crash' \
    "$scratch/log" || true
if [ "$status" -ne 0 ]; then
    echo "fuzz: failed; replay with $FUZZ_TARGET -seed=1 -runs=$runs <folder> tests/fuzz/corpus"
fi
echo "fuzz: exit status $status"
exit "$status"
