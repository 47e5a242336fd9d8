#!/usr/bin/env bash
# The program on a bare X display with no window manager (run it under
# tools/xvfb_run.sh): the window appears centred and fixed, 255 and Enter give FF and
# eight ones through real X events, a thousand keys at full speed and a middle-click
# paste are handled, the banner changes every four real seconds while it idles, and a
# close or a termination signal ends it; -display puts it on a second X server.
# Usage: bare.sh CONVERTER WM_CLOSE SCREENSHOT
set -uo pipefail
session=bare
# shellcheck source=tests/desktops/lib.sh
. "$(dirname "$0")/lib.sh"

many_keys_and_a_paste() {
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
    # The field is read with keys that reach the program after these, in order.
    check "1000 keystrokes all handled in order (expected '$expected')" test "$(read_field 110 41)" = "$expected"
    check "the other fields untouched by them" test "$(read_field 110 17)" = FF

    # A middle-click paste of the X selection is an edit like any other: an x pasted at
    # the end of the hexadecimal field is explained and taken off again.
    printf x | xclip -selection primary
    xdotool mousemove --window "$window" 150 17 click 2
    local box
    box=$(timeout 5 xdotool search --sync --name '^ATTENTION PLEASE !!!$' | head -n 1)
    check "a middle-click paste of x into Hexa opens the attention box" test -n "$box"
    [ -n "$box" ] && xdotool windowfocus --sync "$box" key Return
    # The x goes once the box is answered: wait (5 s at most) for the box to go.
    for _ in $(seq 100); do
        xdotool search --name '^ATTENTION PLEASE !!!$' >/dev/null 2>&1 || break
        sleep 0.05
    done
    check "and the x is taken off again" test "$(read_field 110 17)" = FF
}

# The banner's line changes every four real seconds, read off the screen every tenth
# of a second, and meanwhile the program idles.
banner_and_idle() {
    ticks=$(getconf CLK_TCK)
    cpu_ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
    before=$(cpu_ticks)
    # Reading the banner's box off the screen costs the program nothing.
    local changes=() last="" sum now end=$(($(date +%s%N) + 10000000000))
    while [ "$(date +%s%N)" -lt "$end" ]; do
        sum=$(import -window root -crop "145x33+$((X + 160))+$((Y + 56))" rgb:- 2>/dev/null | md5sum)
        now=$(date +%s%N)
        [ -n "$last" ] && [ "$sum" != "$last" ] && changes+=("$now")
        last=$sum
        sleep 0.1
    done
    after=$(cpu_ticks)
    local gaps=() i
    for ((i = 1; i < ${#changes[@]}; i++)); do
        gaps+=("$(((changes[i] - changes[i - 1]) / 1000000))")
    done
    echo "banner changes $((${#gaps[@]} + 1)) times in 10 s, apart by (ms): ${gaps[*]}"
    check "the banner changes every four seconds" awk -v gaps="${gaps[*]}" 'BEGIN {
        n = split(gaps, g, " "); if (n < 1) exit 1
        for (i = 1; i <= n; i++) if (g[i] < 3600 || g[i] > 4500) exit 1 }'
    percent=$(awk -v t=$((after - before)) -v hz="$ticks" 'BEGIN {printf "%.2f", 100 * t / hz / 10}')
    echo "idle CPU over 10 s: $percent% of a core"
    check "idle CPU under 1%" awk -v p="$percent" 'BEGIN {exit !(p < 1)}'
}

# SIGTERM, SIGINT and SIGHUP end the program with status 0 once its window is on the
# X display (command_line_test sends them from the first line of main on). A shell
# starts background jobs with SIGINT ignored, which the program respects; env gives
# the signals back their default here.
signals_once_shown() {
    local name
    for name in TERM INT HUP; do
        env --default-signal=INT,HUP,TERM "$converter" &
        pid=$!
        timeout 10 xdotool search --sync --onlyvisible --pid "$pid" --name '^Oxbrin Converter$' >/dev/null
        start=$(date +%s%N)
        kill "-$name" "$pid"
        wait_exit
        check "SIG$name once the window is shown: status 0" test "$status" -eq 0
    done
}

# -display names a second X server with openbox, DISPLAY the session's bare one: the
# window manager's frame is learnt on the second, and the outer frame centred there.
display_argument_centres() {
    local number=$scratch/second-display
    Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$number" >/dev/null 2>&1 &
    local server=$!
    cleanup+=("kill $server")
    for _ in $(seq 100); do [ -s "$number" ] && break; sleep 0.05; done
    local second
    second=:$(cat "$number")
    start_openbox "$second"
    "$converter" -display "$second" &
    pid=$!
    window=$(DISPLAY=$second timeout 10 xdotool search --sync --onlyvisible --name '^Oxbrin Converter$' | head -n 1)
    check "-display $second: the window appears there" test -n "$window"
    check "-display $second: and not on DISPLAY=$DISPLAY" \
        test -z "$(xdotool search --name '^Oxbrin Converter$' 2>/dev/null)"
    DISPLAY=$second outer_geometry
    echo "-display $second: outer frame ${OW}x$OH at $OX,$OY on an 800x600 screen"
    check "-display $second: the outer frame centred within 1 px" \
        within_1px "$OX" "$(awk -v w="$OW" 'BEGIN { print (800 - w) / 2 }')"
    check "-display $second: the outer frame centred within 1 px (vertically)" \
        within_1px "$OY" "$(awk -v h="$OH" 'BEGIN { print (600 - h) / 2 }')"
    start=$(date +%s%N)
    kill -TERM "$pid"
    wait_exit
    check "-display $second: SIGTERM ends it with status 0" test "$status" -eq 0
}

x11_window_checks
convert_255
many_keys_and_a_paste
banner_and_idle
close_with_tooltip
close_right_after_start
prompt_then_sigterm
signals_once_shown
display_argument_centres
finish
