#!/usr/bin/env bash
# The executables start on Windows 7: they import only from DLLs that Windows 7 has, and none of
# the functions that came later (the DPI functions of Windows 8.1 and 10 among them); those are
# looked up at run time.
#   imports.sh OBJDUMP EXE...
set -euo pipefail
objdump=$1
shift
# DLLs of Windows 7 that a statically linked program of this project may use.
known_dlls='^(KERNEL32|USER32|GDI32|COMCTL32|ADVAPI32|SHELL32|VERSION|msvcrt)\.dll$'
# Functions of user32, kernel32 and shcore newer than Windows 7.
newer='ForDpi|DpiFor|DpiAwareness|DpiHostingBehavior|NonClientDpiScaling|GetSystemTimePreciseAsFileTime|PointerInfo|ProcessMitigationPolicy'
status=0
for exe in "$@"; do
    # An import's line: its hint-name table address, its hint, its name.
    imports=$("$objdump" -p "$exe" | awk '
        /DLL Name:/ { print "dll " $3; inDll = 1; next }
        /^$/ { inDll = 0 }
        inDll && NF == 3 && $1 ~ /^[0-9a-f]+$/ && $2 ~ /^[0-9]+$/ { print "function " $3 }')
    [ -n "$imports" ] || { echo "$exe: no import table read" >&2; status=1; continue; }
    while read -r kind name; do
        if [ "$kind" = dll ] && ! [[ $name =~ $known_dlls ]]; then
            echo "$exe imports from $name, which Windows 7 may lack" >&2
            status=1
        elif [ "$kind" = function ] && [[ $name =~ $newer ]]; then
            echo "$exe imports $name, which Windows 7 lacks" >&2
            status=1
        fi
    done <<<"$imports"
    echo "$(basename "$exe"): $(grep -c '^dll ' <<<"$imports") DLLs, $(grep -c '^function ' <<<"$imports") functions"
done
exit $status
