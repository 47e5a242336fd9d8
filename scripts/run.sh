#!/usr/bin/env bash
# Builds the converter and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
install_missing "${BUILD_PACKAGES[@]}"

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DCONVERTER_TESTS=OFF >/dev/null
cmake --build build/release --target converter -j "$(nproc)"
# Under xvfb-run the window is on a virtual display that no screen shows.
case "${XAUTHORITY:-}" in
*/xvfb-run.*/Xauthority)
    echo "run.sh: the window is on xvfb-run's virtual display $DISPLAY, which no screen" \
        "shows; Ctrl+C ends it (to convert in the terminal: build/release/oxbrin-converter" \
        "-d 255)" >&2
    ;;
esac
exec build/release/oxbrin-converter
