#!/usr/bin/env bash
# Starts the built program on a desktop and uses it as a user would. SMOKE_SESSION
# says which desktop:
#   bare     an X display with no window manager (run it inside xvfb-run). The window
#            appears centred and fixed, 255 and Enter give FF and eight ones through
#            real X events, it idles, it looks right, and a close or a termination
#            signal ends it; the banner changes every four real seconds. Also:
#            every display that cannot be opened gives one line and status 1, and
#            a termination signal ends it cleanly from the first line of main on;
#            and the command line (see its block below). This is the default.
#   openbox  the same X display managed by openbox, which it starts: the outer frame
#            is centred, the size fixed, and the conversion, the prompt, a close and
#            a termination signal work as on the bare display.
#   scale2   the bare X display at QT_SCALE_FACTOR=2: the longest numbers the program
#            writes are visible whole in their fields, judged from screenshots.
#   wayland  a headless weston, which it starts (run it inside dbus-run-session): the
#            window shows with its title and application id, at its fixed size, and
#            it is used through the accessibility bus, since no input device exists.
#   weston-x11  weston on its X11 backend (run it inside xvfb-run), which gives it a
#            pointer and a keyboard: Qt draws the frame there, and a click on its
#            maximize button, on the window and on the attention box, leaves both at
#            their size and the program running.
#   mutter-x11, kwin-x11  the X display managed by GNOME's mutter or KDE's KWin, which
#            it starts (run it inside xvfb-run and dbus-run-session): as under openbox,
#            and the frame drawn, a minimized window brought back where the manager
#            offers minimize, and pictures of the window and the prompt with frames.
#   mutter-wayland, kwin-wayland  mutter's nested Wayland session, or KWin's Wayland
#            compositor on its X11 backend, shown on the X display (run it inside
#            xvfb-run and dbus-run-session): the window whole with its frame, no
#            maximize, the prompt, minimize and a way back, and a conversion with real
#            keys, judged from screenshots and the Wayland protocol log.
#   A desktop that is not installed makes these four report skipped (status 77);
#   under CI (CI=true) that is a failure.
# Exit status 0 when every check passed, 1 when one failed, and 77 (skipped) when a
# check could not run for want of what it needs; under CI (CI=true) that fails too.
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
# cannot_check WHAT: a check that could not run, for want of what it needs.
missing=()
cannot_check() { echo "not checked: $1"; missing+=("$1"); }
cleanup=()
finish() {
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
    local step
    for step in "${cleanup[@]}"; do eval "$step"; done
    if [ ${#missing[@]} -gt 0 ] && [ "${CI:-}" = true ]; then
        failed=$((failed + ${#missing[@]}))
        echo "FAILED: not checked under CI: $(printf '%s; ' "${missing[@]}")"
    fi
    echo "$session: $passed passed, $failed failed"
    [ "$failed" -eq 0 ] || exit 1
    if [ ${#missing[@]} -gt 0 ]; then
        echo "$session: skipped, for what could not be checked"
        exit 77
    fi
    exit 0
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
    # Mutter 44 and later draw X11 frames in a client of their own, whose windows bear
    # the titles of the windows they frame: the program's own are found by its pid.
    own_windows=()
    [ "$session" = mutter-x11 ] && own_windows=(--all --pid "$pid")
    window=$(timeout 10 xdotool search --sync --onlyvisible "${own_windows[@]}" \
        --name '^Oxbrin Converter$' | head -n 1)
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
    box=$(timeout 5 xdotool search --sync "${own_windows[@]}" --name '^ATTENTION PLEASE !!!$' | head -n 1)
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

# start_weston CHECK ARGS...: starts weston on $WAYLAND_DISPLAY in $XDG_RUNTIME_DIR with
# ARGS, stops it at the end, and waits for its socket; the check CHECK says it came up.
start_weston() {
    local name=$1
    shift
    weston --socket="$WAYLAND_DISPLAY" --use-pixman --no-config --idle-time=0 "$@" \
        --log="$scratch/weston.log" 2>/dev/null &
    cleanup+=("kill $!")
    for _ in $(seq 100); do
        [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && break
        sleep 0.05
    done
    check "$name" test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" || { tail "$scratch/weston.log"; finish; }
}

# A display number from 68 up with no X server on it.
free_display_number() {
    local free=68
    while [ -e "/tmp/.X11-unix/X$free" ] || [ -e "/tmp/.X$free-lock" ]; do free=$((free + 1)); done
    echo "$free"
}

# The Wayland messages in a client's WAYLAND_DEBUG log, one a line, as
# "-> xdg_toplevel@16.set_title(...)" for a request and "xdg_toplevel@16.configure(...)"
# for an event: without the clock in front (which libwayland 1.26 writes as the time of
# day) and the queue's name (1.23 on), and with every object written as interface@id
# (1.23 writes interface#id).
wayland_messages() {
    sed -n -E -e 's/^\[ *[0-9:.]+\] +(\{[^}]*\} +)?//' -e 'T' \
        -e 's/([A-Za-z_][A-Za-z_0-9]*)#([0-9]+)/\1@\2/g' -e 'p' "$1"
}
# The lines of a client's standard error that are not libwayland's log.
not_wayland_log() { grep -v -E '^\[ *[0-9:.]+\] ' "$1"; }

# The accessibility bus, which a session's D-Bus starts on demand, keeps its socket in
# this run's own folder. at-spi-bus-launcher puts it in $XDG_RUNTIME_DIR/at-spi, and
# without one in ~/.cache/at-spi: a path shared with every other run whose D-Bus has
# none, where one run's bus replaces another's. Extra NAME=VALUE words go to D-Bus's
# activation environment too.
own_accessibility_bus() {
    mkdir -p -m 700 "$scratch/accessibility"
    dbus-update-activation-environment XDG_RUNTIME_DIR="$scratch/accessibility" \
        XDG_CACHE_HOME="$scratch/accessibility/cache" "$@"
}

# How many pixels differ between two pictures of one size ("size" when the sizes differ).
differing_pixels() {
    [ "$(identify -format %wx%h "$1")" = "$(identify -format %wx%h "$2")" ] || { echo size; return; }
    paste -d ' ' <("$tools/pixels.sh" "$1") <("$tools/pixels.sh" "$2") |
        awk '$3 != $8 || $4 != $9 || $5 != $10 { n++ } END { print n + 0 }'
}

# Every display that cannot be opened: one line on standard error that names what is
# wrong, nothing on standard output, status 1, and no core file (the limit is lifted,
# so that an abort would leave one here).
bad_displays() {
    local free
    free=$(free_display_number)
    local rows=(
        "DISPLAY=:$free, no server there|DISPLAY|DISPLAY=:$free"
        "DISPLAY=garbage|DISPLAY|DISPLAY=garbage"
        "a dead WAYLAND_DISPLAY, QT_QPA_PLATFORM=wayland|WAYLAND_DISPLAY|WAYLAND_DISPLAY=gone QT_QPA_PLATFORM=wayland"
        "a dead WAYLAND_DISPLAY, DISPLAY unset|WAYLAND_DISPLAY|WAYLAND_DISPLAY=gone"
        "no XDG_RUNTIME_DIR, QT_QPA_PLATFORM=wayland|XDG_RUNTIME_DIR|-u XDG_RUNTIME_DIR WAYLAND_DISPLAY=wayland-0 QT_QPA_PLATFORM=wayland"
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
    case $session in mutter-x11 | kwin-x11) start_desktop_x11 ;; esac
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
        if [ "$session" = kwin-x11 ] || [ "$session" = mutter-x11 ]; then
            desktop_x11_vertical_place
        else
            check "the outer frame centred within 1 px (vertically)" \
                within_1px "$OY" "$(awk -v s="$screen_h" -v h="$OH" 'BEGIN { print (s - h) / 2 }')"
        fi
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
    case $session in mutter-x11 | kwin-x11) desktop_x11_checks ;; esac
    [ "$session" = openbox ] && minimized_and_found_again
    close_with_tooltip
    [ "$session" = openbox ] && same_look_under_a_dark_theme
    close_right_after_start
    prompt_then_sigterm
    if [ "$session" = bare ]; then
        bad_displays
        signals_from_start
        command_line_checks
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
    lines=$("$tools/pixels.sh" "$screenshot" -crop "312x112+$X+$Y" +repage |
        awk '$3 == 0 && $4 == 64 && $5 == 0 { n++ } END { print n + 0 }')
    check "dark-green lines ($lines pixels)" test "$lines" -gt 200
    # Text is drawn smoothed: count the pixels that are clearly the field's green.
    digits=$("$tools/pixels.sh" "$screenshot" -crop "97x19+$((X + 64))+$((Y + 8))" +repage |
        awk '$4 >= 200 && $3 <= 60 && $5 <= 60' | wc -l)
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

# Openbox offers minimize whatever the window's hints say: while the window is
# minimized it is in the taskbar (the taskbar lists what has no skip-taskbar state),
# and once restored it leaves it again. Minimizing the attention box minimizes the
# window with it, which the taskbar then lists too.
minimized_and_found_again() {
    local states
    iconic() { xprop -id "$1" WM_STATE | grep -q 'window state: Iconic'; }
    wait_for() { for _ in $(seq 50); do "$@" && return 0; sleep 0.05; done; return 1; }
    xdotool windowminimize "$window"
    check "minimized: iconic" wait_for iconic "$window"
    states=$(xprop -id "$window" _NET_WM_STATE)
    echo "minimized: $states"
    check "minimized: in the taskbar" test -z "$(grep -o _NET_WM_STATE_SKIP_TASKBAR <<<"$states")"
    xdotool windowactivate "$window"
    check "restored" wait_for eval '! iconic "$window"'
    check "restored: out of the taskbar again" \
        wait_for eval 'xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR'
    xdotool windowfocus --sync "$window"
    xdotool type --delay 40 a
    local box
    box=$(timeout 5 xdotool search --sync --name '^ATTENTION PLEASE !!!$' | head -n 1)
    check "a rejected key opens the attention box" test -n "$box"
    xdotool windowminimize "$box"
    check "the box minimized: the window is iconic and in the taskbar" wait_for eval \
        'iconic "$window" && ! xprop -id "$window" _NET_WM_STATE | grep -q SKIP_TASKBAR'
    xdotool windowactivate "$window"
    check "the box restored with the window" wait_for eval '! iconic "$box" && ! iconic "$window"'
    xdotool windowfocus --sync "$box" key Return
    sleep 0.3
}

# The window's colours are its own: under the dark and the light GTK theme (through
# Qt's GTK platform theme) it shows the same pixels as under none, outside the fields'
# insides, where the caret blinks. Each a new instance, pictured as long after its
# start (the banner's line then reads the same), without openbox's frame.
same_look_under_a_dark_theme() {
    local insides=(-fill black -draw 'rectangle 66,10 158,24' -draw 'rectangle 66,34 158,48'
        -draw 'rectangle 10,90 302,104')
    local theme other shown differing name
    xdotool mousemove 0 0
    for theme in none Adwaita:dark Adwaita; do
        if [ "$theme" = none ]; then
            env -u QT_QPA_PLATFORMTHEME -u GTK_THEME "$converter" 2>/dev/null &
        else
            QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=$theme "$converter" 2>/dev/null &
        fi
        other=$!
        shown=$(timeout 10 xdotool search --sync --onlyvisible --pid "$other" \
            --name '^Oxbrin Converter$' | head -n 1)
        xdotool windowactivate --sync "$shown" 2>/dev/null
        sleep 1
        name=look-${theme/:/-}
        import -window "$shown" "$scratch/$name.png"
        convert "$scratch/$name.png" "${insides[@]}" "$scratch/$name-outside.png"
        kill "$other"
        wait "$other"
        [ "$theme" = none ] && continue
        differing=$(differing_pixels "$scratch/look-none-outside.png" "$scratch/$name-outside.png")
        check "the same pixels under GTK_THEME=$theme as under no theme ($differing differ)" \
            test "$differing" = 0
    done
    cp "$scratch/look-Adwaita-dark.png" "${screenshot%.png}-dark.png"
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
    differing=$(differing_pixels "$scratch/$name-Home-field.png" "$scratch/$name-End-field.png")
    check "$name: ${#text} digits all in view (the same at both ends; $differing pixels differ)" \
        test "$differing" = 0
}

wayland_session() {
    if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
        cannot_check "the Wayland session (it needs a D-Bus session: run it under dbus-run-session)"
        finish
    fi
    own_accessibility_bus
    local runtime
    runtime=$(mktemp -d -p "$scratch") # weston wants its runtime directory private
    export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=converter-smoke QT_QPA_PLATFORM=wayland
    unset DISPLAY
    start_weston "weston runs" --backend=headless-backend.so --width=1024 --height=768 --debug
    # Qt serves the accessibility bus only when it exists as the program starts.
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress >/dev/null
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    local atspi=$tools/atspi.py log=$scratch/wayland.log
    WAYLAND_DEBUG=client "$converter" 2>"$log" &
    pid=$!
    size=$("$atspi" window 10)
    check "the window appears ($size, found through the accessibility bus)" test "$size" = 312x112 || finish
    requests=$(wayland_messages "$log" | grep -E '^-> xdg_toplevel@')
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
    lines=$( ("$tools/pixels.sh" "$screenshot" 2>/dev/null || true) |
        awk '$3 <= 8 && $5 <= 8 && $4 >= 56 && $4 <= 72 { n++ } END { print n + 0 }')
    check "drawn on the screen ($lines dark-green line pixels)" test "$lines" -gt 200

    # Text set through the accessibility interface is a change like any other: a
    # letter in the decimal field opens the attention box. The call gets its answer
    # at once, before the box opens, and nobody waits for OK meanwhile.
    check "setting the text through the accessibility bus returns while the box is up" \
        timeout 20 "$atspi" set-text decimal 25a
    prompt=$("$atspi" dialog 'ATTENTION PLEASE !!!' 5)
    if check "a letter set through the accessibility bus opens the attention box" \
        test "$prompt" = "Please enter only numbers from 0 to 9 !!"; then
        box=$(wayland_messages "$log" | grep -E '^-> xdg_toplevel@' |
            grep -o 'xdg_toplevel@[0-9]*\.set_title("ATTENTION PLEASE !!!")' | cut -d. -f1)
        check "the box is the window's own (its parent)" \
            grep -q -E "^-> ${box:-none}\.set_parent\($main\)" <<<"$(wayland_messages "$log")"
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
    messages=$(not_wayland_log "$log")
    check "nothing reported on standard error${messages:+: $messages}" test -z "$messages"
    finish
}

# ---- The command line ---------------------------------------------------------------
# --help, --version, a conversion in the terminal and a command line that is not
# understood are answered with no display in the environment, before Qt would open
# one; Qt's -platform and -display arguments are honoured as QT_QPA_PLATFORM and
# DISPLAY are, in the failure line too; the manual page lists the options that --help
# lists; and -display naming a second X server, managed by openbox, puts the window
# there, its outer frame centred, while DISPLAY names the session's.

# without_display SETTINGS ARGS...: runs the program in a folder of its own with no
# display in the environment, SETTINGS (words) added to it; leaves its standard
# output and error in $dir/out and $dir/err, and its status in status.
without_display() {
    local settings=$1
    shift
    dir=$(mktemp -d -p "$scratch")
    # shellcheck disable=SC2086 # the settings are words
    (cd "$dir" && ulimit -c unlimited &&
        exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
            $settings timeout 10 "$converter" "$@" >out 2>err)
    status=$?
}

command_line_answers() {
    local free
    free=$(free_display_number)
    # NAME|STATUS|FIRST LINE ON STANDARD OUTPUT (a pattern; empty: no output)|WHAT THE
    # ONE LINE ON STANDARD ERROR HOLDS (empty: no line)|SETTINGS|ARGUMENTS
    local rows=(
        "--help|0|Usage: oxbrin-converter \[options\]|||--help"
        "-h|0|Usage: oxbrin-converter \[options\]|||-h"
        "--version|0|oxbrin-converter [0-9]+\.[0-9]+\.[0-9]+|||--version"
        "an unknown option|2||'bogus'||--bogus"
        "an argument that is no option|2||'255'||255"
        "two conversions|2||--decimal||-d 1 -b 1"
        "a conversion without its text|2||'-d'||-d"
        "-platform nosuch|1||-platform asks for \"nosuch\"||-platform nosuch"
        "-display :$free, DISPLAY unset|1||\":$free\" (-display)||-display :$free"
        "-display=:$free, which Qt would pass over|2||Qt takes the value of -display||-display=:$free"
        "-platform linuxfb|1||\"linuxfb\" (-platform) started with no screen||-platform linuxfb"
        "QT_QPA_PLATFORM=linuxfb|1||\"linuxfb\" (QT_QPA_PLATFORM) started with no screen|QT_QPA_PLATFORM=linuxfb|"
    )
    local row name want first named settings args out err lines
    for row in "${rows[@]}"; do
        IFS='|' read -r name want first named settings args <<<"$row"
        if [[ $name == *linuxfb* ]] && [ -e /dev/fb0 ]; then
            cannot_check "$name (this machine has a framebuffer)"
            continue
        fi
        # shellcheck disable=SC2086 # the arguments are words
        without_display "$settings" $args
        out=$(cat "$dir/out") err=$(cat "$dir/err") lines=$(wc -l <"$dir/err")
        echo "$name: status $status: ${err:-$(head -n 1 <<<"$out")}"
        check "$name: status $want" test "$status" -eq "$want"
        if [ -n "$first" ]; then
            check "$name: standard output starts with '$first', nothing on standard error" \
                test -z "$err" -a -n "$(head -n 1 <<<"$out" | grep -x -E "$first")"
        else
            check "$name: one line on standard error, holding $named, nothing on standard output" \
                test "$lines" -eq 1 -a -z "$out" -a "${err/"$named"/}" != "$err"
        fi
        check "$name: no core file" test -z "$(find "$dir" -name 'core*')"
    done
}

# Three conversions in the terminal, by each option's long and short names.
terminal_conversions() {
    local rows=(
        "-d 255|decimal: 255;hexadecimal: FF;binary: 11111111||0"
        "--hexadecimal=1G2|decimal: 18;hexadecimal: 12;binary: 00010010|Please enter 0,1,2,3,4,5,6,7,8,9 or A,B,C,D,E,F !!! Nothing else is allowed !!|1"
        "-b 101|decimal: 5;hexadecimal: incalculable !;binary: 101||0"
    )
    local row args lines prompt want
    for row in "${rows[@]}"; do
        IFS='|' read -r args lines prompt want <<<"$row"
        # shellcheck disable=SC2086 # the arguments are words
        without_display "" $args
        echo "$args: status $status: $(tr '\n' ';' <"$dir/out")"
        check "$args: the three fields on standard output" test "$(cat "$dir/out")" = "${lines//;/$'\n'}"
        check "$args: ${prompt:-no prompt} on standard error, status $want" \
            test "$(cat "$dir/err")" = "$prompt" -a "$status" -eq "$want"
    done
}

# A conversion in the terminal ended by SIGTERM while it types (130000 characters,
# each one refused, take a good part of a second) ends as the signal does by
# default, never with status 0 as though it had printed the fields.
terminal_conversion_terminated() {
    local text
    text=$(head -c 130000 /dev/zero | tr '\0' x)
    env -u DISPLAY -u WAYLAND_DISPLAY --default-signal=TERM "$converter" -d "$text" >/dev/null 2>&1 &
    local converting=$!
    sleep 0.1
    kill -TERM "$converting"
    wait "$converting"
    status=$?
    check "SIGTERM during a conversion in the terminal: not status 0 (status $status)" \
        test "$status" -ne 0
}

# The option names of the manual page's OPTIONS section are those --help gives, and
# each of the program's own options is headed there as --help spells it.
manual_matches_help() {
    local manual help own
    manual=$(sed -n '/^\.SH OPTIONS/,/^\.SH [^O]/p' "$(dirname "$0")/../packaging/oxbrin-converter.1.in" |
        sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/"//g' -e 's/^\.[A-Z]* *//')
    without_display "" --help
    help=$(cat "$dir/out")
    names() { grep -o -E '(^|[ ,[])--?[a-z]+' | grep -o -E -- '--?[a-z]+' | sort -u; }
    check "the manual page has the options that --help lists, and no others" \
        test "$(names <<<"$manual" | tr '\n' ' ')" = "$(names <<<"$help" | tr '\n' ' ')"
    own=$(grep -E '^  -[a-z], --' <<<"$help" | sed -e 's/^  //' -e 's/  .*//' -e 's/[<>]//g')
    local missing=() option
    while read -r option; do
        grep -q -x -F -- "$option" <<<"$manual" || missing+=("$option")
    done <<<"$own"
    check "each of the program's options headed in the manual as in --help${missing:+ (missing: ${missing[*]})}" \
        test ${#missing[@]} -eq 0
    # As a distribution's build would make a page, on a machine with no display.
    command -v help2man >/dev/null || { cannot_check "help2man (not installed)"; return; }
    local page
    page=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 help2man --no-info -N "$converter" 2>&1)
    check "help2man makes a page with no display, --decimal among its options" \
        grep -q -F -- '\-\-decimal' <<<"$page"
}

# -display names a second X server with openbox, DISPLAY the session's bare one: the
# window manager's frame is learnt on the second, and the outer frame centred there.
display_argument_centres() {
    local number=$scratch/second-display
    Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$number" >/dev/null 2>&1 &
    local server=$!
    cleanup+=("kill $server")
    for _ in $(seq 100); do [ -s "$number" ] && break; sleep 0.05; done
    local second=:$(cat "$number")
    DISPLAY=$second openbox --sm-disable >"$scratch/openbox-second.log" 2>&1 &
    local wm=$!
    cleanup+=("kill $wm")
    for _ in $(seq 100); do
        xprop -display "$second" -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.05
    done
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

# An answer that cannot be written (a full disk) is no success, and says so.
unwritable_answers() {
    local args err
    for args in "--help" "--version" "-d 255"; do
        # shellcheck disable=SC2086 # the arguments are words
        err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 10 "$converter" $args \
            2>&1 >/dev/full)
        status=$?
        check "$args to a full disk: status 1, one line that says so" \
            test "$status" -eq 1 -a "$(wc -l <<<"$err")" -eq 1 -a "${err/cannot write/}" != "$err"
    done
}

command_line_checks() {
    command_line_answers
    terminal_conversions
    terminal_conversion_terminated
    unwritable_answers
    manual_matches_help
    display_argument_centres
}
# ---- End of the command line ----------------------------------------------------------


# Weston on its X11 backend: its one output is an X window at the display's top left,
# and the X pointer and keyboard are its input devices. Qt draws the frame (weston
# draws none): the title bar, 30 px high and 3 px borders, with the minimize,
# maximize and close buttons at its right end, which Qt 6.4 draws whatever the
# window's flags say. Where each window is, is read off the screen.
weston_x11_session() {
    local runtime width=1000 height=700
    runtime=$(mktemp -d -p "$scratch")
    export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=converter-pointer QT_QPA_PLATFORM=wayland
    start_weston "weston runs on X11" --backend=x11-backend.so --width="$width" --height="$height"
    local log=$scratch/weston-x11.log
    # In a sanitizer build, without LeakSanitizer: at exit Qt's Wayland plugin leaves
    # its keyboard's state (libxkbcommon) and allocations in the EGL driver that it
    # loads and unloads again, none of them the program's.
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" WAYLAND_DEBUG=client \
        "$converter" 2>"$log" &
    pid=$!
    for _ in $(seq 100); do
        wayland_messages "$log" | grep -q '^-> xdg_surface@[0-9]*\.ack_configure' && break
        sleep 0.05
    done
    sleep 1

    # Weston moves its pointer by how far the X pointer moved, from where it was;
    # at the output's far corners both are where the X pointer is.
    point_at() {
        local step
        for step in "$((width - 1)) $((height - 1))" "0 0" "$(($1 - 20)) $2" "$1 $2"; do
            xdotool mousemove $step
            sleep 0.1
        done
    }
    # The rows and columns below weston's panel where many pixels have the colour
    # given: the window's black client area, or the box's grey face and frame.
    # Prints X Y WIDTH HEIGHT, on the screen.
    area_of() { # area_of PICTURE COLOUR MIN_IN_COLUMN MIN_IN_ROW [X Y W H left out]
        local mask=$scratch/mask.png cols rows
        convert "$1" -crop "${width}x$((height - 32))+0+32" +repage \
            ${5:+-fill black -draw "rectangle $5,$(($6 - 32)) $(($5 + $7 - 1)),$(($6 - 32 + $8 - 1))"} \
            -fill white -opaque "$2" -fill black +opaque white -colorspace gray "$mask"
        cols=$("$tools/pixels.sh" "$mask" -scale "${width}x1!" |
            awk -v min="$3" '$3 >= min { print $1 }' | sed -n '1p;$p' | tr '\n' ' ')
        rows=$("$tools/pixels.sh" "$mask" -scale "1x$((height - 32))!" |
            awk -v min="$4" '$3 >= min { print $2 }' | sed -n '1p;$p' | tr '\n' ' ')
        set -- $cols $rows
        [ $# -eq 4 ] && echo "$1 $(($3 + 32)) $(($2 - $1 + 1)) $(($4 - $3 + 1))"
    }
    local shot=$scratch/weston-x11.png x y w h
    import -window root "$shot"
    read -r x y w h < <(area_of "$shot" black 20 40)
    check "the window is on the screen, ${w:-?} x ${h:-?}" test "${w:-0}x${h:-0}" = 312x112 || finish
    # Its maximize button: 18 px wide, 40 px left of the frame's right end, in the
    # middle of the title bar.
    point_at $((x + w + 3 - 40)) $((y - 15))
    xdotool click 1
    sleep 1.5
    import -window root "$shot"
    read -r x y w h < <(area_of "$shot" black 20 40)
    check "a click on the frame's maximize button asks to maximize" \
        test "$(wayland_messages "$log" | grep -c '^-> xdg_toplevel@[0-9]*\.set_maximized()')" -eq 1
    check "a click on the frame's maximize button: still running" kill -0 "$pid" || finish
    check "a click on the frame's maximize button: still 312 x 112 (${w:-?} x ${h:-?})" \
        test "${w:-0}x${h:-0}" = 312x112

    # The attention box, opened by a letter typed into the decimal field, and its own
    # maximize button; its face and frame are Qt's grey, as the window's frame is.
    point_at $((x + 112)) $((y + 41))
    xdotool click 1 type --delay 40 a
    sleep 1
    import -window root "$shot"
    local bx by bw bh
    read -r bx by bw bh < <(area_of "$shot" '#efefef' 40 60 $((x - 3)) $((y - 30)) $((w + 6)) $((h + 33)))
    check "a letter opens the attention box (${bw:-?} x ${bh:-?} with its frame)" test -n "$bh"
    cp "$shot" "${screenshot%.png}-box.png"
    if [ -n "$bh" ]; then
        point_at $((bx + bw - 40)) $((by + 15))
        xdotool click 1
        sleep 1
        check "a click on the box's maximize button asks to maximize" \
            test "$(wayland_messages "$log" | grep -c '^-> xdg_toplevel@[0-9]*\.set_maximized()')" -eq 2
        check "a click on the box's maximize button: still running" kill -0 "$pid"
        xdotool key Return
        sleep 1
        check "and OK closes it: still running" kill -0 "$pid"
        import -window root "$shot"
        read -r bx by bw bh < <(area_of "$shot" '#efefef' 40 60 $((x - 3)) $((y - 30)) $((w + 6)) $((h + 33)))
        check "the box is gone" test -z "$bh"
    fi
    check "the compositor never asked for a maximized size" \
        test -z "$(wayland_messages "$log" | grep -E '^xdg_toplevel@[0-9]+\.configure\(([1-9][0-9]{3}|[4-9][0-9]{2}),')"
    start=$(date +%s%N)
    kill -TERM "$pid"
    wait_exit
    check "SIGTERM ends it, status 0" test "$status" -eq 0
    messages=$(not_wayland_log "$log")
    check "nothing reported on standard error${messages:+: $messages}" test -z "$messages"
    finish
}

# ---- GNOME and KDE --------------------------------------------------------------------
# GNOME's mutter and KDE's KWin, on X11 and on Wayland. KWin's binaries may carry file
# capabilities that a container refuses to grant ("Operation not permitted"); a copy
# of the binary has none, and that copy is what runs. Their settings and caches go to
# folders of the run's own.

# desktop_needs mutter|kwin: what the session needs is installed, or it reports
# skipped (status 77), which under CI is a failure.
desktop_needs() {
    local needed=(xdotool import convert) absent=() tool
    case $session in
    mutter-*) needed+=(mutter) ;;
    kwin-x11) needed+=(kwin_x11) ;;
    kwin-wayland) needed+=(kwin_wayland) ;;
    esac
    for tool in "${needed[@]}"; do command -v "$tool" >/dev/null || absent+=("$tool"); done
    # Without Breeze, KWin's default decoration fails to load and it draws no frame
    # (its plugin is breezedecoration.so for Plasma 5, org.kde.breeze.so for Plasma 6).
    if [ "$1" = kwin ] && [ -z "$(find /usr/lib -path '*kdecoration*' \( -name breezedecoration.so -o \
        -name org.kde.breeze.so \) -print -quit 2>/dev/null)" ]; then
        absent+=("the Breeze decoration (kwin-style-breeze)")
    fi
    if [ ${#absent[@]} -gt 0 ]; then
        cannot_check "the $session session (it needs ${absent[*]}, not installed)"
        finish
    fi
    if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
        cannot_check "the $session session (it needs a D-Bus session: run it under dbus-run-session)"
        finish
    fi
    export XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data XDG_CACHE_HOME=$scratch/cache
    own_accessibility_bus XDG_CONFIG_HOME="$XDG_CONFIG_HOME"
}

# Starts mutter or KWin as the X display's window manager and waits until it manages it.
start_desktop_x11() {
    local log=$scratch/$session.log
    if [ "$session" = mutter-x11 ]; then
        mutter --x11 --replace --sm-disable >"$log" 2>&1 &
    else
        cp "$(command -v kwin_x11)" "$scratch/kwin_x11"
        "$scratch/kwin_x11" --replace >"$log" 2>&1 &
    fi
    cleanup+=("kill $!")
    for _ in $(seq 300); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.05
    done
    check "${session%-x11} manages the display" \
        grep -q "window id" <<<"$(xprop -root _NET_SUPPORTING_WM_CHECK)" || { tail "$log"; finish; }
    sleep 1
}

# KWin lists no _NET_REQUEST_FRAME_EXTENTS among the hints it follows and does not
# answer it; mutter 44 and later, whose X11 frames another client draws
# (mutter-x11-frames), answer it at once with an empty frame. Either way the frame is
# not known before the window first shows: the program centres the window by its
# client area there, and the title bar reaches above.
desktop_x11_vertical_place() {
    local unknown=
    xprop -root _NET_SUPPORTED | grep -q _NET_REQUEST_FRAME_EXTENTS ||
        unknown="${session%-x11} does not follow _NET_REQUEST_FRAME_EXTENTS"
    xwininfo -root -tree | grep -q '"mutter-x11-frames"' &&
        unknown="mutter-x11-frames draws the frames, and mutter answers _NET_REQUEST_FRAME_EXTENTS with an empty one"
    if [ -z "$unknown" ]; then
        check "the outer frame centred within 1 px (vertically)" \
            within_1px "$OY" "$(awk -v s="$screen_h" -v h="$OH" 'BEGIN { print (s - h) / 2 }')"
    else
        echo "$unknown: the frame is not known before the window shows"
        check "the client area centred within 1 px (vertically; the frame is not known before it shows)" \
            within_1px "$CY" "$(awk -v s="$screen_h" 'BEGIN { print (s - 112) / 2 }')"
    fi
}

# After the conversion: the frame drawn, a picture of the window with it, minimize and
# the way back, and the prompt with its title, pictured too.
desktop_x11_checks() {
    local shot=$scratch/desktop.png colours lines
    xdotool mousemove 0 0
    sleep 0.5
    import -window root "$shot"
    outer_geometry
    check "a title bar above the window ($((CY - OY)) px)" test $((CY - OY)) -ge 16
    colours=$(convert "$shot" -crop "${OW}x$((CY - OY))+$OX+$OY" +repage -format %k info:)
    check "the frame is drawn (${colours:-no} colours in its title bar)" test "${colours:-0}" -gt 4
    lines=$("$tools/pixels.sh" "$shot" -crop "312x112+$CX+$CY" +repage |
        awk '$3 == 0 && $4 == 64 && $5 == 0 { n++ } END { print n + 0 }')
    check "the window drawn whole ($lines dark-green line pixels)" test "$lines" -gt 200
    # Pictured as the conversion left it, before its fields were read.
    convert "$screenshot" -crop "${OW}x$OH+$OX+$OY" +repage "${screenshot%.png}-window.png"

    is_iconic() { xprop -id "$1" WM_STATE | grep -q 'window state: Iconic'; }
    wait_until() { for _ in $(seq 60); do "$@" && return 0; sleep 0.05; done; return 1; }
    if grep -q _NET_WM_ACTION_MINIMIZE <<<"$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)"; then
        xdotool windowminimize "$window"
        check "minimized: iconic" wait_until is_iconic "$window"
        check "minimized: in the taskbar" \
            wait_until eval '! xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR'
        xdotool windowactivate "$window"
        check "restored" wait_until eval '! is_iconic "$window"'
        check "restored: out of the taskbar again" \
            wait_until eval 'xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR'
    else
        xdotool windowminimize "$window"
        sleep 0.5
        check "no minimize offered, and a request to minimize leaves the window shown" \
            eval '! is_iconic "$window"'
    fi

    xdotool mousemove --window "$window" 110 41 click 1
    xdotool key --clearmodifiers ctrl+a BackSpace
    xdotool type --delay 40 a
    local box main=$window
    box=$(timeout 5 xdotool search --sync --onlyvisible "${own_windows[@]}" \
        --name '^ATTENTION PLEASE !!!$' | head -n 1)
    check "a letter in Decimal opens the prompt" test -n "$box" || return
    xdotool mousemove 0 0
    sleep 1
    window=$box outer_geometry
    echo "the prompt: ${OW}x$OH at $OX,$OY with its frame"
    import -window root "$shot"
    convert "$shot" -crop "${OW}x$OH+$OX+$OY" +repage "${screenshot%.png}-prompt.png"
    check "the prompt whole on the screen" \
        test "$OX" -ge 0 -a "$OY" -ge 0 -a $((OX + OW)) -le "$screen_w" -a $((OY + OH)) -le "$screen_h"
    colours=$(convert "$shot" -crop "${OW}x$((CY - OY))+$OX+$OY" +repage -format %k info:)
    check "the prompt's title bar drawn ($((CY - OY)) px, ${colours:-no} colours)" \
        test $((CY - OY)) -ge 16 -a "${colours:-0}" -gt 4
    check "its title" grep -q '"ATTENTION PLEASE !!!"' <<<"$(xprop -id "$box" _NET_WM_NAME)"
    xdotool windowfocus --sync "$box" key Return
    sleep 0.3
    # An empty field copies nothing: a digit typed after it shows what is left.
    xdotool type --delay 40 7
    local left
    left=$(read_field 110 41)
    check "OK closes it and the letter is taken off (then 7: '$left')" test "$left" = 7
    window=$main
}

# The bounding box of the light pixels (frames, the prompt's face) in the compositor's
# output at the screen's top left, WIDTH x HEIGHT: X Y W H, or nothing. Rows and
# columns count with at least 40 and 20 of them; a rectangle given is left out.
light_box() { # light_box PICTURE [X Y W H]
    "$tools/pixels.sh" "$1" -crop "${width}x$height+0+0" +repage \
        ${2:+-fill black -draw "rectangle $2,$3 $(($2 + $4 - 1)),$(($3 + $5 - 1))"} \
        -colorspace gray -threshold 80% |
        awk '$3 == 255 { c[$1]++; r[$2]++ }
            END { for (x in c) if (c[x] >= 20) { if (x0 == "" || x + 0 < x0) x0 = x + 0; if (x + 0 > x1) x1 = x + 0 }
                  for (y in r) if (r[y] >= 40) { if (y0 == "" || y + 0 < y0) y0 = y + 0; if (y + 0 > y1) y1 = y + 0 }
                  if (x0 != "" && y0 != "") print x0, y0, x1 - x0 + 1, y1 - y0 + 1 }'
}
# The dark-green line pixels in a rectangle of a picture (near the colour: a
# compositor's picture need not be exact), and in the whole output.
green_in() { # green_in PICTURE W H X Y
    ("$tools/pixels.sh" "$1" -crop "$2x$3+$4+$5" +repage 2>/dev/null || true) |
        awk '$3 <= 8 && $5 <= 8 && $4 >= 56 && $4 <= 72 { n++ } END { print n + 0 }'
}
# Whether the client's Wayland log holds a message that matches the extended regular
# expression (in the form that wayland_messages writes).
logged() { grep -q -E -- "$1" <<<"$(wayland_messages "$log")"; }

desktop_wayland_session() {
    local runtime width=800 height=600 log=$scratch/client.log wm_log=$scratch/$session.log
    runtime=$(mktemp -d -p "$scratch")
    export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=converter-$session QT_QPA_PLATFORM=wayland
    if [ "$session" = mutter-wayland ]; then
        # Its nested output is 800 x 600.
        mutter --nested --wayland --no-x11 --wayland-display="$WAYLAND_DISPLAY" >"$wm_log" 2>&1 &
    else
        cp "$(command -v kwin_wayland)" "$scratch/kwin_wayland"
        "$scratch/kwin_wayland" --x11-display "$DISPLAY" --width "$width" --height "$height" \
            --socket "$WAYLAND_DISPLAY" >"$wm_log" 2>&1 &
    fi
    cleanup+=("kill $!")
    for _ in $(seq 300); do
        [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && break
        sleep 0.05
    done
    check "${session%-wayland} runs on Wayland, shown on the X display" \
        test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" || { tail "$wm_log"; finish; }
    # The output's X window (which xdotool's search does not find) takes the keys once
    # it has the focus.
    local output
    for _ in $(seq 100); do
        output=$(xwininfo -root -tree | awk '/"(mutter|KDE Wayland Compositor)/ { print $1; exit }')
        [ -n "$output" ] && break
        sleep 0.05
    done
    check "its output is on the X display" test -n "$output" || { tail "$wm_log"; finish; }
    sleep 0.5
    xdotool windowfocus "$output"
    # The fields' texts are read through the accessibility bus.
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress >/dev/null
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    local atspi=$tools/atspi.py
    # In a sanitizer build, without LeakSanitizer (as on weston's X11 backend).
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" WAYLAND_DEBUG=client \
        "$converter" 2>"$log" &
    pid=$!
    for _ in $(seq 200); do logged '^-> xdg_surface@[0-9]+\.ack_configure' && break; sleep 0.05; done
    xdotool mousemove $((width - 2)) $((height - 2))
    sleep 1.5
    local shot=$scratch/output.png fx fy fw fh
    import -window root "$shot"
    read -r fx fy fw fh < <(light_box "$shot")
    local side=client
    logged '^zxdg_toplevel_decoration_v1@[0-9]+\.configure\(2\)' && side=server
    echo "$session: frame drawn by the $side, its light part ${fw:-?}x${fh:-?} at ${fx:-?},${fy:-?}"
    check "a frame around the window (${fw:-?} px wide)" test "${fw:-0}" -ge 312 -a "${fw:-0}" -le 320 || finish
    # Qt's own frame: 3 px around and 30 px of title bar; the compositor's: a title bar
    # of its own height over the window.
    local cx=$((fx + (fw - 312) / 2)) cy=$((fy + fh - 3 - 112)) title=30
    [ $side = server ] && cy=$((fy + fh)) title=$fh
    local bottom=$((cy + 112))
    [ $side = client ] && bottom=$((bottom + 3))
    # The frame's icon has the colour too.
    local inside framed all
    inside=$(green_in "$shot" 312 112 "$cx" "$cy") framed=$(green_in "$shot" "$fw" $((bottom - fy)) "$fx" "$fy")
    all=$(green_in "$shot" "$width" "$height" 0 0)
    check "the window whole at 312 x 112 under its title bar ($inside dark-green line pixels there, $((all - framed)) elsewhere)" \
        test "$inside" -gt 200 -a $((all - framed)) -lt 20
    check "its title reaches the compositor" logged '^-> xdg_toplevel@[0-9]+\.set_title\("Oxbrin Converter"\)'
    check "fixed at 312 x 112" logged '^-> xdg_toplevel@[0-9]+\.set_max_size\(312, 112\)'

    # Decimal, 255 and Enter, with real keys.
    xdotool mousemove $((cx + 112)) $((cy + 41)) click 1
    sleep 0.3
    xdotool type --delay 40 255
    xdotool key Return
    xdotool mousemove $((width - 2)) $((height - 2))
    sleep 0.7
    check "255 and Enter in Decimal: FF in the hexadecimal field" test "$("$atspi" text hexadecimal)" = FF
    check "255 and Enter in Decimal: eight ones in the binary field" test "$("$atspi" text binary)" = 11111111
    import -window root "$shot"
    convert "$shot" -crop "${fw}x$((bottom - fy))+$fx+$fy" +repage "${screenshot%.png}-window.png"
    cp "$shot" "$screenshot"

    # Maximize: the button of Qt's frame, 40 px left of its right end; the compositor's
    # frame has none, and a double click on its title bar asks for it.
    if [ $side = client ]; then
        xdotool mousemove $((fx + fw - 40)) $((fy + 15)) click 1
    else
        xdotool mousemove $((fx + fw / 2)) $((fy + title / 2)) click --repeat 2 --delay 80 1
    fi
    xdotool mousemove $((width - 2)) $((height - 2))
    sleep 1.5
    import -window root "$shot"
    local after
    after=$(light_box "$shot")
    [ $side = client ] && check "a click on the frame's maximize button asks to maximize" \
        test "$(wayland_messages "$log" | grep -c '^-> xdg_toplevel@[0-9]*\.set_maximized()')" -eq 1
    check "asked to maximize: still running" kill -0 "$pid" || finish
    check "asked to maximize: the frame as it was ($after)" test "$after" = "$fx $fy $fw $fh"
    # Mutter answers the request with a maximized size and, in the same batch, with the
    # fixed size again, as the program withdrew it: only the last is acknowledged.
    local large
    large=$(wayland_messages "$log" | awk '/^xdg_toplevel@[0-9]+\.configure\(/ { last = $0 }
        /^-> xdg_surface@[0-9]+\.ack_configure/ && last ~ /configure\(([1-9][0-9][0-9][0-9]|[4-9][0-9][0-9]),/ {
            print last; last = "" }')
    check "no maximized size taken up${large:+: $large}" test -z "$large"

    # The prompt, opened by a letter in Decimal.
    xdotool mousemove $((cx + 112)) $((cy + 41)) click 1
    xdotool key --clearmodifiers ctrl+a BackSpace
    xdotool type --delay 40 a
    xdotool mousemove $((width - 2)) $((height - 2))
    sleep 1.2
    import -window root "$shot"
    local bx by bw bh
    read -r bx by bw bh < <(light_box "$shot" "$fx" "$fy" "$fw" $((bottom - fy)))
    check "a letter opens the prompt (${bw:-?} x ${bh:-?} with its frame)" test -n "$bh"
    if [ -n "$bh" ]; then
        convert "$shot" -crop "${bw}x$bh+$bx+$by" +repage "${screenshot%.png}-prompt.png"
        check "the prompt whole on the screen" \
            test "$bx" -gt 0 -a "$by" -gt 0 -a $((bx + bw)) -lt "$width" -a $((by + bh)) -lt "$height"
        check "its title reaches the compositor" \
            logged '^-> xdg_toplevel@[0-9]+\.set_title\("ATTENTION PLEASE !!!"\)'
        xdotool key Return
        sleep 0.8
        import -window root "$shot"
        read -r bx by bw bh < <(light_box "$shot" "$fx" "$fy" "$fw" $((bottom - fy)))
        check "OK closes it" test -z "$bh"
        check "and the letter is taken off" test -z "$("$atspi" text decimal)"
    fi

    # Minimize, by the frame's button (Qt's: 63 px left of its right end; Breeze's: 48),
    # and back by Alt+Tab, which both offer without a shell.
    if [ $side = client ]; then
        xdotool mousemove $((fx + fw - 63)) $((fy + 15)) click 1
    else
        xdotool mousemove $((fx + fw - 48)) $((fy + title / 2)) click 1
    fi
    xdotool mousemove $((width - 2)) $((height - 2))
    sleep 1
    import -window root "$shot"
    check "minimized: the window is off the screen ($(green_in "$shot" "$width" "$height" 0 0) line pixels)" \
        test "$(green_in "$shot" "$width" "$height" 0 0)" -lt 20
    check "minimized: still running" kill -0 "$pid" || finish
    xdotool keydown alt key Tab
    sleep 0.3
    xdotool keyup alt
    sleep 1
    import -window root "$shot"
    inside=$(green_in "$shot" 312 112 "$cx" "$cy")
    check "Alt+Tab brings it back where it was ($inside line pixels)" test "$inside" -gt 200

    not_checked "the position (the compositor places windows) and the taskbar (xdg-shell has no such hint)"
    start=$(date +%s%N)
    kill -TERM "$pid"
    wait_exit
    check "SIGTERM ends it, status 0" test "$status" -eq 0
    # Qt 6.8's text input warns when mutter ends text input on a surface already gone
    # (the closed prompt's): Qt's word on itself, not the program's.
    messages=$(not_wayland_log "$log" |
        grep -v 'qt\.qpa\.wayland\.textinput: .*Got leave event for surface 0x0' || true)
    check "nothing reported on standard error${messages:+: $messages}" test -z "$messages"
    finish
}
# ---- End of GNOME and KDE -------------------------------------------------------------

case $session in
bare | openbox | scale2) x_sessions ;;
mutter-x11 | kwin-x11) desktop_needs "${session%-x11}" && x_sessions ;;
mutter-wayland | kwin-wayland) desktop_needs "${session%-wayland}" && desktop_wayland_session ;;
wayland) wayland_session ;;
weston-x11) weston_x11_session ;;
*) echo "unknown SMOKE_SESSION: $session"; exit 2 ;;
esac
