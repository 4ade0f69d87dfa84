#!/usr/bin/env bash
# The Windows program walked under Wine by our driver (walk.cpp): every lesson of tests/web/steps.txt
# with each form's client compared, pixel for pixel, with the desktop build's surfaces for the
# same steps, then walk.txt's captions, states, boxes and keys. A display, a Wine prefix and a
# folder of their own; nothing is left behind.
#
#   walk.sh QUORVEL_EXE WALK_EXE DUMP_SURFACES
set -euo pipefail
[[ $# -eq 3 ]] || { echo "usage: walk.sh QUORVEL_EXE WALK_EXE DUMP_SURFACES" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "$1") walker=$(realpath "$2") dump=$(realpath "$3")
for tool in wine wineboot wineserver Xvfb convert; do
    command -v "$tool" >/dev/null || { echo "walk: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d /tmp/quorvel-walk.XXXXXX)
xpid=""
cleanup() {
    WINEPREFIX=$work/prefix wineserver -k 2>/dev/null || true
    [[ -n $xpid ]] && kill "$xpid" 2>/dev/null && wait "$xpid" 2>/dev/null
    if [[ ${keep:-} == 1 ]]; then echo "walk: kept $work" >&2; else rm -rf "$work"; fi
}
trap cleanup EXIT

# A display the server picks itself, free of every other test's.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 3>"$work/display" &
xpid=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
[[ -s $work/display ]] || { echo "walk: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")

export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Or Wine leaves a dbus-daemon behind.
export DBUS_SESSION_BUS_ADDRESS=disabled:
wineboot -i >/dev/null 2>&1
# No window manager: Wine draws the frames itself and places the windows where asked.
for value in Decorated Managed; do
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v $value /d N /f >/dev/null 2>&1
done
# The user's decimal separator is a comma, as in a Russian locale: the program must read it.
wine reg add 'HKCU\Control Panel\International' /v sDecimal /d , /f >/dev/null 2>&1
wineserver -w

# The desktop's surfaces for the same steps, as PPM for the driver.
mkdir -p "$work/surfaces" "$work/out" "$work/program"
QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 "$dump" "$here/../web/steps.txt" "$work/surfaces" \
    >"$work/dump.log" 2>&1 || { cat "$work/dump.log" >&2; exit 1; }
for png in "$work/surfaces"/*.png; do
    convert "$png" -depth 8 "ppm:${png%.png}.ppm"
done

# The program alone in its folder, with the help file beside it if the build put one there.
cp "$program" "$work/program/"
[[ -f $(dirname "$program")/Quorvel.hlp ]] && cp "$(dirname "$program")/Quorvel.hlp" "$work/program/"
cp "$here/../web/steps.txt" "$here/walk.txt" "$work/"
win() { winepath -w "$1"; }
if ! wine "$walker" "$(win "$work/program/$(basename "$program")")" "$(win "$work/out")" \
    "$(win "$work/surfaces")" "$(win "$work/steps.txt")" "$(win "$work/walk.txt")"; then
    keep=1
    exit 1
fi
