#!/usr/bin/env bash
# The test command: installs what is missing, builds both targets and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
for target in linux windows sanitize; do
    echo "== $target"
    "$top/scripts/build.sh" "$target"
    (cd "$top/build/$target" && ctest --output-on-failure -j "$(nproc)")
done
