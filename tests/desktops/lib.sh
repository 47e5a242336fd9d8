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

# read_field X Y: the text of the field at that point, through the clipboard. The
# clipboard first holds a mark of this call's own; the program takes the clipboard at
# Ctrl+C, after the click and the keys before it, which reach it in order. Waits for
# that, five seconds at most: an empty field copies nothing, and gives nothing.
read_field() {
    local mark="read_field $$ $RANDOM" text=
    printf %s "$mark" | xclip -selection clipboard >/dev/null 2>&1
    for _ in $(seq 100); do
        [ "$(timeout 5 xclip -o -selection clipboard 2>/dev/null)" = "$mark" ] && break
        sleep 0.05
    done
    # A window just restored or activated may not have the keyboard yet when the click
    # lands, and then the keys go elsewhere: the click and the keys are tried again, each
    # try waiting a second for the copy.
    for _ in $(seq 5); do
        xdotool mousemove --window "$window" "$1" "$2" click 1
        xdotool key --clearmodifiers ctrl+a ctrl+c
        for _ in $(seq 20); do
            text=$(timeout 5 xclip -o -selection clipboard 2>/dev/null)
            [ "$text" != "$mark" ] && break 2
            text=
            sleep 0.05
        done
    done
    printf '%s\n' "$text"
}

# A checksum of the inside of the window's hexadecimal field, as it is drawn.
hexa_pixels() { import -window "$window" -crop 90x14+67+10 +repage rgb:- 2>/dev/null | md5sum; }

convert_255() {
    # The keys follow the focus change on the program's connection, as they are sent.
    xdotool windowfocus --sync "$window"
    local before
    before=$(hexa_pixels)
    xdotool type --delay 40 255
    xdotool key Return
    # Pictured once the hexadecimal field shows what Enter wrote (the binary digits are
    # drawn with it), five seconds at most.
    for _ in $(seq 100); do
        [ "$(hexa_pixels)" != "$before" ] && break
        sleep 0.05
    done
    import -window root "$screenshot"
    check "FF in the hexadecimal field" test "$(read_field 110 17)" = FF
    check "eight ones in the binary field" test "$(read_field 150 97)" = 11111111
}

close_with_tooltip() {
    # The pointer rests on a field, so its tooltip is up when the window closes, where
    # the window is active: Qt shows tooltips for the active window only.
    xdotool mousemove --window "$window" 110 17
    local up=" with a tooltip up"
    if route_wait 2 tooltip_shown; then
        echo "the field's tooltip is up"
    else
        not_checked "the close with a tooltip up (none shown within 2 s: the window not active)"
        up=
    fi
    start=$(date +%s%N)
    "$wm_close" "$window"
    wait_exit
    echo "closed$up in $elapsed ms with status $status"
    check "closing ends the process within a second" test "$elapsed" -lt 1000
    check "exit status 0" test "$status" -eq 0
}

