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
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DLUMO_BUILD_TESTS=OFF \
    -DLUMO_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j 2 --target scale_check
scale_check=$build/bench/scale_check
mkdir -p "$files"
generated=$("$scale_check" generate "$files")
echo "$generated"
for drawing in drawing-200mb-short drawing-200mb-precise; do
    entities=$(grep "$drawing" <<<"$generated" | grep -o '[0-9]* entities' | cut -d' ' -f1)
    "$scale_check" read "$files/$drawing.txt" "$entities"
done
"$scale_check" read "$files/lines-5m.txt" 0
