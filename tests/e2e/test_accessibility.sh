#!/usr/bin/env bash
# Every control of the three windows as assistive technology reads it over AT-SPI: its role, its
# caption or text as the name (blanks and CR line breaks kept), its place and whether it shows,
# is enabled and takes the focus, compared after each step of a lesson and of the tasks window
# with what that step must leave behind. The steps are taken by keyboard wherever the program
# offers one: Alt into the menu bar, arrows and Enter in the menus, Tab along the enabled buttons
# and edit fields in tab order, Space and Enter on the focused button.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

CR=$'\r'

# --- The expected state of a window's controls -----------------------------------------------
# Each control is "Form.Name"; its parent is a group box of the same form or none. Handlers'
# steps below set VIS, EN and CAP as the program's handlers must; expect_controls compares the
# result with what AT-SPI shows. A control made on the client but lying on a group box made before
# it is read inside that box (READ), after the box's own.
declare -A ROLE=() PARENT=() READ=() RECT=() CAP=() VIS=() EN=() MENU=() LABEL=()
declare -a IDS=()

# control FORM.NAME ROLE PARENT "LEFT TOP WIDTH HEIGHT" CAPTION VISIBLE (1 or 0)
control() {
    IDS+=("$1")
    ROLE[$1]=$2 PARENT[$1]=$3 RECT[$1]=$4 CAP[$1]=$5 VIS[$1]=$6 EN[$1]=1
}
show() { local f=$1 c; shift; for c; do VIS[$f.$c]=1; done; }
hide() { local f=$1 c; shift; for c; do VIS[$f.$c]=0; done; }
enable() { local f=$1 c; shift; for c; do EN[$f.$c]=1; done; }
disable() { local f=$1 c; shift; for c; do EN[$f.$c]=0; done; }
caption() { CAP[$1.$2]=$3; }
read_in() { local f=$1 box=$2 c; shift 2; for c; do READ[$f.$c]=$box; done; }

