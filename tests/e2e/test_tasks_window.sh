#!/usr/bin/env bash
# The real program's tasks window: "Задания" opens it at its design place with the prompt, the
# photograph and the section buttons; the section III button shows sheet III in the section
# label over the whole window, the section buttons hidden and "Выход" still on top.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

W="Задания"
WINDOW_COLOUR=91,162,164
CR=$'\r'
TITLE_III="Раздел III. Взаимодействие спроса и предложения"
SECTION_BUTTONS=("Раздел I. Изменение и измерение спроса" "Раздел II. Изменение и измерение предложения"
    "$TITLE_III")

e2e_start_program
e2e_click_acc --window Quorvel --role "push button" "Задания"
WID=$(e2e_window "$W" 5) || e2e_fail "\"Задания\" did not open the tasks window"

# No centring: the window manager's frame stands at the design position.
read -r fx fy < <(e2e_frame_origin "$WID")
e2e_expect_eq "$fx $fy" "201 100" "frame position of the tasks window"
e2e_client_origin "$W" "Выход" 576 480

# --- First screen ----------------------------------------------------------------------------
e2e_atspi --window "$W" --role label wait "Выберите в Меню или с помощью кнопок название требуемого раздела" ||
    e2e_fail "the tasks window shows no prompt"
# The photograph is decoration, out of the tree; on screen it fills its box.
e2e_expect_eq "$(e2e_atspi --window "$W" --role image count)" 0 "graphics in the tasks window"
plain=$(e2e_count_colour "$(e2e_shot start)" $((CX + 24)) $((CY + 136)) 401 281 $WINDOW_COLOUR)
((plain < 401 * 281 / 100)) || e2e_fail "the photograph's box is not filled ($plain plain pixels)"
tops=(144 224 304)
for i in 0 1 2; do
    e2e_expect_eq "$(e2e_atspi --window "$W" --role "push button" extents "${SECTION_BUTTONS[$i]}")" \
        "$((CX + 448)) $((CY + ${tops[$i]})) 345 41" "place of \"${SECTION_BUTTONS[$i]}\""
done
e2e_expect_eq "$(e2e_atspi --window "$W" --role label count --prefix "Раздел")" 0 \
    "section labels showing on the first screen"
shot=$(e2e_shot first)
e2e_expect_pixel "$shot" $((CX + 20)) $((CY + 20)) $WINDOW_COLOUR "window colour at client (20, 20)"

# --- Section III -----------------------------------------------------------------------------
e2e_click_acc --window "$W" --role "push button" "$TITLE_III"
for b in "${SECTION_BUTTONS[@]}"; do
    e2e_atspi --window "$W" --role "push button" gone "$b" || e2e_fail "section button \"$b\" still shows"
done
e2e_atspi --window "$W" --role label --prefix wait "$TITLE_III" || e2e_fail "section label III does not show"
e2e_expect_eq "$(e2e_atspi --window "$W" --role label --prefix count "Раздел")" 1 "section labels showing"
sheet=$(e2e_atspi --window "$W" --role label --prefix name "$TITLE_III")
first="$TITLE_III$CR${CR}1. Как изменится равновесная цена, если спрос вырастет, а предложение не изменится? Чем это можно объяснить?$CR$CR"
last="${CR}11. В приближении выборов мэр города обещает снизить в 2 раза цены на хлеб. Каковы ваши аргументы \"за\" и \"против\" этого обещания?$CR$CR"
[[ $sheet == "$first"* ]] || e2e_fail "sheet III does not begin with its title and question 1: $(printf %q "${sheet:0:200}")"
[[ $sheet == *"$last" ]] || e2e_fail "sheet III does not end with question 11: $(printf %q "${sheet: -200}")"
[[ $sheet == *"${CR}10. Цены на обувь упали. По какой причине это могло произойти?$CR"* ]] ||
    e2e_fail "sheet III lacks question 10"
e2e_expect_eq "$(e2e_atspi --window "$W" --role label --prefix extents "$TITLE_III")" \
    "$((CX + 8)) $((CY + 8)) 793 521" "place of section label III"
e2e_atspi --window "$W" --role "push button" wait "Выход" || e2e_fail "\"Выход\" does not show over the sheet"

shot=$(e2e_shot sheet-III)
# The opaque label covers the photograph: its box is window colour with lines of text.
plain=$(e2e_count_colour "$shot" $((CX + 24)) $((CY + 136)) 401 281 $WINDOW_COLOUR)
((plain > 401 * 281 * 7 / 10)) || e2e_fail "the photograph shows through sheet III ($plain plain pixels)"
(($(e2e_count_other "$shot" "$((CX + 8)) $((CY + 8)) 300 16" $WINDOW_COLOUR) > 200)) ||
    e2e_fail "no title drawn at the top of sheet III"
e2e_alive || e2e_fail "the program ended in the tasks window"
echo "[$E2E_TEST] ok"
