#!/usr/bin/env bash
# The benchmark command: builds the benchmarks natively (Release, into build/bench) and runs
# every benchmark of bench/ in turn. They print figures; they never pass or fail anything.
# Arguments are passed to each benchmark (read_bench takes: [entities [runs]]).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build/bench
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DLUMO_BUILD_BENCHMARKS=ON \
    -DLUMO_BUILD_TESTS=OFF >/dev/null
benchmarks=()
for source in "$top"/bench/*_bench.cpp; do
    benchmarks+=("$(basename "$source" .cpp)")
done
cmake --build "$build" -j 2 --target "${benchmarks[@]}"
for name in "${benchmarks[@]}"; do
    echo "== $name"
    "$build/bench/$name" "$@"
done
