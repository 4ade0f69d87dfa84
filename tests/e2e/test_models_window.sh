#!/usr/bin/env bash
# The real program's models window: "Модели" opens it centred on its start screen (the
# photograph, the choice prompt and "Выход" on the window colour, nothing else); then a demand
# lesson by mouse and keyboard: the lesson from the menu, the grid, the demand line, a price typed
# into the price field and the quantity 50 read back from the result panel.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

W="Модели"
WINDOW_COLOUR=207,239,207
BLACK=0,0,0

# Screen position of a client point of the models window.
at() { echo "$((CX + $1)),$((CY + $2))"; }

e2e_start_program
e2e_click_acc --window Quorvel --role "push button" "Модели"
WID=$(e2e_window "$W" 5) || e2e_fail "\"Модели\" did not open the models window"
e2e_client_origin "$W" "Выход" 584 504

# Centred by the classic outer size 814 x 602: the window manager's frame at (233, 211).
read -r fx fy < <(e2e_frame_origin "$WID")
e2e_expect_eq "$fx $fy" "233 211" "frame position of the models window"

# --- Start screen ----------------------------------------------------------------------------
prompt='Выберите в Меню из "Примеры моделей" название нужной модели'
e2e_atspi --window "$W" --role label wait "$prompt" || e2e_fail "the choice prompt does not show"
e2e_expect_eq "$(e2e_atspi --window "$W" --role "push button" count)" 1 \
    "buttons showing on the start screen"
# The photograph is decoration, out of the tree: the one graphic there is the chart, over the
# whole client, with nothing drawn yet.
e2e_expect_eq "$(e2e_atspi --window "$W" --role image count)" 1 "graphics on the start screen"
e2e_expect_eq "$(e2e_atspi --window "$W" --role image extents "График")" "$CX $CY 806 558" \
    "the chart's place"
e2e_expect_eq "$(e2e_atspi --window "$W" --role image description "График")" "" \
    "the chart on the start screen"
read -r px py _ _ < <(e2e_atspi --window "$W" --role label extents "$prompt")
e2e_expect_eq "$((px - CX)) $((py - CY))" "192 80" "the choice prompt's place"

shot=$(e2e_shot start)
e2e_expect_pixel "$shot" $((CX + 50)) $((CY + 50)) $WINDOW_COLOUR "window colour at client (50, 50)"
# Where the hidden group boxes, colour keys and status panel lie: plain window colour.
e2e_expect_pixel "$shot" $((CX + 30)) $((CY + 370)) $WINDOW_COLOUR "hidden GroupBox3 at client (30, 370)"
e2e_expect_pixel "$shot" $((CX + 48)) $((CY + 248)) $WINDOW_COLOUR "hidden red key at client (48, 248)"
e2e_expect_pixel "$shot" $((CX + 100)) $((CY + 100)) $WINDOW_COLOUR "hidden GroupBox1 and Panel1 at client (100, 100)"
# The photograph fills its box: hardly a pixel of it is window colour (a shop floor).
photo_plain=$(e2e_count_colour "$shot" $((CX + 384)) $((CY + 136)) 345 273 $WINDOW_COLOUR)
((photo_plain < 345 * 273 / 100)) || e2e_fail "$photo_plain pixels of the photograph are window colour"
# The prompt has dark text in its box.
((  $(e2e_count_other "$shot" "$px $py 439 16" $WINDOW_COLOUR) > 200 )) ||
    e2e_fail "the choice prompt shows no text"
# Nothing else: the client area is window colour outside the prompt, photograph and "Выход".
others=$(e2e_count_other "$shot" "$CX $CY 806 558" $WINDOW_COLOUR \
    "$px $py 439 16" "$((CX + 384)) $((CY + 136)) 345 273" "$((CX + 584)) $((CY + 504)) 163 25")
e2e_expect_eq "$others" 0 "pixels of the start screen that are neither window colour nor its three controls"

# --- Demand lesson ---------------------------------------------------------------------------
e2e_menu "$W" "Примеры моделей" "I. Спрос"
e2e_atspi --window "$W" --role label wait " Начало >" || e2e_fail "\"I. Спрос\" did not show the start hint"
e2e_atspi --window "$W" gone "$prompt" || e2e_fail "the choice prompt still shows in the demand lesson"
e2e_expect_button "$W" "Спрос при сложившемся уровне цен" disabled "before the grid"
shot=$(e2e_shot demand-chosen)
e2e_expect_pixel "$shot" $((CX + 600)) $((CY + 300)) $WINDOW_COLOUR "photograph wiped at client (600, 300)"
e2e_expect_pixel "$shot" $((CX + 48 + 8)) $((CY + 248 + 8)) 255,0,0 "red colour key at client (56, 256)"

e2e_click_acc --window "$W" --role "push button" --contains "$(at 150 20)" "Сетка"
e2e_atspi --window "$W" gone " Начало >" || e2e_fail "\"Сетка\" did not hide the start hint"
shot=$(e2e_shot grid)
# Axes through the origin (360, 460): the price axis up to the price caption, the quantity axis
# to x = 754.
for p in "360 300" "360 248" "500 460" "754 460"; do
    read -r x y <<<"$p"
    e2e_expect_pixel "$shot" $((CX + x)) $((CY + y)) $BLACK "grid axis at client ($x, $y)"
done

line_button="Спрос при сложившемся уровне цен"
e2e_expect_button "$W" "$line_button" enabled "after the grid"
e2e_click_acc --window "$W" --role "push button" "$line_button"
e2e_atspi --window "$W" wait "График спроса" || e2e_fail "the status panel does not read \"График спроса\""
shot=$(e2e_shot demand-line)
# The line (395, 260)-(737, 430) in black: its start, and a point off every grid line.
e2e_expect_pixel "$shot" $((CX + 395)) $((CY + 260)) $BLACK "start of the demand line"
((  $(e2e_count_colour "$shot" $((CX + 566)) $((CY + 343)) 1 5 $BLACK) >= 1 )) ||
    e2e_fail "no demand line at client x 566 near y 345"

# Price calculator: click into the price field (client 224, 88), type 30, press its "составляет".
price_field=$(at 244 98)
e2e_atspi --window "$W" --role text --contains "$price_field" --state enabled wait ||
    e2e_fail "the price field is not enabled after the demand line"
e2e_click "${price_field%,*}" "${price_field#*,}"
xdotool type --delay 50 30
sleep 0.2
e2e_expect_output 30 5 "price field text" e2e_atspi --window "$W" --role text --contains "$price_field" text
e2e_click_acc --window "$W" --role "push button" --contains "$(at 90 140)" "составляет"
e2e_atspi --window "$W" --contains "$(at 220 140)" wait "50" ||
    e2e_fail "the quantity panel does not read 50 for the price 30"
e2e_shot demand-quantity >/dev/null
e2e_alive || e2e_fail "the program ended during the lesson"
echo "[$E2E_TEST] ok"
