#!/usr/bin/env bash
# Start to the first painted main window under Wine: Quorvel.exe against the plainest Win32 window
# with a label and a button built the same way (reference_window.cpp). Each is started RUNS times
# in one prefix, warm after a first start that is not counted; prints fastest, median and slowest
# in milliseconds, and each executable's size.
#
#   start.sh QUORVEL_EXE REFERENCE_EXE START_TIME_EXE [RUNS]
set -euo pipefail
[[ $# -ge 3 ]] || { echo "usage: start.sh QUORVEL_EXE REFERENCE_EXE START_TIME_EXE [RUNS]" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
quorvel=$(realpath "$1") reference=$(realpath "$2") timer=$(realpath "$3") runs=${4:-20}
work=$(mktemp -d /tmp/quorvel-start.XXXXXX)
# Wine's drive Z: is the root folder.
win() { local p=${1//\//\\}; printf 'Z:%s' "$p"; }
source "$here/../../tests/win32/wine_env.sh"
wineserver -w
cp "$quorvel" "$reference" "$work/"
# Each program at a point of its client that shows only once its window is painted: the main
# window's colour (teal) in Quorvel's surface, the button face beside the reference's controls.
measure() {
    local exe=$work/$(basename "$1")
    wine "$timer" "$(win "$exe")" "$2" "$3" "$4" 1 >/dev/null
    printf '%s (%s bytes): fastest, median, slowest ms: %s\n' "$(basename "$exe")" \
        "$(stat -c %s "$exe")" "$(wine "$timer" "$(win "$exe")" "$2" "$3" "$4" "$runs")"
}
measure "$quorvel" 50 50 008080
measure "$reference" 250 80 btnface
