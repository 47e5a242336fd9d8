#!/usr/bin/env bash
# The program on a headless weston, which it starts (run it under dbus-run-session):
# the window shows with its title and application id, at its fixed size, and it is
# used through the accessibility bus, since no input device exists.
# Usage: weston.sh CONVERTER WM_CLOSE SCREENSHOT
set -uo pipefail
session=wayland
# shellcheck source=tests/desktops/lib.sh
. "$(dirname "$0")/lib.sh"

# Takes weston's picture of the screen into the screenshot; sets lines to the count of
# the window's line colour in it (the compositor's picture is near the window's colours,
# not always exact), and succeeds where there are enough of them.
weston_pictured() {
    rm -f "$runtime"/wayland-screenshot-*.png
    (cd "$runtime" && timeout 10 weston-screenshooter >/dev/null 2>&1) &&
        mv "$runtime"/wayland-screenshot-*.png "$screenshot" || return 1
    lines=$( ("$tools/pixels.sh" "$screenshot" 2>/dev/null || true) |
        awk '$3 <= 8 && $5 <= 8 && $4 >= 56 && $4 <= 72 { n++ } END { print n + 0 }')
    [ "$lines" -gt 200 ]
}

headless_weston() {
    if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
        cannot_check "the Wayland session (it needs a D-Bus session: run it under dbus-run-session)"
        finish
    fi
    own_accessibility_bus
    local runtime
    runtime=$(mktemp -d -p "$scratch") # weston wants its runtime directory private
    export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=converter-weston QT_QPA_PLATFORM=wayland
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

    # Pictured once weston's scene graph holds the window, and again until its picture
    # shows the window's lines (weston may hold the view before its first frame is on
    # the screen), five seconds at most.
    route_wait 5 eval '[ -n "$(weston_view "Oxbrin Converter")" ]'
    lines=0
    route_wait 5 weston_pictured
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
        # Closed, as the protocol log says: the box's toplevel destroyed.
        route_log=$log route_wait 5 route_gone prompt
        route_wait 2 eval 'test "$("$atspi" text decimal)" = 25'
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

headless_weston