# Whether one of the program's tooltips is mapped on the screen (a window of the root's
# of its class, of the tooltip type).
tooltip_shown() {
    local id
    for id in $(xwininfo -root -children | awk '/^ +0x/ { print $1 }'); do
        xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' &&
            xprop -id "$id" WM_CLASS 2>/dev/null | grep -q oxbrin-converter &&
            xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP &&
            return 0
    done
    return 1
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
# ARGS (and no weston.ini, unless they name one with --config=FILE), stops it at the
# end, and waits for its socket; the check CHECK says it came up.
start_weston() {
    local name=$1 config=--no-config arg
    shift
    for arg; do [[ $arg != --config=* ]] || config=; done
    weston --socket="$WAYLAND_DISPLAY" --use-pixman ${config:+"$config"} --idle-time=0 "$@" \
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
    # Its log goes to its cache folder, here the run's own, not the user's home.
    DISPLAY=$1 XDG_CACHE_HOME=$scratch/openbox-cache openbox --sm-disable \
        >"$scratch/openbox-${1#:}.log" 2>&1 &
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
        check "the outer frame centred within 1 px (vertically)" \
            within_1px "$OY" "$(awk -v s="$screen_h" -v h="$OH" 'BEGIN { print (s - h) / 2 }')"
        x11_placed_before_shown
        actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
        check "the window manager offers no resize and no maximize" \
            test -z "$(grep -o -E '_NET_WM_ACTION_(RESIZE|MAXIMIZE_(HORZ|VERT))' <<<"$actions")"
        xdotool windowsize "$window" 400 200
        # A refused resize has no answer to wait for (the manager sends nothing, or the
        # same size): the pause is the time it is given to have resized the window.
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

# KWin 6 on X11 hears its global shortcuts (Meta+PgUp, Alt+F3, Alt+F4) from
# kglobalacceld, a daemon that a Plasma session starts from its autostart entry, and
# that D-Bus does not start on demand; without it KWin takes none of those keys. KWin 5
# has them from kglobalaccel5, which D-Bus starts when KWin asks for it. Started before
# KWin, on the run's own bus, and waited for until it holds its name there.
start_kglobalacceld() {
    local daemon
    daemon=$(sed -n 's/^Exec=//p' /etc/xdg/autostart/kglobalacceld.desktop 2>/dev/null | head -n 1)
    if [ -z "$daemon" ]; then
        [ "$(dpkg-query -W -f='${Version}' kwin-x11 2>/dev/null | sed -E 's/^[0-9]+://; s/[^0-9].*//')" \
            -lt 6 ] 2>/dev/null ||
            cannot_check "KWin 6's global shortcuts (they need kglobalacceld, not installed)"
        return 0
    fi
    if [ ! -x "$daemon" ]; then
        cannot_check "KWin's global shortcuts ($daemon is not there)"
        return 0
    fi
    "$daemon" >"$scratch/kglobalacceld.log" 2>&1 &
    cleanup+=("kill $!")
    for _ in $(seq 200); do
        kglobalacceld_on_bus && break
        sleep 0.05
    done
    check "kglobalacceld, for KWin's global shortcuts, holds org.kde.kglobalaccel" \
        kglobalacceld_on_bus || tail "$scratch/kglobalacceld.log"
}
kglobalacceld_on_bus() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.kde.kglobalaccel 2>/dev/null |
        grep -q 'boolean true'
}

# Starts mutter or KWin as the X display's window manager and waits until it manages it.
start_desktop_x11() {
    local log=$scratch/$session.log
    if [ "$session" = mutter-x11 ]; then
        mutter --x11 --replace --sm-disable >"$log" 2>&1 &
    else
        start_kglobalacceld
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
    # Once it names its check window the manager may still be loading its decoration and
    # its compositor, which it says nowhere on the display: a second for them, so that
    # the first window is framed as every later one is.
    sleep 1
}

# Placed before it first showed, as the size hints say. Where the window manager
# answers _NET_REQUEST_FRAME_EXTENTS with a frame (openbox, mutter 43), the window is
# placed inside the frame it learnt, where it still is. KWin does not answer it, and
# mutter 44 and later, whose X11 frames another client draws (mutter-x11-frames),
# answer with an empty frame: there the window asks for its client-centred place with
# centre gravity, and the manager moves it so that its frame is centred on that point.
x11_placed_before_shown() {
    local hints unknown=
    hints=$(xprop -id "$window" WM_NORMAL_HINTS)
    xprop -root _NET_SUPPORTED | grep -q _NET_REQUEST_FRAME_EXTENTS ||
        unknown="${session%-x11} does not follow _NET_REQUEST_FRAME_EXTENTS"
    xwininfo -root -tree | grep -q '"mutter-x11-frames"' &&
        unknown="mutter-x11-frames draws the frames, and mutter answers _NET_REQUEST_FRAME_EXTENTS with an empty one"
    if [ -z "$unknown" ]; then
        check "placed there before it was first shown" \
            grep -q "user specified location: $CX, $CY\$" <<<"$hints"
    else
        echo "$unknown: the frame is not known before the window shows"
        local asked="$(((screen_w - 312) / 2)), $(((screen_h - 112) / 2))"
        check "placed by its client area's centre before it was first shown, with centre gravity" \
            grep -q "user specified location: $asked\$" <<<"$hints"
        check "centre gravity in its size hints" grep -q "window gravity: Center" <<<"$hints"
    fi
}

# After the conversion: the frame drawn, a picture of the window with it, minimize and
# the way back, and the prompt with its title, pictured too.
desktop_x11_checks() {
    local shot=$scratch/desktop.png colours lines
    # Pictured once the frame has been drawn again without the pointer over it.
    xdotool mousemove 0 0
    settled_shot "$shot"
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
        # A refused request changes nothing, so there is nothing to wait for: the pause
        # is the time the manager is given to have iconified the window.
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
    # Once it is shown with its frame (the manager's _NET_FRAME_EXTENTS) and drawn.
    x11_wait eval 'x11_shown "$box" && xprop -id "$box" _NET_FRAME_EXTENTS | grep -q ='
    settled_shot "$shot"
    window=$box outer_geometry
    echo "the prompt: ${OW}x$OH at $OX,$OY with its frame"
    convert "$shot" -crop "${OW}x$OH+$OX+$OY" +repage "${screenshot%.png}-prompt.png"
    check "the prompt whole on the screen" \
        test "$OX" -ge 0 -a "$OY" -ge 0 -a $((OX + OW)) -le "$screen_w" -a $((OY + OH)) -le "$screen_h"
    colours=$(convert "$shot" -crop "${OW}x$((CY - OY))+$OX+$OY" +repage -format %k info:)
    check "the prompt's title bar drawn ($((CY - OY)) px, ${colours:-no} colours)" \
        test $((CY - OY)) -ge 16 -a "${colours:-0}" -gt 4
    check "its title" grep -q '"ATTENTION PLEASE !!!"' <<<"$(xprop -id "$box" _NET_WM_NAME)"
    xdotool windowfocus --sync "$box" key Return
    # The 7 goes to the window once the prompt is gone and the window has the focus
    # again (the check below says what the field holds either way).
    x11_wait eval '! x11_shown "$box" && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$((main))" ]'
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
# How many times the client's log says a pointer button was pressed or released.
buttons_logged() { wayland_messages "$log" | grep -c -E '^wl_pointer@[0-9]+\.button\(' || true; }

# settled_shot FILE [SECONDS]: a picture of the screen in FILE once it has settled, two
# pictures in a row the same (a frame drawn again as the pointer left it, a window drawn
# after its commit), SECONDS at most (5 unless told); the last is kept either way.
settled_shot() {
    settled_sum=
    route_wait "${2:-5}" shot_settled "$1"
}
shot_settled() { # shot_settled FILE
    local sum
    import -window root "$1" 2>/dev/null && sum=$(convert "$1" rgb:- | md5sum) || return 1
    [ "$sum" = "$settled_sum" ] && return 0
    settled_sum=$sum
    return 1
}

# The Wayland compositor of GNOME or KDE, shown on the X display: the window whole with
# its frame, no maximize, the prompt, minimize and a way back, and a conversion with
# real keys, judged from screenshots and the Wayland protocol log.
desktop_wayland_session() {
    local runtime width=800 height=600 log=$scratch/client.log
    # The compositor's log, where KWin's scripts print (kwin_windows).
    wm_log=$scratch/$session.log
    runtime=$(mktemp -d -p "$scratch")
    export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=converter-$session QT_QPA_PLATFORM=wayland
    local output=
    if [ "$session" = mutter-wayland ]; then
        start_mutter_wayland "$wm_log"
    else
        # The program's desktop entry, as an installed program has it: KWin finds it by
        # the program's path in Exec, and keeps some interfaces to the programs whose
        # entry names them (X-KDE-Wayland-Interfaces; the Plasma shell, the taskbar's
        # hint, is not one of them in KWin 6.3 and 6.7, but the entry names it).
        mkdir -p "$XDG_DATA_HOME/applications"
        sed "s|^Exec=.*|Exec=$converter|" \
            "$(dirname "${BASH_SOURCE[0]}")/../../packaging/com.example.OxbrinConverter.desktop" \
            >"$XDG_DATA_HOME/applications/com.example.OxbrinConverter.desktop"
        cp "$(command -v kwin_wayland)" "$scratch/kwin_wayland"
        # Its scripts' print() goes to its log at debug level.
        QT_LOGGING_RULES="kwin_scripting.debug=true" "$scratch/kwin_wayland" --x11-display "$DISPLAY" --width "$width" --height "$height" \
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
    # Once it is mapped, the output takes the focus.
    route_wait 5 eval 'xdotool windowfocus "$output" 2>/dev/null &&
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$((output))" ]'
    # The fields' texts are read through the accessibility bus.
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress >/dev/null
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    local atspi=$tools/atspi.py
    # In a sanitizer build, without LeakSanitizer (as on weston's X11 backend).
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" WAYLAND_DEBUG=client \
        "$converter" 2>"$log" &
    pid=$!
    # Mapped: the protocol log's configure acknowledged and a frame committed after it;
    # then pictured once the compositor has drawn it, the pointer off it.
    route_log=$log
    route_wait 10 route_mapped window
    xdotool mousemove $((width - 2)) $((height - 2))
    local shot=$scratch/output.png fx fy fw fh
    settled_shot "$shot"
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

    # Decimal, 255 and Enter, with real keys, once the click has reached the window and
    # the window has the keyboard.
    local clicks
    clicks=$(buttons_logged)
    xdotool mousemove $((cx + 112)) $((cy + 41)) click 1
    route_wait 3 eval '[ "$(buttons_logged)" -ge $((clicks + 2)) ] && route_keyboard entered window'
    xdotool type --delay 40 255
    xdotool key Return
    xdotool mousemove $((width - 2)) $((height - 2))
    route_wait 5 eval 'test "$("$atspi" text hexadecimal)" = FF'
    check "255 and Enter in Decimal: FF in the hexadecimal field" test "$("$atspi" text hexadecimal)" = FF
    check "255 and Enter in Decimal: eight ones in the binary field" test "$("$atspi" text binary)" = 11111111
    settled_shot "$shot"
    convert "$shot" -crop "${fw}x$((bottom - fy))+$fx+$fy" +repage "${screenshot%.png}-window.png"
    cp "$shot" "$screenshot"

    # Maximize: the button of Qt's frame, 40 px left of its right end; the compositor's
    # frame has none, and a double click on its title bar asks for it. Judged once the
    # clicks have reached the window, what the compositor answered is acknowledged and
    # committed, and the screen has settled.
    clicks=$(buttons_logged)
    if [ $side = client ]; then
        xdotool mousemove $((fx + fw - 40)) $((fy + 15)) click 1
    else
        xdotool mousemove $((fx + fw / 2)) $((fy + title / 2)) click --repeat 2 --delay 80 1
    fi
    xdotool mousemove $((width - 2)) $((height - 2))
    # A press and a release, or two of each for the double click.
    local presses=2
    [ $side = client ] || presses=4
    route_wait 3 eval '[ "$(buttons_logged)" -ge $((clicks + presses)) ]'
    route_wait 3 route_held window
    settled_shot "$shot"
    local after
    after=$(light_box "$shot")
    [ $side = client ] && check "a click on the frame's maximize button asks to maximize" \
        test "$(wayland_messages "$log" | grep -c '^-> xdg_toplevel@[0-9]*\.set_maximized()')" -eq 1
    check "asked to maximize: still running" kill -0 "$pid" || finish
    check "asked to maximize: the frame as it was ($after)" test "$after" = "$fx $fy $fw $fh"
    local own_size
    read -r -a own_size < <(route_own_geometry window)
    check "asked to maximize: its own geometry ${own_size[0]}, its fixed size ${own_size[1]}" \
        route_own_fixed window
    # Mutter answers the request with a maximized size and, in the same batch, with the
    # fixed size again, as the program withdrew it: only the last is acknowledged.
    local large
    large=$(wayland_messages "$log" | awk '/^xdg_toplevel@[0-9]+\.configure\(/ { last = $0 }
        /^-> xdg_surface@[0-9]+\.ack_configure/ && last ~ /configure\(([1-9][0-9][0-9][0-9]|[4-9][0-9][0-9]),/ {
            print last; last = "" }')
    check "no maximized size taken up${large:+: $large}" test -z "$large"

    # The prompt, opened by a letter in Decimal, found through the protocol log and,
    # where it is on the output, through KWin's scripting or where the pointer meets it:
    # the compositor may put it over the window.
    route_log=$log route_desktop=${session%-wayland} route_width=$width route_height=$height
    xdotool mousemove $((cx + 112)) $((cy + 41)) click 1
    xdotool key --clearmodifiers ctrl+a BackSpace
    xdotool type --delay 40 a
    xdotool mousemove $((width - 2)) $((height - 2))
    check "a letter opens the prompt (mapped, as its protocol log says)" \
        route_wait 5 route_mapped prompt
    if route_mapped prompt && route_frame prompt; then
        local bx=$FX by=$FY bw=$FW bh=$FH
        echo "the prompt: ${bw}x$bh at $bx,$by with its frame"
        xdotool mousemove $((width - 2)) $((height - 2))
        import -window root "$shot"
        convert "$shot" -crop "${bw}x$bh+$bx+$by" +repage "${screenshot%.png}-prompt.png"
        check "the prompt whole on the screen" \
            test "$bx" -ge 0 -a "$by" -ge 0 -a $((bx + bw)) -le "$width" -a $((by + bh)) -le "$height"
        check "its title reaches the compositor" \
            logged '^-> xdg_toplevel@[0-9]+\.set_title\("ATTENTION PLEASE !!!"\)'
        if [ "$session" = kwin-wayland ]; then
            local skip
            skip=$(kwin_window "ATTENTION PLEASE !!!" | cut -d'|' -f2)
            check "KWin keeps the prompt out of its taskbar (skipTaskbar=$skip)" test "$skip" = true
        fi
        xdotool key Return
        check "OK closes it" route_wait 3 route_gone prompt
        check "and the letter is taken off" test -z "$("$atspi" text decimal)"
    fi

    # Minimize, by the frame's button (Qt's: 63 px left of its right end; Breeze's: 48),
    # and back by Alt+Tab, which both offer without a shell. Each judged once the keyboard
    # has left the window (or entered it again) and the screen has settled.
    if [ $side = client ]; then
        xdotool mousemove $((fx + fw - 63)) $((fy + 15)) click 1
    else
        xdotool mousemove $((fx + fw - 48)) $((fy + title / 2)) click 1
    fi
    xdotool mousemove $((width - 2)) $((height - 2))
    route_wait 3 route_keyboard left window
    settled_shot "$shot"
    check "minimized: the window is off the screen ($(green_in "$shot" "$width" "$height" 0 0) line pixels)" \
        test "$(green_in "$shot" "$width" "$height" 0 0)" -lt 20
    check "minimized: still running" kill -0 "$pid" || finish
    # Alt held a moment, as a user holds it: the switcher takes the window as Alt is
    # released, and says nowhere that it is up.
    xdotool keydown alt key Tab
    sleep 0.3
    xdotool keyup alt
    route_wait 3 route_keyboard entered window
    settled_shot "$shot"
    inside=$(green_in "$shot" 312 112 "$cx" "$cy")
    if [ "$inside" -gt 200 ]; then
        check "Alt+Tab brings it back where it was ($inside line pixels)" true
    else
        # Mutter 51 brings any window back elsewhere: a plain window tells where.
        echo "Alt+Tab: not back where it was ($inside line pixels there)"
        back_as_plain_window "$shot"
    fi

    if [ "$session" = kwin-wayland ]; then
        check "KWin offers the program its Plasma shell" \
            logged '^wl_registry@[0-9]+\.global\([0-9]+, "org_kde_plasma_shell", '
        local skip
        skip=$(kwin_window "Oxbrin Converter" | cut -d'|' -f2)
        check "KWin keeps the window out of its taskbar (skipTaskbar=$skip)" test "$skip" = true
        not_checked "the position (the compositor places windows)"
    else
        not_checked "the position (the compositor places windows) and the taskbar (xdg-shell has no such hint, and mutter no other)"
    fi
    start=$(date +%s%N)
    kill -TERM "$pid"
    wait_exit
    check "SIGTERM ends it, status 0" test "$status" -eq 0
    # Qt 6.8's text input warns when mutter ends text input on a surface already gone
    # (the closed prompt's): Qt's word on itself, not the program's.
    messages=$(not_wayland_log "$log" |
        grep -v 'qt\.qpa\.wayland\.textinput: .*Got leave event for surface 0x0' || true)
    check "nothing reported on standard error${messages:+: $messages}" test -z "$messages"
}

# back_as_plain_window PICTURE (the screen after Alt+Tab): where the window did not come
# back where it was, where the compositor brings back a plain Qt window of its size
# (tools/plain_window.cpp, nothing of the program's) minimized by the same button and
# brought back by Alt+Tab. The program must be back where the plain window came back, to
# two pixels (each found where the pointer meets it, as route_frame finds a frame), drawn
# whole there and drawn anew as a key changes it, or, where the desktop does not picture
# it anew, pictured as a plain window is that asked to maximize and withdrew it as the
# program does (plain_window --withdraw-maximized). Where the plain window came back
# where it was, the program's place is a failure. Mutter 43 and 48 bring both back where
# they were, mutter 51 both at the output's top left.
back_as_plain_window() {
    local box back=() plain=() dx=$((cx - fx)) dy=$((cy - fy))
    # The program first, where the pointer meets it: the light part of the picture first.
    read -r -a box < <(light_box "$1")
    [ -n "${box[1]:-}" ] && route_hits_window=("$((box[0] + 60)),$((box[1] + 15))")
    frame_confirmed window && back=("$FX" "$FY")
    if [ -x "$plain_window" ]; then
        read -r -a plain < <(plain_window_back plain "${back[@]}")
    else
        echo "  no plain window to compare with: $plain_window is not built"
    fi
    local words
    words="$(plain_back_words "${plain[@]}")"
    words+="; the program from $fx,$fy to ${back[0]:-?},${back[1]:-?}"
    check "Alt+Tab brings it back where ${session%-wayland} brings a plain window back ($words)" \
        back_where_plain "${plain[*]}" "${back[*]}" || return 0
    # Drawn whole there, once the plain window is gone and the program has the keyboard.
    route_wait 3 route_keyboard entered window
    xdotool mousemove $((width - 2)) $((height - 2))
    settled_shot "$shot"
    local x=$((back[0] + dx)) y=$((back[1] + dy)) light
    inside=$(green_in "$shot" 312 112 "$x" "$y")
    light=$("$tools/pixels.sh" "$shot" -crop "312x112+$x+$y" +repage -colorspace gray \
        -threshold 80% | awk '$3 == 255 { n++ } END { print n + 0 }')
    check "and draws it whole there ($inside line pixels, $light light ones: no frame across it)" \
        test "$inside" -gt 200 -a "$light" -lt 500
    # Drawn anew: 7 and Enter in Decimal, and the hexadecimal field's picture changes
    # from FF as the program's text there becomes 7.
    local hexa
    hexa=$(hexa_picture "$shot" "$x" "$y")
    xdotool mousemove $((x + 112)) $((y + 41)) click 1
    xdotool key --clearmodifiers ctrl+a BackSpace
    xdotool type --delay 40 7
    xdotool key Return
    xdotool mousemove $((width - 2)) $((height - 2))
    route_wait 3 eval 'test "$("$atspi" text hexadecimal)" = 7'
    check "and draws it anew: 7 and Enter in Decimal there, 7 in the hexadecimal field" \
        test "$("$atspi" text hexadecimal)" = 7
    if route_wait 3 hexa_pictured_anew "$hexa" "$x" "$y"; then
        check "and the hexadecimal field pictured anew there" true
        return 0
    fi
    # Not pictured anew: asked of a plain window that does what the program did, its
    # frame's maximize button clicked and the request withdrawn in the same message,
    # then minimized and brought back. Mutter 51 shows none of such a window's new frames
    # from its maximize request on, a plain window's as the program's. The program is
    # minimized first, so that the plain window comes back with nothing over it.
    local words="the plain window not asked to maximize: ${plain[4]:-not found}"
    local withdrawn=()
    if route_step click window minimize && route_wait 3 route_keyboard left window; then
        read -r -a withdrawn < <(plain_window_back withdrawn "${back[@]}")
    else
        echo "  the program: still has the keyboard after its minimize button" >&2
    fi
    case ${withdrawn[4]:-} in
    stale | anew)
        words+="; the one whose maximize request was withdrawn, as the program's was,"
        words+=" from ${withdrawn[0]},${withdrawn[1]} to ${withdrawn[2]},${withdrawn[3]}:"
        words+=" ${withdrawn[4]}"
        local like="a plain window whose maximize request was withdrawn"
        check "and the hexadecimal field pictured there as ${session%-wayland} pictures $like: not anew ($words)" \
            test "${withdrawn[4]}" = stale
        ;;
    *)
        local what="a plain window whose maximize request was withdrawn not found back"
        cannot_check "the hexadecimal field pictured anew there, not anew; $what ($words)"
        ;;
    esac
}
# A checksum of the hexadecimal field's inside in a picture of the screen (the output's
# top left at the screen's), with the window's client area at X Y.
hexa_picture() { convert "$1" -crop "90x14+$(($2 + 67))+$(($3 + 10))" +repage rgb:- | md5sum; }
hexa_pictured_anew() { # hexa_pictured_anew CHECKSUM X Y
    import -window root "$scratch/hexa.png" &&
        [ "$(hexa_picture "$scratch/hexa.png" "$2" "$3")" != "$1" ]
}
# A checksum of a Qt-framed window's client area on the screen, its frame at X Y; and
# whether it has changed from CHECKSUM.
client_picture() { # client_picture X Y
    import -window root -crop "312x112+$(($1 + 3))+$(($2 + 30))" +repage rgb:- | md5sum
}
client_pictured_anew() { [ "$(client_picture "$2" "$3")" != "$1" ]; } # CHECKSUM X Y
plain_window=$(dirname "$wm_close")/plain_window
# plain_window_back plain|withdrawn [X Y]: starts the plain window, finds it (withdrawn:
# started with --withdraw-maximized, its frame's maximize button clicked first, as the
# program's is, and what the compositor answered acknowledged), minimizes it by its
# frame's button, brings it back by Alt+Tab and finds it again (where the program came back, at
# X Y, first), and types a key into its line edit: prints "X0 Y0 X1 Y1 anew|stale", its
# frame's top left before and after and whether its picture changed with the key, or as
# much as was found. Each step waits for the plain window's own protocol log, with a
# bound.
plain_window_back() {
    local how=$1 route_log=$scratch/plain-window-$1.log route_title_plain="Plain window"
    local route_hits_plain=() was=() plain_pid options=()
    shift
    [ "$how" = withdrawn ] && options=(--withdraw-maximized)
    WAYLAND_DEBUG=client "$plain_window" "${options[@]}" "$route_title_plain" 2>"$route_log" &
    plain_pid=$!
    if route_wait 10 route_mapped plain && route_wait 3 route_keyboard entered plain &&
        frame_confirmed plain && { [ "$how" = plain ] || plain_maximize_withdrawn; }; then
        was=("$FX" "$FY")
        route_step click plain minimize
        if route_wait 3 route_keyboard left plain; then
            route_step hold alt Tab
            [ -n "${2:-}" ] && route_hits_plain=("$(($1 + 60)),$(($2 + 15))")
            route_hits_plain+=("$((was[0] + 60)),$((was[1] + 15))")
            if ! route_wait 3 route_keyboard entered plain; then
                echo "  the plain window: not given the keyboard back after Alt+Tab" >&2
            # Found once the screen has settled, as the program is: the window comes back
            # by an animation. Mutter 51 may give a window whose maximize request was
            # withdrawn the keyboard back and show it nowhere: its picture is then judged
            # where the program came back, which the plain window not asked to maximize
            # came back to as well.
            elif { settled_shot "$scratch/plain-$how.png"
                route_search_bound=$([ "$how" = withdrawn ] && echo 10) frame_confirmed plain; } ||
                { [ "$how" = withdrawn ] && [ -n "${2:-}" ] && FX=$1 FY=$2 &&
                    echo "  the plain window: the pointer meets it nowhere after Alt+Tab;" \
                        "its picture judged at $1,$2, where the program came back" >&2; }; then
                was+=("$FX" "$FY")
                # And whether mutter shows what it draws there: a key into its line edit.
                local drawn
                drawn=$(client_picture "$FX" "$FY")
                xdotool type 1
                if route_wait 3 client_pictured_anew "$drawn" "$FX" "$FY"; then
                    was+=(anew)
                else
                    was+=(stale)
                fi
            else
                echo "  the plain window: the pointer meets it nowhere after Alt+Tab" >&2
            fi
        else
            echo "  the plain window: still has the keyboard after its minimize button" >&2
        fi
    else
        echo "  the plain window: not mapped with the keyboard, or not met by the pointer" >&2
    fi
    { kill "$plain_pid" && wait "$plain_pid"; } 2>/dev/null
    unset 'route_last_frame[plain]'
    echo "${was[*]}"
}
# plain_maximize_withdrawn: the plain window's maximize button clicked, as the session
# clicks the program's, and what the compositor answered acknowledged and committed; its
# frame then found again.
plain_maximize_withdrawn() {
    route_step click plain maximize
    route_wait 3 plain_withdrew &&
        route_wait 3 route_held plain && frame_confirmed plain
}
plain_withdrew() { wayland_messages "$route_log" | grep -q -E '^-> xdg_toplevel@[0-9]+\.unset_maximized\(\)'; }
# frame_confirmed window|plain: its frame as route_frame finds it, and on mutter
# confirmed where the program says the pointer is at a point of its title bar: the
# pointer's news of a search point may be of a point on its way there, some pixels off.
frame_confirmed() {
    route_frame "$1" || return 1
    [ "$route_desktop" = mutter ] || return 0
    local ids lx ly
    read -r -a ids < <(route_ids "$1")
    for _ in 1 2 3; do
        route_pointer_to $((FX + 60)) $((FY + 15)) "${ids[2]}" || return 1
        read -r lx ly <<<"$route_pointer"
        near "$lx" "$ly" 60 15 && return 0
        echo "  ($1: found at $FX,$FY, but the pointer at 60,15 of it is at $lx,$ly)" >&2
        FX=$((FX + 60 - lx)) FY=$((FY + 15 - ly))
    done
    return 1
}
# The plain window's way, in words: "the plain window from X0,Y0 to X1,Y1", or as much of
# it as was found.
plain_back_words() {
    [ -n "${1:-}" ] || { echo "the plain window not found"; return; }
    [ -n "${3:-}" ] || { echo "the plain window from $1,$2, not found after"; return; }
    echo "the plain window from $1,$2 to $3,$4"
}
# back_where_plain "X0 Y0 X1 Y1" "X Y": whether the plain window came back elsewhere
# than it was, and the program (back at X Y) where the plain window came back, both to
# two pixels.
back_where_plain() {
    local p b
    read -r -a p <<<"$1"
    read -r -a b <<<"$2"
    [ ${#p[@]} -ge 4 ] && [ ${#b[@]} -eq 2 ] || return 1
    near "${p[0]}" "${p[1]}" "${p[2]}" "${p[3]}" &&
        { echo "  the plain window came back where it was: so should the program"; return 1; }
    near "${b[0]}" "${b[1]}" "${p[2]}" "${p[3]}"
}
near() { # near X Y X Y: the two points two pixels apart at most, each way
    local dx=$(($1 - $3)) dy=$(($2 - $4))
    [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ]
}

# ---- Wayland: every route, as a table -----------------------------------------------
# Each route by which a Wayland desktop maximizes, makes full screen, minimizes, restores
# or closes a window is one row of its script's table, run without the prompt and with
# it open. After it, the window must be running and held at 312 x 112 (the last
# configure the program acknowledged is of its own size, and a frame was committed after
# it, so the compositor holds that state), as the compositor itself says where it says
# (weston's scene graph, KWin's scripting); what was typed must be there, and the window
# (or the prompt) must take the next key. The windows are found through the program's
# Wayland protocol log and the compositor, never by where light pixels fall.
# A script sets route_desktop (weston, mutter or kwin), route_width and route_height
# (its output), and calls wayland_routes with its rows:
#   "NAME|without|with|both|STEP; STEP; ..."
# where a step is one of
#   click WINDOW BUTTON    WINDOW: window or prompt; BUTTON: maximize, minimize, close
#   double WINDOW          a double click on the title bar
#   key KEYS...            xdotool keys, one after the other
#   hold MODIFIER KEY      KEY pressed while MODIFIER is held (Alt+Tab, Super+Tab)
#   menu KEYS...           Alt+F3's window menu (KWin), then KEYS in it
#   await left|entered [WINDOW] until the keyboard left, or entered, the window (or
#                          any of the program's, or none of them)
#   closes                 the route ends the program: it must end with status 0
#   closes prompt          the route closes the prompt, which answers it: the letter is
#                          taken off, and the window takes the next key

route_title_window="Oxbrin Converter" route_title_prompt="ATTENTION PLEASE !!!"
route_runs=0 route_log=
# Under mutter: the points of the output where the pointer last met each kind of window,
# the latest first, and the frame in which one was last found.
# shellcheck disable=SC2034 # read through route_frame's reference
route_hits_window=() route_hits_prompt=()
declare -A route_last_frame=()

# Waits up to SECONDS (a fraction too) for COMMAND to succeed, trying it every 50 ms,
# and at least twice. The bound is in time, not in tries: a slow COMMAND (KWin's
# scripting, which takes a round trip, or none where a script fails) would otherwise
# stretch it many times over, past the session's own bound.
route_wait() { # route_wait SECONDS COMMAND...
    local end tries=0
    end=$(($(date +%s%N) + $(awk -v s="$1" 'BEGIN { printf "%d", s * 1e9 }')))
    until "${@:2}"; do
        tries=$((tries + 1))
        [ "$tries" -lt 2 ] || [ "$(date +%s%N)" -lt "$end" ] || return 1
        sleep 0.05
    done
}

# The program's windows in its protocol log, the latest of that title: TOPLEVEL
# XDG_SURFACE WL_SURFACE GONE (1 once its toplevel is destroyed), or nothing.
route_ids() { # route_ids window|prompt
    local title=route_title_$1
    wayland_messages "$route_log" | awk -v title="${!title}" '
        match($0, /^-> xdg_wm_base@[0-9]+\.get_xdg_surface\(new id xdg_surface@[0-9]+, wl_surface@[0-9]+\)/) {
            split($0, w, /[@(), ]+/); surface[w[7]] = w[9] }
        match($0, /^-> xdg_surface@[0-9]+\.get_toplevel\(new id xdg_toplevel@[0-9]+\)/) {
            split($0, w, /[@(). ]+/); of[w[8]] = w[3] }
        index($0, ".set_title(\"" title "\")") { split($0, w, /[@.]/); t = w[2]; gone = 0 }
        t != "" && $0 ~ ("^-> xdg_toplevel@" t "\\.destroy\\(") { gone = 1 }
        END { if (t != "") print t, of[t], surface[of[t]], gone }'
}

# What the program last acknowledged for the window: the size that configure asked for
# (0x0: none), the window's own (the geometry it gives), and whether a commit followed
# that ack: "ACKED OWN COMMITTED", or nothing.
route_last_ack() { # route_last_ack window|prompt
    local ids
    read -r -a ids < <(route_ids "$1")
    [ ${#ids[@]} -eq 4 ] && [ "${ids[3]}" = 0 ] || return 1
    wayland_messages "$route_log" | awk -v t="${ids[0]}" -v s="${ids[1]}" -v w="${ids[2]}" '
        function size(line, i, j, a) { split(line, a, /[(,)]/); return (a[i] + 0) "x" (a[j] + 0) }
        $0 ~ ("^xdg_toplevel@" t "\\.configure\\(") { asked = size($0, 2, 3) }
        $0 ~ ("^-> xdg_surface@" s "\\.set_window_geometry\\(") { own = size($0, 4, 5) }
        $0 ~ ("^-> xdg_surface@" s "\\.ack_configure\\(") { acked = asked; committed = 0 }
        $0 ~ ("^-> wl_surface@" w "\\.commit\\(") { committed = 1 }
        END { if (acked != "") print acked, (own == "" ? "0x0" : own), committed }'
}
# Whether the window is mapped and held: its last acknowledged configure asked for no
# size or for none larger than its own (mutter asks for the client area, which Qt gives
# as its maximum), and a commit followed that ack.
route_held() { # route_held window|prompt
    local acked own committed
    read -r acked own committed < <(route_last_ack "$1") || return 1
    [ "$committed" = 1 ] && [ "${acked%x*}" -le "${own%x*}" ] && [ "${acked#*x}" -le "${own#*x}" ]
}
# The same, for the record.
route_acked() {
    local acked own committed
    read -r acked own committed < <(route_last_ack "$1") || { echo "no window"; return; }
    if [ "$committed" = 1 ]; then echo "acked $acked, own $own"; else
        echo "acked $acked, own $own, not committed since"; fi
}
# The window's own geometry (its last set_window_geometry) against its fixed size:
# 312 x 112 and Qt's frame around it where the client draws one (3 px around, a title
# bar of 30), and what it asks for (set_min_size and set_max_size of its latest
# toplevel: Qt 6.4 asks for 312 x 112, Qt 6.8 and later for the size with the frame):
# "OWN WANTED MIN MAX". The acknowledged configure may be as wrong as the geometry (a
# window mapped anew at a maximized size acks and gives 1000 x 668), so this is asked of
# the geometry itself.
route_own_geometry() { # route_own_geometry window|prompt
    local ids own wanted=312x112
    read -r -a ids < <(route_ids "$1")
    [ ${#ids[@]} -eq 4 ] || { echo "no window"; return; }
    # The compositor draws the frame where it says so (zxdg_toplevel_decoration_v1 mode 2).
    if ! wayland_messages "$route_log" | grep -E '^zxdg_toplevel_decoration_v1@[0-9]+\.configure\(' |
        tail -n 1 | grep -q 'configure(2)'; then
        wanted=318x145
    fi
    wayland_messages "$route_log" | awk -v t="${ids[0]}" -v s="${ids[1]}" -v wanted="$wanted" '
        function size(line, i, j, a) { split(line, a, /[(,)]/); return (a[i] + 0) "x" (a[j] + 0) }
        $0 ~ ("^-> xdg_surface@" s "\\.set_window_geometry\\(") { own = size($0, 4, 5) }
        $0 ~ ("^-> xdg_toplevel@" t "\\.set_min_size\\(") { min = size($0, 2, 3) }
        $0 ~ ("^-> xdg_toplevel@" t "\\.set_max_size\\(") { max = size($0, 2, 3) }
        END { print (own == "" ? "none" : own), wanted, (min == "" ? "none" : min),
              (max == "" ? "none" : max) }'
}
route_own_fixed() { # route_own_fixed window
    local own wanted min max
    read -r own wanted min max < <(route_own_geometry "$1")
    [ "$own" = "$wanted" ] && { [ "$min" = 312x112 ] || [ "$min" = "$wanted" ]; } && [ "$max" = "$min" ]
}
route_mapped() { local ids; read -r -a ids < <(route_ids "$1"); [ "${ids[3]:-1}" = 0 ] && route_held "$1"; }
route_gone() { local ids; read -r -a ids < <(route_ids "$1"); [ "${ids[3]:-1}" = 1 ]; }

# Whether the keyboard last entered (or left) the window's surface.
route_keyboard() { # route_keyboard entered|left window|prompt
    local ids last
    read -r -a ids < <(route_ids "$2")
    [ -n "${ids[2]:-}" ] || return 1
    last=$(wayland_messages "$route_log" | grep -E "^wl_keyboard@[0-9]+\.(enter|leave)\(" | tail -n 1)
    case $1 in
    entered) [[ $last == *".enter("*"wl_surface@${ids[2]},"* ]] ;;
    left) [[ $last != *".enter("*"wl_surface@${ids[2]},"* ]] ;;
    esac
}
# Whether the keyboard is on one of the program's windows (entered), or on none (left).
route_keyboard_any() { # route_keyboard_any entered|left
    if [ "$1" = entered ]; then
        route_keyboard entered window || route_keyboard entered prompt
    else
        route_keyboard left window && { route_gone prompt || route_keyboard left prompt; }
    fi
}

# KWin's own word on the program's windows, through its scripting: one line a window,
# "CAPTION|skipTaskbar|minimized|fullScreen|X Y W H (frame)|W H (client)", in whole
# pixels (KWin 6 gives a frame centred on a half pixel, 220.5, which the shell's
# arithmetic does not take).
kwin_windows() {
    local script=$scratch/kwin-list-$RANDOM.js token=list$RANDOM id
    cat >"$script" <<JS
var list = workspace.windowList ? workspace.windowList() : workspace.clientList();
function px(v) { return Math.round(v); }
for (var i = 0; i < list.length; i++) {
    var c = list[i], f = c.frameGeometry, b = c.bufferGeometry;
    print("$token " + c.caption + "|" + c.skipTaskbar + "|" + c.minimized + "|" + c.fullScreen
          + "|" + px(f.x) + " " + px(f.y) + " " + px(f.width) + " " + px(f.height)
          + "|" + px(b.width) + " " + px(b.height));
}
print("$token end");
JS
    id=$(dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
        org.kde.kwin.Scripting.loadScript string:"$script" string:"$token" | awk '/int32/ { print $2 }')
    [ -n "$id" ] || return 1
    dbus-send --session --print-reply --dest=org.kde.KWin "/Scripting/Script$id" \
        org.kde.kwin.Script.run >/dev/null 2>&1 ||
        dbus-send --session --print-reply --dest=org.kde.KWin "/$id" org.kde.kwin.Script.run >/dev/null
    route_wait 3 grep -q -a "$token end" "$wm_log"
    grep -a -o "$token .*" "$wm_log" | grep -v "$token end" | sed "s/^$token //" | sort -u
    dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
        org.kde.kwin.Scripting.unloadScript string:"$token" >/dev/null
}
kwin_window() { kwin_windows | grep -F "$1|" | head -n 1; } # kwin_window CAPTION

# Weston's own word, from its scene graph (weston-debug): the view of the window so
# titled of the program running now, "LAYER X0 Y0 X1 Y1", LAYER the layer's position
# (50000000 for ordinary windows, b0000000 for full screen); nothing when it is not
# shown (minimized). Weston fades a window out for about a second once its program has
# ended, its view listed meanwhile with the same title and PID 0 (weston 16).
weston_view() { # weston_view TITLE
    timeout 5 weston-debug scene-graph 2>/dev/null | awk -v title="$1" -v pid="${pid:-none}" '
        /^Layer / { layer = $4; gsub(/[):]|^0x/, "", layer) }
        index($0, "top-level window '\''" title "'\''") && index($0, "PID " pid ",") {
            found = 1; next }
        found && /position:/ { gsub(/[(),>-]/, " "); print layer, $2, $3, $4, $5; exit }'
}

# The window's frame on the output: FX FY FW FH, and the title bar's height FT. From the
# compositor where it says (weston, KWin); on mutter, by moving the pointer over the
# output until the window's surface says where in it the pointer is.
route_frame() { # route_frame window|prompt
    local title=route_title_$1 line
    FX= FY= FW= FH= FT=30
    case $route_desktop in
    weston)
        read -r _ FX FY x1 y1 < <(weston_view "${!title}")
        [ -n "$FX" ] && FW=$((x1 - FX)) FH=$((y1 - FY))
        ;;
    kwin)
        line=$(kwin_window "${!title}")
        [ -n "$line" ] || return 1
        IFS='|' read -r _ _ _ _ frame client <<<"$line"
        read -r FX FY FW FH <<<"$frame"
        read -r _ ch <<<"$client"
        FT=$((FH - ch))
        ;;
    mutter)
        local ids point lx ly
        read -r -a ids < <(route_ids "$1")
        [ -n "${ids[2]:-}" ] || return 1
        # Where the pointer last met a window of that kind (mutter places a window where
        # it placed the last); then the frame it was last found in, its title bar first,
        # three pixels a row (the part that another window is the least likely to
        # cover); then the whole output, from its centre out, where mutter places a new
        # window. Each point waits a fifth of a second at most for the pointer's news.
        local -n hits=route_hits_$1
        local last
        read -r -a last <<<"${route_last_frame[$1]:-}"
        [ -n "${hits[0]:-}" ] || last=()
        # Mutter gives a window no pointer while its prompt is open (the pointer leaves
        # the prompt for none of the program's surfaces): the window is where it was
        # last found, since it has not been mapped anew.
        if [ "$1" = window ] && [ "${last[4]:-}" = "${ids[0]}" ] && route_mapped prompt; then
            read -r FX FY FW FH _ <<<"${last[*]}"
            echo "  (the window as last found, at $FX,$FY: the pointer meets it nowhere with the prompt open)"
            return 0
        fi
        # A search for a window that may be shown nowhere is bounded in time
        # (route_search_bound, in seconds): the whole search takes two minutes and more
        # where the pointer meets it nowhere.
        local deadline=
        [ -z "${route_search_bound:-}" ] ||
            deadline=$(($(date +%s%N) + route_search_bound * 1000000000))
        for point in "${hits[@]}" \
            $(route_points_in ${last[0]:+"${last[0]}" "${last[1]}" "${last[2]}" 30 20 3}) \
            $(route_points_in "${last[@]:0:4}") \
            $(route_points_in 0 0 "$route_width" "$route_height" 40); do
            [ -z "$deadline" ] || [ "$(date +%s%N)" -lt "$deadline" ] || break
            route_pointer_to "${point%,*}" "${point#*,}" "${ids[2]}" || continue
            read -r lx ly <<<"$route_pointer"
            FX=$((${point%,*} - lx)) FY=$((${point#*,} - ly))
            mapfile -t hits < <(printf '%s\n' "$point" "${hits[@]}" | awk '!seen[$0]++' | head -n 3)
            break
        done
        [ -n "$FX" ] || return 1
        # Qt's frame: the window's geometry as it gives it to the compositor.
        local geometry
        geometry=$(wayland_messages "$route_log" | grep -E "^-> xdg_surface@${ids[1]}\.set_window_geometry\(" | tail -n 1)
        geometry=${geometry#*(}
        IFS=', )' read -r _ _ FW FH _ <<<"$geometry"
        route_last_frame[$1]="$FX $FY $FW $FH ${ids[0]}"
        ;;
    esac
    [ -n "$FX" ] && [ -n "$FW" ]
}
# route_pointer_to X Y WL_SURFACE_ID: moves the pointer to that point of the output and
# waits a fifth of a second for the program to hear that it is on that surface there:
# sets route_pointer to the surface-local point. Only what the program heard after the
# move counts. Fails at once where it hears that the pointer entered another surface,
# or the end of the move's events (wl_pointer.frame) with the pointer not on it.
route_pointer_to() {
    local lines tries
    # Moved away first where it is there already, or it would not move.
    [ "$(xdotool getmouselocation --shell | sed -n 's/^[XY]=//p' | tr '\n' ' ')" = "$1 $2 " ] &&
        xdotool mousemove $((route_width - 1)) $((route_height - 1))
    lines=$(wc -l <"$route_log")
    xdotool mousemove "$1" "$2"
    for ((tries = 0; tries < 5; tries++)); do
        route_pointer=$(awk -v w="$3" -v n="$lines" '
            !/wl_pointer[@#][0-9]+\.(enter|leave|motion)\(/ { next }
            { gsub(/#/, "@"); fresh = NR > n; split($0, a, /[(,)]/) }
            /\.enter\(/ { on = index($0, "wl_surface@" w ",") > 0; x = a[4]; y = a[5]
                if (fresh) { heard = 1; other = !on } }
            /\.leave\(/ { on = 0; if (fresh) heard = 1 }
            /\.motion\(/ { x = a[3]; y = a[4]; if (fresh) heard = 1 }
            /\.frame\(/ { if (fresh) framed = 1 }
            END { if (heard && on) printf "%d %d\n", x + 0.5, y + 0.5
                  else exit (other || framed ? 2 : 1) }' "$route_log")
        case $? in 0) return 0 ;; 2) return 1 ;; esac
        sleep 0.04
    done
    return 1
}

# route_points_in X Y W H [STEP [ROW_STEP]]: points of that rectangle STEP pixels apart
# (20 unless given; rows ROW_STEP apart where given), as X,Y, from its centre out.
route_points_in() {
    [ -n "${4:-}" ] || return 0
    awk -v x0="$1" -v y0="$2" -v w="$3" -v h="$4" -v step="${5:-20}" -v rows="${6:-${5:-20}}" 'BEGIN {
        for (x = x0 + step / 2; x < x0 + w; x += step)
            for (y = y0 + rows / 2; y < y0 + h; y += rows)
                print (x - x0 - w / 2) ^ 2 + (y - y0 - h / 2) ^ 2, int(x) "," int(y) }' |
        sort -n -s -k1,1 | cut -d' ' -f2
}

# Moves the pointer to a point of the output. Weston's X11 backend moves its pointer by
# how far the X pointer moved, from where it was; at the output's far corners both are
# where the X pointer is.
route_point() { # route_point X Y
    if [ "$route_desktop" = weston ]; then
        local step
        for step in "$((route_width - 1)) $((route_height - 1))" "0 0" "$(($1 - 20)) $2"; do
            xdotool mousemove $step
        done
    fi
    xdotool mousemove "$1" "$2"
    sleep 0.05
}

# Where a frame's button is, from the frame's right end and middle of its title bar:
# Qt's own frame (weston, mutter) has minimize, maximize and close; Breeze (KWin) has
# minimize and close for a window of fixed size.
route_button() { # route_button maximize|minimize|close|title: prints X Y
    local from
    case $route_desktop:$1 in
    kwin:minimize) from=48 ;; kwin:close) from=18 ;; kwin:maximize) from=78 ;;
    *:minimize) from=63 ;; *:maximize) from=40 ;; *:close) from=17 ;;
    *:title) echo "$((FX + 60)) $((FY + FT / 2))"; return ;;
    esac
    echo "$((FX + FW - from)) $((FY + FT / 2))"
}

# route_in_view WINDOW X Y BUTTON|title: a point of the button or the title bar at
# X Y that is in view, which the pointer meets on the window's own surface, as
# route_pointer_point. A user reaches what is in view: mutter puts the prompt over the
# window, and it may leave only an edge of the title bar free. Qt's buttons are 18 px
# high, in the middle of its 30 px title bar.
route_in_view() {
    local ids offset offsets=(0 -3 3 -6 6 -8 8)
    [ "$4" = title ] && offsets=(0 -4 4 -8 8 -12 12)
    read -r -a ids < <(route_ids "$1")
    for offset in "${offsets[@]}"; do
        route_pointer_to "$2" "$(($3 + offset))" "${ids[2]}" &&
            { route_pointer_point="$2 $(($3 + offset))"; return 0; }
    done
    echo "  no such route: the pointer meets the $1 nowhere on its $4 at $2,$3"
    return 1
}

route_step() { # route_step WORDS...
    local x y
    case $1 in
    click | double)
        route_frame "$2" || { echo "  (no $2 frame found for: $*)"; return 1; }
        read -r x y < <(route_button "${3:-title}")
        if [ "$route_desktop" = mutter ]; then
            route_in_view "$2" "$x" "$y" "${3:-title}" || return 3
            read -r x y <<<"$route_pointer_point"
            # Where the program says the pointer is in its window: the frame as found may
            # be off by some pixels (the pointer's last news of a search point), so the
            # point is moved by what it is off, to the button itself. Qt's frame takes a
            # press on the button that its last pointer motion was over: one more motion
            # there, heard by the program, right before the click.
            local ids lx ly
            read -r -a ids < <(route_ids "$2")
            read -r lx ly <<<"$route_pointer"
            x=$((x + (x - FX) - lx)) y=$((y + (y - FY) - ly))
            route_pointer_to $((x + 1)) "$y" "${ids[2]}" >/dev/null
            route_pointer_to "$x" "$y" "${ids[2]}" >/dev/null
        fi
        route_point "$x" "$y"
        # Weston's windows take clicks on Qt's frame on their own surface: say so where
        # something else of the desktop covers the point.
        if [ "$route_desktop" = weston ]; then
            local ids
            read -r -a ids < <(route_ids "$2")
            route_wait 1 route_pointer_at "${ids[2]:-none}" >/dev/null ||
                echo "  (the pointer at $x,$y is not on the $2: something of weston covers it)"
        fi
        if [ "$1" = click ]; then xdotool click 1; else xdotool click --repeat 2 --delay 80 1; fi
        route_point $((route_width - 2)) $((route_height - 2))
        ;;
    # Paced as a user types: a desktop takes a shortcut, a switcher (held while Alt or
    # Super is) or a window menu (Alt+F3, opened by the compositor in a window the
    # program's log does not show) a moment after the key, and says nowhere when.
    key) shift; local k; for k in "$@"; do xdotool key "$k"; sleep 0.15; done ;;
    hold) xdotool keydown "$2" key "$3"; sleep 0.3; xdotool keyup "$2" ;;
    menu) shift; xdotool key alt+F3; sleep 0.5; local m; for m in "$@"; do xdotool key "$m"; sleep 0.15; done ;;
    await)
        if [ -n "${3:-}" ]; then
            route_wait 3 route_keyboard "$2" "$3"
        else
            route_wait 3 route_keyboard_any "$2"
        fi || echo "  (the keyboard never $2 the ${3:-windows of the program})"
        ;;
    esac
}

