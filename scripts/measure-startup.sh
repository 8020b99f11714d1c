#!/usr/bin/env bash
# Measures how long lumo.exe takes under Wine from its start until its window shows, for a
# generated drawing of many entities in code page 932 and in UTF-8, and for the same drawing
# without entities (its header and names only). The window shows first and then reads the drawing
# and fills its lists before it handles any input: an Escape sent the moment it shows is handled,
# and the window goes, once the lists are filled. The time until the window has gone is taken as
# the time until the filled lists. Beside each wall-clock time stand the user and system time and
# the page faults of lumo.exe until then. The window on the large drawing is set against the window on the empty one
# plus the time to read the file's bytes (goal: at most 1.2 x), and the same natively: the
# names-only reading Lumo does (read_bench --names) of both drawings, the bytes alone (--bytes),
# and the full reading (--read), each in a fresh process. On a busy machine the wall-clock times
# also count the waiting for a processor; the ratio of user and system time does not.
#   measure-startup.sh [entities [runs [lumo.exe]]]
# Defaults: 1000000 entities, 3 runs each, build/windows/app/lumo.exe (built when missing).
# Runs on a virtual display of its own, in a Wine prefix of its own (build/startup); ends both.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
entities=${1:-1000000}
runs=${2:-3}
work=$top/build/startup
prefix=$work/wineprefix
lumo=${3:-$top/build/windows/app/lumo.exe}

[ -f "$lumo" ] || "$top/scripts/build.sh" windows >/dev/null
cmake -S "$top" -B "$top/build/bench" -DCMAKE_BUILD_TYPE=Release -DLUMO_BUILD_BENCHMARKS=ON \
    -DLUMO_BUILD_TESTS=OFF >/dev/null
cmake --build "$top/build/bench" -j 2 --target make_drawing read_bench >/dev/null
mkdir -p "$work"
"$top/build/bench/bench/make_drawing" "$work/cp932.txt" "$entities" cp932
"$top/build/bench/bench/make_drawing" "$work/utf8.txt" "$entities" utf8
"$top/build/bench/bench/make_drawing" "$work/empty-cp932.txt" 0 cp932
"$top/build/bench/bench/make_drawing" "$work/empty-utf8.txt" 0 utf8

xvfb_pid=
cleanup() {
    WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

# -displayfd: Xvfb picks a free display and writes its number once it accepts clients.
: >"$work/display.num"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display.num" \
    </dev/null >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display.num" ] && break
    sleep 0.1
done
export DISPLAY=":$(tr -d '[:space:]' <"$work/display.num")"
"$top/scripts/wine-prefix.sh" "$prefix" >"$work/prefix.log" 2>&1 || { cat "$work/prefix.log" >&2; exit 1; }

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# The user and system time (ms) and the page faults the process has had so far; fails once the
# process has ended and been reaped (the shell reaps its children as they end).
usage_of() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) }  # the fields after the command name, from the third on
    read -r -a fields <<<"$stat"
    local tick; tick=$(getconf CLK_TCK)
    echo "$((fields[11] * 1000 / tick)) $((fields[12] * 1000 / tick)) $((fields[7] + fields[9]))"
}

# One start of lumo.exe with the drawing as its exchange file, cancelled with Escape as soon as
# its window shows (the drawing stays as it is); prints the milliseconds from the start until the
# window has handled the key and gone, and the user and system time and page faults of lumo.exe
# until then.
start_once() {
    local folder=$work/run window= start ready usage pid
    rm -rf "$folder"
    mkdir -p "$folder"
    cp "$lumo" "$folder/lumo.exe"
    cp "$1" "$folder/JWC_TEMP.TXT"
    start=$(now_ms)
    (
        # shellcheck source=/dev/null
        source "$top/scripts/wine-env.sh" "$prefix" 2>/dev/null
        exec wine "$folder/lumo.exe"
    ) </dev/null >"$work/wine.log" 2>&1 &
    pid=$!
    while [ -z "$window" ]; do
        kill -0 "$pid" 2>/dev/null || { echo "lumo.exe ended without a window" >&2; exit 1; }
        [ $(($(now_ms) - start)) -lt 120000 ] || { echo "no window after 120 s" >&2; exit 1; }
        window=$(xdotool search --onlyvisible --name '^Lumo - ' 2>/dev/null | head -1 || true)
    done
    xdotool windowfocus --sync "$window"
    xdotool key --clearmodifiers Escape
    # The usage is taken while the window is still there: the process ends right after it goes,
    # and a reading after that would find nothing, so the last one that succeeded stands.
    local now
    usage=$(usage_of "$pid") || usage="0 0 0"
    while xdotool search --onlyvisible --name '^Lumo - ' >/dev/null 2>&1; do
        [ $(($(now_ms) - start)) -lt 120000 ] || { echo "window still there after 120 s" >&2; exit 1; }
        if now=$(usage_of "$pid"); then usage=$now; fi
    done
    ready=$(now_ms)
    wait "$pid" || true
    echo "$((ready - start)) $usage"
}

