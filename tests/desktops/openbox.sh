#!/usr/bin/env bash
# The program on an X display managed by openbox, which it starts (run it under
# tools/xvfb_run.sh): the outer frame is centred, the size fixed, minimize and the way
# back, and the conversion, the prompt, a close and a termination signal work as on
# the bare display.
# Usage: openbox.sh CONVERTER WM_CLOSE SCREENSHOT
set -uo pipefail
session=openbox
# shellcheck source=tests/desktops/lib.sh
. "$(dirname "$0")/lib.sh"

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
    wait_for eval '! xwininfo -id "$box" 2>/dev/null | grep -q IsViewable'
}

# Openbox's frame: the title bar's buttons are square windows of their own, in the
# order of its title layout (NLIMC: icon, label, iconify, maximize, close), the three
# buttons the rightmost. Their size follows the title's font, which depends on the
# fonts installed; the buttons of other layouts are there too, unmapped at 0,0.
frame_button_at() { # frame_button_at WINDOW minimize|maximize|close
    local frame n
    frame=$(xwininfo -id "$1" -tree | awk '/Parent window id/ { print $4 }')
    case $2 in minimize) n=1 ;; maximize) n=2 ;; close) n=3 ;; esac
    xwininfo -id "$frame" -tree |
        awk '/^        0x/ { split($(NF - 1), g, "+"); split(g[1], size, "x"); split($NF, a, "+")
                 if (size[1] == size[2] && g[2] > 0 && g[3] > 0)
                     print a[2] + int(size[1] / 2), a[3] + int(size[1] / 2) }' |
        sort -n | tail -n 3 | sed -n "${n}p"
}
# Openbox's window menu (Alt+Space), walked by Down from its top: Send to desktop,
# Layer, Restore, Move, Resize, Iconify, Maximize, Roll up/down, Un/Decorate, Close;
# Restore, Resize and Maximize are there but not enabled for a window of a fixed size.
menu() { echo "active_menu alt+space $(printf 'Down %.0s' $(seq "$1")) Return"; }
routes=(
    "a double click on the title          | kept      | title_double_click    | maximized"
    "the frame's maximize button          | kept      | frame_button maximize | maximized"
    "the frame's minimize button          | minimized | frame_button minimize | -"
    "the window menu's Maximize           | kept      | $(menu 7)             | maximized"
    "the window menu's Iconify            | minimized | $(menu 6)             | -"
    "a client's _NET_WM_STATE maximized   | kept      | request maximize      | maximized"
    "a client's _NET_WM_STATE full screen | kept      | request fullscreen    | full screen"
    "a client's WM_CHANGE_STATE iconic    | minimized | request iconify       | -"
    "the frame's close button             | closed    | frame_button close    | -"
    "the window menu's Close              | closed    | $(menu 10)            | -"
    "Alt+F4                               | closed    | active_keys alt+F4    | -"
    "WM_DELETE_WINDOW, as a manager sends | closed    | close_request         | -"
    "a client's _NET_CLOSE_WINDOW         | closed    | request close         | -"
)

start_openbox "$DISPLAY"
check "openbox manages the display" grep -q "window id" <<<"$(xprop -root _NET_SUPPORTING_WM_CHECK)"
x11_window_checks
convert_255
minimized_and_found_again
close_with_tooltip
close_right_after_start
prompt_then_sigterm
x11_routes
finish
