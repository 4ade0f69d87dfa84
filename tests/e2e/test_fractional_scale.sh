#!/usr/bin/env bash
# At QT_SCALE_FACTOR=1.5 the surface's lines keep one width: the program runs once at scale 1
# and once at 1.5 through the demand lesson (grid and demand line, pressed by mouse at their
# places), and every one-pixel line of the chart, the dotted grid's, the axes' and the demand
# line's, is 1.5 device pixels of ink across wherever it stands, where scaling by blocks gives
# some lines one device pixel and others two (stroke_widths.py measures).
E2E_SCREEN_W=1600 E2E_SCREEN_H=1200
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

W="Модели"
WINDOW_COLOUR=207,239,207
# Chart region of the models window, client coordinates: axes, ticks, numbers, captions, the
# dotted grid and the demand line.
CHART="314 218 486 282"

# Prints the screen position, in device pixels, of client point ($1, $2) of the models window
# at scale $3: its X window's origin plus the client's offset in it, which AT-SPI gives in
# Qt's units; the result may be fractional.
client_device_point() {
    local xx xy ax ay cx cy
    read -r xx xy _ _ < <(e2e_window_rect "$MODELS_WID")
    read -r ax ay _ _ < <(e2e_atspi --window "$W" --role filler extents "$W") ||
        e2e_fail "window \"$W\" is not on AT-SPI"
    read -r cx cy _ _ < <(e2e_atspi --window "$W" client) || e2e_fail "no client area in \"$W\""
    awk -v xx="$xx" -v xy="$xy" -v d="$((cx - ax + $1)) $((cy - ay + $2))" -v s="$3" \
        'BEGIN { split(d, p, " "); print xx + s * p[1], xy + s * p[2] }'
}

declare -A RESULT=()
run_at_scale() {
    local s=$1 x y
    export QT_SCALE_FACTOR=$s
    e2e_start_program
    e2e_atspi --window Quorvel --role "push button" press "Модели" || e2e_fail "no \"Модели\" button"
    MODELS_WID=$(e2e_window "$W" 5) || e2e_fail "the models window did not open at scale $s"
    e2e_key alt
    e2e_key Down Return
    e2e_atspi --window "$W" --role label wait " Начало >" || e2e_fail "\"I. Спрос\" not chosen at scale $s"
    # "Сетка" (144, 16, 121 x 25), then the demand line button (360, 16, 305 x 25).
    read -r x y < <(client_device_point 204 28 "$s")
    e2e_click "${x%.*}" "${y%.*}"
    e2e_expect_button "$W" "Спрос при сложившемся уровне цен" enabled "after clicking \"Сетка\" at scale $s"
    read -r x y < <(client_device_point 512 28 "$s")
    e2e_click "${x%.*}" "${y%.*}"
    e2e_atspi --window "$W" --role label wait "График спроса" ||
        e2e_fail "clicking the demand line button at scale $s drew no demand line"
    read -r cx cy _ _ <<<"$CHART"
    RESULT[chart-$s]=$(client_device_point "$cx" "$cy" "$s")
    RESULT[shot-$s]=$(e2e_shot "models-scale-$s")
    convert "${RESULT[shot-$s]}" -depth 8 "rgb:$E2E_SHOTS/$E2E_TEST-scale-$s.rgb"
    kill "$APP_PID"
    wait "$APP_PID" 2>/dev/null
    APP_PID=""
}

run_at_scale 1
run_at_scale 1.5

read -r x1 y1 <<<"${RESULT[chart-1]}"
read -r x2 y2 <<<"${RESULT[chart-1.5]}"
read -r _ _ cw ch <<<"$CHART"
e2e_log "chart at ($x1, $y1) at scale 1, at ($x2, $y2) at scale 1.5"
"$E2E_PY" "$E2E_HERE/stroke_widths.py" "$E2E_SHOTS/$E2E_TEST-scale-1.rgb" "$E2E_SCREEN_W" "$x1" "$y1" \
    "$E2E_SHOTS/$E2E_TEST-scale-1.5.rgb" "$E2E_SCREEN_W" "$x2" "$y2" 1.5 "$cw" "$ch" "$WINDOW_COLOUR" \
    >"$E2E_SHOTS/$E2E_TEST-widths.txt" 2>&1 ||
    e2e_fail "the chart's lines at scale 1.5 are not all 1.5 device pixels wide: $(tail -n 3 "$E2E_SHOTS/$E2E_TEST-widths.txt")"
rm -f "$E2E_SHOTS/$E2E_TEST"-scale-*.rgb
echo "[$E2E_TEST] ok"
