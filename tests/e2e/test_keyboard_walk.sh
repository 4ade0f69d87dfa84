#!/usr/bin/env bash
# The three lessons and the three sheets by keys alone, no pointer anywhere: Tab between the
# controls, Space and Enter on the buttons, Alt and the arrows in the menus, typing into the
# fields; leaving a window by its own "Выход" gives the keyboard back to the main window. The
# chart's description is read after the steps that draw, the answers as the panels show them;
# the focused button's dotted cue stands out from its face on the teal main window.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

CR=$'\r'
D='[.,]' # the locale's decimal separator

# Tab to the control named $1 in window $W (further arguments go to atspi.py: --role,
# --contains), then press Space.
on() {
    local name=$1
    shift
    e2e_atspi --window "$W" "$@" tab-to "$name" || e2e_fail "Tab does not reach \"$name\""
}
# The "составляет" button at client ($1, $2).
calculator() { on "составляет" --role "push button" --contains "$((CX + $1 + 5)),$((CY + $2 + 5))"; }
press() {
    on "$@"
    e2e_key space
}
# Alt selects the menu bar's first item; the keys given go on from there.
menu() {
    e2e_key alt
    e2e_key "$@"
}
# Fails unless the chart's description matches the pattern $1 after step $2 (its LF are written
# \n: \\\\n in a pattern's double quotes).
expect_chart() {
    local d
    d=$(e2e_atspi --window "$W" --role image description "График") || e2e_fail "$2: no chart"
    # shellcheck disable=SC2053
    [[ $d == $1 ]] || e2e_fail "$2: the chart reads '$d'"
}
expect_label() {
    e2e_atspi --window "$W" --role label --timeout 3 wait "$1" || e2e_fail "$2: \"$1\" does not show"
}
# The relative luminance of "r,g,b", times 10000.
luminance() {
    awk -F, '{ for (i = 1; i <= 3; i++) { c = $i / 255; l[i] = c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ^ 2.4 }
               printf "%d\n", 10000 * (0.2126 * l[1] + 0.7152 * l[2] + 0.0722 * l[3]) }' <<<"$1"
}

# --- Main window: the focus cue on the teal ------------------------------------------------------
e2e_start_program
W=Quorvel
read -r bx by bw _ < <(e2e_atspi --window "$W" --role "push button" --state focused extents "Выход") ||
    e2e_fail "the focus is not on \"Выход\" at start"
read -r mx my _ _ < <(e2e_atspi --window "$W" --role "push button" extents "Модели")
shot=$(e2e_shot start)
# Above the caption only the cue is dark: every other pixel of a ring inside the face.
# Black pixels in five rows from ($1, $2), $3 wide.
black() { convert "$shot" -crop "${3}x5+$1+$2" +repage -depth 8 txt:- | grep -c '#000000'; }
cue=$(black "$bx" "$((by + 1))" "$bw")
((cue > bw / 3)) || e2e_fail "the focused button shows $cue cue pixels at its top"
unfocused=$(black "$mx" "$((my + 1))" "$bw")
((unfocused == 0)) || e2e_fail "an unfocused button shows $unfocused cue pixels"
face=$(e2e_pixel "$shot" "$((bx + bw / 2))" "$((by + 8))")
(($(luminance "$face") + 500 >= 3 * 500)) ||
    e2e_fail "the cue (black) contrasts less than 3:1 with the button face ($face)"

# --- The demand lesson -------------------------------------------------------------------------
press "Модели"
e2e_window "Модели" 5 >/dev/null || e2e_fail "Space on \"Модели\" did not open the models window"
W="Модели"
e2e_client_origin "$W" "Выход" 584 504
menu Down Return
expect_chart "" "\"I. Спрос\""
press "Сетка"
GRID="Сетка: по горизонтали Спрос(Q),шт. от 0 до 90, по вертикали Цена(P),руб. от 0 до 50, пунктир через каждые 10."
expect_chart "$GRID" "the demand grid"
press "Спрос при сложившемся уровне цен"
DEMAND="Спрос: чёрная линия от 50 руб. и 8${D}75 шт. до 7${D}5 руб. и 94${D}25 шт."
expect_chart "$GRID\\\\n$DEMAND" "the demand line"
press "Величина спроса увеличилась"
expect_chart "$GRID\\\\n$DEMAND\\\\nИсходная точка: 30 руб. и 50 шт.\\\\nВеличина спроса увеличилась: красные точки 25 руб. и 60 шт., *" \
    "the quantity demanded rising"
