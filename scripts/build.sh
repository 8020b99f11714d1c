#!/usr/bin/env bash
# Builds one target: build.sh linux|windows|sanitize  (into build/<target>).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
target=$1
jobs=$(nproc)
# The test command's builds: every warning the code is kept free of, as an error.
strict=(-DLUMO_PEDANTIC=ON -DLUMO_WERROR=ON)
case "$target" in
    linux) cmake -S "$top" -B "$top/build/linux" -DCMAKE_BUILD_TYPE=Release "${strict[@]}" ;;
    windows) cmake -S "$top" -B "$top/build/windows" -DCMAKE_BUILD_TYPE=Release "${strict[@]}" \
                 -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake" ;;
    sanitize) cmake -S "$top" -B "$top/build/sanitize" -DCMAKE_BUILD_TYPE=Debug -DLUMO_SANITIZE=ON \
                  "${strict[@]}" ;;
    *) echo "usage: $0 linux|windows|sanitize" >&2; exit 2 ;;
esac >/dev/null
cmake --build "$top/build/$target" -j "$jobs"
