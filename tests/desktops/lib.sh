# Helpers for the desktop scripts beside this file, each of which starts the built
# program on one desktop and uses it as a user would. A script sets `session` to its
# desktop's name and sources this file with its own arguments:
#   CONVERTER  the program; WM_CLOSE  tools/wm_close.cpp built; SCREENSHOT  the picture
#   that the run leaves (others beside it: NAME-window.png, NAME-prompt.png, ...).
# Each check prints "ok: NAME" or "FAILED: NAME"; `finish` prints the counts and exits
# with status 0 when every check passed, 1 when one failed, and 77 (skipped) when a
# check could not run for want of what it needs (`cannot_check`); under CI (CI=true)
# that fails too.
# shellcheck shell=bash
converter=$(readlink -f "$1") wm_close=$(readlink -f "$2") screenshot=$3
tools=$(cd "$(dirname "${BASH_SOURCE[0]}")/../tools" && pwd)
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
# its window to be on the screen.
launch() {
    for _ in $(seq 100); do
        [ -z "$(xdotool search --name '^Oxbrin Converter$' 2>/dev/null)" ] && break
        sleep 0.05
    done
    "$converter" &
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

# start_openbox DISPLAY: starts openbox on that X display, stops it at the end, and
# waits until it manages the display; the check says it does.
start_openbox() {
    DISPLAY=$1 openbox --sm-disable >"$scratch/openbox-${1#:}.log" 2>&1 &
    cleanup+=("kill $!")
    for _ in $(seq 100); do
        xprop -display "$1" -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.05
    done
}

# The program's window on an X display, bare or managed: it appears, at its fixed size;
# centred (its outer frame, where a window manager frames it), placed before it first
# shows and not to be resized; not resizable by its hints, and out of the taskbar.
# Sets window, screen_w and screen_h.
x11_window_checks() {
    read -r screen_w screen_h < <(xdotool getdisplaygeometry)
    launch
    check "the window appears" test -n "$window" || finish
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

# The Wayland compositor of GNOME or KDE, shown on the X display: the window whole with
# its frame, no maximize, the prompt, minimize and a way back, and a conversion with
# real keys, judged from screenshots and the Wayland protocol log.
desktop_wayland_session() {
    local runtime width=800 height=600 log=$scratch/client.log wm_log=$scratch/$session.log
    runtime=$(mktemp -d -p "$scratch")
    export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=converter-$session QT_QPA_PLATFORM=wayland
    local output=
    if [ "$session" = mutter-wayland ]; then
        start_mutter_wayland "$wm_log"
    else
        cp "$(command -v kwin_wayland)" "$scratch/kwin_wayland"
        "$scratch/kwin_wayland" --x11-display "$DISPLAY" --width "$width" --height "$height" \
            --socket "$WAYLAND_DISPLAY" >"$wm_log" 2>&1 &
        cleanup+=("kill $!")
    fi
    for _ in $(seq 300); do
        [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && break
        sleep 0.05
    done
    check "${session%-wayland} runs on Wayland, shown on the X display" \
        test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" || { tail "$wm_log"; finish; }
    # The output's X window (which xdotool's search does not find) takes the keys once
    # it has the focus.
    for _ in $(seq 100); do
        [ -n "$output" ] && break
        output=$(xwininfo -root -tree | awk '/"(mutter|KDE Wayland Compositor)/ { print $1; exit }')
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

# ---- How mutter is started and driven -------------------------------------------------
# Mutter 50 dropped its X11 backend (49 had it off by default), and with it --x11 and
# --nested. Its Wayland session then runs headless, seen through mutter's development
# kit (mutter-dev-bin): a GTK window on the X display that shows the virtual monitor's
# frames, which mutter hands out through PipeWire (with WirePlumber to link them), and
# that passes the X display's pointer and keys on through mutter's remote desktop
# interface. Placed so that the monitor's picture has its top left at the screen's, one
# pixel for one, it is used as the nested window of mutter 49 and before is.

# The major version of the installed mutter (51 for "mutter 51.0").
mutter_major() { mutter --version | sed -n -E 's/^mutter ([0-9]+).*/\1/p' | head -n 1; }

# Whether this mutter has the option (--x11, --nested, --devkit).
mutter_offers() { mutter --help 2>&1 | grep -q -E -- "(^|[[:space:]])$1([[:space:]=]|$)"; }

# not_run WHY: the session cannot be run on this system as it is, whatever is
# installed: says why, and reports skipped (status 77), under CI too.
not_run() {
    echo "not run: $1"
    local step
    for step in "${cleanup[@]}"; do eval "$step"; done
    exit 77
}

# The X11 session needs mutter's X11 backend.
mutter_x11_needs_backend() {
    mutter_offers --x11 || not_run "mutter $(mutter_major) has no X11 backend"
}

# start_mutter_wayland LOG: mutter as a Wayland compositor on $WAYLAND_DISPLAY whose
# output of $width x $height is shown at the X display's top left, its messages in LOG;
# stopped at the end. With the development kit, sets output to its window.
start_mutter_wayland() {
    local log=$1
    if mutter_offers --nested; then
        # Its nested output is 800 x 600.
        mutter --nested --wayland --no-x11 --wayland-display="$WAYLAND_DISPLAY" >"$log" 2>&1 &
        cleanup+=("kill $!")
        return
    fi
    local absent=() tool
    mutter_offers --devkit && [ -x /usr/libexec/mutter-devkit ] ||
        absent+=("mutter's development kit (mutter-dev-bin)")
    for tool in pipewire wireplumber; do command -v "$tool" >/dev/null || absent+=("$tool"); done
    if [ ${#absent[@]} -gt 0 ]; then
        cannot_check "the $session session (mutter $(mutter_major) runs it through ${absent[*]}, not installed)"
        finish
    fi
    # WirePlumber that starts before PipeWire's socket is there links nothing, and the
    # development kit then gets no frames.
    pipewire >"$scratch/pipewire.log" 2>&1 &
    cleanup+=("kill $!")
    for _ in $(seq 200); do
        [ -S "$XDG_RUNTIME_DIR/pipewire-0" ] && break
        sleep 0.05
    done
    check "PipeWire runs, for mutter's frames" test -S "$XDG_RUNTIME_DIR/pipewire-0" ||
        { tail "$scratch/pipewire.log"; finish; }
    wireplumber >"$scratch/wireplumber.log" 2>&1 &
    cleanup+=("kill $!")
    # The development kit is a GTK program of mutter's environment: on the X display,
    # not in the compositor it shows.
    GDK_BACKEND=x11 mutter --wayland --no-x11 --wayland-display="$WAYLAND_DISPLAY" \
        --devkit --devkit-args="--monitor-size ${width}x$height" >"$log" 2>&1 &
    cleanup+=("kill $!")
    local kit geometry
    kit=$(timeout 30 xdotool search --sync --onlyvisible --name '^Mutter Development Kit$' |
        head -n 1)
    check "mutter's development kit shows its output on the X display" test -n "$kit" ||
        { tail "$log"; finish; }
    # Its header bar above the picture, and an even border around the rest.
    local WIDTH HEIGHT border=0 top=0
    for _ in $(seq 100); do
        eval "$(xdotool getwindowgeometry --shell "$kit")"
        [ "$WIDTH" -ge "$width" ] && [ "$HEIGHT" -gt "$height" ] && break
        sleep 0.05
    done
    border=$(((WIDTH - width) / 2)) top=$((HEIGHT - height - (WIDTH - width) / 2))
    xdotool windowmove --sync "$kit" "-$border" "-$top"
    output=$kit
}
