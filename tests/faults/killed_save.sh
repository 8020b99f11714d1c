#!/usr/bin/env bash
# A save killed at random moments never leaves the host a partial command list:
#   killed_save.sh SAVER_EXE KILLS [WINEPREFIX]
# With a Wine prefix the saver (a Windows program) runs under Wine. Each round puts the host's
# drawing in place, starts the saver, kills it (SIGKILL) at a random moment of its save, and then
# finds the exchange file either as the host wrote it or as the whole answer. A killed process
# cannot remove its temporary file; such leftovers may stay, and a last save that runs to its end
# among them must still write the whole answer.
set -euo pipefail
saver=$(realpath "$1") kills=$2 prefix=${3:+$(realpath "$3")}
lines=200000
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
here=$(cd "$(dirname "$0")" && pwd)

fail() {
    echo "FAIL: $*" >&2
    cat "$work/saver.out" >&2 2>/dev/null || true
    exit 1
}

# start_saver FILE ENCODING: starts the saver in the background; its process id in saver_pid.
start_saver() {
    if [ -n "$prefix" ]; then
        (
            # shellcheck source=/dev/null
            source "$here/../../scripts/wine-env.sh" "$prefix"
            exec wine "$saver" "$@" "$lines" "$encoding"
        ) </dev/null >>"$work/saver.out" 2>&1 &
    else
        "$saver" "$@" "$lines" "$encoding" </dev/null >>"$work/saver.out" 2>&1 &
    fi
    saver_pid=$!
}

# pause SECONDS: sleeps without starting a process, so that short pauses stay short.
exec {never}<> <(:)
pause() {
    read -rt "$1" -u "$never" || true
}

# wait_for FILE: until the saver created FILE.
wait_for() {
    for _ in $(seq 20000); do
        [ -e "$1" ] && return
        kill -0 "$saver_pid" 2>/dev/null || fail "the saver ended without creating $1"
        pause 0.001
    done
    fail "the saver did not create $1"
}

now_ms() {
    date +%s%3N
}

if [ -n "$prefix" ]; then
    "$here/../../scripts/wine-prefix.sh" "$prefix" >/dev/null || fail "no Wine prefix"
fi
for encoding in cp932 utf8; do
    mkdir -p "$work/$encoding"
    exchange=$work/$encoding/JWC_TEMP.TXT
    printf 'lg0\r\nlgn\xe5\xa3\x81\r\n0 0 100 100\r\n' >"$work/drawing"
    # The whole answer, and how long the save takes: the shortest of three saves.
    duration=1000000
    for _ in 1 2 3; do
        cp "$work/drawing" "$exchange"
        rm -f "$exchange.saving" "$exchange.saved"
        start_saver "$exchange"
        wait_for "$exchange.saving"
        start=$(now_ms)
        wait_for "$exchange.saved"
        duration=$(($(now_ms) - start + 1 < duration ? $(now_ms) - start + 1 : duration))
        wait "$saver_pid" || fail "the save did not succeed"
    done
    cp "$exchange" "$work/answer"
    cmp -s "$work/answer" "$work/drawing" && fail "the save wrote nothing"
    kept=0 answered=0 inside=0 rounds=0
    # At least the given number of kills, and more (up to five times as many) until one of them
    # landed inside a save: the drawing stayed while a temporary file was being written.
    while [ "$rounds" -lt "$kills" ] || { [ "$inside" -eq 0 ] && [ "$rounds" -lt $((kills * 5)) ]; }; do
        rounds=$((rounds + 1))
        before=$(find "$work/$encoding" -name 'JWC_TEMP.TXT.~*.tmp' | wc -l)
        cp "$work/drawing" "$exchange"
        rm -f "$exchange.saving"
        start_saver "$exchange"
        wait_for "$exchange.saving"
        # Mostly inside the save, now and then about when it ends.
        delay=$((duration * 6 * RANDOM / 327680))
        pause "$((delay / 1000)).$(printf '%03d' $((delay % 1000)))"
        kill -KILL "$saver_pid" 2>/dev/null || true
        wait "$saver_pid" 2>/dev/null || true
        if cmp -s "$exchange" "$work/drawing"; then
            kept=$((kept + 1))
            after=$(find "$work/$encoding" -name 'JWC_TEMP.TXT.~*.tmp' | wc -l)
            [ "$after" -gt "$before" ] && inside=$((inside + 1))
        elif cmp -s "$exchange" "$work/answer"; then
            answered=$((answered + 1))
        else
            fail "$encoding: after a kill the exchange file is neither the drawing nor the answer"
        fi
    done
    rm -f "$exchange.saving" "$exchange.saved"
    leftovers=$(find "$work/$encoding" -name 'JWC_TEMP.TXT.~*.tmp' | wc -l)
    [ "$inside" -gt 0 ] || fail "$encoding: no kill landed inside a save in $rounds kills"
    cp "$work/drawing" "$exchange"
    start_saver "$exchange"
    wait "$saver_pid" || fail "$encoding: the save among leftovers did not succeed"
    cmp -s "$exchange" "$work/answer" || fail "$encoding: the save among leftovers is not whole"
    echo "$encoding: $rounds kills in a save of $duration ms: drawing kept $kept ($inside while" \
        "writing), answer whole $answered, temporary files left by killed saves $leftovers"
done
echo passed