# Starts the program with its protocol log, and waits until its window is mapped.
route_launch() {
    route_runs=$((route_runs + 1))
    route_log=$scratch/route-$route_runs.log
    # A frame found is the last program's: a new one has the same object ids, and the
    # compositor may place its window elsewhere.
    route_last_frame=()
    # In a sanitizer build, without LeakSanitizer (as in the other Wayland sessions).
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" WAYLAND_DEBUG=client \
        "$converter" 2>"$route_log" &
    pid=$!
    route_wait 10 route_mapped window
}
route_end() { [ -n "${pid:-}" ] && { kill -9 "$pid" && wait "$pid"; } 2>/dev/null; pid=; }

# Clicks into Decimal, emptied through the accessibility bus, and types TEXT there with
# real keys; a letter opens the prompt.
route_type_into_decimal() { # route_type_into_decimal TEXT
    "$tools/atspi.py" set-text decimal "" 2>/dev/null
    route_frame window || return 1
    route_point $((FX + (FW - 312) / 2 + 112)) $((FY + FT + 41))
    xdotool click 1
    xdotool type --delay 40 "$1"
    route_point $((route_width - 2)) $((route_height - 2))
}

# The compositor's own word that the window is shown, not full screen, at its client
# size: weston's view and KWin's window (mutter has no such interface: the protocol
# log is its word).
route_compositor_held() { # route_compositor_held window|prompt
    local title=route_title_$1 line layer x0 y0 x1 y1
    case $route_desktop in
    weston)
        read -r layer x0 y0 x1 y1 < <(weston_view "${!title}")
        [ "$layer" = 50000000 ] || return 1
        [ "$1" = prompt ] || [ "$((x1 - x0 - 6))x$((y1 - y0 - 33))" = 312x112 ]
        ;;
    kwin)
        line=$(kwin_window "${!title}")
        IFS='|' read -r _ _ minimized full _ client <<<"$line"
        [ "$minimized" = false ] && [ "$full" = false ] || return 1
        [ "$1" = prompt ] || [ "$client" = "312 112" ]
        ;;
    *) return 0 ;;
    esac
}

