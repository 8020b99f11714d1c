#!/usr/bin/env bash
# Runs a Windows program under Wine in the given prefix: wine-run.sh PREFIX PROGRAM [ARGS...]
# Wine's helper processes (started by the first program of a server) inherit the program's
# output and outlive it; so the program writes into files, which are passed on once it ends,
# and no helper keeps the caller's pipe open.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
prefix=$1
shift
"$here/wine-prefix.sh" "$prefix" || exit 1
source "$here/wine-env.sh" "$prefix" 2>/dev/null
# Wine's own messages stay off, except that a DLL the program needs is missing: without it, a
# program built without -static ends with exit code 53 and not a word.
export WINEDEBUG=-all,err+module
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
wine "$@" </dev/null >"$out" 2>"$err"
rc=$?
cat "$out"
cat "$err" >&2
exit $rc
