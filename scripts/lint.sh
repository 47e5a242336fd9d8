#!/usr/bin/env bash
# Static checks over the program's own sources: the layout that .clang-format
# describes, clang-tidy with the checks in .clang-tidy, and cppcheck with the
# suppressions in .cppcheck-suppressions.
# Usage: scripts/lint.sh BUILD_DIR (a configured and built tree with compile_commands.json)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/test}
mapfile -t sources < <(git ls-files -- '*.cpp' '*.h')
clang-format --dry-run --Werror "${sources[@]}"
run-clang-tidy -quiet -p "$build" -j "$(nproc)" "$(pwd)/(form|convert|checks|terminal|window|tests|main)"
cppcheck --std=c++20 --library=qt --library=googletest \
    --enable=warning,style,performance,portability --inline-suppr \
    --suppressions-list=.cppcheck-suppressions --error-exitcode=1 -q \
    -I . form convert checks terminal window tests main.cpp
echo "lint: clang-format, clang-tidy and cppcheck clean"