# The calculators: type into the field, Shift+Tab back to its button.
on "Величина спроса при цене" --role text
xdotool type --delay 50 30
calculator 48 128
e2e_key space
expect_label 50 "the quantity demanded at 30 руб."
on "Цена при величине спроса" --role text
xdotool type --delay 50 20
calculator 544 128
e2e_key Return
expect_label 45 "the price at 20 шт."
press "Спрос вырос"
expect_chart "*\\\\nСпрос вырос, сдвинутый спрос: красная пунктирная линия от 50 руб. и 28${D}75 шт. *" \
    "the demand shifted up"
press "Сброс"
expect_chart "" "\"Сброс\""
press "Сетка"
press "Эластичный спрос"
press "Неэластичный спрос"
expect_chart "$GRID\\\\nЭластичный спрос: зелёная линия *\\\\nНеэластичный спрос: коричневая линия *" \
    "elastic and inelastic demand"

# --- The supply lesson -------------------------------------------------------------------------
menu Down Down Return
expect_chart "" "\"2. Предложение\""
press "Сетка"
press "Предложение при сложившемся уровне цен"
press "Величина предложения уменьшилась"
expect_chart "*\\\\nПредложение: чёрная линия от 9${D}5 руб. и 8${D}75 шт. *\\\\nВеличина предложения уменьшилась: синие точки 25 руб. и 40 шт., *" \
    "the quantity supplied falling"
on "Величина предложения при цене" --role text
xdotool type --delay 50 40
calculator 64 136
e2e_key space
expect_label 70 "the quantity supplied at 40 руб."
on "Цена при величине предложения" --role text
xdotool type --delay 50 30
calculator 568 136
e2e_key Return
expect_label 20 "the price at 30 шт."
press "Предложение выросло"
expect_chart "*\\\\nПредложение выросло, сдвинутое предложение: зелёная пунктирная линия *" \
    "the supply shifted up"
press "Сброс"
press "Сетка"
press "Эластичное предложение"
press "Неэластичное предложение"
expect_chart "*\\\\nЭластичное предложение: красная линия *\\\\nНеэластичное предложение: синяя линия *" \
    "elastic and inelastic supply"

# --- The equilibrium lesson --------------------------------------------------------------------
menu Down Down Down Return
expect_chart "" "\"3. Равновесие спроса и предложения\""
press "Сетка"
press "График спроса"
press "График предложения"
expect_label "Равновесная цена составляет 30 руб., равновесное кол-во товара 50 шт." "the market"
expect_chart "*\\\\nРавновесие: спрос и предложение пересекаются при 30 руб. и 50 шт." "the market"
press "Спрос вырос"
expect_label "Равновесная цена увеличилась (до 35 руб.), кол-во товара увеличилось (до 60 шт.)" \
    "the demand shifted up"
press "Предложение уменьшилось"
expect_label "Равновесная цена увеличилась (до 40 руб.), кол-во товара не изменилось" \
    "both shifts"
expect_chart "*\\\\nСпрос вырос, *\\\\nПредложение уменьшилось, сдвинутое предложение: коричневая пунктирная линия *" \
    "both shifts"

# The menu bar's "Выход": the main window has the keyboard again, on the button it left from.
menu Right Return
e2e_window_gone "$W" 5 || e2e_fail "the menu's \"Выход\" did not hide the models window"
W=Quorvel
e2e_atspi --window "$W" --role "push button" --state focused --timeout 3 wait "Модели" ||
    e2e_fail "the main window does not have the keyboard back"

# --- The three sheets --------------------------------------------------------------------------
press "Задания"
e2e_window "Задания" 5 >/dev/null || e2e_fail "Space on \"Задания\" did not open the tasks window"
W="Задания"
press "Раздел I. Изменение и измерение спроса"
e2e_atspi --window "$W" --role label --prefix wait "Раздел I. Изменение и измерение спроса$CR${CR}1. Как" ||
    e2e_fail "section I by its button shows no sheet I"
menu Down Down Return
e2e_atspi --window "$W" --role label --prefix wait "${CR}Раздел II. Изменение и измерение предложения$CR" ||
    e2e_fail "section II from the menu shows no sheet II"
menu Down Down Down Return
e2e_atspi --window "$W" --role label --prefix wait "Раздел III. Взаимодействие спроса и предложения$CR" ||
    e2e_fail "section III from the menu shows no sheet III"
press "Выход"
e2e_window_gone "$W" 5 || e2e_fail "\"Выход\" did not hide the tasks window"

# --- The end: "Выход" and the confirmation's default "Yes" -------------------------------------
W=Quorvel
press "Выход"
e2e_window Confirm 5 >/dev/null || e2e_fail "\"Выход\" did not ask for a confirmation"
e2e_key Return
e2e_wait_exit 5 || e2e_fail "Enter on the confirmation did not end the program"
e2e_expect_eq "$APP_RC" 0 "the exit code"
echo "[$E2E_TEST] ok"
