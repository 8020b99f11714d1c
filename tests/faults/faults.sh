#!/usr/bin/env bash
# One fault test with lumo.exe under Wine, on the end-to-end tests' display:
#   faults.sh STATE_DIR LUMO_EXE PROBE_EXE HOLDER_EXE CASE
# CASE: held-writer-sharing-read-ok | held-writer-sharing-read-cancel | held-reader-exclusive-ok |
#       held-writer-sharing-all-ok | folder-ok
# A held case: another program holds the host's drawing open when Lumo starts and until Lumo has
# ended. Lumo reads nothing (it lets nobody write while it reads), closes on the key press without
# a message, and leaves the drawing byte for byte: a file it could not open for writing is still
# the host's own; never a partial one.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$here/../..
state=$1 lumo=$2 probe_exe=$3 holder_exe=$4 case=$5
# shellcheck source=/dev/null
source "$state/display.env"
run=$state/runs/fault-$case
rm -rf "$run"
mkdir -p "$run"
cp "$lumo" "$run/lumo.exe"
exchange=$run/JWC_TEMP.TXT

fail() {
    echo "FAIL ($case): $*" >&2
    exit 1
}

# wine_to OUT PROGRAM [ARGS...]: runs a Windows program with the project's settings; its output
# goes to the file OUT (Wine's helpers would hold a pipe open).
wine_to() {
    local out=$1
    shift
    (
        # shellcheck source=/dev/null
        source "$top/scripts/wine-env.sh" "$prefix" 2>/dev/null
        exec wine "$@"
    ) </dev/null >>"$out" 2>>"$run/wine.err"
}

pids=()
trap 'touch "$exchange.release"; for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done' EXIT

# hold ACCESS SHARE: starts the holder and waits until it has the file open.
hold() {
    wine_to "$run/holder.out" "$holder_exe" "$exchange" "$1" "$2" &
    holder_pid=$!
    pids+=("$holder_pid")
    for _ in $(seq 200); do
        [ -e "$exchange.held" ] && return
        kill -0 "$holder_pid" 2>/dev/null || fail "the holder could not open the file"
        sleep 0.05
    done
    fail "the holder did not report"
}

release() {
    touch "$exchange.release"
    wait "$holder_pid" || fail "the holder failed"
}

start_lumo() {
    # Started from another folder: Lumo finds its files beside its executable.
    (cd "$state" && wine_to "$run/lumo.out" "$run/lumo.exe") &
    lumo_pid=$!
    pids+=("$lumo_pid")
    wine_to "$run/probe.out" "$probe_exe" wait 20 || fail "the window did not appear"
    wine_to "$run/dump.txt" "$probe_exe" dump || fail "the probe could not read the window"
}

# One key press closes the window, and the process ends at once with exit code 0: a message box
# would keep it open.
press_and_end() {
    local window
    window=$(xdotool search --name '^Lumo - ' | head -1)
    xdotool windowfocus --sync "$window"
    xdotool key --clearmodifiers "$1"
    for _ in $(seq 200); do
        kill -0 "$lumo_pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -0 "$lumo_pid" 2>/dev/null && fail "lumo.exe still runs after $1"
    wait "$lumo_pid" || fail "lumo.exe ended with exit code $?"
}

# The lists show the layer numbers with empty names: the drawing was not read.
check_nothing_read() {
    [ "$(grep -c '^item ' "$run/dump.txt")" = 272 ] || fail "the lists do not hold 272 entries"
    grep '^item ' "$run/dump.txt" | grep -qv '\] $' && fail "a name was read"
    return 0
}

check_untouched() {
    cmp "$exchange" "$run/drawing.orig" >&2 || fail "the drawing changed"
    [ "$(stat -c %y "$exchange")" = "$(stat -c %y "$run/drawing.orig")" ] ||
        fail "the drawing's time stamp changed"
}

# A byte-order mark, then two whole numbers, each line ended by CR LF.
check_position_file() {
    [ "$(head -c 3 "$run/lumo.dat" | od -An -tx1 | tr -d ' ')" = efbbbf ] &&
        [ "$(tail -c +4 "$run/lumo.dat" | grep -caE $'^-?[0-9]+\r$')" = 2 ] &&
        [ "$(wc -l <"$run/lumo.dat")" = 2 ] || fail "the window position file is not whole"
}

if [ "$case" = folder-ok ]; then
    mkdir "$exchange"
else
    cp "$top/examples/JWC_TEMP.TXT" "$exchange"
    touch -d '2001-02-03 04:05:06.789' "$exchange"
    cp -p "$exchange" "$run/drawing.orig"
fi
case $case in
    held-writer-sharing-read-*) hold write read ;;
    held-reader-exclusive-ok) hold read none ;;
    held-writer-sharing-all-ok) hold write all ;;
    folder-ok) ;;
    *) fail "unknown case" ;;
esac
start_lumo
check_nothing_read
case $case in
    *-ok) press_and_end Return ;;
    *-cancel) press_and_end Escape ;;
esac
case $case in
    folder-ok) [ -d "$exchange" ] && [ -z "$(ls -A "$exchange")" ] || fail "the folder changed" ;;
    *)
        release
        check_untouched ;;
esac
check_position_file
echo "passed: $case"
