#!/usr/bin/env bash
# Runs a Windows test program under Wine on the end-to-end tests' display and in their prefix.
#   on-display.sh STATE_DIR PROGRAM [ARGS...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
state=$1
shift
# shellcheck source=/dev/null
source "$state/display.env"
exec "$here/../../scripts/wine-run.sh" "$prefix" "$@"
