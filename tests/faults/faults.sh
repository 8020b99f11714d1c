#!/usr/bin/env bash
# One fault test with lumo.exe under Wine, on the end-to-end tests' display:
#   faults.sh STATE_DIR LUMO_EXE PROBE_EXE HOLDER_EXE CASE
# CASE: held-writer-sharing-read-cancel | held-writer-sharing-read-released |
#       held-reader-exclusive-released | held-writer-sharing-all-released |
#       held-writer-sharing-read-never-escape | held-reader-exclusive-never-retry | folder-alt-n
# Another program holds the host's drawing open when Lumo starts (a folder stands in its place:
# it cannot be written at all). Lumo reads nothing (it lets nobody write while it reads). Cancel
# ends at once and leaves the drawing byte for byte. After OK Lumo tries again for a few seconds
# while its window stays open: released meanwhile, the clearing job is written; never released,
# Lumo asks, in Japanese, naming the file and why it could not be written, whether to retry or to
# cancel. Retry writes it once released; cancel ends as Cancel does. Never a partial file.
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
    # Started from another folder: Lumo finds its files beside its executable. The process
    # becomes Wine itself, so that a failed test can end it.
    (
        cd "$state"
        # shellcheck source=/dev/null
        source "$top/scripts/wine-env.sh" "$prefix" 2>/dev/null
        exec wine "$run/lumo.exe"
    ) </dev/null >>"$run/lumo.out" 2>>"$run/wine.err" &
    lumo_pid=$!
    pids+=("$lumo_pid")
    wine_to "$run/probe.out" "$probe_exe" wait 60 || fail "the window did not appear"
    wine_to "$run/dump.txt" "$probe_exe" dump || fail "the probe could not read the window"
}

# key WINDOW_NAME KEY: presses a key in the window whose title matches.
key() {
    local window
    window=$(xdotool search --name "$1" | head -1)
    [ -n "$window" ] || fail "no window named $1"
    xdotool windowfocus --sync "$window"
    xdotool key --clearmodifiers "$2"
}

# Lumo ends within seconds, with exit code 0.
ends_within() {
    for _ in $(seq $(($1 * 20))); do
        kill -0 "$lumo_pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -0 "$lumo_pid" 2>/dev/null && fail "lumo.exe still runs"
    wait "$lumo_pid" || fail "lumo.exe ended with exit code $?"
}

# status_line DUMP: the text of the line right of the buttons ("\n" for a line break).
status_line() { sed -n 's/^control 2\.3 Static \([^ ]* \)\{5\}//p' "$1"; }

# After OK Lumo waits for the file: it still runs, asks nothing, changes nothing, and shows that
# it is at work (OK disabled, the status line). The probe watching for it was started before OK
# was pressed (watch_busy), so that it looks within moments: the file is to be released long
# before Lumo's tries are used up.
watch_busy() {
    wine_to "$run/dump-waiting.txt" "$probe_exe" busy 20 &
    watcher_pid=$!
    pids+=("$watcher_pid")
    for _ in $(seq 400); do
        grep -q '^watching' "$run/dump-waiting.txt" 2>/dev/null && return
        kill -0 "$watcher_pid" 2>/dev/null || fail "the probe could not watch the window"
        sleep 0.05
    done
    fail "the probe did not start watching"
}

check_waiting() {
    wait "$watcher_pid" || fail "OK was not disabled while Lumo waits"
    import -window root "$run/waiting.png"
    kill -0 "$lumo_pid" 2>/dev/null || fail "lumo.exe ended while the file was held"
    [ -z "$(xdotool search --name '^Lumo$')" ] || fail "Lumo asked at once"
    [ "$(status_line "$run/dump-waiting.txt")" = '書き込んで\nいます…' ] ||
        fail "the status line does not say that Lumo is writing"
    check_untouched
}

