#!/usr/bin/env bash
# One end-to-end test: runs lumo.exe under Wine on the test display, checks what its window
# shows, works it with real key presses and mouse clicks, and checks the files it leaves.
#   e2e.sh STATE_DIR LUMO_EXE PROBE_EXE DRAWING ACTION [DPI [FOLDER]]
# Lumo runs in a fresh folder of its own; with FOLDER, in that folder, where LUMO_EXE already is.
# DRAWING: cp932 | utf8 | utf16 | none (the example drawing in that encoding, or no drawing)
# ACTION:  ok-enter | ok-alt-y | ok-click | cancel-escape | cancel-alt-n | cancel-click |
#          cancel-closebox | cancel-alt-f4 | tab-order | position | offscreen | reach-corner |
#          reach-titlebar | colours | colours-dark | version | icons
# DPI:     the screen's pixel density, 96 (100 %, the default), 120, 144 or 192
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$here/../..
state=$1 lumo=$2 probe_exe=$3 drawing=$4 action=$5 dpi=${6:-96}
# shellcheck source=/dev/null
source "$state/display.env"
if [ $# -ge 7 ]; then
    run=$7
else
    run=$state/runs/$drawing-$action-$dpi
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

# Every test sets the pixel density it runs at: Wine reads it when a program starts.
wine_run reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
    >>"$run/wine.out" || fail "could not set $dpi DPI"

# A dark colour scheme: white window text on dark lists, for the colours-dark test.
colour_scheme() {
    local window_text=$1 window=$2 reg=$run/colours.reg
    printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Control Panel\\Colors]\n' >"$reg"
    printf '"WindowText"="%s"\n"Window"="%s"\n' "$window_text" "$window" >>"$reg"
    wine_run regedit /S "$reg" >>"$run/wine.out"
}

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

# The window appears within a minute, even while other Wine prefixes are being created on the
# same machine; a Lumo that ends before it shows fails at once, with Wine's messages.
wait_for_window() {
    probe wait 60 &
    local probe_pid=$! code=0
    while kill -0 "$probe_pid" 2>/dev/null; do
        if ! kill -0 "$lumo_pid" 2>/dev/null; then
            kill "$probe_pid" 2>/dev/null || true
            wait "$lumo_pid" || code=$?
            lumo_pid=
            tail -n 20 "$run/wine.err" >&2
            fail "lumo.exe ended with exit code $code before its window appeared"
        fi
        sleep 0.1
    done
    wait "$probe_pid" || { tail -n 20 "$run/wine.err" >&2; fail "the window did not appear"; }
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
    wait_for_window
    probe dump >"$run/dump.txt" || fail "the probe could not read the window"
    read -r _ left top_edge width height < <(grep '^window ' "$run/dump.txt")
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

# A failed test ends the Lumo it started, and leaves the system's colours as they were.
lumo_pid=
finish() {
    [ -z "$lumo_pid" ] || kill "$lumo_pid" 2>/dev/null || true
    [ "$action" != colours-dark ] || colour_scheme "0 0 0" "255 255 255"
    # Other tests on this display (the fault tests) expect 96 DPI.
    [ "$dpi" = 96 ] ||
        wine_run reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f \
            >>"$run/wine.out"
}
trap finish EXIT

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

# The status line right of the buttons (control 2.3): its text in the dump, and the dump with the
# text left out, as the layout has it.
status_line() { sed -n 's/^control 2\.3 Static \([^ ]* \)\{5\}//p' "$1"; }
layout_of() {
    grep -v '^item \|^window ' "$1" | sed 's/^\(control 2\.3 Static \([^ ]* \)\{5\}\).*/\1/'
}

# Empty when the drawing was read.
expected_status() {
    if [ "$drawing" = none ]; then
        printf '%s\n' '図面ファイルが\nありません'
    else
        echo
    fi
}

# The layout at the test's DPI, every text with room for itself, the lists with their entries,
# the status line.
check_window() {
    diff <(layout_of "$run/dump.txt") "$here/expected/layout-$dpi.txt" >&2 ||
        fail "the window differs from its layout at $dpi DPI"
    probe fit >"$run/fit.txt" || { cat "$run/fit.txt" >&2; fail "a text is cut or a list is short"; }
    diff <(grep '^item ' "$run/dump.txt") <(expected_items) >&2 || fail "the lists differ"
    diff <(status_line "$run/dump.txt") <(expected_status) >&2 || fail "the status line differs"
}

# The clearing job (the tests' one expected answer, tests/data/clearing_job.txt): in UTF-8 with
# its byte-order mark when the drawing came so, otherwise in the ANSI code page, the same bytes.
clearing_job() {
    [ "$drawing" = utf8 ] && printf '\xEF\xBB\xBF'
    cat "$top/tests/data/clearing_job.txt"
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

# The darkest pixel within the control NAME on the screen is darker than LIMIT (0 to 255).
dark_text_in() {
    local name=$1 limit=$2 x y w h darkest
    read -r _ _ _ x y w h _ < <(grep "^control $name " "$run/dump.txt")
    read -r x y < <(probe point "$x" "$y")  # the labels' panel stands at the client's origin
    import -window root -crop "${w}x${h}+$x+$y" "$run/$name.png"
    darkest=$(convert "$run/$name.png" -colorspace Gray -format '%[fx:int(255*minima)]' info:)
    [ "$darkest" -lt "$limit" ] || fail "the text of $name is not dark: its darkest pixel is $darkest"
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
    icons)
        # The program's own icon, the one Explorer shows for the file, in every size.
        diff <(probe icons "$run/lumo.exe") "$here/expected/icons.txt" >&2 ||
            fail "the icon's sizes differ"
        exit 0 ;;
    position) printf '\xEF\xBB\xBF120\r\n-8\r\n' >"$run/lumo.dat" ;;
    offscreen) printf '\xEF\xBB\xBF5000\r\n5000\r\n' >"$run/lumo.dat" ;;
    reach-corner) printf '\xEF\xBB\xBF1275\r\n1020\r\n' >"$run/lumo.dat" ;;
    reach-titlebar) printf '\xEF\xBB\xBF300\r\n-250\r\n' >"$run/lumo.dat" ;;
    colours-dark) colour_scheme "255 255 255" "32 32 32" ;;
esac
write_drawing
start_lumo
check_window
case $action in
    ok-enter) keys Return ;;
    ok-alt-y) keys alt+y ;;
    ok-click) click button1 ;;
    cancel-click) click button2 ;;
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
        dark_text_in 1.1 64
        keys Escape ;;
    offscreen)
        # Nothing of the window would show on the screen: it stands at the default place.
        expect_window_at 50 50
        keys Escape ;;
    reach-corner)
        # Only a corner of 5 x 4 pixels would show on the 1280 x 1024 screen: the window moves
        # into the screen's bottom right corner.
        expect_window_at $((1280 - width)) $((1024 - height))
        keys Escape ;;
    reach-titlebar)
        # The title bar would stand above the screen: the window moves down to the top edge.
        expect_window_at 300 0
        keys Escape ;;
    colours-dark)
        # White window text would vanish on the green: the labels are drawn dark.
        colour_at 168 100 "srgb(192,220,192)" "the window's background"
        dark_text_in 1.1 64
        dark_text_in 1.2 64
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
