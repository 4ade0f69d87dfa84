#!/usr/bin/env bash
# At QT_SCALE_FACTOR=2 the windows scale as a whole: the program runs once at scale 1 and once at
# scale 2 through the same demand lesson (grid and demand line, pressed by mouse at their places);
# at scale 2 the main and models windows are twice as large and centred on the halved screen,
# every control stands at twice its place from the client origin (on screen and as AT-SPI
# reports it), every surface pixel is an exact 2 x 2 block and the chart shows the same pixels.
E2E_SCREEN_W=2600 E2E_SCREEN_H=2100 # room for the models window at twice its size
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

W="Модели"
WINDOW_COLOUR=207,239,207
MAIN_COLOUR=0,128,128
# Chart region of the models window, client coordinates: axes, ticks, numbers, captions, the
# dotted grid and the demand line, and nothing but the surface.
CHART="314 218 486 282"
# The main window's two painted labels.
WELCOME="72 72 689 137"

# Prints "x y" of window $1's client origin on the screen in device pixels, and the scale of
# AT-SPI's coordinates against them: the X window's origin plus the client area's offset in it.
client_device_origin() {
    local wid=$1 name=$2 xx xy xw ax ay aw cx cy u
    read -r xx xy xw _ < <(e2e_window_rect "$wid")
    read -r ax ay aw _ < <(e2e_atspi --window "$name" --role filler extents "$name") ||
        e2e_fail "window \"$name\" is not on AT-SPI"
    read -r cx cy _ _ < <(e2e_atspi --window "$name" client) || e2e_fail "no client area in \"$name\""
    u=$((xw / aw))
    ((u * aw == xw)) || e2e_fail "window \"$name\" is $xw pixels wide but $aw on AT-SPI"
    echo "$((xx + u * (cx - ax))) $((xy + u * (cy - ay))) $u"
}

# Client point ($4, $5) as a screen point in device pixels, for client origin ($1, $2), scale $3.
device_point() { echo "$(($1 + $3 * $4)) $(($2 + $3 * $5))"; }

# Runs the lesson at scale $1 and keeps, with suffix $1: the window rectangles and frame origins,
# the controls of both windows as AT-SPI lists them, their client origins and a screenshot.
declare -A RESULT=()
run_at_scale() {
    local s=$1 wid ox oy u x y
    export QT_SCALE_FACTOR=$s
    e2e_start_program
    RESULT[main-rect-$s]=$(e2e_window_rect "$MAIN_WID")
    RESULT[main-frame-$s]=$(e2e_frame_origin "$MAIN_WID")
    read -r ox oy u < <(client_device_origin "$MAIN_WID" Quorvel)
    RESULT[main-origin-$s]="$ox $oy" RESULT[main-unit-$s]=$u
    e2e_atspi --window Quorvel controls >"$E2E_SHOTS/$E2E_TEST-main-$s.txt"
    RESULT[main-shot-$s]=$(e2e_shot "main-scale-$s")

    e2e_atspi --window Quorvel --role "push button" press "Модели" || e2e_fail "no \"Модели\" button"
    wid=$(e2e_window "$W" 5) || e2e_fail "the models window did not open at scale $s"
    RESULT[models-rect-$s]=$(e2e_window_rect "$wid")
    RESULT[models-frame-$s]=$(e2e_frame_origin "$wid")
    read -r ox oy u < <(client_device_origin "$wid" "$W")
    RESULT[models-origin-$s]="$ox $oy" RESULT[models-unit-$s]=$u
    e2e_key alt
    e2e_key Down Return
    e2e_atspi --window "$W" --role label wait " Начало >" || e2e_fail "\"I. Спрос\" not chosen at scale $s"
    # Pressed by mouse at the middle of their places: "Сетка" (144, 16, 121 x 25), then the
    # demand line button (360, 16, 305 x 25).
    read -r x y < <(device_point "$ox" "$oy" "$s" 204 28)
    e2e_click "$x" "$y"
    e2e_expect_button "$W" "Спрос при сложившемся уровне цен" enabled "after clicking \"Сетка\" at scale $s"
    read -r x y < <(device_point "$ox" "$oy" "$s" 512 28)
    e2e_click "$x" "$y"
    e2e_atspi --window "$W" --role label wait "График спроса" ||
        e2e_fail "clicking the demand line button at scale $s drew no demand line"
    e2e_atspi --window "$W" controls >"$E2E_SHOTS/$E2E_TEST-models-$s.txt"
    RESULT[models-shot-$s]=$(e2e_shot "models-scale-$s")

    # Alt+F4 on the main window ends the program.
    xdotool windowactivate --sync "$MAIN_WID" 2>/dev/null
    e2e_key alt+F4
    e2e_wait_exit 10 || e2e_fail "the program did not end at scale $s"
}

