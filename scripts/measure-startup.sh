#!/usr/bin/env bash
# Measures how long lumo.exe takes under Wine from its start until its window shows, for a
# generated drawing of many entities in code page 932 and in UTF-8, and for a tiny one (the tiny
# one gives Wine's own start-up). The window fills its lists in the show event before it becomes
# visible, so the time until the window is visible is the time until the filled lists. Beside
# each wall-clock time stand the user and system time and the page faults of lumo.exe until
# then, and what the drawing adds is set against the time a native process takes to read it
# (read_bench --read, a fresh process each run).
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
"$top/build/bench/bench/make_drawing" "$work/tiny.txt" 10 cp932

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

# The user and system time (ms) and the page faults the process has had so far.
usage_of() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || { echo "0 0 0"; return; }
    stat=${stat##*) }  # the fields after the command name, from the third on
    read -r -a fields <<<"$stat"
    local tick; tick=$(getconf CLK_TCK)
    echo "$((fields[11] * 1000 / tick)) $((fields[12] * 1000 / tick)) $((fields[7] + fields[9]))"
}

# One start of lumo.exe with the drawing as its exchange file; prints the milliseconds from the
# start until the window is visible, and the user and system time and page faults of lumo.exe
# until then, then cancels the window (the drawing stays as it is).
start_once() {
    local folder=$work/run window= start shown usage pid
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
    shown=$(now_ms)
    usage=$(usage_of "$pid")
    xdotool windowfocus --sync "$window"
    xdotool key --clearmodifiers Escape
    wait "$pid" || true
    echo "$((shown - start)) $usage"
}

# One native reading of the drawing in a fresh process: wall, user, system ms and page faults.
read_natively() {
    local code_page=$2
    "$top/build/bench/bench/read_bench" --read "$1" "$code_page" |
        awk '{ printf "%d %d %d %d\n", $1 * 1000, $2 * 1000, $3 * 1000, $4 }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The medians of each column of "wall user sys faults" lines.
medians() {
    local lines; lines=$(cat)
    for column in 1 2 3 4; do
        cut -d' ' -f"$column" <<<"$lines" | median | cut -d. -f1
    done | paste -sd' '
}

start_once "$work/tiny.txt" >/dev/null  # warms the server and the file cache
declare -A wine native
for drawing in tiny cp932 utf8; do
    wine[$drawing]=$(for _ in $(seq "$runs"); do start_once "$work/$drawing.txt"; done | medians)
done
native[cp932]=$(for _ in $(seq "$runs"); do read_natively "$work/cp932.txt" 932; done | medians)
native[utf8]=$(for _ in $(seq "$runs"); do read_natively "$work/utf8.txt" 0; done | medians)

show() { read -r w u s f <<<"$1"; printf 'wall %6s ms  user %6s ms  sys %5s ms  faults %7s' "$w" "$u" "$s" "$f"; }
printf 'lumo.exe under Wine: from its start until the window with the filled lists shows\n'
printf '(medians of %s runs; lumo.exe'"'"'s user and system time and page faults until then)\n' "$runs"
printf '  tiny drawing (10 entities, %s bytes):        %s\n' \
    "$(stat -c %s "$work/tiny.txt")" "$(show "${wine[tiny]}")"
for drawing in cp932 utf8; do
    read -r wall user sys faults <<<"${wine[$drawing]}"
    read -r tw tu ts tf <<<"${wine[tiny]}"
    read -r native_wall _ <<<"${native[$drawing]}"
    printf '\n  %s entities, %s (%s bytes):\n' "$entities" "$drawing" "$(stat -c %s "$work/$drawing.txt")"
    printf '    under Wine                              %s\n' "$(show "${wine[$drawing]}")"
    printf '    the drawing adds                        %s\n' \
        "$(show "$((wall - tw)) $((user - tu)) $((sys - ts)) $((faults - tf))")"
    printf '    native reading (fresh process)          %s\n' "$(show "${native[$drawing]}")"
    printf '    added / native reading: wall %s (goal <= 1.5)\n' \
        "$(awk -v a=$((wall - tw)) -v n="$native_wall" 'BEGIN { printf "%.2f", a / n }')"
done
printf '\nload average now: %s\n' "$(cut -d' ' -f1 /proc/loadavg)"
