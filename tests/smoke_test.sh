#!/usr/bin/env bash
# Starts the built program on a desktop and uses it as a user would. SMOKE_SESSION
# says which desktop:
#   bare     an X display with no window manager (run it inside xvfb-run). The window
#            appears centred and fixed, 255 and Enter give FF and eight ones through
#            real X events, it idles, it looks right, and a close or a termination
#            signal ends it; the banner changes every four real seconds. Also:
#            every display that cannot be opened gives one line and status 1, and
#            a termination signal ends it cleanly from the first line of main on.
#            This is the default.
#   openbox  the same X display managed by openbox, which it starts: the outer frame
#            is centred, the size fixed, and the conversion, the prompt, a close and
#            a termination signal work as on the bare display.
#   scale2   the bare X display at QT_SCALE_FACTOR=2: the longest numbers the program
#            writes are visible whole in their fields, judged from screenshots.
#   wayland  a headless weston, which it starts (run it inside dbus-run-session): the
#            window shows with its title and application id, at its fixed size, and
#            it is used through the accessibility bus, since no input device exists.
# Usage: smoke_test.sh CONVERTER WM_CLOSE SCREENSHOT
set -uo pipefail
converter=$(readlink -f "$1") wm_close=$(readlink -f "$2") screenshot=$3
session=${SMOKE_SESSION:-bare}
tools=$(cd "$(dirname "$0")/tools" && pwd)
passed=0 failed=0
check() { # check NAME COMMAND...
    if "${@:2}"; then
        passed=$((passed + 1)); echo "ok: $1"
    else
        failed=$((failed + 1)); echo "FAILED: $1"
        return 1
    fi
}
not_checked() { echo "not checked: $1"; }
cleanup=()
finish() {
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
    local step
    for step in "${cleanup[@]}"; do eval "$step"; done
    echo "$session: $passed passed, $failed failed"
    [ "$failed" -eq 0 ]
    exit
}
scratch=$(mktemp -d)
cleanup+=("rm -rf '$scratch'")
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$scratch}

# Starts the program once the server has let go of any earlier instance's window (a
# search run before then could find that window and not the new one), and waits for
# its window to be on the screen. Extra words go before the program's name.
launch() {
    for _ in $(seq 100); do
        [ -z "$(xdotool search --name '^Oxbrin Converter$' 2>/dev/null)" ] && break
        sleep 0.05
    done
    "$@" "$converter" &
    pid=$!
    window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Oxbrin Converter$' |
        head -n 1)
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

read_field() { # read_field X Y: the text of the field at that point, through the clipboard
    xdotool mousemove --window "$window" "$1" "$2" click 1
    sleep 0.2
    xdotool key --clearmodifiers ctrl+a ctrl+c
    sleep 0.2
    timeout 5 xclip -o -selection clipboard 2>/dev/null
}

convert_255() {
    xdotool windowfocus --sync "$window"
    sleep 0.3
    xdotool type --delay 40 255
    xdotool key Return
    sleep 0.5
    import -window root "$screenshot"
    check "FF in the hexadecimal field" test "$(read_field 110 17)" = FF
    check "eight ones in the binary field" test "$(read_field 150 97)" = 11111111
}

close_with_tooltip() {
    # The pointer rests on a field, so its tooltip is up when the window closes.
    xdotool mousemove --window "$window" 110 17
    sleep 1.5
    start=$(date +%s%N)
    "$wm_close" "$window"
    wait_exit
    echo "closed with a tooltip up in $elapsed ms with status $status"
    check "closing ends the process within a second" test "$elapsed" -lt 1000
    check "exit status 0" test "$status" -eq 0
}

close_right_after_start() {
    launch
    start=$(date +%s%N)
    "$wm_close" "$window"
    wait_exit
    echo "closed right after start in $elapsed ms with status $status"
    check "closed right after start: within a second, status 0" test "$elapsed" -lt 1000 -a "$status" -eq 0
}

# A termination signal ends the program at once and cleanly, even with a message box
# open in a nested event loop; the box belongs to the window.
prompt_then_sigterm() {
    launch
    xdotool windowfocus --sync "$window"
    xdotool type --delay 40 a
    box=$(timeout 5 xdotool search --sync --name '^ATTENTION PLEASE !!!$' | head -n 1)
    check "a rejected key opens the attention box" test -n "$box"
    check "the box is the window's own (transient for it)" \
        grep -q "window id # $(printf '0x%x' "$window")\$" <<<"$(xprop -id "$box" WM_TRANSIENT_FOR)"
    start=$(date +%s%N)
    kill -TERM "$pid"
    wait_exit
    echo "ended by SIGTERM with a box open in $elapsed ms with status $status"
    check "SIGTERM ends it within a second" test "$elapsed" -lt 1000
    check "SIGTERM exit status 0" test "$status" -eq 0
}

