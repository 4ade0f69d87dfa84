#!/usr/bin/env bash
# The real program's main window under Xvfb and openbox: centred at start with the focus on
# "Выход"; the exit confirmation by keyboard and mouse, where only "Yes" ends the program (code 0);
# F1 opens the help viewer at the main window's topic, or at the contents with a menu open; the
# close box and Alt+F4 end the program at once while the models or tasks window is open.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

HELP_FILE=$E2E_HERE/../../resources/Quorvel.hlp
topic_title() { awk -v n="$1" '$1 == "@topic" && $2 == n { $1 = $2 = ""; sub(/^ +/, ""); print; exit }' "$HELP_FILE"; }
MAIN_TOPIC=$(topic_title 1)
CONTENTS_TOPIC=$(topic_title 0)
[[ -n $MAIN_TOPIC && -n $CONTENTS_TOPIC ]] || e2e_fail "no topics 0 and 1 in $HELP_FILE"

# The confirmation box: its window, its question and its two buttons, "Yes" left of "No" and
# "Yes" the default.
expect_confirmation() {
    local box
    box=$(e2e_window Confirm 5) || e2e_fail "$1 did not open the confirmation box"
    e2e_expect_close_box_only "$box" "the confirmation box"
    e2e_atspi --window Confirm --role label wait "Вы действительно хотите закончить работу?" ||
        e2e_fail "the confirmation box lacks its question"
    local yes no
    yes=$(e2e_atspi --window Confirm --role "push button" extents Yes) || e2e_fail "no Yes button"
    no=$(e2e_atspi --window Confirm --role "push button" extents No) || e2e_fail "no No button"
    ((${yes%% *} < ${no%% *})) || e2e_fail "Yes ($yes) is not left of No ($no)"
    e2e_atspi --window Confirm --role "push button" --state default wait Yes ||
        e2e_fail "Yes is not the default button"
    e2e_atspi --window Confirm --role "push button" --not-state default wait No ||
        e2e_fail "No is marked as a default button"
}

expect_still_running() {
    e2e_window_gone Confirm 5 || e2e_fail "$1 did not close the confirmation box"
    sleep 0.5
    e2e_alive || e2e_fail "$1 ended the program"
    e2e_window Quorvel 2 >/dev/null || e2e_fail "the main window went away after $1"
}

expect_focus_on_exit() {
    e2e_atspi --window Quorvel --role "push button" --state focused wait "Выход" ||
        e2e_fail "the focus is not on \"Выход\" $1"
}

close_help_viewer() {
    e2e_click_acc --window "$1" --role "push button" "Закрыть"
    e2e_window_gone "$1" 5 || e2e_fail "the help viewer did not close"
    xdotool windowactivate --sync "$MAIN_WID"
    sleep 0.2
}

# --- Start: placement, control places, focus --------------------------------------------------
e2e_start_program
e2e_shot start >/dev/null

