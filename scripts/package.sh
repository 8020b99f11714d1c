#!/usr/bin/env bash
# The release packages: builds lumo.exe and build/dist/lumo-<version>-windows-x64.zip, which holds
# lumo.exe, the Japanese user's guide (lumo-guide-ja.txt) and the license (LICENSE.txt); and the
# tool authors' package build/dist/lumo-sdk-<version>-windows-x64.zip (lumo-json.exe, the
# library with its CMake package and toolchain file, the guides and examples). The version is the
# project's version in CMakeLists.txt.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh" windows
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$top/build/windows/CMakeCache.txt")
mkdir -p "$top/build/dist"
for name in "lumo-$version-windows-x64.zip" "lumo-sdk-$version-windows-x64.zip"; do
    cp "$top/build/windows/dist/$name" "$top/build/dist/$name"
    echo "$top/build/dist/$name"
done
