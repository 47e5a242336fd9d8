#!/usr/bin/env bash
# The program on an X display managed by GNOME's mutter, which it starts (run it under
# tools/xvfb_run.sh and dbus-run-session): as under openbox, and the frame drawn, a
# minimized window brought back where the manager offers minimize, and pictures of the
# window and the prompt with their frames. Without mutter it reports skipped (status
# 77); under CI (CI=true) that is a failure. Mutter 50 and later have no X11 backend:
# there it says so and reports skipped, under CI too.
# Usage: mutter_x11.sh CONVERTER WM_CLOSE SCREENSHOT
set -uo pipefail
session=mutter-x11
# shellcheck source=tests/desktops/lib.sh
. "$(dirname "$0")/lib.sh"

# Mutter 43's title bar, 37 px high across the frame, with its close button's centre
# 18 px from the right end; a window of a fixed size has neither maximize nor minimize.
frame_button_at() { # frame_button_at WINDOW close
    local window=$1
    [ "$2" = close ] || return
    outer_geometry
    echo $((OX + OW - 18)) $((OY + (CY - OY) / 2))
}
# Mutter refuses to minimize a window that its hints say cannot be (the window is a
# dialog in all but its type); mutter alone, without GNOME Shell, has no window menu
# for Alt+Space to open.
routes=(
    "a double click on the title          | kept   | title_double_click    | maximized"
    "Super+Up                             | kept   | active_keys super+Up  | maximized"
    "Alt+F10                              | kept   | active_keys alt+F10   | maximized"
    "a client's _NET_WM_STATE maximized   | kept   | request maximize      | maximized"
    "a client's _NET_WM_STATE full screen | kept   | request fullscreen    | full screen"
    "Super+H                              | kept   | active_keys super+h   | minimized"
    "a client's WM_CHANGE_STATE iconic    | kept   | request iconify       | minimized"
    "Alt+Space                            | kept   | active_menu alt+space | none"
    "the frame's close button             | closed | frame_button close    | -"
    "Alt+F4                               | closed | active_keys alt+F4    | -"
    "WM_DELETE_WINDOW, as a manager sends | closed | close_request         | -"
    "a client's _NET_CLOSE_WINDOW         | closed | request close         | -"
)

desktop_needs mutter
mutter_x11_needs_backend
start_desktop_x11
x11_window_checks
convert_255
desktop_x11_checks
close_with_tooltip
close_right_after_start
prompt_then_sigterm
x11_routes
finish
