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

desktop_needs mutter
mutter_x11_needs_backend
start_desktop_x11
x11_window_checks
convert_255
desktop_x11_checks
close_with_tooltip
close_right_after_start
prompt_then_sigterm
finish