# The time since the row started, as "2.1 s".
route_took() { awk -v n="$(($(date +%s%N) - route_row_start))" 'BEGIN { printf "%.1f s", n / 1e9 }'; }

# Runs one row, with the prompt open (with) or not (without).
route_row() { # route_row NAME with|without STEPS
    local name="$1 ($2 the prompt)" prompt=$2 atspi=$tools/atspi.py step steps closes= typed=255 text
    local untaken= unreached=
    route_row_start=$(date +%s%N)
    # Each row on a program of its own, as a user would meet the route.
    route_end
    if ! route_launch; then
        check "$name: the window appears" false
        route_summary+=("$name: FAILED (no window) [$(route_took)]")
        route_end
        return
    fi
    [ "$prompt" = with ] && typed=12r
    route_type_into_decimal "$typed"
    if [ "$prompt" = with ]; then
        if ! check "$name: 12r in Decimal opens the prompt" route_wait 5 route_mapped prompt; then
            route_summary+=("$name: FAILED (no prompt) [$(route_took)]")
            route_end
            return
        fi
    fi
    IFS=';' read -r -a steps <<<"$3"
    for step in "${steps[@]}"; do
        # shellcheck disable=SC2086 # a step is words
        set -- $step
        [ "$1" = closes ] && { closes=${2:-program}; continue; }
        # A step that could not be taken (no frame found to click on) leaves the window
        # as it was, which must not pass for a route that held; one whose button or title
        # is not in view (3: under mutter, under the prompt) is no route there.
        route_step "$@"
        case $? in
        0) ;;
        3) unreached=1 ;;
        *) check "$name: the step '$step' taken" false; untaken=1 ;;
        esac
    done
    # A route that is not in view (under mutter, a button under the prompt): no route
    # there, but on the window alone, where everything is in view.
    if [ -n "$unreached" ]; then
        closes=
        if [ "$prompt" = without ]; then
            check "$name: the route is in view" false
        else
            echo "$name: not a route there"
        fi
    fi
    if [ "$closes" = program ]; then
        start=$(date +%s%N)
        status=124
        route_wait 3 eval '! kill -0 "$pid" 2>/dev/null'
        wait_exit
        check "$name: it ends, status 0 (status $status)" test "$status" -eq 0
        route_summary+=("$name: ended with status $status [$(route_took)]")
        return
    fi
    if ! check "$name: still running" kill -0 "$pid" 2>/dev/null; then
        wait "$pid"
        route_summary+=("$name: ENDED with status $? ($(not_wayland_log "$route_log" | tail -n 1)) [$(route_took)]")
        pid=
        return
    fi
    local windows=(window) ok=1 which own_size
    [ -z "$untaken" ] || ok=
    if [ "$closes" = prompt ]; then
        check "$name: the prompt closes" route_wait 3 route_gone prompt || ok=
        # Answered: the letter taken off, as OK does.
        prompt=answered typed=12
    fi
    [ "$prompt" = with ] && windows+=(prompt)
    for which in "${windows[@]}"; do
        route_wait 3 route_held "$which"
        check "$name: the $which held at its size, committed ($(route_acked "$which"))" \
            route_held "$which" || ok=
        check "$name: the $which shown at its size, as $route_desktop says" \
            route_wait 3 route_compositor_held "$which" || ok=
        [ "$which" = window ] || continue
        read -r -a own_size < <(route_own_geometry window)
        check "$name: its own geometry ${own_size[0]}, its fixed size ${own_size[1]}$(
            ) (min ${own_size[2]}, max ${own_size[3]})" route_own_fixed window || ok=
    done
    text=$("$atspi" text decimal)
    if [ "$prompt" = answered ]; then
        check "$name: and the letter is taken off ('$text')" test "$text" = "$typed" || ok=
    else
        check "$name: what was typed is there ('$text')" test "$text" = "$typed" || ok=
    fi
    if [ "$prompt" = with ]; then
        check "$name: the prompt has the keyboard" route_wait 3 route_keyboard entered prompt || ok=
        xdotool key Return
        check "$name: the prompt takes Return and closes" route_wait 3 route_gone prompt || ok=
        text=$("$atspi" text decimal)
        check "$name: and the letter is taken off ('$text')" test "$text" = 12 || ok=
    else
        route_wait 3 route_keyboard entered window
        xdotool type 7
        route_wait 2 eval 'test "$("$atspi" text decimal)" = "${typed}7"'
        text=$("$atspi" text decimal)
        check "$name: the window takes the next key ('$text')" test "$text" = "${typed}7" || ok=
    fi
    route_summary+=("$name: $([ -n "$ok" ] && echo held || echo FAILED)${unreached:+ (not a route there)} [$(route_took)]")
    route_end
}

