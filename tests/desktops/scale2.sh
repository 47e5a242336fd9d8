#!/usr/bin/env bash
# The program on a bare X display at QT_SCALE_FACTOR=2 (run it under
# tools/xvfb_run.sh): the window twice its size, the longest numbers that it writes
# typed and converted with real keys and read back whole, and a close.
# (look_pixels_test judges from its pixels that they show whole.)
# Usage: scale2.sh CONVERTER WM_CLOSE SCREENSHOT
set -uo pipefail
session=scale2
# shellcheck source=tests/desktops/lib.sh
. "$(dirname "$0")/lib.sh"
export QT_SCALE_FACTOR=2

# ones_into_binary COUNT: that many ones typed into the binary field, and Enter.
ones_into_binary() {
    xdotool mousemove --window "$window" "${binary[@]}" click 1
    xdotool key --clearmodifiers ctrl+a BackSpace
    xdotool type --delay 5 "$(printf '1%.0s' $(seq "$1"))"
    # No wait: read_field's click and keys reach the program after Return, in order.
    xdotool key Return
}

launch
check "the window appears" test -n "$window" || finish
eval "$(xdotool getwindowgeometry --shell "$window")"
check "624 x 224 at scale 2" test "$WIDTH x $HEIGHT" = "624 x 224"
# Where to click in each field, in device pixels.
hexa=(225 35) decimal=(225 83) binary=(313 195)
ones_into_binary 51
check "Decimal holds 16 digits" test "$(read_field "${decimal[@]}")" = 2251799813685247
check "Binary holds 51 digits" test "$(read_field "${binary[@]}")" = "$(printf '1%.0s' $(seq 51))"
ones_into_binary 48
check "Decimal holds 15 digits" test "$(read_field "${decimal[@]}")" = 281474976710655
check "Hexa holds 12 digits" test "$(read_field "${hexa[@]}")" = FFFFFFFFFFFF
check "Binary holds 48 digits" test "$(read_field "${binary[@]}")" = "$(printf '1%.0s' $(seq 48))"
xdotool mousemove 0 0
settled_shot "$screenshot"
close_with_tooltip
finish
