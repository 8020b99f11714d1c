#!/usr/bin/env bash
# One end-to-end test: runs lumo.exe under Wine on the test display, checks what its window
# shows, works it with real key presses and mouse clicks, and checks the files it leaves.
#   e2e.sh STATE_DIR LUMO_EXE PROBE_EXE DRAWING ACTION [FOLDER]
# Lumo runs in a fresh folder of its own; with FOLDER, in that folder, where LUMO_EXE already is.
# DRAWING: cp932 | utf8 | utf16 | none (the example drawing in that encoding, or no drawing)
# ACTION:  ok-enter | ok-alt-y | ok-click | cancel-escape | cancel-alt-n | cancel-closebox |
#          cancel-alt-f4 | tab-order | position | offscreen | colours | version
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$here/../..
state=$1 lumo=$2 probe_exe=$3 drawing=$4 action=$5
# shellcheck source=/dev/null
source "$state/display.env"
if [ $# -ge 6 ]; then
    run=$6
else
    run=$state/runs/$drawing-$action
    rm -rf "$run"
    mkdir -p "$run"
    cp "$lumo" "$run/lumo.exe"
fi

fail() {
    echo "FAIL ($drawing $action): $*" >&2
    exit 1
}

# Wine with the project's settings (ANSI code page 932); its output goes to files.
wine_run() {
    (
        # shellcheck source=/dev/null
        source "$top/scripts/wine-env.sh" "$prefix" 2>/dev/null
        exec wine "$@" 2>>"$run/wine.err"
    )
}

probe() { wine_run "$probe_exe" "$@"; }

write_drawing() {
    case $drawing in
        cp932) cp "$top/examples/JWC_TEMP.TXT" "$run/JWC_TEMP.TXT" ;;
        utf8) cp "$top/examples/JWC_TEMP_UTF8.TXT" "$run/JWC_TEMP.TXT" ;;
        utf16)
            { printf '\xFF\xFE'; iconv -f CP932 -t UTF-16LE "$top/examples/JWC_TEMP.TXT"; } \
                >"$run/JWC_TEMP.TXT" ;;
        none) return ;;
    esac
    # An old time stamp, so that any rewrite would show.
    touch -d '2001-02-03 04:05:06.789' "$run/JWC_TEMP.TXT"
    cp -p "$run/JWC_TEMP.TXT" "$run/drawing.orig"
}

# Started from another folder: Lumo must find its files beside its executable.
start_lumo() {
    (
        cd "$state"
        # shellcheck source=/dev/null
        source "$top/scripts/wine-env.sh" "$prefix" 2>/dev/null
        exec wine "$run/lumo.exe"
    ) </dev/null >"$run/lumo.out" 2>>"$run/wine.err" &
    lumo_pid=$!
    probe wait 20 || fail "the window did not appear"
    probe dump >"$run/dump.txt" || fail "the probe could not read the window"
    read -r _ left top_edge < <(grep '^window ' "$run/dump.txt")
}

wait_lumo() {
    for _ in $(seq 300); do
        kill -0 "$lumo_pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -0 "$lumo_pid" 2>/dev/null && fail "lumo.exe is still running"
    local code=0
    wait "$lumo_pid" || code=$?
    lumo_pid=
    [ "$code" = 0 ] || fail "lumo.exe ended with exit code $code"
}

# A failed test ends the Lumo it started.
lumo_pid=
trap '[ -z "$lumo_pid" ] || kill "$lumo_pid" 2>/dev/null || true' EXIT

keys() {
    local window
    window=$(xdotool search --name '^Lumo - ' | head -1)
    xdotool windowfocus --sync "$window"
    xdotool key --clearmodifiers "$@"
}

click() {
    local x y
    read -r x y < <(probe point "$1") || fail "no point to click for $1"
    # From elsewhere: a pointer that is already there makes "mousemove --sync" wait.
    xdotool mousemove 0 0 mousemove --sync "$x" "$y" click 1
}

expected_items() {
    if [ "$drawing" = none ]; then
        for i in $(seq 0 15); do printf 'item 1.3 [%X] \n' "$i"; done
        for i in $(seq 0 255); do printf 'item 1.4 [%02X] \n' "$i"; done
    else
        cat "$here/expected/example-lists.txt"
    fi
}

check_window() {
    diff <(grep -v '^item \|^window ' "$run/dump.txt") "$here/expected/layout.txt" >&2 ||
        fail "the window differs from its layout"
    diff <(grep '^item ' "$run/dump.txt") <(expected_items) >&2 || fail "the lists differ"
}