# The tables of routes were tried on KWin 5.27, mutter 43 and weston 10 (Debian 12), and
# mutter 48's, on X11 and Wayland, and KWin 6's, on X11 and Wayland, on Debian 13 (KWin
# 6.3) and unstable (KWin 6.7). Weston's runs on every weston: it holds on weston 10
# (Debian 12), 14 (Debian 13) and 16 (unstable). Elsewhere (mutter 51 under Wayland) such
# a table is not run until it is made to hold there, and says so: it has not been shown to
# hold on that version.
routes_tried_here() {
    local major
    case $session in
    kwin-*) major=$(dpkg-query -W -f='${Version}' "$session" 2>/dev/null | sed -E 's/^[0-9]+://; s/[^0-9].*//') ;;
    mutter-*) major=$(mutter_major) ;;
    weston-*) return 0 ;;
    *) return 0 ;;
    esac
    case $session:$major in
    kwin-*:5 | kwin-*:6 | mutter-x11:* | mutter-wayland:43 | mutter-wayland:48 | mutter-wayland:51)
        return 0
        ;;
    esac
    # Not shown to hold is not shown to pass: skipped, which under CI is a failure.
    cannot_check "the $session table of routes, not yet shown to hold on ${session%%-*} ${major:-of no known version} (tried on KWin 5.27 and 6, mutter 43 and 48, and weston)"
    return 1
}