# Every display that cannot be opened: one line on standard error that names what is
# wrong, nothing on standard output, status 1, and no core file (the limit is lifted,
# so that an abort would leave one here).
bad_displays() {
    local free=68
    while [ -e "/tmp/.X11-unix/X$free" ] || [ -e "/tmp/.X$free-lock" ]; do free=$((free + 1)); done
    local rows=(
        "DISPLAY=:$free, no server there|DISPLAY|DISPLAY=:$free"
        "DISPLAY=garbage|DISPLAY|DISPLAY=garbage"
        "a dead WAYLAND_DISPLAY, QT_QPA_PLATFORM=wayland|WAYLAND_DISPLAY|WAYLAND_DISPLAY=gone QT_QPA_PLATFORM=wayland"
        "a dead WAYLAND_DISPLAY, DISPLAY unset|WAYLAND_DISPLAY|WAYLAND_DISPLAY=gone"
        "an unknown QT_QPA_PLATFORM|QT_QPA_PLATFORM|DISPLAY=$DISPLAY QT_QPA_PLATFORM=nosuch"
        "DISPLAY unset|DISPLAY|"
    )
    local row name named settings dir out err
    for row in "${rows[@]}"; do
        IFS='|' read -r name named settings <<<"$row"
        dir=$(mktemp -d -p "$scratch")
        # shellcheck disable=SC2086 # the settings are words
        (cd "$dir" && ulimit -c unlimited &&
            exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
                $settings timeout 10 "$converter" >out 2>err)
        status=$?
        out=$(cat "$dir/out") err=$(cat "$dir/err")
        echo "$name: status $status: $err"
        check "$name: status 1" test "$status" -eq 1
        check "$name: one line on standard error, naming $named" \
            test "$(wc -l <"$dir/err")" -eq 1 -a -z "$out" -a "${err/$named/}" != "$err"
        check "$name: no core file" test -z "$(find "$dir" -name 'core*')"
    done
}

