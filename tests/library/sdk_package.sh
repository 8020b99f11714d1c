#!/usr/bin/env bash
# The tool authors' package as a tool author meets it: unpacked into a fresh folder whose name has
# a blank and Japanese characters, a guide example built against it with the toolchain file it
# carries
# and run under Wine, and the Python example run against its lumo-json.exe.
#   sdk_package.sh ZIP WORK_DIR WINE_RUN PREFIX PYTHON
set -euo pipefail
zip=$1 work=$2 wine_run=$3 prefix=$4 python=$5
rm -rf "$work"
sdk="$work/SDK テスト/lumo sdk"
mkdir -p "$sdk" "$work/tool"
unzip -q "$zip" -d "$sdk"

# A project of its own, as the library guide shows one: the replay example, linked statically.
cat >"$work/tool/CMakeLists.txt" <<'PROJECT'
cmake_minimum_required(VERSION 3.25)
project(SdkTool LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
find_package(Lumo 1.2 REQUIRED)
add_executable(replay ${EXAMPLES}/replay.cpp)
target_link_libraries(replay PRIVATE Lumo::exchange)
target_link_options(replay PRIVATE -static)
PROJECT
cmake -S "$work/tool" -B "$work/build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$sdk/lib/cmake/Lumo/mingw-w64-x86_64.cmake" -DCMAKE_PREFIX_PATH="$sdk" \
    -DEXAMPLES="$sdk/examples/guide" >"$work/configure.log"
cmake --build "$work/build" >"$work/build.log"

emulator="$wine_run;$prefix"
cmake -DTOOL="$work/build/replay.exe" "-DEMULATOR=$emulator" \
    -DDRAWING="$sdk/examples/guide/drawing.txt" -DEXPECTED="$sdk/examples/guide/replay.answer.txt" \
    -DFOLDER="$work/run-replay" -P "$sdk/examples/guide/RunExample.cmake"
cmake -DTOOL="$sdk/bin/lumo-json.exe" "-DEMULATOR=$emulator" -DPYTHON="$python" \
    -DFOLDER="$work/run-number_texts" -P "$sdk/examples/json/RunNumberTexts.cmake"
echo "passed: sdk package"
