#!/usr/bin/env bash
# Measures how long lumo.exe takes under Wine from its start until its window shows, for a
# generated drawing of many entities and for a tiny one (the tiny one gives Wine's own start-up).
# The window fills its lists in the show event before it becomes visible, so the time until the
# window is visible is the time until the filled lists.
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
cmake --build "$top/build/bench" -j 2 --target make_drawing >/dev/null
mkdir -p "$work"
"$top/build/bench/bench/make_drawing" "$work/large.txt" "$entities" cp932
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

# The processor time (user and system) the process has used so far, in milliseconds.
cpu_ms() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || { echo 0; return; }
    stat=${stat##*) }  # the fields after the command name, from the third on
    read -r -a fields <<<"$stat"
    echo $(((fields[11] + fields[12]) * 1000 / $(getconf CLK_TCK)))
}

# One start of lumo.exe with the drawing as its exchange file; prints the milliseconds from the
# start until the window is visible, and the processor time lumo.exe used until then, then
# cancels the window (the drawing stays as it is).
start_once() {
    local folder=$work/run window= start shown cpu pid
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
    cpu=$(cpu_ms "$pid")
    xdotool windowfocus --sync "$window"
    xdotool key --clearmodifiers Escape
    wait "$pid" || true
    echo "$((shown - start)) $cpu"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

start_once "$work/tiny.txt" >/dev/null  # warms the server and the file cache
declare -A wall cpu
for drawing in tiny large; do
    wall[$drawing]=
    cpu[$drawing]=
    for _ in $(seq "$runs"); do
        read -r w c < <(start_once "$work/$drawing.txt")
        wall[$drawing]+="$w "
        cpu[$drawing]+="$c "
    done
done
m() { printf '%s\n' $1 | median; }
printf 'lumo.exe under Wine: from its start until the window with the filled lists shows\n'
printf '(median of %s runs; wall-clock ms, and the processor time lumo.exe used until then)\n' "$runs"
printf '  tiny drawing (10 entities, %s bytes):      wall %6s  cpu %6s   runs: %s/ %s\n' \
    "$(stat -c %s "$work/tiny.txt")" "$(m "${wall[tiny]}")" "$(m "${cpu[tiny]}")" \
    "${wall[tiny]}" "${cpu[tiny]}"
printf '  %s entities (%s bytes, CP932): wall %6s  cpu %6s   runs: %s/ %s\n' \
    "$entities" "$(stat -c %s "$work/large.txt")" "$(m "${wall[large]}")" "$(m "${cpu[large]}")" \
    "${wall[large]}" "${cpu[large]}"
printf '  the drawing adds: wall %s ms, cpu %s ms (load average now: %s)\n' \
    "$(($(m "${wall[large]}" | cut -d. -f1) - $(m "${wall[tiny]}" | cut -d. -f1)))" \
    "$(($(m "${cpu[large]}" | cut -d. -f1) - $(m "${cpu[tiny]}" | cut -d. -f1)))" \
    "$(cut -d' ' -f1 /proc/loadavg)"