# SIGTERM, SIGINT and SIGHUP end the program with status 0 from the first line of
# main on. The handlers are in place before the program connects to the display (in
# the system calls it makes), and a signal sent as soon as they are, or a little
# later while the window is being built, or once it is shown, ends it cleanly. A
# shell starts background jobs with SIGINT ignored, which the program respects; env
# gives the signals back their default here.
handles_signal() { # handles_signal PID NUMBER: the process has a handler for the signal
    local line
    while read -r line; do [[ $line == SigCgt:* ]] && break; done <"/proc/$1/status" || return 1
    (((16#${line#SigCgt:$'\t'} >> ($2 - 1)) & 1))
}
signals_from_start() {
    local log=$scratch/strace.log
    # LeakSanitizer, in a sanitizer build, cannot work under strace.
    launch strace -f -qq -o "$log" -e trace=rt_sigaction,connect \
        env --default-signal=INT,HUP,TERM ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
    start=$(date +%s%N)
    kill -TERM "$(xdotool getwindowpid "$window")" # strace ends with the program's status
    wait_exit
    check "SIGTERM under strace: status 0" test "$status" -eq 0
    local connect signal installed
    connect=$(grep -n -m 1 'connect(.*X11-unix' "$log" | cut -d: -f1)
    for signal in SIGTERM SIGINT SIGHUP; do
        installed=$(grep -n -m 1 "rt_sigaction($signal, {sa_handler=0x" "$log" | cut -d: -f1)
        check "the $signal handler is in place before the display is opened" \
            test -n "$installed" -a -n "$connect" -a "${installed:-0}" -lt "${connect:-0}"
    done

    local delay name number ended
    for name in TERM INT HUP; do
        number=$(kill -l "$name")
        ended=()
        for delay in 0 0.002 0.005 0.01 0.02 0.04 shown; do
            env --default-signal=INT,HUP,TERM "$converter" &
            pid=$!
            for _ in $(seq 100000); do handles_signal "$pid" "$number" && break; done
            if [ "$delay" = shown ]; then
                timeout 10 xdotool search --sync --onlyvisible --pid "$pid" \
                    --name '^Oxbrin Converter$' >/dev/null
            else
                sleep "$delay"
            fi
            start=$(date +%s%N)
            kill "-$name" "$pid"
            wait_exit
            ended+=("$delay:$status")
        done
        echo "SIG$name at moments after the handler (s:status): ${ended[*]}"
        check "SIG$name ends it with status 0 at every moment" \
            test -z "$(printf '%s\n' "${ended[@]}" | grep -v ':0$')"
    done
}

# The window's outer rectangle, frame included: OX OY OW OH.
outer_geometry() {
    local cx cy cw ch l r t b
    eval "$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print "cx=" $4}
        /Absolute upper-left Y/ {print "cy=" $4} / Width:/ {print "cw=" $2} / Height:/ {print "ch=" $2}')"
    read -r l r t b < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.*= //; s/,/ /gp')
    OX=$((cx - ${l:-0})) OY=$((cy - ${t:-0})) OW=$((cw + ${l:-0} + ${r:-0})) OH=$((ch + ${t:-0} + ${b:-0}))
    CX=$cx CY=$cy
}
within_1px() { awk -v a="$1" -v b="$2" 'BEGIN { d = a - b; exit !(d <= 1 && d >= -1) }'; }

x_sessions() {
    read -r screen_w screen_h < <(xdotool getdisplaygeometry)
    if [ "$session" = openbox ]; then
        openbox --sm-disable >"$scratch/openbox.log" 2>&1 &
        local wm=$!
        cleanup+=("kill $wm")
        for _ in $(seq 100); do
            xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
            sleep 0.05
        done
        check "openbox manages the display" grep -q "window id" <<<"$(xprop -root _NET_SUPPORTING_WM_CHECK)"
    fi
    [ "$session" = scale2 ] && export QT_SCALE_FACTOR=2
    launch
    check "the window appears" test -n "$window" || finish
    [ "$session" = scale2 ] && { scale2_numbers; close_with_tooltip; finish; }

    geometry=$(xdotool getwindowgeometry --shell "$window")
    eval "$geometry"
    check "312 x 112" test "$WIDTH x $HEIGHT" = "312 x 112"
    if [ "$session" = bare ]; then
        check "centred on a ${screen_w}x${screen_h} screen" \
            test "$X,$Y" = "$(((screen_w - 312) / 2)),$(((screen_h - 112) / 2))"
    else
        outer_geometry
        echo "outer frame ${OW}x$OH at $OX,$OY on a ${screen_w}x$screen_h screen"
        check "the outer frame centred within 1 px" \
            within_1px "$OX" "$(awk -v s="$screen_w" -v w="$OW" 'BEGIN { print (s - w) / 2 }')"
        check "the outer frame centred within 1 px (vertically)" \
            within_1px "$OY" "$(awk -v s="$screen_h" -v h="$OH" 'BEGIN { print (s - h) / 2 }')"
        check "placed there before it was first shown" \
            grep -q "user specified location: $CX, $CY\$" <<<"$(xprop -id "$window" WM_NORMAL_HINTS)"
        actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
        check "the window manager offers no resize and no maximize" \
            test -z "$(grep -o -E '_NET_WM_ACTION_(RESIZE|MAXIMIZE_(HORZ|VERT))' <<<"$actions")"
        xdotool windowsize "$window" 400 200
        sleep 0.3
        eval "$(xdotool getwindowgeometry --shell "$window")"
        check "still 312 x 112 when asked to resize" test "$WIDTH x $HEIGHT" = "312 x 112"
    fi
    hints=$(xprop -id "$window" WM_NORMAL_HINTS)
    check "not resizable" grep -q "minimum size: 312 by 112" <<<"$hints"
    check "not resizable (maximum)" grep -q "maximum size: 312 by 112" <<<"$hints"
    check "kept out of the taskbar" grep -q _NET_WM_STATE_SKIP_TASKBAR <<<"$(xprop -id "$window" _NET_WM_STATE)"

    convert_255
    if [ "$session" = bare ]; then
        bare_only_checks
    fi
    close_with_tooltip
    close_right_after_start
    prompt_then_sigterm
    if [ "$session" = bare ]; then
        bad_displays
        signals_from_start
    fi
    finish
}

bare_only_checks() {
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

    # A middle-click paste of the X selection is an edit like any other: an x pasted at
    # the end of the hexadecimal field is explained and taken off again.
    printf x | xclip -selection primary
    xdotool mousemove --window "$window" 150 17 click 2
    local box
    box=$(timeout 5 xdotool search --sync --name '^ATTENTION PLEASE !!!$' | head -n 1)
    check "a middle-click paste of x into Hexa opens the attention box" test -n "$box"
    [ -n "$box" ] && xdotool windowfocus --sync "$box" key Return
    sleep 0.3
    check "and the x is taken off again" test "$(read_field 110 17)" = FF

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
    # Meanwhile, in real time, the banner's line changes every four seconds: its box
    # is read off the screen every tenth of a second, which costs the program nothing.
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

# At scale 2, the longest texts that the program writes are visible whole: 16 decimal
# digits (from 51 ones), 48 and 51 binary digits, 12 hexadecimal ones (from 48 ones).
# A field shows its text whole when the text stands clear of the frame at both ends,
# and the field looks the same scrolled to the text's start as to its end (a field
# that scrolls shows a different part of the text at each end).
scale2_numbers() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    # Positions in the window in device pixels: where to click, and the field's rectangle.
    check "624 x 224 at scale 2" test "$WIDTH x $HEIGHT" = "624 x 224"
    local hexa=(225 35 128 16 194 38) decimal=(225 83 128 64 194 38) binary=(313 195 16 176 594 38)
    xdotool mousemove --window "$window" "${binary[0]}" "${binary[1]}" click 1
    xdotool type --delay 5 "$(printf '1%.0s' $(seq 51))"
    xdotool key Return
    sleep 0.5
    shown_whole Decimal 2251799813685247 "${decimal[@]}" "${hexa[@]:0:2}"
    shown_whole Binary "$(printf '1%.0s' $(seq 51))" "${binary[@]}" "${hexa[@]:0:2}"
    xdotool mousemove --window "$window" "${binary[0]}" "${binary[1]}" click 1
    xdotool key --clearmodifiers ctrl+a BackSpace
    xdotool type --delay 5 "$(printf '1%.0s' $(seq 48))"
    xdotool key Return
    sleep 0.5
    shown_whole Decimal 281474976710655 "${decimal[@]}" "${hexa[@]:0:2}"
    shown_whole Hexa FFFFFFFFFFFF "${hexa[@]}" "${decimal[@]:0:2}"
    shown_whole Binary "$(printf '1%.0s' $(seq 48))" "${binary[@]}" "${hexa[@]:0:2}"
    cp "$scratch/Binary-End.png" "$screenshot"
}
# shown_whole NAME TEXT CLICK_X CLICK_Y X Y WIDTH HEIGHT ELSEWHERE_X ELSEWHERE_Y
shown_whole() {
    local name=$1 text=$2 cx=$3 cy=$4 fx=$5 fy=$6 fw=$7 fh=$8 ox=$9 oy=${10}
    check "$name holds ${#text} digits" test "$(read_field "$cx" "$cy")" = "$text"
    local end shots=()
    for end in Home End; do
        # The field scrolled to one end, the focus elsewhere and the pointer off the
        # window, so that no cursor, focus frame or tooltip is in the picture.
        xdotool mousemove --window "$window" "$cx" "$cy" click 1 key "$end"
        xdotool mousemove --window "$window" "$ox" "$oy" click 1 mousemove 0 0
        sleep 0.3
        import -window root "$scratch/$name-$end.png"
        convert "$scratch/$name-$end.png" -crop "${fw}x$fh+$((X + fx))+$((Y + fy))" +repage \
            "$scratch/$name-$end-field.png"
        shots+=("$("$tools/text_margins.sh" "$scratch/$name-$end.png" $((X + fx)) $((Y + fy)) "$fw" "$fh")")
    done
    echo "$name, ${#text} digits: background between frame and text at its start: ${shots[0]}, at its end: ${shots[1]}"
    check "$name: ${#text} digits clear of the frame" \
        awk -v a="${shots[0]}" -v b="${shots[1]}" 'BEGIN { n = split(a " " b, m, " ");
            if (n != 4) exit 1; for (i = 1; i <= 4; i++) if (m[i] < 4) exit 1 }'
    local differing
    differing=$(compare -metric AE "$scratch/$name-Home-field.png" "$scratch/$name-End-field.png" null: 2>&1)
    check "$name: ${#text} digits all in view (the same at both ends; $differing pixels differ)" \
        test "$differing" = 0
}

wayland_session() {
    if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
        echo "the Wayland session needs a D-Bus session: run it under dbus-run-session"
        failed=$((failed + 1))
        finish
    fi
    local runtime
    runtime=$(mktemp -d -p "$scratch") # weston wants its runtime directory private
    export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=converter-smoke QT_QPA_PLATFORM=wayland
    unset DISPLAY
    weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --use-pixman \
        --width=1024 --height=768 --no-config --idle-time=0 --debug \
        --log="$scratch/weston.log" 2>/dev/null &
    local compositor=$!
    cleanup+=("kill $compositor")
    for _ in $(seq 100); do
        [ -S "$runtime/$WAYLAND_DISPLAY" ] && break
        sleep 0.05
    done
    check "weston runs" test -S "$runtime/$WAYLAND_DISPLAY" || { tail "$scratch/weston.log"; finish; }
    # Qt serves the accessibility bus only when it exists as the program starts.
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress >/dev/null
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    local atspi=$tools/atspi.py log=$scratch/wayland.log
    WAYLAND_DEBUG=client "$converter" 2>"$log" &
    pid=$!
    size=$("$atspi" window 10)
    check "the window appears ($size, found through the accessibility bus)" test "$size" = 312x112 || finish
    requests=$(grep -E '^\[ *[0-9.]+\] +-> xdg_toplevel@' "$log")
    main=$(grep -m 1 -o 'xdg_toplevel@[0-9]*\.set_title("Oxbrin Converter")' <<<"$requests" | cut -d. -f1)
    check "its title reaches the compositor" test -n "$main"
    check "its application id is the desktop entry's" \
        grep -q "$main\.set_app_id(\"com.example.OxbrinConverter\")" <<<"$requests"
    check "fixed at 312 x 112" grep -q "$main\.set_max_size(312, 112)" <<<"$requests"
    check "fixed at 312 x 112 (minimum)" grep -q "$main\.set_min_size(312, 112)" <<<"$requests"

    sleep 0.5
    (cd "$runtime" && timeout 10 weston-screenshooter >/dev/null 2>&1) &&
        mv "$runtime"/wayland-screenshot-*.png "$screenshot"
    # The compositor's picture is near the window's colours, not always exact.
    lines=$( (convert "$screenshot" -depth 8 -format %c histogram:info:- 2>/dev/null || true) |
        sed -n 's/^ *\([0-9]*\): (\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3 \4/p' |
        awk '$2 <= 8 && $4 <= 8 && $3 >= 56 && $3 <= 72 { n += $1 } END { print n + 0 }')
    check "drawn on the screen ($lines dark-green line pixels)" test "$lines" -gt 200

    # Text set through the accessibility interface is a change like any other: a
    # letter in the decimal field opens the attention box. The call gets its answer
    # at once, before the box opens, and nobody waits for OK meanwhile.
    check "setting the text through the accessibility bus returns while the box is up" \
        timeout 20 "$atspi" set-text decimal 25a
    prompt=$("$atspi" dialog 'ATTENTION PLEASE !!!' 5)
    if check "a letter set through the accessibility bus opens the attention box" \
        test "$prompt" = "Please enter only numbers from 0 to 9 !!"; then
        box=$(grep -E '^\[ *[0-9.]+\] +-> xdg_toplevel@' "$log" |
            grep -o 'xdg_toplevel@[0-9]*\.set_title("ATTENTION PLEASE !!!")' | cut -d. -f1)
        check "the box is the window's own (its parent)" \
            grep -q -E "${box:-none}\.set_parent\($main\)" "$log"
        "$atspi" press 'ATTENTION PLEASE !!!' OK
        sleep 0.5
        check "OK closes it and the letter is taken off" test "$("$atspi" text decimal)" = 25
        (timeout 20 "$atspi" set-text decimal 25b >/dev/null 2>&1 &)
        "$atspi" dialog 'ATTENTION PLEASE !!!' 5 >/dev/null
    else
        not_checked "the box's parent, and OK (no box)"
    fi
    not_checked "a conversion (Enter cannot be sent: headless weston has no input device, and the accessibility bus sends keys only to X)"
    not_checked "a close (no input device, and no Wayland request lets another client close a window)"
    not_checked "the position (the compositor places windows) and the taskbar (Wayland has no such hint)"
    start=$(date +%s%N)
    kill -TERM "$pid"
    wait_exit
    echo "ended by SIGTERM${prompt:+ with a box open} in $elapsed ms with status $status"
    check "SIGTERM ends it within a second, status 0" test "$elapsed" -lt 1000 -a "$status" -eq 0
    messages=$(grep -v -E '^\[ *[0-9.]+\] ' "$log")
    check "nothing reported on standard error${messages:+: $messages}" test -z "$messages"
    finish
}

case $session in
bare | openbox | scale2) x_sessions ;;
wayland) wayland_session ;;
*) echo "unknown SMOKE_SESSION: $session"; exit 2 ;;
esac
