#!/usr/bin/env bash
# Makes the screenshots in docs/ from the built program, on a virtual X display with
# real key and mouse events: the window after 255 and Enter in Decimal, and at scale 1
# and 2 the window after the two longest numbers the program writes, 51 ones in Binary
# and twelve Fs in Hexa.
# Usage: docs/screenshots.sh [PROGRAM]   (default build/test/oxbrin-converter)
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/test/oxbrin-converter}
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

# shot SCALE FIELD_X FIELD_Y KEYS OUT: clicks the field at (FIELD_X, FIELD_Y) in window
# pixels, types KEYS, presses Enter and takes the window's picture.
shot() {
    tests/tools/xvfb_run.sh -s "-screen 0 1024x768x24" bash -c '
        scale=$1 x=$2 y=$3 keys=$4 out=$5 program=$6
        QT_SCALE_FACTOR=$scale "$program" & pid=$!
        window=$(xdotool search --sync --pid "$pid" --onlyvisible | head -1)
        sleep 0.5
        eval "$(xdotool getwindowgeometry --shell "$window")"
        xdotool mousemove $((X + x * scale)) $((Y + y * scale)) click 1
        xdotool type --delay 5 "$keys"
        xdotool key Return
        xdotool mousemove 0 0
        sleep 0.5
        import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$out"
        kill "$pid"' shot "$@" "$program"
}

shot 1 110 41 255 docs/window.png
for scale in 1 2; do
    shot "$scale" 150 97 "$(printf '1%.0s' {1..51})" "docs/scale$scale-51-ones.png"
    shot "$scale" 110 17 FFFFFFFFFFFF "docs/scale$scale-twelve-fs.png"
done
