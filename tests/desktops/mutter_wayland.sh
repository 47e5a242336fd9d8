#!/usr/bin/env bash
# The program on GNOME's mutter, as a nested Wayland session, shown on the X display (run it under tools/xvfb_run.sh and
# dbus-run-session): the window whole with its frame, no maximize, the prompt,
# minimize and a way back, and a conversion with real keys, judged from screenshots
# and the Wayland protocol log. Without mutter it reports skipped (status 77); under CI
# (CI=true) that is a failure.
# Usage: mutter_wayland.sh CONVERTER WM_CLOSE SCREENSHOT
set -uo pipefail
session=mutter-wayland
# shellcheck source=tests/desktops/lib.sh
. "$(dirname "$0")/lib.sh"

desktop_needs mutter
desktop_wayland_session
