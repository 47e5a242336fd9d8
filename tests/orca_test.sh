#!/usr/bin/env bash
# Uses the built program with the Orca screen reader, as a blind user would, and
# checks what Orca says after each step: the focus on the decimal field, typing 255,
# Enter (both results, and the focus stays), a letter (the attention box: its title,
# its prompt and its button), OK (the decimal field again, with its whole text), Tab
# (the hexadecimal field with its whole selection), and Tab, 1 and Enter in the
# binary field ("incalculable !"). Orca runs with speech and braille off; what it
# would say is read from its debug log, one "SPEECH OUTPUT" line an utterance.
# Run it inside xvfb-run. It starts a session bus of its own, the accessibility bus
# and Orca, with settings of their own (none of the user's, and none left behind).
# Usage: orca_test.sh CONVERTER
set -uo pipefail
if [ -z "${ORCA_TEST_SCRATCH:-}" ]; then
    # The session bus starts the settings service, which must see these too.
    ORCA_TEST_SCRATCH=$(mktemp -d)
    export ORCA_TEST_SCRATCH XDG_RUNTIME_DIR=$ORCA_TEST_SCRATCH/runtime \
        XDG_CONFIG_HOME=$ORCA_TEST_SCRATCH/config XDG_DATA_HOME=$ORCA_TEST_SCRATCH/data \
        XDG_CACHE_HOME=$ORCA_TEST_SCRATCH/cache
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    # Orca writes its debug log through a buffer; a line at a time, it can be read as
    # the steps go.
    mkdir -p "$XDG_DATA_HOME/orca"
    echo 'import orca.debug; orca.debug.debugFile.reconfigure(line_buffering=True)' \
        >"$XDG_DATA_HOME/orca/orca-customizations.py"
    dbus-run-session -- "$0" "$@" 2> >(grep -v 'dbus-daemon' >&2)
    status=$?
    rm -rf "$ORCA_TEST_SCRATCH"
    exit "$status"
fi
converter=$(readlink -f "$1")
passed=0 failed=0
check() { # check NAME COMMAND...
    if "${@:2}"; then
        passed=$((passed + 1)); echo "ok: $1"
    else
        failed=$((failed + 1)); echo "FAILED: $1"
        return 1
    fi
}
pids=()
finish() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    for _ in $(seq 40); do
        kill -0 "${pids[@]}" 2>/dev/null || break
        sleep 0.05
    done
    for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null; done
    wait 2>/dev/null
    echo "orca: $passed passed, $failed failed"
    [ "$failed" -eq 0 ]
    exit
}
trap finish INT TERM
log=$ORCA_TEST_SCRATCH/orca.log

/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
pids+=($!)
gsettings set org.gnome.desktop.a11y.applications screen-reader-enabled true
# Orca will not start while another Orca of the same user runs, in any session (the
# user's own screen reader, or this test run from another build): wait for that one a
# while, and then say why nothing was checked.
for _ in $(seq 600); do
    pgrep -u "$(id -u)" -x orca >/dev/null || break
    sleep 0.1
done
if pgrep -u "$(id -u)" -x orca >/dev/null; then
    echo "not checked: another Orca runs for this user (pid $(pgrep -u "$(id -u)" -x orca | head -n 1))"
    finish
fi
orca --disable=speech --disable=braille --debug-file="$log" >"$ORCA_TEST_SCRATCH/orca.out" 2>&1 &
orca=$!
pids+=("$orca")
disown # Orca may need to be killed at the end; that is no news
# A few seconds alone; far longer on a machine busy with other tests.
for _ in $(seq 900); do
    grep -q 'ORCA: Startup complete' "$log" 2>/dev/null && break
    kill -0 "$orca" 2>/dev/null || break
    sleep 0.05
done
check "Orca starts" grep -q 'ORCA: Startup complete' "$log" || {
    tail -n 5 "$log" "$ORCA_TEST_SCRATCH/orca.out" 2>/dev/null
    finish
}

# The utterances logged from line $1 on, one a line.
said_since() {
    tail -n "+$1" "$log" | sed -n -E "s/^[0-9:.]+ - SPEECH OUTPUT: '(.*)' ?\{.*$/\1/p"
}
# Whether the lines of $1 hold the lines of $2, each within one line, in that order.
in_order() {
    local rest=$1 want line
    while IFS= read -r want; do
        line=$(grep -n -F -m 1 -- "$want" <<<"$rest" | cut -d: -f1)
        [ -n "$line" ] || return 1
        rest=$(tail -n "+$((line + 1))" <<<"$rest")
    done <<<"$2"
}
# step NAME EXPECTED COMMAND...: runs the command, waits up to ten seconds for Orca
# to say the expected utterances (one a line, in order) and checks that it did.
# Leaves what it said in $said.
step() {
    local name=$1 expected=$2
    from=$(($(wc -l <"$log") + 1))
    "${@:3}"
    for _ in $(seq 100); do
        in_order "$(said_since "$from")" "$expected" && break
        sleep 0.1
    done
    sleep 0.5 # whatever else it says about the step
    said=$(said_since "$from")
    echo "$name: $(tr '\n' '|' <<<"$said")"
    check "$name: Orca says $(tr '\n' '|' <<<"$expected")" in_order "$said" "$expected"
}

# Milliseconds from the last step's first utterance holding $1 to the next one holding
# $2, by Orca's own clock.
ms_between() {
    tail -n "+$from" "$log" | awk -v first="$1" -v then="$2" -F ' - SPEECH OUTPUT: ' '
        NF > 1 { split($1, t, ":"); at = t[1] * 3600 + t[2] * 60 + t[3]
                 if (start == "" && index($2, first)) start = at
                 else if (start != "" && index($2, then)) { printf "%d", (at - start) * 1000; exit } }'
}

"$converter" &
pids+=($!)
window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Oxbrin Converter$' | head -n 1)
check "the window appears" test -n "$window" || finish
key() { xdotool key --delay 100 "$@"; }

step "focus" $'decimal text.\nType an integer an press "Enter"...' xdotool windowfocus "$window"
step "2, 5, 5" $'2\n5\n5' key 2 5 5
step "Enter" $'return\nnotification hexadecimal F F, binary 1 1 1 1 1 1 1 1' key Return
check "Enter: the focus stays (no field is read)" \
    test -z "$(grep -E ' text\.$' <<<"$said")"
echo "Enter: the results $(ms_between "'return" "'notification") ms after the key's echo"
step "x" $'alert ATTENTION PLEASE !!!\nPlease enter only numbers from 0 to 9 !!\nOK push button.' key x
step "OK" $'decimal text.\n255.' key Return
check "OK: the decimal field is read once with its whole text" \
    test "$(grep -c -x -F '255.' <<<"$said")" -eq 1
step "Tab" $'hexadecimal text.\nFF\nselected.' key Tab
check "Tab: the selection is read whole" test -z "$(grep -x -F 'F' <<<"$said")"
echo "Tab: the field $(ms_between "'tab" "'hexadecimal text.") ms after the key's echo"
step "Tab, 1, Enter" $'binary text.\nnotification decimal 1, hexadecimal incalculable !' \
    key Tab 1 Return
finish