# One native reading of the drawing in a fresh process (mode --read, --names or --bytes): wall,
# user, system ms, page faults and peak memory (MB).
read_natively() {
    "$top/build/bench/bench/read_bench" "$3" "$1" "$2" |
        awk '{ printf "%d %d %d %d %d\n", $1 * 1000, $2 * 1000, $3 * 1000, $4, $7 }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The medians of each column of "wall user sys faults [peak]" lines.
medians() {
    local lines; lines=$(cat)
    for column in $(seq "$(head -1 <<<"$lines" | wc -w)"); do
        cut -d' ' -f"$column" <<<"$lines" | median | cut -d. -f1
    done | paste -sd' '
}

start_once "$work/empty-cp932.txt" >/dev/null  # warms the server and the file cache
declare -A wine native
for drawing in empty-cp932 cp932 empty-utf8 utf8; do
    wine[$drawing]=$(for _ in $(seq "$runs"); do start_once "$work/$drawing.txt"; done | medians)
done
for drawing in cp932 utf8; do
    code_page=$([ "$drawing" = cp932 ] && echo 932 || echo 0)
    for mode in --read --names --bytes; do
        native[$drawing$mode]=$(for _ in $(seq "$runs"); do
            read_natively "$work/$drawing.txt" "$code_page" "$mode"; done | medians)
    done
    native[empty-$drawing]=$(for _ in $(seq "$runs"); do
        read_natively "$work/empty-$drawing.txt" "$code_page" --names; done | medians)
done

show() { read -r w u s f p <<<"$1"; printf 'wall %6s ms  user %6s ms  sys %5s ms  faults %7s%s' "$w" "$u" "$s" "$f" "${p:+  peak $p MB}"; }
printf 'lumo.exe under Wine: from its start until the window with the filled lists answers a key\n'
printf '(medians of %s runs; lumo.exe'"'"'s user and system time and page faults until then)\n' "$runs"
for drawing in cp932 utf8; do
    read -r wall user sys _ <<<"${wine[$drawing]}"
    read -r empty_wall empty_user empty_sys _ <<<"${wine[empty-$drawing]}"
    read -r bytes_wall bytes_user bytes_sys _ <<<"${native[$drawing--bytes]}"
    printf '\n  %s entities, %s (%s bytes):\n' "$entities" "$drawing" "$(stat -c %s "$work/$drawing.txt")"
    printf '    window under Wine                       %s\n' "$(show "${wine[$drawing]}")"
    printf '    the same without entities (%s bytes)  %s\n' \
        "$(stat -c %s "$work/empty-$drawing.txt")" "$(show "${wine[empty-$drawing]}")"
    printf '    native, names only (Lumo'"'"'s reading)      %s\n' "$(show "${native[$drawing--names]}")"
    printf '    native, names only, without entities    %s\n' "$(show "${native[empty-$drawing]}")"
    printf '    native, the file'"'"'s bytes alone           %s\n' "$(show "${native[$drawing--bytes]}")"
    printf '    native, full reading (OpenTempFile)     %s\n' "$(show "${native[$drawing--read]}")"
    printf '    window / (window without entities + the bytes): wall %s (goal <= 1.2), user+sys %s\n' \
        "$(awk -v a="$wall" -v e="$empty_wall" -v b="$bytes_wall" 'BEGIN { printf "%.2f", a / (e + b) }')" \
        "$(awk -v a=$((user + sys)) -v e=$((empty_user + empty_sys)) -v b=$((bytes_user + bytes_sys)) \
            'BEGIN { printf "%.2f", a / (e + b) }')"
done
printf '\nload average now: %s\n' "$(cut -d' ' -f1 /proc/loadavg)"