# The clearing job: every layer group and layer selected and named empty, then group 0, layer 0.
clearing_job() {
    [ "$drawing" = utf8 ] && printf '\xEF\xBB\xBF'
    for g in $(seq 0 15); do
        printf 'lg%X\r\nlgn\r\n' "$g"
        for l in $(seq 0 15); do printf 'ly%X\r\nlyn\r\n' "$l"; done
    done
    printf 'lg0\r\nly0\r\n'
}

check_answered() {
    cmp "$run/JWC_TEMP.TXT" <(clearing_job) >&2 || fail "the exchange file is not the clearing job"
    [ "$(wc -l <"$run/JWC_TEMP.TXT")" = 546 ] || fail "not 546 lines"
}

check_untouched() {
    if [ "$drawing" = none ]; then
        [ ! -e "$run/JWC_TEMP.TXT" ] || fail "an exchange file was created"
        return
    fi
    cmp "$run/JWC_TEMP.TXT" "$run/drawing.orig" >&2 || fail "the exchange file changed"
    [ "$(stat -c %y "$run/JWC_TEMP.TXT")" = "$(stat -c %y "$run/drawing.orig")" ] ||
        fail "the exchange file's time stamp changed"
}

check_position_file() {
    cmp "$run/lumo.dat" <(printf '\xEF\xBB\xBF%s\r\n%s\r\n' "$1" "$2") >&2 ||
        fail "the window position file is not $1, $2"
}

expect_window_at() {
    [ "$left $top_edge" = "$1 $2" ] || fail "the window opened at $left, $top_edge, not $1, $2"
}

# colour_at X Y COLOUR WHAT: the pixel at client point X, Y on the screen has that colour.
colour_at() {
    local x y colour
    read -r x y < <(probe point "$1" "$2")
    [ -f "$run/screen.png" ] || import -window root "$run/screen.png"
    colour=$(convert "$run/screen.png" -format "%[pixel:p{$x,$y}]" info:)
    [ "$colour" = "$3" ] || fail "$4 is $colour, not $3"
}

# Tab moves through the lists and the buttons; Enter presses the button that has the focus.
tab_order() {
    local expected
    for expected in "focus 1.4|enter 1" "focus 2.1|enter 1" "focus 2.2|enter 2"; do
        keys Tab
        probe dump >"$run/dump-tab.txt"
        [ "$(grep -E '^(focus|enter) ' "$run/dump-tab.txt" | paste -sd'|')" = "$expected" ] ||
            fail "after Tab: $(grep -E '^(focus|enter) ' "$run/dump-tab.txt" | paste -sd' ')"
    done
    keys Return
}

case $action in
    version)
        diff <(probe version "$run/lumo.exe") "$here/expected/version.txt" >&2 ||
            fail "the version record differs"
        exit 0 ;;
    position) printf '\xEF\xBB\xBF120\r\n-8\r\n' >"$run/lumo.dat" ;;
    offscreen) printf '\xEF\xBB\xBF5000\r\n5000\r\n' >"$run/lumo.dat" ;;
esac
write_drawing
start_lumo
check_window
case $action in
    ok-enter) keys Return ;;
    ok-alt-y) keys alt+y ;;
    ok-click) click button1 ;;
    cancel-escape) keys Escape ;;
    cancel-alt-n) keys alt+n ;;
    cancel-closebox) click closebox ;;
    cancel-alt-f4) keys alt+F4 ;;
    tab-order) tab_order ;;
    position)
        # Partly above the screen: used as stored. Then the user moves the window; the next
        # run opens where this one closed.
        expect_window_at 120 -8
        probe move 300 200
        keys Escape
        wait_lumo
        check_position_file 300 200
        start_lumo
        expect_window_at 300 200
        keys Escape ;;
    colours)
        colour_at 168 100 "srgb(192,220,192)" "the window's background"
        colour_at 330 220 "srgb(192,220,192)" "the button bar's background"
        colour_at 80 190 "srgb(255,255,255)" "the list's background"
        keys Escape ;;
    offscreen)
        # Nothing of the window would show on the screen: it stands at the default place.
        expect_window_at 50 50
        keys Escape ;;
    *) fail "unknown action" ;;
esac
wait_lumo
case $action in
    ok-*) check_answered ;;
    *) check_untouched ;;
esac
check_position_file "$left" "$top_edge"
echo "passed: $drawing $action"