run_at_scale 1
run_at_scale 2

# --- The windows: twice the size, centred on the screen as Qt sees it (half the pixels) ------
for win in main:796x602 models:814x602; do
    name=${win%%:*} design=${win#*:}
    read -r _ _ w1 h1 <<<"${RESULT[$name-rect-1]}"
    read -r _ _ w2 h2 <<<"${RESULT[$name-rect-2]}"
    e2e_expect_eq "$w2 $h2" "$((2 * w1)) $((2 * h1))" "size of the $name window at scale 2"
    e2e_expect_eq "${RESULT[$name-frame-2]}" \
        "$((2 * ((E2E_SCREEN_W / 2 - ${design%x*}) / 2))) $((2 * ((E2E_SCREEN_H / 2 - ${design#*x}) / 2)))" \
        "frame position of the $name window at scale 2"
done

# --- The controls: the same list, every place doubled -----------------------------------------
# Prints rectangle "x y w h" $2 (AT-SPI units) in device pixels, AT-SPI's unit being $1 of them.
in_device_pixels() {
    local x y w h
    read -r x y w h <<<"$2"
    echo "$(($1 * x)) $(($1 * y)) $(($1 * w)) $(($1 * h))"
}

# The controls of window $1 read the same at both scales, every showing one at twice its place
# from the client origin in device pixels.
compare_controls() {
    local one two i f1 f2 x y w h u1=${RESULT[$1-unit-1]} u2=${RESULT[$1-unit-2]} showing=0
    mapfile -t one <"$E2E_SHOTS/$E2E_TEST-$1-1.txt"
    mapfile -t two <"$E2E_SHOTS/$E2E_TEST-$1-2.txt"
    e2e_expect_eq "${#two[@]}" "${#one[@]}" "accessibles of the $1 window at scale 2"
    for i in "${!one[@]}"; do
        IFS='|' read -r -a f1 <<<"${one[i]}"
        IFS='|' read -r -a f2 <<<"${two[i]}"
        if [[ ${f1[3]} =~ ^[0-9\ ]+$ ]]; then
            read -r x y w h < <(in_device_pixels "$u1" "${f1[3]}")
            f1[3]="$((2 * x)) $((2 * y)) $((2 * w)) $((2 * h))"
            [[ ${f2[3]} =~ ^[0-9\ ]+$ ]] && f2[3]=$(in_device_pixels "$u2" "${f2[3]}")
            showing=$((showing + 1))
        fi
        [[ "${f2[*]}" == "${f1[*]}" ]] ||
            e2e_fail "the $1 window at scale 2 (places in device pixels): '${f2[*]}', expected '${f1[*]}'"
    done
    ((showing > 3)) || e2e_fail "only $showing controls of the $1 window show"
}
compare_controls main
compare_controls models
e2e_log "AT-SPI reports scale 2 in units of ${RESULT[models-unit-2]} device pixels"

# --- The surface: whole 2 x 2 blocks, the same picture as at scale 1 --------------------------
# Crops client rectangle "x y w h" $3 of window $1's screenshot at scale $2 (device pixels) to $4.
crop_client() {
    local ox oy x y w h
    read -r ox oy <<<"${RESULT[$1-origin-$2]}"
    read -r x y w h <<<"$3"
    convert "${RESULT[$1-shot-$2]}" -crop "$(($2 * w))x$(($2 * h))+$((ox + $2 * x))+$((oy + $2 * y))" \
        +repage "$4"
}

differing_pixels() { compare -metric AE "$1" "$2" null: 2>&1; }

# Region $2 of window $1 is made of uniform 2 x 2 blocks from its client origin, and those blocks
# are the pixels at scale 1.
expect_crisp_surface() {
    local tmp=$E2E_SHOTS/$E2E_TEST-$1 w h
    read -r _ _ w h <<<"$2"
    crop_client "$1" 1 "$2" "$tmp-surface-1.png"
    crop_client "$1" 2 "$2" "$tmp-surface-2.png"
    convert "$tmp-surface-2.png" -sample 50% "$tmp-surface-2-half.png"
    convert "$tmp-surface-2-half.png" -sample 200% "$tmp-surface-2-blocks.png"
    e2e_expect_eq "$(differing_pixels "$tmp-surface-2.png" "$tmp-surface-2-blocks.png")" 0 \
        "pixels of the $1 window's surface ($2) that break a 2 x 2 block at scale 2"
    e2e_expect_eq "$(differing_pixels "$tmp-surface-2-half.png" "$tmp-surface-1.png")" 0 \
        "blocks of the $1 window's surface ($2) at scale 2 that differ from its pixels at scale 1"
    # Not a plain field: the comparison saw the drawing.
    (($(e2e_count_other "$tmp-surface-1.png" "0 0 $w $h" "$3") > 100)) ||
        e2e_fail "nothing drawn in the $1 window's region $2"
}
expect_crisp_surface models "$CHART" "$WINDOW_COLOUR"
expect_crisp_surface main "$WELCOME" "$MAIN_COLOUR"

# --- The windowed controls stand at twice their places, to the device pixel -------------------
# Prints "r,g,b" of pixel ($3, $4) of the raw RGB image $1, $2 pixels wide.
raw_pixel() {
    od -An -tu1 -j $(((($4 * $2) + $3) * 3)) -N3 "$1" | awk '{print $1 "," $2 "," $3}'
}

# Each showing control of window $1 with a role among $3 has its edges on the borders of twice its
# rectangle at scale 1: at the middle of each side the pixel just inside differs from the colour
# $2 around it, the pixel just outside has it.
expect_edges_doubled() {
    local win=$1 colour=$2 roles=$3 raw=$E2E_SHOTS/$E2E_TEST-$1-client.rgb ox oy cw line f
    local x y w h mx my checked=0 side inside outside
    read -r ox oy <<<"${RESULT[$win-origin-2]}"
    read -r _ _ cw _ <<<"${RESULT[$win-rect-2]}"
    convert "${RESULT[$win-shot-2]}" -crop "${cw}x$((E2E_SCREEN_H - oy))+$ox+$oy" +repage \
        -depth 8 "rgb:$raw"
    while IFS= read -r line; do
        IFS='|' read -r -a f <<<"$line"
        [[ " $roles " == *" ${f[1]} "* && ${f[3]} =~ ^[0-9\ ]+$ ]] || continue
        read -r x y w h <<<"${f[3]}"
        ((x *= 2, y *= 2, w *= 2, h *= 2, mx = x + w / 2, my = y + h / 2))
        for side in "left $x $my $((x - 1)) $my" "right $((x + w - 1)) $my $((x + w)) $my" \
            "top $mx $y $mx $((y - 1))" "bottom $mx $((y + h - 1)) $mx $((y + h))"; do
            read -r side ix iy ux uy <<<"$side"
            # A group box's caption runs along its top edge.
            [[ $side == top && ${f[1]} == panel ]] && continue
            inside=$(raw_pixel "$raw" "$cw" "$ix" "$iy")
            outside=$(raw_pixel "$raw" "$cw" "$ux" "$uy")
            [[ $inside != "$colour" && $outside == "$colour" ]] ||
                e2e_fail "the $side edge of ${f[1]} '${f[2]}' at ${f[3]} is not at twice its place in the $win window: $inside inside at ($ix, $iy), $outside outside"
        done
        checked=$((checked + 1))
    done <"$E2E_SHOTS/$E2E_TEST-$win-1.txt"
    ((checked > 3)) || e2e_fail "only $checked controls of the $win window looked at"
}
# The controls with frames of their own: buttons, edit fields, panels (read as labels) and group
# boxes (read as panels).
expect_edges_doubled main "$MAIN_COLOUR" "push button"
expect_edges_doubled models "$WINDOW_COLOUR" "push button text label panel"

echo "[$E2E_TEST] ok"
