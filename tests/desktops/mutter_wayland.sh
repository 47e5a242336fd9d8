#!/usr/bin/env bash
# The program on GNOME's mutter, as a nested Wayland session, shown on the X display (run it under tools/xvfb_run.sh and
# dbus-run-session): the window whole with its frame, no maximize, the prompt,
# minimize and a way back, and a conversion with real keys, judged from screenshots
# and the Wayland protocol log; then every route mutter offers, as a table. Without mutter it reports skipped (status 77); under CI
# (CI=true) that is a failure.
# Usage: mutter_wayland.sh CONVERTER WM_CLOSE SCREENSHOT
set -uo pipefail
session=mutter-wayland
# shellcheck source=tests/desktops/lib.sh
. "$(dirname "$0")/lib.sh"

desktop_needs mutter
desktop_wayland_session

# Every route mutter offers, in Qt's frame (mutter draws none for Wayland clients) and
# by its keys.
routes=(
    "the frame's maximize button|both|click window maximize"
    "a double click on the title|both|double window"
    "Super+Up|both|key super+Up"
    "Alt+F10|both|key alt+F10"
    "Super+H, back by Alt+Tab|without|key super+h; await left; hold alt Tab; await entered"
    "the frame's minimize button, back by Alt+Tab|without|click window minimize; await left; hold alt Tab; await entered"
    "the prompt's maximize button|with|click prompt maximize"
    "a double click on the prompt's title|with|double prompt"
    "the prompt's minimize button|with|click prompt minimize"
    "Super+H on the prompt|with|key super+h"
    "the frame's close button|both|click window close; closes"
)
# Mutter 51 (unstable), run headless: its keys are first taken on a plain resizable
# window (weston's terminal), which they must change, as its own protocol log says, so
# that they are known to reach mutter; and Alt+F4 closes the window, or the prompt where
# it is open.
plain_routes=()
if [ "$(mutter_major)" -ge 51 ] 2>/dev/null; then
    routes+=(
        "Alt+F4|without|key alt+F4; closes"
        "Alt+F4 on the prompt|with|key alt+F4; closes prompt"
    )
    plain_routes=(
        "Super+Up|maximized|key super+Up"
        "Alt+F10|maximized|key alt+F10"
        "Super+H|minimized|key super+h"
        "Alt+F4|closed|key alt+F4"
    )
fi
plain_log=$scratch/plain.log
# Whether weston's terminal says it is in that state: maximized, a configure at the
# output's size; minimized, the keyboard gone from it (xdg-shell has no minimized
# state); closed, a close asked of it. Mapped: the keyboard on it.
plain_changed() { # plain_changed mapped|maximized|minimized|closed
    local messages
    messages=$(wayland_messages "$plain_log")
    case $1 in
    mapped) grep -E '^wl_keyboard@[0-9]+\.(enter|leave)\(' <<<"$messages" | tail -n 1 | grep -q enter ;;
    maximized)
        grep -E '^xdg_toplevel@[0-9]+\.configure\(' <<<"$messages" | tail -n 1 |
            grep -q "configure($route_width, $route_height,"
        ;;
    minimized) grep -E '^wl_keyboard@[0-9]+\.(enter|leave)\(' <<<"$messages" | tail -n 1 | grep -q leave ;;
    closed) grep -q -E '^xdg_toplevel@[0-9]+\.close\(' <<<"$messages" ;;
    esac
}
plain_route() { # plain_route NAME|EFFECT|STEPS
    local name effect steps step plain
    IFS='|' read -r name effect steps <<<"$1"
    WAYLAND_DEBUG=client weston-terminal >/dev/null 2>"$plain_log" &
    plain=$!
    if ! check "$name: a plain window (weston's terminal) mapped, with the keyboard" \
        route_wait 5 plain_changed mapped; then
        kill "$plain"
        wait "$plain" 2>/dev/null
        return
    fi
    IFS=';' read -r -a steps <<<"$steps"
    for step in "${steps[@]}"; do
        # shellcheck disable=SC2086 # a step is words
        route_step $step
    done
    check "$name, on a plain window: $effect, as its protocol log says" \
        route_wait 3 plain_changed "$effect"
    kill "$plain" 2>/dev/null
    wait "$plain" 2>/dev/null
}
if routes_tried_here; then
    if [ ${#plain_routes[@]} -gt 0 ] && ! command -v weston-terminal >/dev/null; then
        cannot_check "the routes on a plain window (weston-terminal, of weston, is not installed)"
    else
        for row in "${plain_routes[@]}"; do plain_route "$row"; done
    fi
    wayland_routes "${routes[@]}"
fi
finish
