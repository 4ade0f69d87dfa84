#!/usr/bin/env bash
# The Windows program walked under Wine by our driver (walk.cpp): every lesson of tests/web/steps.txt
# with each form's client compared, pixel for pixel, with the desktop build's surfaces for the
# same steps, then walk.txt's captions, states, boxes and keys; then at 150 % and at 125 % their
# sizes and places (walk-150.txt, walk-125.txt) and walk-scaled.txt's surfaces, compared with the
# desktop's as shown at the same scale.
# A display, a Wine prefix and a folder of their own; nothing is left behind.
#
#   walk.sh QUORVEL_EXE WALK_EXE DUMP_SURFACES
set -euo pipefail
[[ $# -eq 3 ]] || { echo "usage: walk.sh QUORVEL_EXE WALK_EXE DUMP_SURFACES" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
[[ -x $3 ]] || { echo "walk: the desktop build's $3 is missing (make build makes it)" >&2; exit 1; }
program=$(realpath "$1") walker=$(realpath "$2") dump=$(realpath "$3")
command -v convert >/dev/null || { echo "walk: convert (ImageMagick) is missing" >&2; exit 1; }

work=$(mktemp -d /tmp/quorvel-walk.XXXXXX)
mkdir -p "$work/surfaces" "$work/out" "$work/program"
# The desktop's surfaces for the same steps, as PPM for the driver, while Wine sets its prefix up.
(
    QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 \
        "$dump" "$here/../web/steps.txt" "$work/surfaces" 1.5 1.25 &&
        for png in "$work/surfaces"/*.png; do convert "$png" -depth 8 "ppm:${png%.png}.ppm"; done
) >"$work/dump.log" 2>&1 &
dumping=$!
source "$here/wine_env.sh"

# The user's decimal separator is a comma, as in a Russian locale: the program must read it.
wine reg add 'HKCU\Control Panel\International' /v sDecimal /d , /f >/dev/null 2>&1
wineserver -w
wait "$dumping" || { cat "$work/dump.log" >&2; exit 1; }

# The program alone in its folder: the help it shows is the one it carries.
cp "$program" "$work/program/"
cp "$here/../web/steps.txt" "$here"/walk*.txt "$work/"
# Wine's drive Z: is the root folder (winepath would be one more Wine program to start).
win() { local p=${1//\//\\}; printf 'Z:%s' "$p"; }
run() {
    wine "$walker" "$(win "$work/program/$(basename "$program")")" "$(win "$work/out")" \
        "$(win "$work/surfaces")" "$@" || { keep=1; exit 1; }
}
run "$(win "$work/steps.txt")" "$(win "$work/walk.txt")"
# The two options answer in a box, as a GUI program has no console.
exe=$(win "$work/program/$(basename "$program")")
wine "$walker" --box "$exe" --version "Quorvel 1." || { keep=1; exit 1; }
wine "$walker" --box "$exe" --help "Использование: Quorvel.exe [--help | --version]" ||
    { keep=1; exit 1; }
# Again at 150 % and at 125 %: the program is per-monitor aware and scales itself.
for dpi in 144:150 120:125; do
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "${dpi%:*}" /f \
        >/dev/null 2>&1
    wineserver -w
    run "$(win "$work/walk-${dpi#*:}.txt")" "$(win "$work/walk-scaled.txt")"
done
