#!/usr/bin/env bash
# End-to-end test of the example tool movelayer.exe: runs it under Wine on a virtual display of
# its own, beside a drawing, works its window with real key presses and checks the exchange file
# it leaves.
#   movelayer_e2e.sh PREFIX MOVELAYER_EXE CHECK_EXE PROBE_EXE DRAWING WORK_DIR ACTION [DPI]
# ACTION: ok            layer group 3 and layer A chosen with the arrow keys, then Enter
#         ok-click      the same choice, then a mouse click on OK
#         cancel-escape Escape presses Cancel
#         cancel-click  a mouse click on Cancel
#         cancel-alt-f4 the window closed with Alt+F4
#         abort-escape  OK on a large drawing, then Escape held while the replay runs
# DPI:    the screen's pixel density, 96 (100 %, the default), 120, 144 or 192
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
scripts=$here/../../scripts
title='Move to layer'

if [ "${1:-}" != --on-display ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --on-display "$@"
fi
shift
prefix=$1 tool=$2 check=$3 probe_exe=$4 drawing=$5 work=$6 action=$7 dpi=${8:-96}
folder=$work/$action-$dpi
rm -rf "$folder"
mkdir -p "$folder"

fail() {
    echo "FAIL ($action): $*" >&2
    exit 1
}

# Wine with the project's settings (ANSI code page 932); its output goes to files, since Wine's
# helper processes keep pipes open.
wine_in_prefix() {
    (
        # shellcheck source=/dev/null
        source "$scripts/wine-env.sh" "$prefix"
        exec wine "$@"
    ) </dev/null >>"$folder/wine.out" 2>>"$folder/wine.err"
}

# The prefix's Wine processes belong to this display: they end with the test.
tool_pid=
finish() {
    [ -z "$tool_pid" ] || kill "$tool_pid" 2>/dev/null || true
    WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
}
trap finish EXIT
"$scripts/wine-prefix.sh" "$prefix" >"$folder/prefix.log" 2>&1
wine_in_prefix reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f

# The probe reads the tool's window; the dialog's font is 9 points, 12 pixels at 96 DPI.
probe() {
    (
        # shellcheck source=/dev/null
        source "$scripts/wine-env.sh" "$prefix"
        export PROBE_TITLE=$title PROBE_FONT="MS Shell Dlg" PROBE_FONT_HEIGHT=12
        exec wine "$probe_exe" "$@"
    ) </dev/null 2>>"$folder/wine.err"
}

# The dialog at 100 % is 393 x 306 pixels inside. At other densities it scales with its font,
# whose glyphs round to whole pixels: within a tenth of the exact scale. Every text fits its
# control and the lists show their entries (probe fit).
check_window() {
    local width height
    probe wait 20 || fail "the probe did not find the window"
    probe dump >"$folder/dump.txt" || fail "the probe could not read the window"
    read -r _ width height < <(grep '^client ' "$folder/dump.txt")
    for pair in "$width 393" "$height 306"; do
        read -r size base <<<"$pair"
        local exact=$((base * dpi / 96))
        [ $((size * 10)) -ge $((exact * 9)) ] && [ $((size * 10)) -le $((exact * 11)) ] ||
            fail "the client area is $width x $height at $dpi DPI"
    done
    [ "$dpi" != 96 ] || [ "$width $height" = "393 306" ] ||
        fail "the client area is $width x $height, not 393 x 306"
    probe fit >"$folder/fit.txt" || { cat "$folder/fit.txt" >&2; fail "a text is cut or a list is short"; }
}

click() {
    local x y
    read -r x y < <(probe point "$1") || fail "no point to click for $1"
    xdotool mousemove 0 0 mousemove --sync "$x" "$y" click 1
}

# A drawing of many lines, whose replay lasts long enough to be aborted.
large_drawing() {
    awk 'BEGIN { printf "lg1\r\nly2\r\nlc3\r\n"
                 for (i = 0; i < 1000000; i++) printf "%d 0 %d 1\r\n", i, i }'
}

cp "$tool" "$folder/movelayer.exe"
if [ "$action" = abort-escape ]; then
    large_drawing >"$folder/JWC_TEMP.TXT"
else
    cp "$drawing" "$folder/JWC_TEMP.TXT"
fi
# An old time stamp, so that any rewrite would show.
touch -d '2001-02-03 04:05:06.789' "$folder/JWC_TEMP.TXT"
cp -p "$folder/JWC_TEMP.TXT" "$folder/drawing.orig"

# Started from another folder, as the host does: the tool finds its file beside its executable.
(cd "$work" && wine_in_prefix "$folder/movelayer.exe") &
tool_pid=$!
# Wine creates and destroys helper windows meanwhile: a search that stumbles over one of them
# (an X error for a window just gone) is repeated.
find_window() {
    for _ in 1 2 3; do
        timeout 60 xdotool search --sync --onlyvisible --name "^$title\$" 2>>"$folder/xdotool.err" |
            head -1 | grep . && return
    done
    return 1
}
window=$(find_window) || fail "the window did not appear"
xdotool windowfocus --sync "$window"
check_window

wait_for_title() {
    for _ in $(seq 500); do
        xdotool search --name "^$title - writing" >/dev/null && return
        sleep 0.01
    done
    fail "the window never said that it was writing"
}

case $action in
    ok) xdotool key --clearmodifiers Home Down Down Down Tab Home \
            Down Down Down Down Down Down Down Down Down Down Return ;;
    ok-click)
        xdotool key --clearmodifiers Home Down Down Down Tab Home \
            Down Down Down Down Down Down Down Down Down Down
        click button1 ;;
    cancel-escape) xdotool key --clearmodifiers Escape ;;
    cancel-click) click button2 ;;
    cancel-alt-f4) xdotool key --clearmodifiers alt+F4 ;;
    abort-escape)
        xdotool key --clearmodifiers Return
        wait_for_title
        xdotool keydown Escape ;;
    *) fail "unknown action" ;;
esac

for _ in $(seq 600); do
    kill -0 "$tool_pid" 2>/dev/null || break
    sleep 0.1
done
[ "$action" != abort-escape ] || xdotool keyup Escape
kill -0 "$tool_pid" 2>/dev/null && fail "movelayer.exe is still running"
code=0
wait "$tool_pid" || code=$?
tool_pid=
[ "$code" = 0 ] || fail "movelayer.exe ended with exit code $code"

if [ "${action%-click}" = ok ]; then
    wine_in_prefix "$check" "$folder/drawing.orig" "$folder/JWC_TEMP.TXT" 3 10 ||
        fail "$(cat "$folder/wine.out")"
else
    cmp "$folder/JWC_TEMP.TXT" "$folder/drawing.orig" >&2 || fail "the exchange file changed"
    [ "$(stat -c %y "$folder/JWC_TEMP.TXT")" = "$(stat -c %y "$folder/drawing.orig")" ] ||
        fail "the exchange file's time stamp changed"
fi
echo "passed: $action"
