#!/usr/bin/env bash
# Fuzzes the form model with libFuzzer for a bounded time, starting from the seed
# corpus in tests/fuzz/corpus (kept unchanged; what the run learns goes to a scratch
# folder). Usage: scripts/fuzz.sh [SECONDS]   (default 60; e.g. 3600 for a long run)
# A crash leaves its input in build/fuzz/crash-*: replay it with
#   build/fuzz/tests/fuzz/form_fuzz build/fuzz/crash-...
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
. scripts/deps.sh
install_missing clang libclang-rt-dev cmake make

CXX=clang++ cmake -S . -B build/fuzz -DCONVERTER_FUZZ=ON -DCONVERTER_WINDOW=OFF \
    -DCONVERTER_TESTS=OFF -DCONVERTER_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/fuzz -j "$(nproc)"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
build/fuzz/tests/fuzz/form_fuzz -max_total_time="$seconds" -timeout=5 -print_final_stats=1 \
    -artifact_prefix=build/fuzz/ "$scratch" tests/fuzz/corpus >"$scratch/log" 2>&1 || status=$?
grep -E '^(stat::|Done|==|SUMMARY|form invariant|INFO: Seed)|ERROR|crash' "$scratch/log" || true
echo "fuzz: exit status $status"
exit "$status"
