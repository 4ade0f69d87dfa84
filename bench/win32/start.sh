#!/usr/bin/env bash
# Start to the first painted main window under Wine: Quorvel.exe against a plain Win32 window
# with a label and a button built the same way (plain_window.cpp). Each is started RUNS times in
# one prefix, warm after a first start that is not counted; prints fastest, median and slowest in
# milliseconds, and each executable's size.
#
#   start.sh QUORVEL_EXE PLAIN_EXE START_TIME_EXE [RUNS]
set -euo pipefail
[[ $# -ge 3 ]] || { echo "usage: start.sh QUORVEL_EXE PLAIN_EXE START_TIME_EXE [RUNS]" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
quorvel=$(realpath "$1") plain=$(realpath "$2") timer=$(realpath "$3") runs=${4:-20}
work=$(mktemp -d /tmp/quorvel-start.XXXXXX)
# Wine's drive Z: is the root folder.
win() { local p=${1//\//\\}; printf 'Z:%s' "$p"; }
source "$here/../../tests/win32/wine_env.sh"
wineserver -w
cp "$quorvel" "$plain" "$work/"
[[ -f $(dirname "$quorvel")/Quorvel.hlp ]] && cp "$(dirname "$quorvel")/Quorvel.hlp" "$work/"
# The point (50, 50) of each client shows the window colour (teal) only once the window is painted.
for exe in "$work/$(basename "$quorvel")" "$work/$(basename "$plain")"; do
    wine "$timer" "$(win "$exe")" 50 50 008080 1 >/dev/null
    printf '%s (%s bytes): fastest, median, slowest ms: %s\n' "$(basename "$exe")" \
        "$(stat -c %s "$exe")" "$(wine "$timer" "$(win "$exe")" 50 50 008080 "$runs")"
done
