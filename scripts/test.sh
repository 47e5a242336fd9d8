#!/usr/bin/env bash
# Builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
install_missing "${BUILD_PACKAGES[@]}" libgtest-dev xvfb xauth xdotool xclip x11-utils imagemagick

cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCONVERTER_WERROR=ON >/dev/null
cmake --build build/test -j "$(nproc)"
ctest --test-dir build/test --output-on-failure -j "$(nproc)"
