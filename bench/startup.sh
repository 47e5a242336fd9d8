#!/usr/bin/env bash
# Start-up and footprint of the converter against a floor built from the same tree:
# a bare Qt Widgets window of the same size and widgets. Both run in turn on a
# virtual X display; each run gives the time from launch to the window being mapped,
# the CPU use over IDLE seconds with the banner rotating, and the peak resident memory.
# Usage: bench/startup.sh [RUNS] [IDLE_SECONDS]   (defaults 7 and 20)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-7} idle=${2:-20}
. scripts/deps.sh
install_missing "${BUILD_PACKAGES[@]}" libbenchmark-dev xvfb xauth

cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DCONVERTER_BENCH=ON -DCONVERTER_TESTS=OFF >/dev/null
cmake --build build/bench -j "$(nproc)" --target converter floor_window launch_probe >/dev/null
probe=build/bench/bench/launch_probe
results=$(mktemp)
trap 'rm -f "$results"' EXIT

export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
# The two programs take turns, so that a drift in the machine's speed hits both.
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    for ((i = 1; i <= $1; i++)); do
        echo "converter $("$3" "$2" build/bench/oxbrin-converter)" >>"$4"
        echo "floor $("$3" "$2" build/bench/bench/floor_window)" >>"$4"
        echo "run $i of $1 done" >&2
    done' run "$runs" "$idle" "$probe" "$results"

echo "$(uname -m), $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $runs runs of each, alternating, idle $idle s"
awk '
    function median(list, n,   sorted, i, j, t) {
        for (i = 1; i <= n; i++) sorted[i] = list[i]
        for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++)
            if (sorted[j] < sorted[i]) { t = sorted[i]; sorted[i] = sorted[j]; sorted[j] = t }
        return n % 2 ? sorted[(n + 1) / 2] : (sorted[n / 2] + sorted[n / 2 + 1]) / 2
    }
    function least(list, n,   i, m) { m = list[1]; for (i = 2; i <= n; i++) if (list[i] < m) m = list[i]; return m }
    function most(list, n,   i, m) { m = list[1]; for (i = 2; i <= n; i++) if (list[i] > m) m = list[i]; return m }
    {
        who = $1
        for (f = 2; f <= NF; f++) { split($f, kv, "="); value[who, kv[1], ++count[who, kv[1]]] = kv[2] }
    }
    END {
        split("startup_ms peak_rss_kib idle_cpu_percent", names, " ")
        printf "%-18s %28s %28s %8s\n", "figure", "converter median (min-max)", "floor median (min-max)", "ratio"
        for (k = 1; k <= 3; k++) {
            name = names[k]
            for (w = 1; w <= 2; w++) {
                who = w == 1 ? "converter" : "floor"; n = count[who, name]
                delete list; for (i = 1; i <= n; i++) list[i] = value[who, name, i]
                med[w] = median(list, n); lo[w] = least(list, n); hi[w] = most(list, n)
            }
            # The ratio is the median of the run-by-run ratios: each pair ran back to back.
            delete pairs; m = 0
            for (i = 1; i <= count["converter", name] && i <= count["floor", name]; i++)
                if (value["floor", name, i] > 0) pairs[++m] = value["converter", name, i] / value["floor", name, i]
            ratio = m > 0 ? sprintf("%.2f", median(pairs, m)) : "-"
            printf "%-18s %28s %28s %8s\n", name,
                sprintf("%.2f (%.2f-%.2f)", med[1], lo[1], hi[1]),
                sprintf("%.2f (%.2f-%.2f)", med[2], lo[2], hi[2]), ratio
        }
    }' "$results"
