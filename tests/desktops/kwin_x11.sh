#!/usr/bin/env bash
# The program on an X display managed by KDE's KWin, which it starts (run it under
# tools/xvfb_run.sh and dbus-run-session): as under openbox, and the frame drawn, a
# minimized window brought back where the manager offers minimize, and pictures of the
# window and the prompt with their frames. Without kwin it reports skipped (status
# 77); under CI (CI=true) that is a failure.
# Usage: kwin_x11.sh CONVERTER WM_CLOSE SCREENSHOT
set -uo pipefail
session=kwin-x11
# shellcheck source=tests/desktops/lib.sh
. "$(dirname "$0")/lib.sh"

# Breeze's title bar, 41 px high across the frame: the close button's centre 20 px
# from its right end, minimize's 55 px (a window of a fixed size has no maximize).
frame_button_at() { # frame_button_at WINDOW minimize|close
    local window=$1 from
    case $2 in minimize) from=55 ;; close) from=20 ;; *) return ;; esac
    outer_geometry
    echo $((OX + OW - from)) $((OY + (CY - OY) / 2))
}
# KWin's window menu (Alt+F3) takes the underlined letters of its items: Ma&ximize,
# Mi&nimize, &More Actions (and in it &Fullscreen), &Close.
routes=(
    "a double click on the title          | kept      | title_double_click      | maximized"
    "Meta+PgUp                            | kept      | active_keys super+Prior | maximized"
    "the window menu's Maximize           | kept      | active_menu alt+F3 x    | maximized"
    "the menu's More Actions, Fullscreen  | kept      | active_menu alt+F3 m f  | full screen"
    "a client's _NET_WM_STATE maximized   | kept      | request maximize        | maximized"
    "a client's _NET_WM_STATE full screen | kept      | request fullscreen      | full screen"
    "the frame's minimize button          | minimized | frame_button minimize   | -"
    "Meta+PgDown                          | minimized | active_keys super+Next  | -"
    "the window menu's Minimize           | minimized | active_menu alt+F3 n    | -"
    "a client's WM_CHANGE_STATE iconic    | minimized | request iconify         | -"
    "the frame's close button             | closed    | frame_button close      | -"
    "the window menu's Close              | closed    | active_menu alt+F3 c    | -"
    "Alt+F4                               | closed    | active_keys alt+F4      | -"
    "WM_DELETE_WINDOW, as a manager sends | closed    | close_request           | -"
    "a client's _NET_CLOSE_WINDOW         | closed    | request close           | -"
)

desktop_needs kwin
start_desktop_x11
x11_window_checks
convert_255
desktop_x11_checks
close_with_tooltip
close_right_after_start
prompt_then_sigterm
x11_routes
finish
