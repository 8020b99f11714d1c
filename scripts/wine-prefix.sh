#!/usr/bin/env bash
# Creates the Wine prefix once (concurrent first use of a prefix fails), with the settings that
# make tests fast and trustworthy, and keeps a warm wineserver running for the later runs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
prefix=$1
mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
flock 9
source "$here/wine-env.sh" "$prefix"
if [ ! -f "$prefix/.lumo-ready" ]; then
    wineserver -k 2>/dev/null || true
    rm -rf "$prefix"
    wineboot --init >/dev/null 2>&1 || true
    wineserver -w
    reg=$(mktemp --suffix=.reg)
    cat >"$reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\AeDebug]
"Debugger"=""
"Auto"="1"

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink]
"Tahoma"=hex(7):69,00,70,00,61,00,67,00,2e,00,74,00,74,00,66,00,2c,00,49,00,50,00,41,00,47,00,\
  6f,00,74,00,68,00,69,00,63,00,00,00,00,00
REG
    wine regedit /S "$reg" >/dev/null 2>&1
    wineserver -w
    rm -f "$reg"
    touch "$prefix/.lumo-ready"
fi
# The title bar draws its buttons with the Marlett font, which a new prefix does not find.
fonts=$prefix/drive_c/windows/Fonts
if [ -f /usr/share/wine/fonts/marlett.ttf ] && [ ! -f "$fonts/marlett.ttf" ]; then
    mkdir -p "$fonts"
    cp /usr/share/wine/fonts/marlett.ttf "$fonts/"
fi
# A persistent server: later wine starts skip its start-up and no helper holds the caller's pipes.
# When one already runs for this prefix, the new one exits at once.
setsid wineserver -p300 </dev/null >/dev/null 2>&1 9>&- &
