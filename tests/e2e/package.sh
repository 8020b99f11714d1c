#!/usr/bin/env bash
# The release package: holds exactly lumo.exe, the guide and the license; the texts are what
# Notepad shows correctly (UTF-8 with byte-order mark, CR LF) and say what their sources say, the
# guide as plain text without Markdown's marks;
# lumo.exe's version record agrees with the package's version. Unpacked into a fresh folder whose
# name has Japanese characters and a blank, lumo.exe there answers the host with the clearing job.
#   package.sh STATE_DIR ZIP PROBE_EXE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$here/../..
state=$1 zip=$2 probe_exe=$3
# shellcheck source=/dev/null
source "$state/display.env"
folder="$state/runs/パッケージ テスト/レイヤ名 クリア"

fail() {
    echo "FAIL (package): $*" >&2
    exit 1
}

# notepad_text SOURCE BOM: the bytes the source should have in the package.
notepad_text() {
    [ "$2" = bom ] && printf '\xEF\xBB\xBF'
    sed 's/$/\r/' "$1"
}

# Each line ends with CR LF, no CR stands alone, and the bytes are valid UTF-8.
check_text_form() {
    [ "$(grep -c $'\r$' "$1")" = "$(wc -l <"$1")" ] || fail "$1: a line without CR LF"
    [ "$(tr -cd '\r' <"$1" | wc -c)" = "$(wc -l <"$1")" ] || fail "$1: a CR alone"
    iconv -f UTF-8 -t UTF-16 "$1" >/dev/null || fail "$1: not UTF-8"
}

rm -rf "$state/runs/パッケージ テスト"
mkdir -p "$folder"
diff <(unzip -Z1 "$zip" | sort) <(printf '%s\n' LICENSE.txt lumo-guide-ja.txt lumo.exe) >&2 ||
    fail "the package does not hold exactly lumo.exe, the guide and the license"
unzip -q "$zip" -d "$folder"

guide=$folder/lumo-guide-ja.txt
[ "$(head -c 3 "$guide" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "the guide has no byte-order mark"
check_text_form "$guide"
check_text_form "$folder/LICENSE.txt"
cmake -DIN="$top/docs/guide-ja.md" -DOUT="$state/runs/guide-ja.txt" -P "$top/cmake/GuideText.cmake"
cmp "$guide" <(notepad_text "$state/runs/guide-ja.txt" bom) >&2 || fail "the guide differs from docs/"
# Notepad shows every mark as it is: no heading or list marks, no code or emphasis marks.
grep -nE $'^(#|[ \t]*[-*+] )|`|\\*\\*' "$guide" >&2 && fail "the guide shows Markdown's marks"
grep -q '^【使い方】'$'\r''$' "$guide" || fail "the guide's sections are not in brackets"
cmp "$folder/LICENSE.txt" <(notepad_text "$top/LICENSE" plain) >&2 ||
    fail "the license differs from LICENSE"

# lumo-1.2.0-windows-x64.zip holds lumo.exe 1.2.0.0.
version=$(basename "$zip" | sed -n 's/^lumo-\([0-9.]*\)-windows-x64\.zip$/\1/p')
[ -n "$version" ] || fail "the package's name has no version"
(
    # shellcheck source=/dev/null
    source "$top/scripts/wine-env.sh" "$prefix" 2>/dev/null
    exec wine "$probe_exe" version "$folder/lumo.exe"
) </dev/null >"$state/runs/package-version.txt" 2>/dev/null || fail "no version record"
record=$(sed -n 's/^FileVersion //p' "$state/runs/package-version.txt")
case $record in
    "$version" | "$version".0 | "$version".0.0) ;;
    *) fail "lumo.exe's version $record does not agree with the package's $version" ;;
esac

"$here/e2e.sh" "$state" "$folder/lumo.exe" "$probe_exe" cp932 ok-enter 96 "$folder"
echo "passed: package"
