#!/usr/bin/env bash
# Uses the built program with the Orca screen reader, as a blind user would, and
# checks what Orca says after each step: the focus on the decimal field, typing 255,
# Enter (both results, and the focus stays), a letter (the attention box: its title,
# its prompt and its button), OK (the decimal field again, with its whole text), Tab
# (the hexadecimal field with its whole selection), and Tab, 1 and Enter in the
# binary field ("incalculable !"). Orca speaks, but to no speech server (its speech
# goes nowhere, and nothing is left out); braille is off. What it says is read from
# its debug log, one "SPEECH OUTPUT" line an utterance; the expectations name what
# must be heard, in the words that Orca 43, 48 and 51 all use.
# Run it inside xvfb-run, with the X server's key repeat off (-r). It starts a session
# bus of its own, the accessibility bus and Orca, with settings of their own (none of
# the user's, and none left behind).
# Exit status 0 when every check passed, 1 when one failed, and 77 (skipped) when the
# checks could not run; under CI (CI=true) that is a failure too.
# Usage: orca_test.sh CONVERTER
set -uo pipefail
if [ -z "${ORCA_TEST_SCRATCH:-}" ]; then
    # The session bus starts the settings service, which must see these too.
    ORCA_TEST_SCRATCH=$(mktemp -d)
    export ORCA_TEST_SCRATCH XDG_RUNTIME_DIR=$ORCA_TEST_SCRATCH/runtime \
        XDG_CONFIG_HOME=$ORCA_TEST_SCRATCH/config XDG_DATA_HOME=$ORCA_TEST_SCRATCH/data \
        XDG_CACHE_HOME=$ORCA_TEST_SCRATCH/cache
    mkdir -m 700 "$XDG_RUNTIME_DIR"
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
    if [ -n "${skipped:-}" ] && [ "$failed" -eq 0 ]; then
        if [ "${CI:-}" = true ]; then
            echo "orca: FAILED: not checked under CI: $skipped"
            exit 1
        fi
        echo "orca: skipped: $skipped"
        exit 77
    fi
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
# while, and then say why nothing was checked. An Orca that has ended but that no one
# has reaped yet (a zombie, under an init that does not reap) runs no more: only live
# ones count, here and in Orca's own check, which asks pgrep (the one on PATH).
live_states=R,S,D,T,t,W,P,I
live_orcas() { pgrep -u "$(id -u)" -x -r "$live_states" orca; }
mkdir -p "$ORCA_TEST_SCRATCH/bin"
printf '#!/bin/sh\nexec %s -r %s "$@"\n' "$(command -v pgrep)" "$live_states" \
    >"$ORCA_TEST_SCRATCH/bin/pgrep"
chmod +x "$ORCA_TEST_SCRATCH/bin/pgrep"
for _ in $(seq 600); do
    [ -z "$(live_orcas)" ] && break
    sleep 0.1
done
other=$(live_orcas | head -n 1)
if [ -n "$other" ]; then
    skipped="another Orca runs for this user (pid $other)"
    finish
fi
# Orca's speech goes to the speech dispatcher at an address of its own, where none
# listens and none is started: Orca then says everything into its log alone. Its log
# is written through a buffer, except to a terminal, where a line at a time can be
# read as the steps go: it writes to one that script makes.
export SPEECHD_ADDRESS=unix_socket:$ORCA_TEST_SCRATCH/speech-dispatcher.sock
export SPEECHD_CMD=/bin/false
PATH=$ORCA_TEST_SCRATCH/bin:$PATH script -q -f -e -c "orca --disable=braille --debug-file=/dev/stdout" /dev/null >"$log" 2>&1 &
orca=$!
pids+=("$orca")
disown # Orca may need to be killed at the end; that is no news
# Orca is ready once it has said so and it listens to focus changes on the
# accessibility bus. A few seconds alone; far longer on a machine busy with other tests.
bus=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress | tr -d ' ')
listens_to_focus() {
    dbus-send --bus="$bus" --print-reply --dest=org.a11y.atspi.Registry \
        /org/a11y/atspi/registry org.a11y.atspi.Registry.GetRegisteredEvents 2>/dev/null |
        grep -q -i -E '"(object:state-?changed:focused|object:state-?changed:|object:|focus:)"'
}
ready() { grep -q "SPEECH OUTPUT: 'Screen reader on." "$log" 2>/dev/null && listens_to_focus; }
for _ in $(seq 900); do
    ready && break
    kill -0 "$orca" 2>/dev/null || break
    sleep 0.05
