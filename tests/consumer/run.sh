#!/usr/bin/env bash
# Builds and runs the consumer project against the exchange library:
#   run.sh install BUILD_DIR WORK_DIR [CMAKE_ARGS...]   installs BUILD_DIR into WORK_DIR/prefix and
#                                                      finds the package there
#   run.sh subdir SOURCE_DIR WORK_DIR [CMAKE_ARGS...]   adds the source tree as a subdirectory
# The consumer reads drawing.txt; its answer must equal expected.txt. Against the installed package,
# the library guide's examples are built and run as well: they include only installed headers and
# the helper that stands beside them in the guide.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mode=$1 tree=$2 work=$3
shift 3
rm -rf "$work"
mkdir -p "$work"

case $mode in
    install)
        cmake --install "$tree" --prefix "$work/prefix" >"$work/install.log"
        source=(-DCMAKE_PREFIX_PATH="$work/prefix" -DLUMO_GUIDE_EXAMPLES="$here/../../examples/guide")
        # Only the public headers are installed, with the forwarding headers of 1.1's include
        # paths: a private one would tie tools to internals.
        diff <(cd "$work/prefix/include" && find . -type f | sort) - <<'HEADERS'
./exchange/Exchange.h
./lumo/Exchange.h
./lumo/MyFunc.h
./lumo/Platform.h
./platform/Platform.h
./util/MyFunc.h
HEADERS
        # The license comes with the library.
        cmp "$work/prefix/share/doc/lumo/LICENSE" "$here/../../LICENSE"
        # The toolchain file comes with the package, for tools that cross-build for Windows.
        package=$(dirname "$(find "$work/prefix" -name LumoConfig.cmake)")
        cmp "$package/mingw-w64-x86_64.cmake" "$here/../../cmake/mingw-w64-x86_64.cmake"
        # A package built for another system is refused at find_package, with the system named.
        cp -r "$work/prefix" "$work/other-system"
        sed -i 's/^set(Lumo_BUILT_FOR_SYSTEM "[^"]*")/set(Lumo_BUILT_FOR_SYSTEM "OtherOS")/' \
            "$work/other-system/${package#"$work/prefix/"}/LumoConfig.cmake"
        if cmake -S "$here" -B "$work/other-system-build" -DCMAKE_PREFIX_PATH="$work/other-system" \
            "$@" >"$work/other-system.log" 2>&1; then
            echo "find_package(Lumo) accepted a package built for another system" >&2
            exit 1
        fi
        grep -q "built for OtherOS" "$work/other-system.log" ||
            { cat "$work/other-system.log" >&2; exit 1; }
        # The package refuses another major version.
        if cmake -S "$here" -B "$work/wrong-version" "${source[@]}" -DLUMO_WANTED_VERSION=2.0 "$@" \
            >"$work/wrong-version.log" 2>&1; then
            echo "find_package(Lumo 2.0) accepted version 1.2" >&2
            exit 1
        fi ;;
    subdir) source=(-DLUMO_SOURCE_DIR="$tree") ;;
    *) echo "usage: $0 install|subdir TREE WORK_DIR [CMAKE_ARGS...]" >&2; exit 2 ;;
esac

cmake -S "$here" -B "$work/build" "${source[@]}" "$@" >"$work/configure.log"
cmake --build "$work/build" -j 2 >"$work/build.log"
"$work/build/consumer" "$here/drawing.txt" "$work/answer.txt"
cmp "$work/answer.txt" "$here/expected.txt"
if [[ $mode == install ]]; then
    ctest --test-dir "$work/build" --output-on-failure >"$work/examples.log" ||
        { cat "$work/examples.log" >&2; exit 1; }
fi
echo "consumer ($mode) passed"
