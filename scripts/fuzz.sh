#!/usr/bin/env bash
# The fuzz command: builds the libFuzzer targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer (into build/fuzz) and runs each for the given time, one after the
# other on one core.
#   scripts/fuzz.sh [seconds-per-target [target...]]     (default: 600 s, every target)
# New inputs go to build/fuzz/corpus/<target>; fuzz/corpus holds the seeds. A crash stops the
# script with the input in build/fuzz/artifacts/: keep it in fuzz/regressions/, where the fault
# tests replay every input.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build/fuzz
seconds=${1:-600}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(reader_fuzzer names_fuzzer roundtrip_fuzzer)

"$top/scripts/setup.sh"
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLUMO_BUILD_FUZZERS=ON -DLUMO_SANITIZE=ON -DLUMO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j 2 --target "${targets[@]}"

# The targets write the exchange file at every run: keep that in memory when possible, in a
# folder of this run that goes with it (a crashing target leaves its scratch folder behind).
scratch=$(mktemp -d -p "$([ -w /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")")
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch
mkdir -p "$build/artifacts"
for name in "${targets[@]}"; do
    echo "== $name: $seconds s"
    mkdir -p "$build/corpus/$name"
    "$build/fuzz/$name" "$build/corpus/$name" "$top/fuzz/corpus" \
        -dict="$top/fuzz/exchange.dict" -max_total_time="$seconds" -max_len=262144 \
        -timeout=20 -rss_limit_mb=3072 -print_final_stats=1 \
        -artifact_prefix="$build/artifacts/$name-"
done