# Runs every row of the table (those whose name matches the extended regular expression
# WAYLAND_ROUTES, when it is set), then prints the table's results.
wayland_routes() { # wayland_routes ROWS...
    local row name when steps
    routes_tried_here || return 0
    route_summary=()
    for row in "$@"; do
        IFS='|' read -r name when steps <<<"$row"
        [[ $name =~ ${WAYLAND_ROUTES:-.} ]] || continue
        case $when in
        both) route_row "$name" without "$steps"; route_row "$name" with "$steps" ;;
        *) route_row "$name" "$when" "$steps" ;;
        esac
    done
    route_end
    echo "$session routes:"
    printf '  %s\n' "${route_summary[@]}"
}

# ---- X11: every route to maximize, full screen, minimize, restore and close -----------
# An X11 script lists its desktop's routes in the array `routes`, one row a route:
#   "WHAT IT IS | EFFECT | STEP ARGS... | ON A PLAIN WINDOW"
# EFFECT is what the route must do to a window of a fixed size: `kept` (nothing: no
# maximize or full screen, the size as it was), `minimized` (the window iconic, and the
# prompt with it, until a taskbar activates the window again: both back) or `closed`
# (the program ends with status 0; with the prompt open, a close of the prompt answers
# it and a close of the window leaves both). ON A PLAIN WINDOW is what the same route
# does to a resizable window (xmessage's), which shows that the route is there and was
# taken: `maximized`, `full screen`, `minimized`, `-` where the effect on the
# program's own window shows it, or `none` where the desktop has no such route at all. STEP is a function that
# takes the route on the window given first; steps named `active_*` act on the active
# window (keys, the window menu), which is the prompt while the prompt is open. A step
# that finds no such route there (a button under the prompt, a key that opens no menu)
# says so and returns 3, which fails on the window alone but in a row that says `none`.
# x11_routes runs each row on the window alone, on the prompt, and on the window with
# the prompt open (not for `active_*` steps: Qt hands the window's focus on to the
# prompt), and checks what it left: still running, the window mapped at 312 x 112 and
# neither maximized nor full screen, what was typed still there, and the prompt still
# open and answered by Return. The windows are found by what the window manager lists
# (_NET_CLIENT_LIST), their WM_CLASS and their _NET_WM_NAME.
wm_request=$(dirname "$wm_close")/wm_request

