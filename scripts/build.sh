#!/usr/bin/env bash
# Builds one target: build.sh linux|windows|sanitize  (into build/<target>).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
target=$1
jobs=$(nproc)
case "$target" in
    linux) cmake -S "$top" -B "$top/build/linux" -DCMAKE_BUILD_TYPE=Release ;;
    windows) cmake -S "$top" -B "$top/build/windows" -DCMAKE_BUILD_TYPE=Release \
                 -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake" ;;
    sanitize) cmake -S "$top" -B "$top/build/sanitize" -DCMAKE_BUILD_TYPE=Debug -DLUMO_SANITIZE=ON ;;
    *) echo "usage: $0 linux|windows|sanitize" >&2; exit 2 ;;
esac >/dev/null
cmake --build "$top/build/$target" -j "$jobs"
