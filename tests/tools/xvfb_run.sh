#!/usr/bin/env bash
# Runs COMMAND on a virtual X display of its own, as `xvfb-run -a -s ARGS` does, without
# its hang: xvfb-run waits for the server's SIGUSR1 with `trap : USR1; ... & wait`, and
# a signal that comes before the shell reaches `wait` leaves it waiting for ever.
# Here Xvfb picks a free display itself (-displayfd: its lock file decides, so two
# servers started together get two numbers) and writes the number once it accepts
# connections; the script reads it from a FIFO, for at most XVFB_RUN_TIMEOUT seconds.
# COMMAND runs with DISPLAY and XAUTHORITY (a fresh cookie) set; then the server is
# stopped, its files are removed, and the script exits with COMMAND's status.
# Usage: xvfb_run.sh [-s "SERVER ARGS"] COMMAND [ARGS...]   (default -screen 0 1024x768x24)
set -euo pipefail
server_args="-screen 0 1024x768x24"
if [ "${1:-}" = -s ]; then
    server_args=$2
    shift 2
fi
[ $# -gt 0 ] || { echo "usage: $0 [-s \"SERVER ARGS\"] COMMAND [ARGS...]" >&2; exit 2; }

dir=$(mktemp -d "${TMPDIR:-/tmp}/xvfb_run.XXXXXX")
server=
stop() {
    if [ -n "$server" ]; then
        kill -TERM "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$dir"
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# The server reads its cookies from the file at start; the client's entry, which needs
# the display number, is added to the same file once the number is known.
export XAUTHORITY=$dir/Xauthority
cookie=$(mcookie)
xauth -q -f "$XAUTHORITY" add :0 . "$cookie" 2>/dev/null
mkfifo "$dir/displayfd"
# shellcheck disable=SC2086 # the server's arguments are words, as with xvfb-run -s
Xvfb -displayfd 3 $server_args -nolisten tcp -auth "$XAUTHORITY" \
    3>"$dir/displayfd" >"$dir/Xvfb.log" 2>&1 &
server=$!
number=
read -r -t "${XVFB_RUN_TIMEOUT:-30}" number <"$dir/displayfd" || true
if ! [[ $number =~ ^[0-9]+$ ]]; then
    echo "$0: Xvfb did not come up within ${XVFB_RUN_TIMEOUT:-30} s; its output:" >&2
    cat "$dir/Xvfb.log" >&2
    exit 1
fi
xauth -q -f "$XAUTHORITY" add ":$number" . "$cookie"
export DISPLAY=:$number

status=0
"$@" || status=$?
exit "$status"
