#!/usr/bin/env bash
# Message boxes on a real screen, under the window manager's frame: 250 x typed into the demand
# lesson's price field make an error box that stays inside the screen with its text whole and
# its OK button in sight, that belongs to the models window, and Enter answers it even after a
# click on that window.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

W="Модели"
ENTRY=$(printf 'x%.0s' $(seq 250))
# The error quotes a long entry by its first characters and an ellipsis.
QUOTED=$(sed -n 's/.*kQuotedChars = \([0-9]*\);.*/\1/p' "$E2E_HERE/../../src/platform/numbers.h")
[[ -n $QUOTED ]] || e2e_fail "no kQuotedChars in numbers.h"
TEXT="'${ENTRY:0:QUOTED}…' is not a valid floating point value."

e2e_start_program
e2e_atspi --window Quorvel --role "push button" press "Модели" || e2e_fail "no \"Модели\" button"
models=$(e2e_window "$W" 5) || e2e_fail "the models window did not open"
e2e_client_origin "$W" "Выход" 584 504
at() { echo "$((CX + $1)),$((CY + $2))"; }
e2e_menu "$W" "Примеры моделей" "I. Спрос"
e2e_click_acc --window "$W" --role "push button" --contains "$(at 150 20)" "Сетка"
e2e_expect_button "$W" "Спрос при сложившемся уровне цен" enabled "after the grid"
e2e_click_acc --window "$W" --role "push button" "Спрос при сложившемся уровне цен"
e2e_atspi --window "$W" wait "График спроса" || e2e_fail "no demand line"

price_field=$(at 244 98)
e2e_click "${price_field%,*}" "${price_field#*,}"
xdotool type --delay 2 "$ENTRY"
e2e_expect_output "$ENTRY" 10 "price field text" \
    e2e_atspi --window "$W" --role text --contains "$price_field" text
e2e_click_acc --window "$W" --role "push button" --contains "$(at 90 140)" "составляет"

# The box: the visible window titled "Quorvel" that is not the main window.
box=""
for _ in $(seq 50); do
    for id in $(xdotool search --onlyvisible --name '^Quorvel$' 2>/dev/null); do
        [[ $id != "$MAIN_WID" ]] && box=$id
    done
    [[ -n $box ]] && break
    sleep 0.1
done
[[ -n $box ]] || e2e_fail "no error box for the long entry"
sleep 0.5 # the frame arrives, and the box is placed again
# The box belongs to the window it was opened from, so the window manager keeps it above that one.
owner=$(xprop -id "$box" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')
[[ -n $owner ]] && (($(printf '%d' "$owner") == models)) ||
    e2e_fail "the box is transient for '${owner:-nothing}', not the models window ($models)"
e2e_shot box >/dev/null

read -r fl fr ft fb < <(xprop -id "$box" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
[[ -n ${fb:-} ]] || e2e_fail "openbox gave the box no frame extents"
read -r x y w h < <(e2e_window_rect "$box")
left=$((x - fl)) top=$((y - ft)) right=$((x + w + fr)) bottom=$((y + h + fb))
((left >= 0 && top >= 0 && right <= E2E_SCREEN_W && bottom <= E2E_SCREEN_H)) ||
    e2e_fail "the box's frame ($left, $top)-($right, $bottom) is not inside the ${E2E_SCREEN_W} x ${E2E_SCREEN_H} screen"
read -r bx by bw bh < <(e2e_atspi --window Quorvel --window-role dialog --role "push button" extents OK) ||
    e2e_fail "the box has no OK button"
((bx >= x && by >= y && bx + bw <= x + w && by + bh <= y + h)) ||
    e2e_fail "the OK button ($bx, $by, $bw x $bh) is not inside the box ($x, $y, $w x $h)"
e2e_atspi --window Quorvel --window-role dialog --role label wait "$TEXT" ||
    e2e_fail "the box does not hold the whole text"

# A click on the models window's title bar leaves the box on top with the keyboard.
read -r mx my < <(e2e_frame_origin "$models")
e2e_click "$((mx + 200))" "$((my + 8))"
e2e_key Return
for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^Quorvel$' 2>/dev/null | grep -qx "$box" || break
    sleep 0.1
done
xdotool search --onlyvisible --name '^Quorvel$' 2>/dev/null | grep -qx "$box" &&
    e2e_fail "Enter did not answer the box"
e2e_alive || e2e_fail "the program ended"
echo "[$E2E_TEST] ok"
