#!/usr/bin/env bash
# Checks the hicolor icons the build wrote: every size there, the application icon's own size
# pixel for pixel that icon, and the scalable icon drawing what the large sizes show.
#   icons.sh HICOLOR_DIR APP_ID APPLICATION_ICON
set -uo pipefail
dir=${1:?usage: $0 HICOLOR_DIR APP_ID APPLICATION_ICON} id=${2:?} ico=${3:?}
status=0
fail() {
    echo "FAIL: $*" >&2
    status=1
}

for size in 16 22 24 32 48 64 128 256; do
    png=$dir/${size}x$size/apps/$id.png
    got=$(identify -format '%w %h' "$png" 2>/dev/null) || { fail "no $png"; continue; }
    [[ $got == "$size $size" ]] || fail "$png is $got pixels"
done

diff=$(compare -metric AE "$ico" "$dir/32x32/apps/$id.png" null: 2>&1)
[[ $diff == 0 ]] || fail "the 32-pixel icon differs from $ico in $diff pixels"

# Another renderer draws the SVG; anti-aliasing aside, it must match the drawn sizes.
svg=$dir/scalable/apps/$id.svg
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for size in 128 256; do
    rsvg-convert -w "$size" -h "$size" "$svg" -o "$work/$size.png" || {
        fail "rsvg-convert cannot draw $svg"
        continue
    }
    rmse=$(compare -metric RMSE "$dir/${size}x$size/apps/$id.png" "$work/$size.png" null: 2>&1)
    rmse=${rmse#*(}
    rmse=${rmse%)}
    awk -v e="$rmse" 'BEGIN { exit !(e < 0.03) }' ||
        fail "at $size pixels the SVG differs from the PNG: normalised RMSE $rmse"
done
exit $status