# The question: its title, the file it names, why it could not be written, and its two buttons.
# A held file is in use; a folder in its place gives the general advice.
check_question() {
    local advice='ほかのプログラムがこのファイルを使用中です。'
    [ -d "$exchange" ] && advice='使用中か、このファイルに書き込みできない状態です。'
    wine_to "$run/question.txt" "$probe_exe" question 20 || fail "no question was asked"
    import -window root "$run/question.png"
    grep -qx 'title Lumo' "$run/question.txt" || fail "the question has another title"
    grep -q 'JWC_TEMP\.TXT' "$run/question.txt" || fail "the question does not name the file"
    grep -q "$advice" "$run/question.txt" || fail "the question does not say: $advice"
    grep -q ' Button .* 再試行 (&R)$' "$run/question.txt" || fail "no button 再試行 (&R)"
    grep -q ' Button .* キャンセル (&N)$' "$run/question.txt" || fail "no button キャンセル (&N)"
}

# The lists show the layer numbers with empty names: the drawing was not read, and the status
# line says so (a folder in its place is no drawing file).
check_nothing_read() {
    [ "$(grep -c '^item ' "$run/dump.txt")" = 272 ] || fail "the lists do not hold 272 entries"
    grep '^item ' "$run/dump.txt" | grep -qv '\] $' && fail "a name was read"
    local expected='図面ファイルを\n読めません'
    [ -d "$exchange" ] && expected='図面ファイルが\nありません'
    [ "$(status_line "$run/dump.txt")" = "$expected" ] || fail "the status line is not $expected"
}

check_untouched() {
    cmp "$exchange" "$run/drawing.orig" >&2 || fail "the drawing changed"
    [ "$(stat -c %y "$exchange")" = "$(stat -c %y "$run/drawing.orig")" ] ||
        fail "the drawing's time stamp changed"
}

# The clearing job in the ANSI code page: the tests' one expected answer.
check_answered() {
    cmp "$exchange" "$top/tests/data/clearing_job.txt" >&2 ||
        fail "the exchange file is not the clearing job"
}

# A byte-order mark, then two whole numbers, each line ended by CR LF.
check_position_file() {
    [ "$(head -c 3 "$run/lumo.dat" | od -An -tx1 | tr -d ' ')" = efbbbf ] &&
        [ "$(tail -c +4 "$run/lumo.dat" | grep -caE $'^-?[0-9]+\r$')" = 2 ] &&
        [ "$(wc -l <"$run/lumo.dat")" = 2 ] || fail "the window position file is not whole"
}

if [ "${case#folder-}" != "$case" ]; then
    mkdir "$exchange"
else
    cp "$top/examples/JWC_TEMP.TXT" "$exchange"
    touch -d '2001-02-03 04:05:06.789' "$exchange"
    cp -p "$exchange" "$run/drawing.orig"
fi
case $case in
    held-writer-sharing-read-*) hold write read ;;
    held-reader-exclusive-*) hold read none ;;
    held-writer-sharing-all-*) hold write all ;;
    folder-*) ;;
    *) fail "unknown case" ;;
esac
start_lumo
check_nothing_read
case $case in
    *-cancel)
        key '^Lumo - ' Escape
        ends_within 10
        release
        check_untouched ;;
    *-released)
        # With every kind of sharing allowed the file may be replaced at once.
        waits=yes
        [ "$case" = held-writer-sharing-all-released ] && waits=no
        [ $waits = no ] || watch_busy
        key '^Lumo - ' Return
        [ $waits = no ] || check_waiting
        release
        ends_within 10
        check_answered ;;
    *-never-escape)
        key '^Lumo - ' Return
        check_question
        key '^Lumo$' Escape
        ends_within 10
        release
        check_untouched ;;
    *-never-retry)
        key '^Lumo - ' Return
        check_question
        release
        key '^Lumo$' alt+r
        ends_within 10
        check_answered ;;
    folder-alt-n)
        key '^Lumo - ' Return
        check_question
        key '^Lumo$' alt+n
        ends_within 10
        [ -d "$exchange" ] && [ -z "$(ls -A "$exchange")" ] || fail "the folder changed" ;;
esac
check_position_file
echo "passed: $case"
