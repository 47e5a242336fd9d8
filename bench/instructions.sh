#!/usr/bin/env bash
# Instructions from launch to the first frame, counted by callgrind, which repeats to a
# few thousandths where timings on a shared machine move by several hundredths. Each
# program runs on its own virtual X display under valgrind; the profile is written at
# the end of its first flush of the window to the screen (QBackingStore::flush), then
# the program is ended. Prints the count for each and keeps the profiles, for
# callgrind_annotate --inclusive=yes, in build/instructions/NAME/.
# Usage: bench/instructions.sh [NAME=PROGRAM]... (default: the converter and the floor
#   of this tree, built as bench/startup.sh builds them)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
install_missing "${BUILD_PACKAGES[@]}" libbenchmark-dev xvfb xauth valgrind

programs=("$@")
if [ ${#programs[@]} -eq 0 ]; then
    cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DCONVERTER_BENCH=ON \
        -DCONVERTER_TESTS=OFF >/dev/null
    cmake --build build/bench -j "$(nproc)" --target converter floor_window >/dev/null
    programs=(converter=build/bench/oxbrin-converter floor=build/bench/bench/floor_window)
fi
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
for entry in "${programs[@]}"; do
    name=${entry%%=*} program=${entry#*=}
    out=build/instructions/$name
    rm -rf "$out"
    mkdir -p "$out"
    tests/tools/xvfb_run.sh -s "-screen 0 1024x768x24" bash -c '
        out=$1 program=$2
        valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.out.%p" \
            --dump-after="QBackingStore::flush*" "$program" 2>"$out/valgrind.log" &
        pid=$!
        for ((i = 0; i < 300; i++)); do
            compgen -G "$out/callgrind.out.*.1" >/dev/null && break
            sleep 0.2
        done
        sleep 0.5
        kill -TERM $pid
        wait $pid || true' run "$out" "$program"
    first=$(compgen -G "$out/callgrind.out.*.1" | head -n 1)
    [ -n "$first" ] || { echo "$name: no frame was flushed" >&2; exit 1; }
    echo "$name $(sed -n 's/^summary: //p' "$first") instructions to the first frame ($first)"
done
