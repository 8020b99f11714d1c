#!/usr/bin/env bash
# The scale check: builds the library natively (Release, into build/scale), generates two
# drawings of 200 MB (short numbers, and numbers of 15 significant digits) and a file of
# 5,000,000 one-character lines, and reads each in a fresh process, printing the time and the
# peak memory against the file's size (goal: at most 4 x). It fails only when a file is not
# read whole.
#   scripts/scale-check.sh [folder for the generated files]   (default: build/scale/files)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build/scale
files=${1:-$build/files}
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DLUMO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j 2 --target exchange
g++ -std=c++20 -O2 -Wall -Wextra -I"$top" "$top/scripts/scale_check.cpp" -o "$build/scale_check" \
    "$build/exchange/libexchange.a" "$build/util/liblumo_util.a" \
    "$build/platform/liblumo_platform.a"
mkdir -p "$files"
generated=$("$build/scale_check" generate "$files")
echo "$generated"
for drawing in drawing-200mb-short drawing-200mb-precise; do
    entities=$(grep "$drawing" <<<"$generated" | grep -o '[0-9]* entities' | cut -d' ' -f1)
    "$build/scale_check" read "$files/$drawing.txt" "$entities"
done
"$build/scale_check" read "$files/lines-5m.txt" 0