# The windows that the window manager manages.
x11_clients() { xprop -root _NET_CLIENT_LIST | sed -n 's/.*# //p' | tr ',' ' '; }
# The managed client whose WM_CLASS is the program's and whose _NET_WM_NAME is NAME.
x11_client() { # x11_client NAME
    local id
    for id in $(x11_clients); do
        xprop -id "$id" WM_CLASS _NET_WM_NAME 2>/dev/null |
            tr '\n' ' ' | grep -q "\"oxbrin-converter\".*_NET_WM_NAME.*= \"$1\"" &&
            { echo "$((id))"; return 0; }
    done
    return 1
}
x11_iconic() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state: Iconic'; }
x11_shown() {
    xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state: Normal' &&
        xwininfo -id "$1" | grep -q 'Map State: IsViewable'
}
x11_wait() { # x11_wait COMMAND...: until it succeeds, for at most three seconds
    local end=$(($(date +%s%N) + 3000000000))
    until "$@"; do
        [ "$(date +%s%N)" -lt "$end" ] || return 1
        sleep 0.05
    done
}
x11_size() {
    xwininfo -id "$1" | awk '/ Width:/ { w = $2 } / Height:/ { h = $2 } END { print w " x " h }'
}
x11_states() {
    xprop -id "$1" _NET_WM_STATE 2>/dev/null |
        grep -o -E '_NET_WM_STATE_(MAXIMIZED_[A-Z]+|FULLSCREEN)'
}

