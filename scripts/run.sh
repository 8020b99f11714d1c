#!/usr/bin/env bash
# The run command: builds lumo.exe, puts it into a scratch folder with the example drawing as its
# exchange file JWC_TEMP.TXT, and starts it under Wine as the host CAD program would.
# With a display (DISPLAY set) you work the window yourself. Without one, Lumo runs on a virtual
# display: the script takes a screenshot of the window, presses OK as a user would, and shows
# what Lumo wrote for the host.
#   run.sh [DPI]   the screen's pixel density: 96 (100 %, the default), 120, 144 (150 %), 192
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
folder=$top/build/run/folder
screenshot=$top/build/run/screenshot.png
prefix=$top/build/run/wineprefix

# Lumo on the virtual display: runs inside xvfb-run.
on_virtual_display() {
    "$top/scripts/wine-run.sh" "$prefix" "$folder/lumo.exe" </dev/null >"$folder/../wine.log" 2>&1 &
    local lumo=$!
    local window
    window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Lumo - ' | head -1)
    sleep 1  # let the window finish painting
    import -window "$window" "$screenshot"
    xdotool windowfocus --sync "$window"
    xdotool key Return
    wait "$lumo"
    # The prefix's Wine processes hold this display; they end with it.
    WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
}

if [ "${1:-}" = --on-virtual-display ]; then
    on_virtual_display
    exit
fi
dpi=${1:-96}
case $dpi in
    96 | 120 | 144 | 192) ;;
    *) echo "usage: $0 [96|120|144|192]" >&2; exit 2 ;;
esac

"$top/scripts/setup.sh"
"$top/scripts/build.sh" windows
rm -rf "$folder"
mkdir -p "$folder"
cp "$top/build/windows/app/lumo.exe" "$folder/"
cp "$top/examples/JWC_TEMP.TXT" "$folder/JWC_TEMP.TXT"
# Wine processes of an earlier run may still hold another display.
WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
"$top/scripts/wine-run.sh" "$prefix" reg add 'HKCU\Control Panel\Desktop' /v LogPixels \
    /t REG_DWORD /d "$dpi" /f >"$folder/../wine.log" 2>&1
WINEPREFIX=$prefix wineserver -k 2>/dev/null || true

if [ -n "${DISPLAY:-}" ]; then
    echo "Lumo runs in $folder; press OK to clear the layer names, or Cancel."
    "$top/scripts/wine-run.sh" "$prefix" "$folder/lumo.exe" >"$folder/../wine.log" 2>&1
else
    echo "No display: Lumo runs on a virtual display and OK is pressed for you."
    xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --on-virtual-display
    echo "Screenshot of the window: $screenshot"
fi

answer=$folder/JWC_TEMP.TXT
if cmp -s "$answer" "$top/examples/JWC_TEMP.TXT"; then
    echo "Lumo left the exchange file as it was (cancelled)."
else
    echo "Lumo wrote $(wc -l <"$answer") lines to $answer:"
    echo "  first line: $(head -1 "$answer" | tr -d '\r')"
    echo "  last line:  $(tail -1 "$answer" | tr -d '\r')"
fi
