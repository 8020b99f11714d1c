#!/usr/bin/env bash
# Installs the Debian packages the project needs, when they are missing.
set -euo pipefail
packages=(cmake g++ googletest libgtest-dev libbenchmark-dev g++-mingw-w64-x86-64-posix
          wine wine64 xvfb xdotool imagemagick fonts-ipafont-gothic clang libclang-rt-14-dev
          util-linux procps locales unzip
          rapidjson-dev libcli11-dev python3 python3-jsonschema)
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    "${as_root[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q "${missing[@]}"
fi

# Wine maps file names through the locale: Japanese names need ja_JP.UTF-8 to exist.
if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf8$'; then
    "${as_root[@]}" sed -i 's/^# *ja_JP.UTF-8 UTF-8/ja_JP.UTF-8 UTF-8/' /etc/locale.gen
    "${as_root[@]}" locale-gen >/dev/null
fi