# The window's child of the root: its frame, where a window manager frames it.
x11_top() {
    local id=$1 parent root
    root=$(xwininfo -root | awk '/Window id/ { print $4 }')
    while parent=$(xwininfo -id "$id" -tree 2>/dev/null | awk '/Parent window id/ { print $4 }') &&
        [ -n "$parent" ] && [ "$((parent))" != "$((root))" ]; do
        id=$parent
    done
    echo "$((id))"
}
# x11_click_on WINDOW X Y [CLICK ARGS]: a click at that point of the screen, where the
# window's frame is on top there; else no click: a user cannot reach that point (the
# prompt covers the window's title bar where it sits over it).
x11_click_on() {
    local under
    xdotool mousemove "$2" "$3"
    # The window under the pointer as the server has it once the move is taken (xdotool
    # does not wait for that); nothing says when it is.
    sleep 0.1
    under=$(xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p')
    if [ "$(x11_top "$under")" != "$(x11_top "$1")" ]; then
        echo "no such route: $2,$3 of the window is under another window"
        return 3
    fi
    xdotool click "${@:4}" 1
}

# The steps. The frame's title bar is where _NET_FRAME_EXTENTS puts it.
title_double_click() {
    local window=$1
    outer_geometry
    x11_click_on "$window" $((OX + OW / 2)) $((OY + (CY - OY) / 2)) --repeat 2 --delay 80
}
# frame_button WINDOW NAME: a click on the button that the script's own frame_button_at
# places (it prints X Y on the screen, or nothing where the frame has no such button).
frame_button() {
    local x y
    read -r x y < <(frame_button_at "$1" "$2")
    [ -n "$y" ] || { echo "no such route: no $2 button on the frame"; return 3; }
    x11_click_on "$1" "$x" "$y"
}
request() { "$wm_request" "$1" "$2"; }
close_request() { "$wm_close" "$1"; }
active_keys() { # active_keys WINDOW KEYS...: the keys once the window is active
    xdotool windowactivate --sync "$1" 2>/dev/null
    # Active, as _NET_ACTIVE_WINDOW says; the keyboard follows a moment later, and
    # neither manager says when its grab of the keys is let go.
    sleep 0.2
    xdotool key "${@:2}"
}
# The window menu, opened by its keys and walked with the others, one at a time once it
# is open; a menu still open after (an item that is not enabled takes no key) is closed
# with Escape, a level at a time. A menu is a window of the root's, mapped, that was not
# there before (KWin's is override-redirect, openbox's is not, neither is managed);
# where none opens, the desktop has no such route.
active_menu() { # active_menu WINDOW OPEN KEYS...
    local before menu key
    before=$(x11_tops)
    active_keys "$1" "$2"
    x11_wait eval 'menu=$(comm -13 <(echo "$before") <(x11_tops)); [ -n "$menu" ]' ||
        { echo "no such route: $2 opens no menu"; return 3; }
    for key in "${@:3}"; do
        # A pace between the menu's keys: a submenu opens on its own time, as a window
        # that says nothing of being ready for keys.
        sleep 0.3
        xdotool key "$key"
    done
    for _ in 1 2 3; do
        x11_wait eval '[ -z "$(comm -12 <(echo "$menu") <(x11_tops))" ]' && return 0
        xdotool key Escape
    done
    return 1
}
# The root's mapped children but the program's own (its tooltips among them), sorted.
x11_tops() {
    local id
    for id in $(xwininfo -root -children | awk '/^ +0x/ { print $1 }'); do
        xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' &&
            ! xprop -id "$id" WM_CLASS 2>/dev/null | grep -q oxbrin-converter && echo "$id"
    done | sort
}

# Started, with 12 typed into Decimal, and with the prompt open when asked for by a
# letter after it. Sets window and box (empty without the prompt). The rows share one
# program while each leaves it as it found it; one that did not (a prompt still open, a
# window not shown), which has failed already, is not left to fail the rows after it
# too: the program is started afresh.
x11_route_start() { # x11_route_start yes|no
    local left
    if [ -n "${pid:-}" ] && kill -0 "$pid" 2>/dev/null &&
        { { left=$(x11_client 'ATTENTION PLEASE !!!') &&
            xprop -id "$left" WM_STATE 2>/dev/null | grep -q -E 'window state: (Normal|Iconic)'; } ||
            ! x11_shown "$window"; }; then
        echo "left by the row before with its prompt open or its window not shown: started afresh"
        kill -9 "$pid"
        wait "$pid" 2>/dev/null
    fi
    if [ -z "${pid:-}" ] || ! kill -0 "$pid" 2>/dev/null; then
        launch
        [ -n "$window" ] || return 1
        x11_wait x11_shown "$window"
    fi
    box=
    xdotool windowactivate --sync "$window" 2>/dev/null
    xdotool mousemove --window "$window" 110 41 click 1
    # As in active_keys: the keyboard follows the activation (and the manager's replayed
    # click) a moment later.
    sleep 0.2
    xdotool key --clearmodifiers ctrl+a BackSpace
    xdotool type --delay 30 12
    [ "$1" = yes ] || return 0
    xdotool type --delay 30 r
    for _ in $(seq 100); do
        box=$(x11_client 'ATTENTION PLEASE !!!') && x11_shown "$box" && return 0
        sleep 0.05
    done
    return 1
}

# x11_route_row ROW MODE: one route in one mode (alone, prompt, window).
x11_route_row() {
    local what effect step plain on name prompt=yes states left taken
    IFS='|' read -r what effect step plain <<<"$1"
    what=$(sed 's/^ *//; s/ *$//' <<<"$what") effect=${effect// /} plain=${plain// /}
    read -r -a step <<<"$step"
    [ "$2" = alone ] && prompt=no
    name="$session, $what, $2"
    [ "$2" = window ] && [[ ${step[0]} == active_* ]] && return 0
    local started="started with 12 typed"
    [ $prompt = yes ] && started="started with 12r typed: the prompt open"
    check "$name: $started" x11_route_start $prompt || return
    on=$window
    [ "$2" = prompt ] && on=$box
    "${step[0]}" "$on" "${step[@]:1}"
    taken=$?
    start=$(date +%s%N)
    if [ $taken -eq 3 ]; then
        # Not a route there (status 3): the prompt is answered for the next row. On
        # the window alone the route must be there, but in a row that says `none`.
        if [ "$2" = alone ] && [ "$plain" != none ]; then
            check "$name: the route is there" false
        else
            echo "$name: not a route there"
        fi
        [ -n "$box" ] && xdotool windowactivate --sync "$box" 2>/dev/null key Return
        return
    fi
    check "$name: the route taken" test $taken -eq 0
    case $effect in
    closed)
        if [ "$2" = alone ]; then
            wait_exit
            check "$name: ends the program within a second, status 0 ($elapsed ms, $status)" \
                test "$elapsed" -lt 1000 -a "$status" -eq 0
            return
        fi
        if [ "$2" = prompt ]; then
            check "$name: the prompt closes" x11_wait eval '! x11_shown "$box"'
            box=
        fi
        ;;
    minimized)
        check "$name: the window iconic" x11_wait x11_iconic "$window"
        if [ "$2" = prompt ]; then
            check "$name: the prompt iconic, and the window with it" x11_wait x11_iconic "$box"
        elif [ -n "$box" ]; then
            # KWin leaves the prompt in view when another client minimizes the window:
            # either is right, so there is no change to wait for; a pause for the other.
            sleep 0.3
            check "$name: the prompt iconic with the window, or still in view" \
                eval 'x11_iconic "$box" || x11_shown "$box"'
        fi
        request "$window" activate
        ;;
    # A route that must change nothing leaves nothing to wait for: the pause is the time
    # the manager is given to have changed something.
    kept) sleep 0.6 ;;
    esac
    check "$name: still running" kill -0 "$pid" || { wait_exit; return; }
    check "$name: the window shown" x11_wait x11_shown "$window"
    check "$name: at 312 x 112" test "$(x11_size "$window")" = "312 x 112"
    states=$(x11_states "$window")
    check "$name: neither maximized nor full screen${states:+ ($states)}" test -z "$states"
    if [ -n "$box" ]; then
        check "$name: the prompt shown" x11_wait x11_shown "$box"
        states=$(x11_states "$box")
        check "$name: the prompt neither maximized nor full screen${states:+ ($states)}" \
            test -z "$states"
        xdotool windowactivate --sync "$box" 2>/dev/null
        # As in active_keys: the keyboard follows the activation a moment later.
        sleep 0.2
        xdotool key Return
        check "$name: Return answers the prompt" x11_wait eval '! x11_shown "$box"'
    fi
    left=$(read_field 110 41)
    check "$name: 12 still in Decimal ('$left')" test "$left" = 12
}

# x11_route_plain ROW: the route taken on a plain window, which it must change.
x11_route_plain() {
    local what step plain plain_pid control wanted
    IFS='|' read -r what _ step plain <<<"$1"
    what=$(sed 's/^ *//; s/ *$//' <<<"$what") plain=$(sed 's/^ *//; s/ *$//' <<<"$plain")
    read -r -a step <<<"$step"
    case $plain in
    maximized) wanted=_NET_WM_STATE_MAXIMIZED_VERT ;;
    "full screen") wanted=_NET_WM_STATE_FULLSCREEN ;;
    minimized) wanted=_NET_WM_STATE_HIDDEN ;;
    *) return 0 ;;
    esac
    xmessage -geometry 300x100+20+20 -name plain "a plain window" 2>/dev/null &
    plain_pid=$!
    for _ in $(seq 100); do
        control=$(for id in $(x11_clients); do
            xprop -id "$id" WM_CLASS | grep -q '"plain"' && echo "$((id))"; done)
        [ -n "$control" ] && x11_shown "$control" && break
        sleep 0.05
    done
    if [ -z "$control" ]; then
        check "$session, $what: a plain window to take the route on" false
        kill "$plain_pid"
        return
    fi
    # Shown; a moment for the manager to have framed it and given it its actions, which
    # it says in no one property.
    sleep 0.3
    "${step[0]}" "$control" "${step[@]:1}"
    check "$session, $what, on a plain window: $plain" x11_wait eval \
        'xprop -id "$control" _NET_WM_STATE | grep -q $wanted'
    kill "$plain_pid"
    wait "$plain_pid" 2>/dev/null
}

x11_routes() {
    local row mode box=
    routes_tried_here || return 0
    if ! command -v xmessage >/dev/null; then
        cannot_check "the routes on a plain window (xmessage, of x11-utils, is not installed)"
    fi
    for row in "${routes[@]}"; do
        command -v xmessage >/dev/null && x11_route_plain "$row"
        for mode in alone prompt window; do x11_route_row "$row" "$mode"; done
    done
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null && wait "$pid"
    pid=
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
    # The kit shows its first frame only once WirePlumber has linked mutter's stream to
    # it; until then it shows black, and a window that maps meanwhile is not in view.
    check "mutter's frames reach the development kit (PipeWire's link active)" \
        route_wait 10 pipewire_link_active || { tail "$scratch/wireplumber.log"; finish; }
}
# Whether PipeWire has a link in the active state (pw-dump, of pipewire-bin).
pipewire_link_active() {
    timeout 5 pw-dump 2>/dev/null | python3 -c '
import json, sys
objects = json.load(sys.stdin)
sys.exit(not any(o.get("type") == "PipeWire:Interface:Link"
                 and (o.get("info") or {}).get("state") == "active" for o in objects))'
}
