#!/usr/bin/env bash
# The real program's equilibrium lesson, step by step as a student clicks it: the lesson from
# the menu, the grid, the demand and supply lines with the base equilibrium, a rise of demand
# (red dotted line) and a fall of supply (brown dotted line) with their outcome texts, a second
# demand shift refused with a box that leaves the chart as it was, and the reset.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

W="Модели"
WINDOW_COLOUR=207,239,207
RED=255,0,0
BROWN=128,64,0
BLUE=0,0,255

at() { echo "$((CX + $1)),$((CY + $2))"; }
button() { e2e_click_acc --window "$W" --role "push button" "$@"; }
expect_enabled() { e2e_expect_button "$W" "$1" enabled "$2"; }
expect_disabled() { e2e_expect_button "$W" "$1" disabled "$2"; }
# Names of the panels at a client point: the status panel, the equilibrium and outcome panels.
# $1 is a client point "x y".
panel_at() { e2e_atspi --window "$W" --contains "$(at "${1% *}" "${1#* }")" name; }
STATUS="560 204" EQUILIBRIUM="400 96" OUTCOME="400 144"
# Waits until the panel at client point "x y" $1 reads $2.
expect_panel() {
    e2e_atspi --window "$W" --contains "$(at "${1% *}" "${1#* }")" --timeout 5 wait "$2" ||
        e2e_fail "panel at client ($1) reads \"$(panel_at "$1")\", expected \"$2\" $3"
}
# Pixels of colour $2 in the client rectangle "x y w h" $3 of screenshot $1.
count_in() {
    local x y w h
    read -r x y w h <<<"$3"
    e2e_count_colour "$1" $((CX + x)) $((CY + y)) "$w" "$h" "$2"
}
# A dotted line of 342 pixels across shows about half of them in its colour; solid would be all.
expect_dotted() { # shot colour "x y w h" what
    local n
    n=$(count_in "$1" "$2" "$3")
    ((n >= 120 && n <= 230)) || e2e_fail "$4: $n pixels of rgb($2), expected a dotted line of about 170"
}
CHART="314 222 492 280" # right of the group boxes, below the status panel, above the buttons

e2e_start_program
e2e_click_acc --window Quorvel --role "push button" "Модели"
e2e_window "$W" 5 >/dev/null || e2e_fail "\"Модели\" did not open the models window"
e2e_client_origin "$W" "Выход" 584 504

# 1. The lesson: only "Сетка" and "Сброс" usable, panels empty, the start hint on.
e2e_menu "$W" "Примеры моделей" "3. Равновесие спроса и предложения"
e2e_atspi --window "$W" --role label wait " Начало >" || e2e_fail "the lesson shows no start hint"
e2e_atspi --window "$W" wait "Измерение и изменение равновесной цены" ||
    e2e_fail "GroupBox1 is not captioned for the equilibrium lesson"
for b in "График спроса" "График предложения" "Спрос вырос" "Спрос понизился" \
    "Предложение выросло" "Предложение уменьшилось"; do
    expect_disabled "$b" "when the lesson is chosen"
done
e2e_expect_output "" 5 "equilibrium panel when chosen" panel_at "$EQUILIBRIUM"
e2e_shot chosen >/dev/null

# 2. "Сетка" (Button23 at client 160, 16).
button --contains "$(at 200 28)" "Сетка"
e2e_atspi --window "$W" gone " Начало >" || e2e_fail "\"Сетка\" did not hide the start hint"
expect_enabled "График спроса" "after the grid"
expect_disabled "График предложения" "after the grid"
shot=$(e2e_shot grid)
# The quantity caption of this lesson starts at x = 670, 20 pixels left of the other lessons'.
(($(e2e_count_other "$shot" "$((CX + 670)) $((CY + 478)) 20 14" $WINDOW_COLOUR) > 10)) ||
    e2e_fail "no quantity caption at client (670, 478)"

# 3. "График спроса": status panel, the demand line, equilibrium panel still empty.
button "График спроса"
expect_panel "$STATUS" "Равновесие спроса и предложения" "after \"График спроса\""
expect_enabled "График предложения" "after \"График спроса\""
e2e_expect_output "" 5 "equilibrium panel after \"График спроса\"" panel_at "$EQUILIBRIUM"

# 4. "График предложения": the base equilibrium, the four shifts usable.
button "График предложения"
expect_panel "$EQUILIBRIUM" "Равновесная цена составляет 30 руб., равновесное кол-во товара 50 шт." \
    "after \"График предложения\""
for b in "Спрос вырос" "Спрос понизился" "Предложение выросло" "Предложение уменьшилось"; do
    expect_enabled "$b" "after \"График предложения\""
done
shot=$(e2e_shot market)
# The demand line's start lies under its caption "Спрос" (370, 250): look further along it.
(($(count_in "$shot" 0,0,0 "450 285 1 5") >= 1)) || e2e_fail "no demand line at client x 450 near y 287"
e2e_expect_pixel "$shot" $((CX + 395)) $((CY + 422)) 0,0,0 "start of the supply line"

# 5. "Спрос вырос": red dotted line (475, 260)-(817, 430), out of the window at its right edge.
button "Спрос вырос"
expect_panel "$OUTCOME" "Равновесная цена увеличилась (до 35 руб.), кол-во товара увеличилось (до 60 шт.)" \
    "after \"Спрос вырос\""
expect_disabled "Спрос вырос" "after it drew its line"
shot=$(e2e_shot demand-rose)
# The window's client is 806 wide, so 331 of the line's 342 columns show.
expect_dotted "$shot" $RED "475 260 331 171" "the risen demand line"

# 6. "Предложение уменьшилось": brown dotted line (315, 422)-(657, 252).
button "Предложение уменьшилось"
expect_panel "$OUTCOME" "Равновесная цена увеличилась (до 40 руб.), кол-во товара не изменилось" \
    "after \"Предложение уменьшилось\""
expect_disabled "Предложение уменьшилось" "after it drew its line"
shot=$(e2e_shot supply-fell)
expect_dotted "$shot" $BROWN "315 252 343 171" "the fallen supply line"
red_before=$(count_in "$shot" $RED "$CHART")
brown_before=$(count_in "$shot" $BROWN "$CHART")

# 7. "Спрос понизился" is refused with a box captioned with the application title.
button "Спрос понизился"
refusal="Выберите ПРЕДЛОЖЕНИЕ ВЫРОСЛО или ПРЕДЛОЖЕНИЕ УМЕНЬШИЛОСЬ!"
e2e_atspi --window Quorvel --window-role dialog --role label wait "$refusal" ||
    e2e_fail "\"Спрос понизился\" was not refused with \"$refusal\""
e2e_expect_eq "$(e2e_atspi --window Quorvel --window-role dialog --role "push button" count)" 1 \
    "buttons of the refusal box"
e2e_shot refused >/dev/null
e2e_click_acc --window Quorvel --window-role dialog --role "push button" OK
e2e_atspi --window Quorvel --window-role dialog gone "$refusal" || e2e_fail "OK did not close the refusal"
expect_enabled "Спрос понизился" "after its refusal"
e2e_expect_output "Равновесная цена увеличилась (до 40 руб.), кол-во товара не изменилось" 2 \
    "outcome panel after the refusal" panel_at "$OUTCOME"
shot=$(e2e_shot after-refusal)
# Nothing drawn by the refused shift, and the box closing over the chart took nothing away.
e2e_expect_eq "$(count_in "$shot" $BLUE "$CHART")" 0 "blue pixels on the chart after the refusal"
e2e_expect_eq "$(count_in "$shot" $RED "$CHART")" "$red_before" "red pixels after the refusal box"
e2e_expect_eq "$(count_in "$shot" $BROWN "$CHART")" "$brown_before" "brown pixels after the refusal box"

# 8. "Сброс": the chart cleared, the panels emptied, the start hint back, only "Сетка" usable.
button "Сброс"
e2e_atspi --window "$W" --role label wait " Начало >" || e2e_fail "\"Сброс\" did not bring back the start hint"
for b in "График спроса" "График предложения" "Спрос вырос" "Спрос понизился" \
    "Предложение выросло" "Предложение уменьшилось"; do
    expect_disabled "$b" "after \"Сброс\""
done
expect_enabled "Сетка" "after \"Сброс\""
e2e_expect_output "" 5 "equilibrium panel after \"Сброс\"" panel_at "$EQUILIBRIUM"
e2e_expect_output "" 5 "outcome panel after \"Сброс\"" panel_at "$OUTCOME"
e2e_expect_output "" 5 "status panel after \"Сброс\"" panel_at "$STATUS"
shot=$(e2e_shot reset)
read -r x y w h <<<"$CHART"
e2e_expect_eq "$(e2e_count_other "$shot" "$((CX + x)) $((CY + y)) $w $h" $WINDOW_COLOUR)" 0 \
    "pixels left on the chart after \"Сброс\""
e2e_alive || e2e_fail "the program ended during the lesson"
echo "[$E2E_TEST] ok"
