#!/usr/bin/env bash
# Builds everything and runs every test: the core and window suites and the smoke
# test, the same again under AddressSanitizer and UndefinedBehaviorSanitizer,
# clang-tidy and cppcheck, and a bounded fuzz run (FUZZ_SECONDS, default 60).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
install_missing "${BUILD_PACKAGES[@]}" libgtest-dev xvfb xauth xdotool xclip x11-utils \
    imagemagick clang libclang-rt-dev clang-tidy cppcheck
jobs=$(nproc)

cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCONVERTER_WERROR=ON >/dev/null
cmake --build build/test -j "$jobs"
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DCONVERTER_SANITIZE=ON \
    -DCONVERTER_WERROR=ON >/dev/null
cmake --build build/asan -j "$jobs"

echo "== static checks"
bash scripts/lint.sh build/test 2>&1 | grep -v -E '^[0-9]+ warnings generated\.$'
echo "== fuzzing for ${FUZZ_SECONDS:-60} s"
bash scripts/fuzz.sh "${FUZZ_SECONDS:-60}"
echo "== tests with sanitizers"
ctest --test-dir build/asan --output-on-failure -j "$jobs"
echo "== tests"
ctest --test-dir build/test --output-on-failure -j "$jobs"
