#!/usr/bin/env bash
# The program on weston's X11 backend (run it under tools/xvfb_run.sh), which gives it
# a pointer and a keyboard: a click on the maximize button of the frame that Qt draws,
# on the window and on the attention box, leaves both at their size and the program
# running.
# Usage: weston_x11.sh CONVERTER WM_CLOSE SCREENSHOT
set -uo pipefail
session=weston-x11
# shellcheck source=tests/desktops/lib.sh
. "$(dirname "$0")/lib.sh"

# Weston on its X11 backend: its one output is an X window at the display's top left,
# and the X pointer and keyboard are its input devices. Qt draws the frame (weston
# draws none): the title bar, 30 px high and 3 px borders, with the minimize,
# maximize and close buttons at its right end, which Qt 6.4 draws whatever the
# window's flags say. Where each window is, is read off the screen.
weston_x11_session() {
    local runtime width=1000 height=700
    runtime=$(mktemp -d -p "$scratch")
    export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=converter-pointer QT_QPA_PLATFORM=wayland
    # Without weston's on-screen keyboard (weston-keyboard, its input method unless
    # weston.ini names none), which weston 14 and 16 show across the bottom of the
    # output while a field that Qt 6.8 and later tell them of (text-input v1) has the
    # focus: a click meant for a frame's button there lands on one of its keys and types
    # that letter into the field. The session types on a real keyboard; weston's own is
    # for touch screens.
    local config=$scratch/weston.ini
    printf '[input-method]\npath=\n' >"$config"
    start_weston "weston runs on X11" --backend=x11-backend.so --width="$width" --height="$height" \
        --debug --config="$config"
    local log=$scratch/weston-x11.log
    # In a sanitizer build, without LeakSanitizer: at exit Qt's Wayland plugin leaves
    # its keyboard's state (libxkbcommon) and allocations in the EGL driver that it
    # loads and unloads again, none of them the program's.
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" WAYLAND_DEBUG=client \
        "$converter" 2>"$log" &
    pid=$!
    # Mapped, as its protocol log says: a configure acknowledged and a frame committed.
    route_log=$log
    route_wait 10 route_mapped window

    # Weston moves its pointer by how far the X pointer moved, from where it was;
    # at the output's far corners both are where the X pointer is.
    point_at() {
        local step
        for step in "$((width - 1)) $((height - 1))" "0 0" "$(($1 - 20)) $2" "$1 $2"; do
            # Each move its own motion for weston to follow: weston says nowhere where
            # its pointer went.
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
    settled_shot "$shot"
    read -r x y w h < <(area_of "$shot" black 20 40)
    check "the window is on the screen, ${w:-?} x ${h:-?}" test "${w:-0}x${h:-0}" = 312x112 || finish
    # Its maximize button: 18 px wide, 40 px left of the frame's right end, in the
    # middle of the title bar.
    point_at $((x + w + 3 - 40)) $((y - 15))
    xdotool click 1
    maximize_asked() {
        test "$(wayland_messages "$log" | grep -c '^-> xdg_toplevel@[0-9]*\.set_maximized()')" -eq "$1"
    }
    # Judged once weston's answer is acknowledged and committed, and the screen settled.
    route_wait 3 maximize_asked 1
    route_wait 3 route_held window
    settled_shot "$shot"
    read -r x y w h < <(area_of "$shot" black 20 40)
    check "a click on the frame's maximize button asks to maximize" maximize_asked 1
    check "a click on the frame's maximize button: still running" kill -0 "$pid" || finish
    check "a click on the frame's maximize button: still 312 x 112 (${w:-?} x ${h:-?})" \
        test "${w:-0}x${h:-0}" = 312x112
    local own_size
    read -r -a own_size < <(route_own_geometry window)
    check "a click on the frame's maximize button: its own geometry ${own_size[0]}$(
        ), its fixed size ${own_size[1]}" \
        route_own_fixed window

    # The attention box, opened by a letter typed into the decimal field, and its own
    # maximize button; its face and frame are Qt's grey, as the window's frame is.
    point_at $((x + 112)) $((y + 41))
    xdotool click 1 type --delay 40 a
    route_wait 5 route_mapped prompt
    settled_shot "$shot"
    local bx by bw bh
    read -r bx by bw bh < <(area_of "$shot" '#efefef' 40 60 $((x - 3)) $((y - 30)) $((w + 6)) $((h + 33)))
    check "a letter opens the attention box (${bw:-?} x ${bh:-?} with its frame)" test -n "$bh"
    cp "$shot" "${screenshot%.png}-box.png"
    if [ -n "$bh" ]; then
        point_at $((bx + bw - 40)) $((by + 15))
        xdotool click 1
        route_wait 3 maximize_asked 2
        route_wait 3 route_held prompt
        check "a click on the box's maximize button asks to maximize" maximize_asked 2
        check "a click on the box's maximize button: still running" kill -0 "$pid"
        xdotool key Return
        route_wait 3 route_gone prompt
        check "and OK closes it: still running" kill -0 "$pid"
        settled_shot "$shot"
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

    weston_x11_routes
    finish
}

# Every route weston offers, with real keys and clicks: its shortcuts (Super+Shift+M
# maximizes, Super+Shift+F makes full screen, Super+Tab switches windows, minimized
# ones too) and the buttons and title bar of Qt's frame. The fields are read through the
# accessibility bus.
weston_x11_routes() {
    if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
        cannot_check "the routes (they need a D-Bus session: run it under dbus-run-session)"
        return
    fi
    own_accessibility_bus
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress >/dev/null
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    route_desktop=weston route_width=$width route_height=$height
    xdotool windowfocus "$(xwininfo -root -tree | awk '/"Weston Compositor/ { print $1; exit }')"
    local routes=(
        "the frame's maximize button|both|click window maximize"
        "a double click on the title|both|double window"
        "Super+Shift+M|both|key super+shift+m"
        "Super+Shift+F|both|key super+shift+f"
        "Super+Shift+M and Super+Shift+F in turn, five keys|both|key super+shift+m super+shift+f super+shift+m super+shift+f super+shift+m"
        "the frame's minimize button, back by Super+Tab|without|click window minimize; await left; hold super Tab; await entered"
        "the prompt's maximize button|with|click prompt maximize"
        "a double click on the prompt's title|with|double prompt"
        "the prompt's minimize button|with|click prompt minimize"
        "the frame's close button|both|click window close; closes"
    )
    wayland_routes "${routes[@]}"
}

weston_x11_session
