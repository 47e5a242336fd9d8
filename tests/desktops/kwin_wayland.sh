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
# The routes that must change nothing on the program's window, first taken on a plain
# resizable window (weston's terminal), which they must change, as KWin's scripting
# says: so the keys and the menu are known to reach KWin.
plain_routes=(
    "Meta+PgUp|maximized|key super+Prior"
    "Alt+F3, More Actions, Fullscreen|full screen|menu m f"
    "Meta+PgDown|minimized|key super+Next"
)
plain_title="Wayland Terminal"
# plain_changed EFFECT: whether KWin says the plain window is in that state.
plain_changed() {
    local line minimized full frame
    line=$(kwin_window "$plain_title")
    IFS='|' read -r _ _ minimized full frame _ <<<"$line"
    case $1 in
    maximized) [ "$full" = false ] && [ "$frame" = "0 0 $route_width $route_height" ] ;;
    "full screen") [ "$full" = true ] ;;
    minimized) [ "$minimized" = true ] ;;
    esac
}
plain_route() { # plain_route NAME|EFFECT|STEPS
    local name effect steps step plain
    IFS='|' read -r name effect steps <<<"$1"
    weston-terminal >/dev/null 2>&1 &
    plain=$!
    if ! route_wait 5 eval 'kwin_window "$plain_title" | grep -q .'; then
        check "$name: a plain window to take the route on" false
        kill "$plain"
        return
    fi
    IFS=';' read -r -a steps <<<"$steps"
    for step in "${steps[@]}"; do
        # shellcheck disable=SC2086 # a step is words
        route_step $step
    done
    check "$name, on a plain window: $effect, as KWin says" route_wait 3 plain_changed "$effect"
    kill "$plain"
    wait "$plain" 2>/dev/null
    route_wait 3 eval '! kwin_window "$plain_title" | grep -q .'
}
if routes_tried_here; then
    if command -v weston-terminal >/dev/null; then
        for row in "${plain_routes[@]}"; do plain_route "$row"; done
    else
        cannot_check "the routes on a plain window (weston-terminal, of weston, is not installed)"
    fi
    wayland_routes "${routes[@]}"
fi
finish
