#!/usr/bin/env bash
# The program on KDE's KWin, as a Wayland compositor on its X11 backend, shown on the X display (run it under tools/xvfb_run.sh and
# dbus-run-session): the window whole with its frame, no maximize, the prompt,
# minimize and a way back, and a conversion with real keys, judged from screenshots
# and the Wayland protocol log, and KWin's own word through its scripting (the taskbar);
# then every route KWin offers, as a table. Without kwin it reports skipped (status 77); under CI
# (CI=true) that is a failure.
# Usage: kwin_wayland.sh CONVERTER WM_CLOSE SCREENSHOT
set -uo pipefail
session=kwin-wayland
# shellcheck source=tests/desktops/lib.sh
. "$(dirname "$0")/lib.sh"

desktop_needs kwin
desktop_wayland_session

# The prompt minimized (its button, Meta+PgDown on it): KWin 5 minimizes the prompt
# alone, which the program maps anew once its window has the keyboard; KWin 6 minimizes
# the window with its modal prompt, as on X11, and Alt+Tab brings both back.
back=
[ "$(dpkg-query -W -f='${Version}' kwin-wayland 2>/dev/null | sed -E 's/^[0-9]+://; s/[^0-9].*//')" = 5 ] ||
    back="; await left; hold alt Tab; await entered prompt"

# Every route KWin offers, in Breeze's frame (no maximize button for a window of fixed
# size) and by its keys.
routes=(
    "a double click on the title|both|double window"
    "Meta+PgUp|both|key super+Prior"
    "Alt+F3, More Actions, Fullscreen|both|menu m f"
    "Meta+PgDown, back by Alt+Tab|without|key super+Next; await left; hold alt Tab; await entered"
    "the frame's minimize button, back by Alt+Tab|without|click window minimize; await left; hold alt Tab; await entered"
    "a double click on the prompt's title|with|double prompt"
    "the prompt's minimize button${back:+, back by Alt+Tab}|with|click prompt minimize$back"
    "Meta+PgDown on the prompt${back:+, back by Alt+Tab}|with|key super+Next$back"
    "the frame's close button|both|click window close; closes"
)
wayland_routes "${routes[@]}"
finish
