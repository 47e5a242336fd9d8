#!/usr/bin/env bash
# Start-up and footprint of the converter against a floor built from the same tree:
# a bare Qt Widgets window with the same widgets and texts. The programs take turns on
# one virtual X display, one right after the other, the order swapped every round.
# For each run launch_probe gives the time from launch to the window being mapped, the
# time from launch to its finished first frame (the first picture of the window's own
# pixels equal to the settled window, read every 0.5 ms; the banner and the fields'
# insides, where the caret blinks, left out), the CPU time it has used by the end of
# that (its threads' scheduler counts) and its peak resident memory. Afterwards all
# the programs run side by side three times for IDLE seconds each, for their CPU use
# with the banner rotating.
# Usage: [OLD=PROGRAM] bench/startup.sh [RUNS] [IDLE_SECONDS] [NAME=PROGRAM]...
#   (defaults 21 and 20, and the converter and the floor of this tree, with OLD, another
#   build of the converter, between them as "old"); each program is set against the
#   last one.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-21} idle=${2:-20}
shift $(($# < 2 ? $# : 2))
. scripts/deps.sh
install_missing "${BUILD_PACKAGES[@]}" libbenchmark-dev xvfb xauth

cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DCONVERTER_BENCH=ON -DCONVERTER_TESTS=OFF >/dev/null
cmake --build build/bench -j "$(nproc)" --target converter floor_window launch_probe >/dev/null
programs=("$@")
[ ${#programs[@]} -gt 0 ] ||
    programs=(converter=build/bench/oxbrin-converter ${OLD:+"old=$OLD"} floor=build/bench/bench/floor_window)
results=$(mktemp)
trap 'rm -f "$results"' EXIT
[ -z "${KEEP_RESULTS:-}" ] || trap 'cp "$results" "$KEEP_RESULTS"; rm -f "$results"' EXIT

# The banner (Label4) and the insides of the three fields, in window pixels.
masks=(--mask 160,56,145,33 --mask 66,10,93,15 --mask 66,34,93,15 --mask 10,90,293,15)
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
tests/tools/xvfb_run.sh -s "-screen 0 1024x768x24" bash -c '
    runs=$1 idle=$2 results=$3; shift 3
    masks=(); while [ "$1" != -- ]; do masks+=("$1"); shift; done; shift
    for ((i = 1; i <= runs; i++)); do
        order=("$@")
        if ((i % 2 == 0)); then order=(); for ((k = $#; k >= 1; k--)); do order+=("${!k}"); done; fi
        for entry in "${order[@]}"; do
            echo "$i ${entry%%=*} $(build/bench/bench/launch_probe "${masks[@]}" 0 "${entry#*=}")" >>"$results"
        done
        echo "round $i of $runs done" >&2
    done
    for ((i = 1; i <= 3; i++)); do
        for entry in "$@"; do
            echo "idle$i ${entry%%=*} $(build/bench/bench/launch_probe "$idle" "${entry#*=}")" >>"$results" &
        done
        wait
        echo "idle run $i of 3 done" >&2
    done' run "$runs" "$idle" "$results" "${masks[@]}" -- "${programs[@]}"

echo "$(uname -m), $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $runs rounds, order swapped each round; 3 idle runs of $idle s"
names=$(printf '%s\n' "${programs[@]}" | sed 's/=.*//' | tr '\n' ' ')
awk -v names="$names" '
    function median(list, n,   sorted, i, j, t) {
        for (i = 1; i <= n; i++) sorted[i] = list[i]
        for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++)
            if (sorted[j] < sorted[i]) { t = sorted[i]; sorted[i] = sorted[j]; sorted[j] = t }
        return n % 2 ? sorted[(n + 1) / 2] : (sorted[n / 2] + sorted[n / 2 + 1]) / 2
    }
    # Start-up lines give everything but the idle CPU use, which the idle lines give.
    $1 ~ /^idle/ {
        split($0, kv, "idle_cpu_percent="); split(kv[2], number, " ")
        value[$2, "idle_cpu_percent", substr($1, 5)] = number[1]
        next
    }
    {
        round = $1; program = $2
        for (f = 3; f <= NF; f++) {
            split($f, kv, "=")
            if (kv[1] != "idle_cpu_percent") value[program, kv[1], round] = kv[2]
        }
        value[program, "map_to_frame_ms", round] = value[program, "frame_ms", round] - value[program, "map_ms", round]
        if (round > rounds) rounds = round
    }
    END {
        count = split(names, who, " "); base = who[count]
        split("frame_ms map_ms map_to_frame_ms start_cpu_ms peak_rss_kib idle_cpu_percent frames", figures, " ")
        printf "%-17s", "figure"
        for (w = 1; w <= count; w++) printf " %26s", who[w] " median (min-max)"
        for (w = 1; w < count; w++) printf " %14s", who[w] "/" base
        printf "\n"
        for (k = 1; k <= 7; k++) {
            name = figures[k]; printf "%-17s", name
            for (w = 1; w <= count; w++) {
                n = 0; delete list
                for (r = 1; r <= rounds; r++) if ((who[w], name, r) in value) list[++n] = value[who[w], name, r]
                lo = list[1]; hi = list[1]
                for (i = 2; i <= n; i++) { if (list[i] < lo) lo = list[i]; if (list[i] > hi) hi = list[i] }
                printf " %26s", sprintf("%.2f (%.2f-%.2f)", median(list, n), lo, hi)
            }
            # The ratio is the median of the round-by-round ratios: each pair ran back to back.
            for (w = 1; w < count; w++) {
                m = 0; delete pairs
                for (r = 1; r <= rounds; r++)
                    if (value[base, name, r] > 0) pairs[++m] = value[who[w], name, r] / value[base, name, r]
                printf " %14s", (m > 0 && name != "frames" && name != "idle_cpu_percent") ? sprintf("%.3f", median(pairs, m)) : "-"
            }
            printf "\n"
        }
    }' "$results"
