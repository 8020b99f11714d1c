#!/usr/bin/env bash
# The display of the end-to-end tests: one Xvfb and one warm Wine server, in a prefix of their
# own, for the whole ctest run.
#   display.sh start STATE_DIR PREFIX PROBE   starts both and writes STATE_DIR/display.env
#   display.sh stop STATE_DIR                 ends both
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
scripts=$here/../../scripts

stop() {
    local state=$1
    if [ -f "$state/display.env" ]; then
        # shellcheck source=/dev/null
        source "$state/display.env"
        WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
    fi
    if [ -f "$state/xvfb.pid" ]; then
        kill "$(cat "$state/xvfb.pid")" 2>/dev/null || true
    fi
    rm -f "$state/display.env" "$state/xvfb.pid"
}

start() {
    local state=$1 prefix=$2 probe=$3
    stop "$state"  # what an interrupted run left
    mkdir -p "$state"
    : >"$state/display.num"
    # -displayfd: Xvfb picks a free display and writes its number once it accepts clients.
    # A colour depth of 24 shows the window's colours as they are.
    setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp \
        3>"$state/display.num" </dev/null >"$state/xvfb.log" 2>&1 &
    echo $! >"$state/xvfb.pid"
    for _ in $(seq 100); do
        [ -s "$state/display.num" ] && break
        sleep 0.1
    done
    [ -s "$state/display.num" ] || { echo "Xvfb did not start" >&2; exit 1; }
    local display
    display=":$(tr -d '[:space:]' <"$state/display.num")"
    printf 'export DISPLAY=%q\nprefix=%q\n' "$display" "$prefix" >"$state/display.env"
    # The first run in the prefix creates it and starts Wine's desktop process on this display;
    # the tests then find both warm. Output goes to files: Wine's helpers keep pipes open.
    DISPLAY=$display "$scripts/wine-run.sh" "$prefix" "$probe" wait 0 \
        </dev/null >"$state/warmup.log" 2>&1 || true
}

case ${1:-} in
    start) start "$2" "$3" "$4" ;;
    stop) stop "$2" ;;
    *) echo "usage: $0 start STATE_DIR PREFIX PROBE | stop STATE_DIR" >&2; exit 2 ;;
esac