# Centring uses the classic outer size 796 x 602: (1280 - 796) / 2, (1024 - 602) / 2. Qt puts the
# window manager's frame at that point, but openbox's frame is thinner than the classic one
# (_NET_FRAME_EXTENTS: 1-pixel sides, a 20-pixel title bar, against 4-pixel sizing borders and
# a 21-pixel tool caption), so the frame may stand off by the difference of the two decorations.
read -r fl fr ft fb < <(xprop -id "$MAIN_WID" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
[[ -n ${fb:-} ]] || e2e_fail "openbox gave the main window no frame extents"
read -r fx fy < <(e2e_frame_origin "$MAIN_WID")
tol_x=$((4 > fl ? 4 - fl : fl - 4))
tol_y=$((21 > ft ? 21 - ft : ft - 21))
((fx >= 242 - tol_x && fx <= 242 + tol_x && fy >= 211 - tol_y && fy <= 211 + tol_y)) ||
    e2e_fail "main window frame at ($fx, $fy), expected (242, 211) within ($tol_x, $tol_y)"

# The window's icon reaches X at every size the icon theme has, for the task bar and the switcher
# to take theirs; Qt's X backend passes on none above 128 pixels.
icon_sizes=$(xprop -id "$MAIN_WID" _NET_WM_ICON | grep -oE 'Icon \([0-9]+ x [0-9]+\)' |
    sed -E 's/Icon \(([0-9]+) x.*/\1/' | sort -n | paste -sd ' ')
e2e_expect_eq "$icon_sizes" "16 22 24 32 48 64 128" "sizes of the main window's icon"

# The client area starts below the menu bar, inside the 5-pixel BorderWidth band; "Выход" stands
# at client (272, 480), 257 x 41.
read -r wx wy _ _ < <(e2e_window_rect "$MAIN_WID")
read -r _ _ _ menu_h < <(e2e_atspi --window Quorvel --role "menu bar" extents "") ||
    e2e_fail "no menu bar on the main window"
e2e_expect_eq "$(e2e_atspi --window Quorvel --role "push button" extents "Выход")" \
    "$((wx + 5 + 272)) $((wy + menu_h + 5 + 480)) 257 41" "place of \"Выход\" on the screen"
expect_focus_on_exit "at start"

# --- Exit confirmation: Enter opens it, Escape answers no ------------------------------------
e2e_key Return
expect_confirmation "Enter on \"Выход\""
e2e_shot confirm >/dev/null
e2e_key Escape
expect_still_running "Escape"
expect_focus_on_exit "after Escape in the confirmation"

# --- Space opens it too, "No" by the mouse keeps the program ---------------------------------
e2e_key space
expect_confirmation "Space on \"Выход\""
e2e_click_acc --window Confirm --role "push button" No
expect_still_running "No"

# --- F1: the main window's topic, or the contents while a menu is open -----------------------
e2e_expect_close_box_only "$MAIN_WID" "the main window"
e2e_key F1
viewer=$(e2e_window "$MAIN_TOPIC" 5) || e2e_fail "F1 did not open the help viewer at \"$MAIN_TOPIC\""
e2e_expect_close_box_only "$viewer" "the help viewer"
# Its text reads whole over AT-SPI: the topic's lines, the blank ones around them left out.
topic_text=$(awk '$1 == "@topic" { on = ($2 == 1); next } on' "$HELP_FILE" | sed '/./,$!d')
[[ -n $topic_text ]] || e2e_fail "topic 1 of $HELP_FILE has no text"
shown_text=$(e2e_atspi --window "$MAIN_TOPIC" --role text text "Справка") ||
    e2e_fail "the help viewer's text is not on AT-SPI"
e2e_expect_eq "$shown_text" "$topic_text" "the help viewer's text over AT-SPI"
e2e_shot help >/dev/null
close_help_viewer "$MAIN_TOPIC"

e2e_click_acc --window Quorvel --role "menu item" "О программе  "
e2e_atspi --role "menu item" wait '"Quorvel"' || e2e_fail "the About menu did not drop down"
e2e_shot about-menu >/dev/null
e2e_key F1
e2e_window "$CONTENTS_TOPIC" 5 >/dev/null ||
    e2e_fail "F1 in the About menu did not open the help viewer at \"$CONTENTS_TOPIC\""
close_help_viewer "$CONTENTS_TOPIC"
e2e_atspi --role "menu item" gone '"Quorvel"' || e2e_key Escape
e2e_alive || e2e_fail "the program ended during help"

# --- "Yes" ends the program with code 0 -------------------------------------------------------
expect_focus_on_exit "after help"
e2e_key Return
expect_confirmation "Enter on \"Выход\" after help"
e2e_click_acc --window Confirm --role "push button" Yes
e2e_wait_exit 5 || e2e_fail "\"Yes\" did not end the program"
e2e_expect_eq "$APP_RC" 0 "exit code after \"Yes\""

# --- The close box and Alt+F4 end it at once while another window is open --------------------
for case in "Модели close-box" "Задания alt+F4"; do
    read -r button how <<<"$case"
    e2e_start_program
    e2e_click_acc --window Quorvel --role "push button" "$button"
    e2e_window "$button" 5 >/dev/null || e2e_fail "\"$button\" did not open its window"
    # The other window, centred and wider, covers the main window: bring the main one up first.
    xdotool windowactivate --sync "$MAIN_WID"
    sleep 0.3
    if [[ $how == close-box ]]; then
        # openbox's close button is the last one of the title bar, at its right end.
        read -r fx fy < <(e2e_frame_origin "$MAIN_WID")
        read -r _ _ ww _ < <(e2e_window_rect "$MAIN_WID")
        e2e_click $((fx + fl + ww + fr - 11)) $((fy + ft / 2))
    else
        e2e_key alt+F4
    fi
    e2e_wait_exit 5 || e2e_fail "$how on the main window did not end the program beside \"$button\""
    e2e_expect_eq "$APP_RC" 0 "exit code after $how beside \"$button\""
done
echo "[$E2E_TEST] ok"
