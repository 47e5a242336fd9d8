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
wayland_routes "${routes[@]}"
finish
