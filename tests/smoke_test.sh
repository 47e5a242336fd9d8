#!/usr/bin/env bash
# Starts the built program on a virtual X display and uses it through real X events:
# the window appears centred and fixed, 255 and Enter give FF and eight ones, it
# idles, it looks right, and closing it ends the process.
# Usage: smoke_test.sh CONVERTER WM_CLOSE SCREENSHOT  (run inside xvfb-run)
set -uo pipefail
converter=$1 wm_close=$2 screenshot=$3
passed=0 failed=0
check() { # check NAME COMMAND...
    if "${@:2}"; then
        passed=$((passed + 1)); echo "ok: $1"
    else
        failed=$((failed + 1)); echo "FAILED: $1"
        return 1
    fi
}
finish() {
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
    exit
}

# Starts the program once the server has let go of any earlier instance's window (a
# search run before then could find that window and not the new one).
launch() {
    for _ in $(seq 100); do
        [ -z "$(xdotool search --name '^Oxbrin Converter$' 2>/dev/null)" ] && break
        sleep 0.05
    done
    "$converter" &
    pid=$!
    window=$(timeout 10 xdotool search --sync --name '^Oxbrin Converter$' | head -n 1)
}

# Waits up to five seconds for the program to end; if it does not, says what is on
# the screen and ends it. Sets status and elapsed (milliseconds since $start).
wait_exit() {
    status=124
    for _ in $(seq 500); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            status=$?
            break
        fi
        sleep 0.01
    done
    if [ "$status" -eq 124 ]; then
        echo "still running; windows: $(xdotool search --name . getwindowname %@ 2>/dev/null | tr '\n' '|')"
        kill -9 "$pid"
        wait "$pid"
    fi
    elapsed=$((($(date +%s%N) - start) / 1000000))
    pid=
}

read -r screen_w screen_h < <(xdotool getdisplaygeometry)
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
launch
check "the window appears" test -n "$window" || finish

geometry=$(xdotool getwindowgeometry --shell "$window")
eval "$geometry"
check "312 x 112" test "$WIDTH x $HEIGHT" = "312 x 112"
check "centred on a ${screen_w}x${screen_h} screen" \
    test "$X,$Y" = "$(((screen_w - 312) / 2)),$(((screen_h - 112) / 2))"
hints=$(xprop -id "$window" WM_NORMAL_HINTS)
check "not resizable" grep -q "minimum size: 312 by 112" <<<"$hints"
check "not resizable (maximum)" grep -q "maximum size: 312 by 112" <<<"$hints"
check "kept out of the taskbar" grep -q _NET_WM_STATE_SKIP_TASKBAR <<<"$(xprop -id "$window" _NET_WM_STATE)"

read_field() { # read_field X Y: the text of the field at that point, through the clipboard
    xdotool mousemove --window "$window" "$1" "$2" click 1
    sleep 0.2
    xdotool key --clearmodifiers ctrl+a ctrl+c
    sleep 0.2
    timeout 5 xclip -o -selection clipboard 2>/dev/null
}

xdotool windowfocus --sync "$window"
sleep 0.3
xdotool type --delay 40 255
xdotool key Return
sleep 0.5
import -window root "$screenshot"
check "FF in the hexadecimal field" test "$(read_field 110 17)" = FF
check "eight ones in the binary field" test "$(read_field 150 97)" = 11111111

# A thousand keystrokes at full speed into the decimal field, during banner holds:
# every one handled, in order, none lost or doubled. The expected text follows the
# same keys with the field's limit of 10.
read -r -a keys < <(awk 'BEGIN { srand(7); for (i = 0; i < 1000; i++)
    printf "%s ", (rand() < 0.6 ? int(rand() * 10) : "BackSpace") }')
expected=$(printf '%s\n' "${keys[@]}" | awk '
    /BackSpace/ { if (length(t)) t = substr(t, 1, length(t) - 1); next }
    { if (length(t) < 10) t = t $0 } END { print t }')
xdotool mousemove --window "$window" 110 41 click 1
xdotool key --clearmodifiers ctrl+a BackSpace
xdotool key --delay 0 "${keys[@]}"
sleep 1
check "1000 keystrokes all handled in order (expected '$expected')" test "$(read_field 110 41)" = "$expected"
check "the other fields untouched by them" test "$(read_field 110 17)" = FF

pixel() { convert "$screenshot" -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info:; }
check "black background" test "$(pixel $((X + 2)) $((Y + 60)))" = 0,0,0
lines=$(convert "$screenshot" -crop "312x112+$X+$Y" +repage -depth 8 txt:- | grep -c '#004000')
check "dark-green lines ($lines pixels)" test "$lines" -gt 200
# Text is drawn smoothed: count the pixels that are clearly the field's green.
digits=$(convert "$screenshot" -crop "97x19+$((X + 64))+$((Y + 8))" +repage -depth 8 txt:- |
    sed -n 's/.*: (\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \2 \3/p' |
    awk '$2 >= 200 && $1 <= 60 && $3 <= 60' | wc -l)
check "green text in the hexadecimal field ($digits pixels)" test "$digits" -gt 10

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before=$(cpu_ticks)
sleep 10
after=$(cpu_ticks)
percent=$(awk -v t=$((after - before)) -v hz="$ticks" 'BEGIN {printf "%.2f", 100 * t / hz / 10}')
echo "idle CPU over 10 s: $percent% of a core"
check "idle CPU under 1%" awk -v p="$percent" 'BEGIN {exit !(p < 1)}'

# The pointer rests on a field, so its tooltip is up when the window closes.
xdotool mousemove --window "$window" 110 17
sleep 1.5
start=$(date +%s%N)
"$wm_close" "$window"
wait_exit
echo "closed with a tooltip up in $elapsed ms with status $status"
check "closing ends the process within a second" test "$elapsed" -lt 1000
check "exit status 0" test "$status" -eq 0

# Closed right after it started.
launch
start=$(date +%s%N)
"$wm_close" "$window"
wait_exit
echo "closed right after start in $elapsed ms with status $status"
check "closed right after start: within a second, status 0" test "$elapsed" -lt 1000 -a "$status" -eq 0

# A termination signal ends the program at once and cleanly, even with a message box
# open in a nested event loop.
launch
xdotool windowfocus --sync "$window"
xdotool type --delay 40 a
box=$(timeout 5 xdotool search --sync --name '^ATTENTION PLEASE !!!$' | head -n 1)
check "a rejected key opens the attention box" test -n "$box"
start=$(date +%s%N)
kill -TERM "$pid"
wait_exit
echo "ended by SIGTERM with a box open in $elapsed ms with status $status"
check "SIGTERM ends it within a second" test "$elapsed" -lt 1000
check "SIGTERM exit status 0" test "$status" -eq 0

# Without a display: one clear line and a non-zero status, no crash.
message=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$converter" 2>&1)
status=$?
check "no display: status 1" test "$status" -eq 1
check "no display: one line" test "$(wc -l <<<"$message")" -eq 1
finish