done
check "Orca starts: it says so, and listens to focus changes" ready || {
    tail -n 5 "$log" 2>/dev/null
    finish
}

# The utterances logged from line $1 on, one a line.
said_since() {
    tail -n "+$1" "$log" | tr -d '\r' |
        sed -n -E "s/^[0-9:.]+ - SPEECH OUTPUT: '(.*)' ?\{.*$/\1/p"
}
# Whether the lines of $1 hold the lines of $2, each within one line, in that order
# (the next one on the same line after it, or on a later line). Each line of $2 is an
# extended regular expression.
in_order() {
    local rest=$1 want line text
    while IFS= read -r want; do
        line=$(grep -n -E -m 1 -- "$want" <<<"$rest" | cut -d: -f1)
        [ -n "$line" ] || return 1
        text=$(sed -n "${line}p" <<<"$rest")
        [[ $text =~ $want ]]
        rest=${text#*"${BASH_REMATCH[0]}"}$'\n'$(tail -n "+$((line + 1))" <<<"$rest")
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

step "focus" $'decimal text\nType an integer an press "Enter"...' xdotool windowfocus "$window"
step "2, 5, 5" $'2\n5\n5' key 2 5 5
# Before Qt 6.8 the results come as a notification, which Orca 43 names as such.
step "Enter" $'return\nhexadecimal F F, binary 1 1 1 1 1 1 1 1' key Return
check "Enter: the focus stays (no field is read)" \
    test -z "$(grep -E ' text\.?$' <<<"$said")"
echo "Enter: the results $(ms_between "'return" "hexadecimal F F") ms after the key's echo"
# Orca 43 says "OK push button.", 48 "OK button.", 51 "OK button"; the same with the
# fields' names ("decimal text." and "decimal text").
step "x" $'alert ATTENTION PLEASE !!!\nPlease enter only numbers from 0 to 9 !!\nOK (push )?button' key x
# OK takes Return once the box has the keyboard: having said its button, Orca may be
# ahead of the X server, which gives the box the focus.
box=$(xdotool search --onlyvisible --name '^ATTENTION PLEASE !!!$' | head -n 1)
for _ in $(seq 100); do
    [ -n "$box" ] && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$box" ] && break
    sleep 0.05
done
# Orca looks at which window is active whenever a key is released. Should it do so for
# OK's Return once the window is active again, but before it has taken the window's
# own news of that from its queue, it drops that news as old, and with it the field
# that has the focus: it then says the field's new text alone (here about one run in
# four, as it kept up or not). So the key is held until Orca has spoken, or ten
# seconds; the X server must not repeat it (run the test with "-r" among the X
# server's arguments, as ctest does).
hold_return_until_said() { # hold_return_until_said EXPECTED
    xdotool keydown Return
    for _ in $(seq 100); do
        in_order "$(said_since "$from")" "$1" && break
        sleep 0.1
    done
    xdotool keyup Return
}
ok_said=$'decimal text\n^255\\.?$'
step "OK" "$ok_said" hold_return_until_said "$ok_said" || {
    # What to look at when the focus goes unsaid: which window has the keyboard, and
    # which of the window and focus events Orca was given.
    echo "OK: the keyboard is with '$(xdotool getwindowfocus getwindowname 2>&1)'"
    tail -n "+$from" "$log" | tr -d '\r' |
        grep -E 'EVENT MANAGER: (window:|object:state-changed:focused|focus:)' | head -n 20
}
check "OK: the decimal field is read once with its whole text" \
    test "$(grep -c -x -E '255\.?' <<<"$said")" -eq 1
step "Tab" $'hexadecimal text\nFF\nselected' key Tab
check "Tab: the selection is read whole" test -z "$(grep -x -F 'F' <<<"$said")"
echo "Tab: the field $(ms_between "'tab" "'hexadecimal text") ms after the key's echo"
step "Tab, 1, Enter" $'binary text\ndecimal 1, hexadecimal incalculable !' \
    key Tab 1 Return
finish