trim() {
    local s=$1
    s=${s#"${s%%[![:space:]]*}"}
    printf %s "${s%"${s##*[![:space:]]}"}"
}

# Backslash, CR and LF as atspi.py writes them.
esc() {
    local s=${1//\\/\\\\}
    s=${s//$'\r'/\\r}
    printf %s "${s//$'\n'/\\n}"
}

# The accessible name of control $1 (FORM.NAME): an edit field's is its caption panel's.
model_name() {
    if [[ ${ROLE[$1]} == text ]]; then
        trim "${CAP[${1%%.*}.${LABEL[$1]}]}"
    else
        printf %s "${CAP[$1]}"
    fi
}

expected_lines() { # FORM
    local id parent holder showing states
    for id in "${IDS[@]}"; do
        [[ $id == "$1".* ]] || continue
        parent=${PARENT[$id]}
        showing=${VIS[$id]}
        [[ -n $parent && ${VIS[$1.$parent]} == 0 ]] && showing=0
        states=""
        [[ $showing == 1 ]] && states="showing"
        [[ ${EN[$id]} == 1 ]] && states+="${states:+ }enabled"
        [[ ${ROLE[$id]} == "push button" || ${ROLE[$id]} == text ]] && states+="${states:+ }focusable"
        holder=${READ[$id]:-$parent}
        if [[ -n $holder ]]; then
            parent="${ROLE[$1.$holder]} $(esc "${CAP[$1.$holder]}")"
        else
            parent=client
        fi
        # An edit field is named by its caption panel; what is typed is its text.
        local name text=""
        name=$(model_name "$id")
        if [[ ${ROLE[$id]} == text ]]; then
            [[ ${CAP[$id]} == "$name" ]] || text="|text=$(esc "${CAP[$id]}")"
        fi
        printf '%s|%s|%s|%s|%s%s\n' "$parent" "${ROLE[$id]}" "$(esc "$name")" \
            "$([[ $showing == 1 ]] && echo "${RECT[$id]}" || echo -)" "$states" "$text"
    done
    printf '%s' "${MENU[$1]}"
}

# Fails unless the controls of window $2 (form $1) read as the model says, after step $3.
expect_controls() {
    local report
    report=$(expected_lines "$1" | e2e_atspi --window "$2" --timeout 5 expect 2>&1) ||
        e2e_fail "$3: $report"
}

# Fails unless window $2 reads form $1's controls $4... in this order, whatever it reads between
# them (step $3).
expect_reading() {
    local form=$1 window=$2 when=$3 lines id line at=0 n
    shift 3
    lines=$(e2e_atspi --window "$window" reading) || e2e_fail "$when: the reading order of \"$window\" not read"
    for id; do
        line="${ROLE[$form.$id]}|$(esc "$(model_name "$form.$id")")|${RECT[$form.$id]}"
        n=$(tail -n +"$((at + 1))" <<<"$lines" | grep -nxF -m1 -- "$line" | cut -d: -f1)
        [[ -n $n ]] || e2e_fail "$when: $id ($line) is not read after $* before it; read: $lines"
        at=$((at + n))
    done
}

# Fails unless every accessible of the program has its children name it as their parent and
# tell their own index (step $1): a screen reader walks both ways.
expect_links() {
    local report
    report=$(e2e_atspi links 2>&1) || e2e_fail "$1: the tree's links disagree: $report"
}

# Prints form $1's control $2's rectangle on the screen.
screen_rect() {
    local x y w h
    read -r x y w h <<<"${RECT[$1.$2]}"
    echo "$((CX + x)) $((CY + y)) $w $h"
}

# Fails unless the focused control of window $2 is control $3 of form $1 (by its place).
expect_focus() {
    e2e_expect_output "$(screen_rect "$1" "$3")" 5 "focus on $3 ($4)" \
        e2e_atspi --window "$2" --role "${ROLE[$1.$3]}" --state focused extents
}

# Tab walks form $1's controls $4... in this cycle, starting from the focused one (window $2).
expect_tab_cycle() {
    local form=$1 window=$2 when=$3 at i k n
    shift 3
    n=$#
    local cycle=("$@")
    # The menu bar may hold the focus for a moment after a menu choice from the keyboard.
    for _ in $(seq 25); do
        at=$(e2e_atspi --window "$window" --state focused extents)
        for ((i = 0; i < n; i++)); do
            [[ $(screen_rect "$form" "${cycle[i]}") == "$at" ]] && break 2
        done
        sleep 0.2
    done
    ((i < n)) || e2e_fail "the focus $when is on none of ${cycle[*]} but at '$at'"
    for ((k = 1; k <= n; k++)); do
        e2e_key Tab
        expect_focus "$form" "$window" "${cycle[(i + k) % n]}" "Tab $when"
    done
}

# Presses Tab until control $3 of form $1 has the focus in window $2 (at most $4 times).
tab_to() {
    local want
    want=$(screen_rect "$1" "$3")
    for _ in $(seq "$4"); do
        [[ $(e2e_atspi --window "$2" --role "${ROLE[$1.$3]}" --state focused extents 2>/dev/null) == "$want" ]] &&
            return 0
        e2e_key Tab
    done
    e2e_fail "Tab does not reach $3 in window \"$2\""
}

# The same, when the focus must be on the cycle's first control ($4).
expect_tab_walk() {
    expect_focus "$1" "$2" "$4" "$3"
    expect_tab_cycle "$@"
}

# A menu choice by keyboard: Alt selects the menu bar's first item, then the keys given.
menu_keys() {
    e2e_key alt
    e2e_key "$@"
}

# The chart's description in window $W, LF written \n.
chart_description() { e2e_atspi --window "$W" --role image description "График"; }

# Runs the command $2... while listening for the program's events of the types $1 (atspi.py
# listen) until the events in HEARD (an array of lines) have come, for 3 seconds at most; prints
# what was heard.
heard_during() {
    local types=$1 log pid line until=()
    shift
    for line in "${HEARD[@]}"; do until+=(--until "$line"); done
    log=$(mktemp)
    e2e_atspi --timeout 3 "${until[@]}" listen "$types" >"$log" 2>&1 &
    pid=$!
    for _ in $(seq 50); do grep -q '^ready' "$log" && break; sleep 0.1; done
    sleep 0.5 # the program hears of the new listener
    "$@"
    wait "$pid"
    cat "$log"
    rm -f "$log"
}

# Fails unless the lines $1 hold the line $2 (the event heard for step $3).
expect_heard() {
    grep -qxF -- "$2" <<<"$1" || e2e_fail "$3: no '$2' among the events heard: $1"
}

# Sheet text from rows of text and the count of CRs after each.
sheet() {
    local out=""
    while (($#)); do
        out+=$1
        for ((i = 0; i < $2; i++)); do out+=$CR; done
        shift 2
    done
    printf %s "$out"
}

# --- Main window ----------------------------------------------------------------------------
control Form1.Label1 label "" "72 72 689 81" '     Вас приветствует программа   "Quorvel"' 1
control Form1.Label2 label "" "224 176 361 33" "Для начала работы нажмите одну из клавиш" 1
control Form1.Button1 "push button" "" "272 480 257 41" "Выход" 1
control Form1.Button2 "push button" "" "272 256 257 41" "Модели" 1
control Form1.Button3 "push button" "" "272 328 257 41" "Задания" 1
control Form1.Button4 "push button" "" "272 400 257 41" "Справка" 1
# The texts of the last three About items are the program's own; they only have to be there.
MENU[Form1]='menu bar|menu item|Модели|.|showing enabled
menu bar|menu item|Задания|.|showing enabled
menu bar|menu item|Справка|.|showing enabled
menu bar|menu item|Выход|.|showing enabled
menu bar|menu item|О программе  |.|showing enabled
menu item О программе  |menu item|"Quorvel"|.|enabled
menu item О программе  |menu item|Версия 1.0|.|enabled
menu item О программе  |menu item|*|.|enabled
menu item О программе  |menu item|*|.|enabled
menu item О программе  |menu item|*|.|enabled
'

e2e_start_program
e2e_client_origin Quorvel "Выход" 272 480
expect_controls Form1 Quorvel "main window at start"
expect_links "the main window at start"
expect_tab_walk Form1 Quorvel "in the main window" Button1 Button2 Button3 Button4
e2e_key Tab
expect_focus Form1 Quorvel Button2 "before opening the models window"
e2e_key space
e2e_window "Модели" 5 >/dev/null || e2e_fail "Space on \"Модели\" did not open the models window"

# --- Models window --------------------------------------------------------------------------
M=Form2
control $M.Label1 label "" "192 80 * *" 'Выберите в Меню из "Примеры моделей" название нужной модели' 1
control $M.Label3 label "" "24 16 81 17" " Начало >" 0
# The photograph is decoration, out of the tree; the chart stands in it as one graphic.
control $M.Chart image "" "0 0 806 558" "График" 1
control $M.GroupBox3 panel "" "24 360 289 129" "" 0
control $M.GroupBox2 panel "" "24 208 289 129" "" 0
control $M.GroupBox1 panel "" "24 56 761 113" "" 0
control $M.Button1 "push button" "" "584 504 163 25" "Выход" 1
control $M.Button2 "push button" "" "352 504 193 25" "Сброс" 0
control $M.Button3 "push button" "" "48 128 89 25" "составляет" 0
control $M.Button4 "push button" "" "360 16 305 25" "Спрос при сложившемся уровне цен" 0
control $M.Edit1 text "" "224 88 41 21" "" 0
LABEL[$M.Edit1]=Panel1
control $M.Button5 "push button" "" "296 80 217 25" "Величина спроса увеличилась" 0
control $M.Button6 "push button" "" "296 120 217 25" "Bеличина спроса уменьшилась" 0 # Latin B
control $M.Button7 "push button" "" "96 240 145 25" "Спрос вырос" 0
control $M.Button8 "push button" "" "96 280 145 25" "Спрос понизился" 0
control $M.Button9 "push button" "" "80 392 185 25" "Эластичный спрос" 0
control $M.Button10 "push button" "" "80 432 185 25" "Неэластичный спрос" 0
control $M.Button11 "push button" "" "144 16 121 25" "Сетка" 0
control $M.Label2 label "" "432 192 273 25" "" 0 # the status panel
control $M.Button13 "push button" "" "376 24 305 25" "Предложение при сложившемся уровне цен" 0
control $M.Button14 "push button" "" "88 400 193 25" "Предложение выросло" 0
control $M.Button15 "push button" "" "88 440 193 25" "Предложение уменьшилось" 0
control $M.Button16 "push button" "" "112 248 201 25" "Эластичное предложение" 0
control $M.Button17 "push button" "" "112 288 201 25" "Неэластичное предложение" 0
control $M.Button18 "push button" "" "272 88 257 25" "Величина предложения увеличилась" 0
control $M.Button19 "push button" "" "272 128 257 25" "Величина предложения уменьшилась" 0
control $M.Button20 "push button" "" "64 136 89 25" "составляет" 0
control $M.Button22 "push button" "" "168 24 113 25" "Сетка" 0
control $M.Button23 "push button" "" "160 16 113 25" "Сетка" 0
control $M.Button24 "push button" "" "320 16 177 25" "График спроса" 0
control $M.Button25 "push button" "" "552 16 185 25" "График предложения" 0
control $M.Panel9 label GroupBox1 "104 80 609 33" "" 0
control $M.Panel10 label GroupBox1 "104 128 617 33" "" 0
control $M.Panel1 label GroupBox1 "32 88 185 25" "" 0
control $M.Panel2 label GroupBox1 "176 128 89 25" "" 0
control $M.Panel7 label GroupBox1 "536 88 185 25" "" 1
control $M.Panel8 label GroupBox1 "680 128 89 25" "" 1
control $M.Button12 "push button" GroupBox1 "544 128 89 25" "составляет" 1
control $M.Edit2 text GroupBox1 "728 88 49 24" "" 1
LABEL[$M.Edit2]=Panel7
control $M.Button21 "push button" GroupBox1 "568 136 81 25" "составляет" 0
control $M.Panel3 label GroupBox2 "48 248 17 17" "" 1
control $M.Panel4 label GroupBox2 "48 288 17 17" "" 1
control $M.Panel5 label GroupBox3 "40 400 17 17" "" 1
control $M.Panel6 label GroupBox3 "40 440 17 17" "" 1
read_in $M GroupBox1 Edit1 Button3 Button5 Button6 Button18 Button19 Button20
read_in $M GroupBox2 Button7 Button8 Button16 Button17
read_in $M GroupBox3 Button9 Button10 Button14 Button15
MENU[$M]='menu bar|menu item|Примеры моделей|.|showing enabled
menu item Примеры моделей|menu item|I. Спрос|.|enabled
menu item Примеры моделей|menu item|2. Предложение|.|enabled
menu item Примеры моделей|menu item|3. Равновесие спроса и предложения|.|enabled
menu bar|menu item|Выход|.|showing enabled
'

W="Модели"
e2e_client_origin "$W" "Выход" 584 504
expect_controls $M "$W" "models window at start"
expect_tab_walk $M "$W" "on the start screen" Button1

# "I. Спрос", from the keyboard: Alt, Down opens "Примеры моделей" at its first item, Enter.
menu_keys Down Return
show $M Button{2..12} Edit1 Edit2 GroupBox1 GroupBox2 GroupBox3 Panel{1..8} Label2 Label3
hide $M Button{13..25} Image1 Panel9 Panel10 Label1
caption $M GroupBox1 "Измерение и изменение величины спроса"
caption $M GroupBox2 "Изменение спроса"
caption $M GroupBox3 "Эластичность спроса по цене"
caption $M Panel1 "Величина спроса при цене"
caption $M Panel7 "Цена при величине спроса"
caption $M Label2 ""
disable $M Button{3..10} Button12 Edit1 Edit2
expect_controls $M "$W" "after \"I. Спрос\""
expect_tab_walk $M "$W" "after \"I. Спрос\"" Button1 Button2 Button11

# "Сетка" by Space.
e2e_key Tab Tab
e2e_key space
hide $M Label3
enable $M Button4 Button9 Button10
expect_controls $M "$W" "after the demand grid"
expect_tab_walk $M "$W" "after the demand grid" Button11 Button1 Button2 Button4 Button9 Button10

# "Спрос при сложившемся уровне цен" by Enter.
e2e_key Tab Tab Tab
e2e_key Return
show $M Label2
caption $M Label2 "График спроса"
enable $M Button3 Button5 Button6 Button7 Button8 Button12 Edit1 Edit2
disable $M Button10 Button9
expect_controls $M "$W" "after the demand line"
# The chart tells what is drawn, in the grid's units; the fields are tied to their captions.
desc=$(chart_description) || e2e_fail "the chart has no description"
[[ $desc == "Сетка: по горизонтали Спрос(Q),шт. от 0 до 90, по вертикали Цена(P),руб. от 0 до 50, пунктир через каждые 10.\nСпрос: чёрная линия от 50 руб. и 8"[.,]"75 шт. до 7"[.,]"5 руб. и 94"[.,]"25 шт." ]] ||
    e2e_fail "the chart after the demand line reads '$desc'"
for pair in "Величина спроса при цене" "Цена при величине спроса"; do
    e2e_expect_eq "$(e2e_atspi --window "$W" --role text relations "$pair")" \
        "labelled-by label $pair" "the field named \"$pair\""
    e2e_expect_eq "$(e2e_atspi --window "$W" --role label relations "$pair")" \
        "label-for text $pair" "the caption panel \"$pair\""
done
expect_tab_walk $M "$W" "after the demand line" Button4 Edit1 Button5 Button6 Button7 Button8 \
    Button12 Edit2 Button11 Button1 Button2 Button3

# Both calculators from the keyboard: type into the field, Shift+Tab back to its button.
e2e_key Tab
xdotool type --delay 50 30
e2e_key shift+Tab shift+Tab
expect_focus $M "$W" Button3 "before the quantity calculator"
# The answer is told aloud: its text changes in place and its name with it.
HEARD=("object:text-changed:insert|label|50|50" "object:property-change:accessible-name|label|50|")
heard=$(heard_during "object:text-changed,object:property-change:accessible-name" e2e_key space)
expect_heard "$heard" "${HEARD[0]}" "the quantity calculator's answer"
expect_heard "$heard" "${HEARD[1]}" "the answer's name"
for _ in 1 2 3 4 5 6 7 8; do e2e_key Tab; done
expect_focus $M "$W" Edit2 "before typing the quantity"
xdotool type --delay 50 20
e2e_key shift+Tab
e2e_key Return
caption $M Edit1 30
caption $M Panel2 50
caption $M Edit2 20
caption $M Panel8 45
expect_controls $M "$W" "after both demand calculators"
# Each answer is read after its field and its button.
expect_reading $M "$W" "the quantity calculator" Edit1 Button3 Panel2
expect_reading $M "$W" "the price calculator" Edit2 Button12 Panel8
expect_links "after both demand calculators"

# A long entry reads whole over the text interface, though the field lays out only a part.
LONG=$(yes 0123456789 | head -n 1000 | tr -d '\n')
FIELD="Величина спроса при цене"
printf '%s' "$LONG" | e2e_atspi --window "$W" --role text settext "$FIELD" ||
    e2e_fail "no 10,000 characters put into the price's field"
got=$(e2e_atspi --window "$W" --role text text "$FIELD") || e2e_fail "the price's field not found"
e2e_expect_eq "${#got}" 10000 "characters of a 10,000-character entry over the text interface"
[[ $got == "$LONG" ]] || e2e_fail "the long entry read back differs: ${got:0:40}...${got: -40}"
printf 30 | e2e_atspi --window "$W" --role text settext "$FIELD" || e2e_fail "the entry not put back"
expect_controls $M "$W" "after the long entry was put back"

# "2. Предложение": the numbers stay, under the supply captions.
menu_keys Down Down Return
hide $M Button{3..12} Button23 Button24 Button25 Image1 Panel9 Panel10 Label1
show $M Button2 Button{13..22} Edit1 Edit2 GroupBox1 GroupBox2 GroupBox3 Panel{1..8} Label2 Label3
caption $M GroupBox1 "Измерение и изменение величины предложения"
caption $M GroupBox2 "Эластичность предложения по цене"
caption $M GroupBox3 "Изменение предложения"
caption $M Panel1 "Величина предложения при цене"
caption $M Panel7 "Цена при величине предложения"
caption $M Label2 ""
disable $M Button{13..21} Edit1 Edit2
expect_controls $M "$W" "after \"2. Предложение\""

# "Сетка", the supply line and the price calculator through their press actions.
e2e_atspi --window "$W" --role "push button" --contains "$((CX + 200)),$((CY + 30))" press "Сетка" ||
    e2e_fail "no supply \"Сетка\" to press"
hide $M Label3
enable $M Button13 Button16 Button17
expect_controls $M "$W" "after the supply grid"
e2e_atspi --window "$W" --role "push button" press "Предложение при сложившемся уровне цен" ||
    e2e_fail "no supply line button to press"
caption $M Label2 "График предложения"
enable $M Button14 Button15 Button18 Button19 Button20 Button21 Edit1 Edit2
disable $M Button16 Button17
expect_controls $M "$W" "after the supply line"
e2e_atspi --window "$W" --role "push button" --contains "$((CX + 600)),$((CY + 150))" press "составляет" ||
    e2e_fail "no supply price calculator to press"
caption $M Panel8 15
expect_controls $M "$W" "after the supply price calculator"
expect_reading $M "$W" "the supply quantity calculator" Edit1 Button20 Panel2
expect_reading $M "$W" "the supply price calculator" Edit2 Button21 Panel8

# "3. Равновесие спроса и предложения" up to the market and a demand shift.
menu_keys Down Down Down Return
show $M Button2 Button7 Button8 Button14 Button15 Button23 Button24 Button25
hide $M Button3 Button4 Button5 Button6 Button9 Button10 Button11 Button12 Button13 Button{16..22}
hide $M Panel1 Panel2 Panel7 Panel8 Edit1 Edit2 Image1 Label1
show $M Label2 Label3 Panel3 Panel4 Panel5 Panel6 Panel9 Panel10 GroupBox1 GroupBox2 GroupBox3
caption $M Label2 ""
caption $M Panel9 ""
caption $M Panel10 ""
caption $M GroupBox1 "Измерение и изменение равновесной цены"
caption $M GroupBox2 "Изменение спроса"
caption $M GroupBox3 "Изменение предложения"
disable $M Button7 Button8 Button14 Button15 Button25 Button24
expect_controls $M "$W" "after \"3. Равновесие спроса и предложения\""
expect_tab_cycle $M "$W" "in the equilibrium lesson" Button1 Button2 Button23
for step in "Сетка" "График спроса" "График предложения"; do
    e2e_atspi --window "$W" --role "push button" --state enabled press "$step" ||
        e2e_fail "\"$step\" cannot be pressed in the equilibrium lesson"
    e2e_atspi --window "$W" --role "push button" --state enabled --timeout 2 wait "$step"
done
hide $M Label3
enable $M Button24 Button25 Button7 Button8 Button14 Button15
caption $M Label2 "Равновесие спроса и предложения"
caption $M Panel9 "Равновесная цена составляет 30 руб., равновесное кол-во товара 50 шт."
expect_controls $M "$W" "after the equilibrium market"
expect_tab_cycle $M "$W" "in the equilibrium market" Button1 Button2 Button7 Button8 Button14 Button15 \
    Button23 Button24 Button25
# "Спрос вырос" by Space disables itself; a second Space must not press its twin, and Tab goes on
# from its place, to "Спрос понизился".
tab_to $M "$W" Button7 9
before=$(chart_description)
HEARD=("object:property-change:accessible-description|image|График|")
heard=$(heard_during "object:property-change:accessible-description" e2e_key space)
expect_heard "$heard" "${HEARD[0]}" "the chart after a shift"
desc=$(chart_description)
[[ $before != *"Спрос вырос"* && $desc == "$before\nСпрос вырос, сдвинутый спрос: красная пунктирная линия от 50 руб. и 28"[.,]"75 шт. до 7"[.,]"5 руб. и 114"[.,]"25 шт." ]] ||
    e2e_fail "the chart after \"Спрос вырос\" reads '$desc' (before: '$before')"
disable $M Button7
caption $M Panel10 "Равновесная цена увеличилась (до 35 руб.), кол-во товара увеличилось (до 60 шт.)"
expect_controls $M "$W" "after \"Спрос вырос\" in the equilibrium lesson"
expect_reading $M "$W" "the equilibrium panels" Button23 Button24 Button25 Panel9 Panel10
expect_links "in the equilibrium lesson"
e2e_key space
expect_controls $M "$W" "after a second Space on \"Спрос вырос\""
e2e_key Tab
expect_focus $M "$W" Button8 "Tab after \"Спрос вырос\" disabled itself"
expect_tab_cycle $M "$W" "after \"Спрос вырос\"" Button1 Button2 Button8 Button14 Button15 Button23 \
    Button24 Button25

e2e_atspi --window "$W" --role "push button" press "Сброс" || e2e_fail "no \"Сброс\""
disable $M Button{3..10} Button{12..21} Button24 Button25 Edit1 Edit2
show $M Label3
caption $M Label2 ""
caption $M Panel2 ""
caption $M Panel8 ""
caption $M Panel9 ""
caption $M Panel10 ""
caption $M Edit1 ""
caption $M Edit2 ""
expect_controls $M "$W" "after \"Сброс\""

# The menu bar's "Выход" by keyboard: Alt, Right to it, Enter.
menu_keys Right Return
e2e_window_gone "$W" 5 || e2e_fail "the menu's \"Выход\" did not hide the models window"
show $M Image1 Label1
hide $M Button{2..25} Edit1 Edit2 GroupBox1 GroupBox2 GroupBox3 Label3 Label2 Panel{1..10}

# --- Tasks window, opened from the main window's menu ---------------------------------------
T=Form3
TITLE_I="Раздел I. Изменение и измерение спроса"
TITLE_II="Раздел II. Изменение и измерение предложения"
TITLE_III="Раздел III. Взаимодействие спроса и предложения"
control $T.Label4 label "" "144 48 * *" "Выберите в Меню или с помощью кнопок название требуемого раздела" 1
control $T.Label1 label "" "8 8 793 513" "$TITLE_I" 0
control $T.Label2 label "" "8 8 793 521" "$TITLE_II" 0
control $T.Label3 label "" "8 8 793 521" "$TITLE_III" 0
control $T.Button4 "push button" "" "448 304 345 41" "$TITLE_III" 1
control $T.Button3 "push button" "" "448 224 345 41" "$TITLE_II" 1
control $T.Button2 "push button" "" "448 144 345 41" "$TITLE_I" 1
control $T.Button1 "push button" "" "576 480 75 33" "Выход" 1
MENU[$T]='menu bar|menu item|Разделы|.|showing enabled
menu item Разделы|menu item|Раздел I. Измение и измерение спроса|.|enabled
menu item Разделы|menu item|Раздел II. Изменение и измерение предложения|.|enabled
menu item Разделы|menu item|Раздел III. Взаимодеймтвие  спроса  и  предложения|.|enabled
menu bar|menu item|Выход|.|showing enabled
'

SHEET_II=$CR$(sheet "$TITLE_II" 3 \
    "      1.Как изменится величина предложения при увеличении цены товара? Как это можно обяъснить?" 3 \
    "      2.Как изменится величина предложения при снижении цены товара? Как это можно обяъснить?" 3 \
    "      3. В чем различия между изменениями предложения и величины предложения?" 3 \
    "      4. Что произойдет с кривой предложения пшеницы при увеличении цен на минеральные удобрения?" 3 \
    "      5. Если кроссовки станут носить не только как спортивную, но и как повседневную обувь, как вероятнее всего отреагируют на это производители кроссовок? " 3 \
    "      6. Что произойдет с кривой предложения пшеницы при получении государственных дотаций?" 4 \
    "      7. Как изменится  предложение автомобилей при повышении цены на бензин?" 3 \
    "      8. Предположим, что в производстве стали внедрена новая технология, обеспечивающая экономию затрат. Что случится с предложением на рынке стали?" 3)
SHEET_III=$(sheet "$TITLE_III" 2 \
    "1. Как изменится равновесная цена, если спрос вырастет, а предложение не изменится? Чем это можно объяснить?" 2 \
    "2. Как изменится равновесная цена, если предложение увеличится, а спрос не изменится? Почему?" 2 \
    "3. Как изменится равновесная цена, если спрос уменьшится, а предложение увеличится? Какая ситуация на рынке будет наблюдаться?" 2 \
    "4. Как изменится равновесная цена, если спрос и предложение возрастут одновременно в равной степени?" 2 \
    "5. Как изменится равновесная цена, если спрос и предложение уменьшатся одновременно в равной степени?" 2 \
    "6. Как изменится равновесная цена, если спрос возрастет, а предложение уменьшится одновременно в равной степени?" 2 \
    "7. Известно, что накануне Нового года ажиотажный спрос на шампанское обычно приводит к повышению цены на него. Как могут повести себя производители шампанского в октябре-ноябре?" 2 \
    "8. Почему в разное время года цена на одни и те же товары изменяется?" 2 \
    "9. Предположим, что и апельсины, и мандарины продаются на одном том же национальном рынке. Предположим, что мандариновые рощи повреждены вредителями. Как это отразится на равновесных ценах и равновесных количествах товара: а) мандаринов, б) апельсинов?" 2 \
    "10. Цены на обувь упали. По какой причине это могло произойти?" 2 \
    '11. В приближении выборов мэр города обещает снизить в 2 раза цены на хлеб. Каковы ваши аргументы "за" и "против" этого обещания?' 2)
# Sheet I as its menu item builds it: "положение кривой спроса", the last sentence on a line of its own.
SHEET_I_MENU=$(sheet "$TITLE_I" 2 \
    "1. Как изменяется величина спроса при понижении цены? Чем это можно объяснить?" 2 \
    "2. Как изменяется величина спроса при повышении цена? Чем это можно объяснить" 2 \
    "3. В чем различия между изменениями спроса и величины спроса?" 2 \
    "4. В результате рекламной кампании население стало предпочитать кока-колу квасу. Что произойдет с кривой спроса на квас?" 2 \
    "5. Что произойдет с кривой спроса на популярную марку газированного напитка, если средствами массовой информации будет распространяться информация об ухудшении зрения в результате его применения?" 2 \
    "6. Как изменится положение кривой спроса на популярную марку жевательной резинки, если средствами массовой информации будут распространяться сведения об улучшении состояния зубов в результате ее использования?" 2 \
    "7. Возможна ли ситуация, при которой при росте цен на товар, спрос на него увеличивается? Свой ответ подтвердите примерами." 2 \
    '8. При одинаковом повышении цен на зубную пасту "Мечта" и ковры, спрос на кокай из этих товаров изменится сильнее? Почему?' 2 \
    "9. Предприятие, выпускающее рабочие тетради по экономике, добилось дотаций из государственного бюджета, что позволило снизить цены с 26 до 23 рублей. В результате спрос вырос с 300 до 360 штук.  Определите эластичность спроса по цене." 2 \
    "10. Цены на авиабилеты в мае выросли с 300 до 350 рублей, а спрос на них упал на 550 билетов при объеме продаж в апреле 1000 штук." 1 \
    "Определите эластичность спроса." 2)

# The main window has the focus back; its menu's "Задания" is the second item.
xdotool windowactivate --sync "$MAIN_WID" 2>/dev/null
menu_keys Right Return
W="Задания"
e2e_window "$W" 5 >/dev/null || e2e_fail "the main menu's \"Задания\" did not open the tasks window"
e2e_client_origin "$W" "Выход" 576 480
expect_controls $T "$W" "tasks window at start"
expect_tab_walk $T "$W" "in the tasks window" Button1 Button2 Button3 Button4

# Section II by its button, from the keyboard.
e2e_key Tab Tab
e2e_key space
hide $T Button2 Button3 Button4 Label1 Label3
show $T Label2
caption $T Label2 "$SHEET_II"
expect_controls $T "$W" "after section II by its button"
expect_links "the tasks window's section II"

# "Разделы" by keyboard shows section label I as soon as it drops down; then section III.
e2e_key alt
e2e_key Down
e2e_atspi --window "$W" --role label wait "$TITLE_I" || e2e_fail "opening \"Разделы\" did not show section label I"
e2e_key Down Down Return
hide $T Label1 Label2
show $T Label3
caption $T Label3 "$SHEET_III"
expect_controls $T "$W" "after section III from the menu"

menu_keys Down Return
hide $T Label2 Label3
show $T Label1
caption $T Label1 "$SHEET_I_MENU"
expect_controls $T "$W" "after section I from the menu"

# The menu bar's "Выход": the first screen comes back with the built sheets kept in their labels.
menu_keys Right Return
e2e_window_gone "$W" 5 || e2e_fail "the menu's \"Выход\" did not hide the tasks window"
hide $T Label1 Label2 Label3
show $T Button2 Button3 Button4
xdotool windowactivate --sync "$MAIN_WID" 2>/dev/null
menu_keys Right Return
e2e_window "$W" 5 >/dev/null || e2e_fail "the tasks window did not open again"
expect_controls $T "$W" "tasks window opened again"

# And the models window, left by its menu, comes back on its start screen.
xdotool windowactivate --sync "$MAIN_WID" 2>/dev/null
menu_keys Return
e2e_window "Модели" 5 >/dev/null || e2e_fail "the main menu's \"Модели\" did not open the models window"
expect_controls $M "Модели" "models window opened again"

e2e_alive || e2e_fail "the program ended during the walk"
echo "[$E2E_TEST] ok"
