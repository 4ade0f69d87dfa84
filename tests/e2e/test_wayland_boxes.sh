#!/usr/bin/env bash
# On Wayland a modal box belongs to the window it was opened from: its xdg_toplevel names that
# window's as its parent (the main window's, the models window's), so the compositor keeps it above that window and a click there
# cannot bury it. weston's headless backend takes no input from outside, so the box is opened and
# answered through AT-SPI, and its place in the window tree is read from the protocol log.
E2E_WAYLAND=1
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

# Prints "id title parent" for each xdg_toplevel of the log, in the order they were made; the
# parent is the id of the toplevel it was given, or "-". Ids are reused once destroyed, so each
# toplevel is known by its latest making.
toplevels() {
    awk '
        match($0, /-> xdg_surface@[0-9]+\.get_toplevel\(new id xdg_toplevel@[0-9]+\)/) {
            id = $0; sub(/.*new id xdg_toplevel@/, "", id); sub(/\).*/, "", id)
            n++; ids[n] = id; latest[id] = n; title[n] = ""; parent[n] = "-"; next
        }
        match($0, /-> xdg_toplevel@[0-9]+\.set_parent\(xdg_toplevel@[0-9]+\)/) {
            id = $0; sub(/.*-> xdg_toplevel@/, "", id); sub(/\..*/, "", id)
            p = $0; sub(/.*set_parent\(xdg_toplevel@/, "", p); sub(/\).*/, "", p)
            parent[latest[id]] = p; next
        }
        match($0, /-> xdg_toplevel@[0-9]+\.set_title\(/) {
            id = $0; sub(/.*-> xdg_toplevel@/, "", id); sub(/\..*/, "", id)
            t = $0; sub(/.*set_title\("/, "", t); sub(/"\).*/, "", t)
            title[latest[id]] = t
        }
        END { for (i = 1; i <= n; i++) print ids[i], title[i], parent[i] }
    ' "$E2E_WAYLAND_LOG"
}

# Waits for a toplevel titled $1 and prints its line.
wait_toplevel() {
    local line
    for _ in $(seq 100); do
        line=$(toplevels | awk -v t="$1" '$2 == t' | tail -n 1)
        [[ -n $line ]] && { echo "$line"; return 0; }
        sleep 0.1
    done
    return 1
}

e2e_start_program
main=$(wait_toplevel Quorvel) || e2e_fail "the main window made no xdg_toplevel"
read -r main_id _ main_parent <<<"$main"
[[ $main_parent == - ]] || e2e_fail "the main window has a parent: $main"

# "Выход" asks first: the box is the confirmation.
e2e_atspi --window Quorvel --role "push button" press "Выход" || e2e_fail "no \"Выход\" button"
e2e_atspi --window-role dialog --role "push button" --timeout 10 wait "No" ||
    e2e_fail "the exit confirmation did not open"
box=$(wait_toplevel Confirm) || e2e_fail "the box made no xdg_toplevel"
read -r box_id _ box_parent <<<"$box"
[[ $box_parent == "$main_id" ]] ||
    e2e_fail "the box (xdg_toplevel@$box_id) has parent '$box_parent', not the main window's xdg_toplevel@$main_id"

# Waits until the protocol log shows xdg_toplevel $1 destroyed; $2 says what should have done it.
expect_closed() {
    for _ in $(seq 50); do
        grep -q -- "-> xdg_toplevel@$1.destroy()" "$E2E_WAYLAND_LOG" && return 0
        sleep 0.1
    done
    e2e_fail "$2 did not close the box"
}

e2e_atspi --window-role dialog --role "push button" press "No" || e2e_fail "the box has no \"No\""
expect_closed "$box_id" "\"No\""
sleep 0.3
e2e_alive || e2e_fail "the program ended on \"No\""

# A box opened from the models window belongs to that window: the empty price field's message.
W="Модели"
e2e_atspi --window Quorvel --role "push button" press "Модели" || e2e_fail "no \"Модели\" button"
models=$(wait_toplevel "$W") || e2e_fail "the models window made no xdg_toplevel"
read -r models_id _ <<<"$models"
e2e_atspi --window "$W" --role "menu item" --any press "I. Спрос" || e2e_fail "no \"I. Спрос\""
e2e_atspi --window "$W" --role "push button" --timeout 5 wait "Сетка" || e2e_fail "no demand lesson"
e2e_atspi --window "$W" --role "push button" press "Сетка" || e2e_fail "no \"Сетка\""
e2e_expect_button "$W" "Спрос при сложившемся уровне цен" enabled "after the grid"
e2e_atspi --window "$W" --role "push button" press "Спрос при сложившемся уровне цен" ||
    e2e_fail "no demand line button"
e2e_expect_button "$W" "составляет" enabled "after the demand line"
e2e_atspi --window "$W" --role "push button" --state enabled press "составляет" ||
    e2e_fail "no \"составляет\""
e2e_atspi --window Quorvel --window-role dialog --role "push button" --timeout 10 wait OK ||
    e2e_fail "the empty price field made no box"
box=$(wait_toplevel Quorvel) || e2e_fail "the message box made no xdg_toplevel"
read -r box_id _ box_parent <<<"$box"
[[ $box_id != "$main_id" ]] || e2e_fail "the message box made no xdg_toplevel of its own"
[[ $box_parent == "$models_id" ]] ||
    e2e_fail "the message box (xdg_toplevel@$box_id) has parent '$box_parent', not the models window's xdg_toplevel@$models_id"
e2e_atspi --window-role dialog --role "push button" press "OK" || e2e_fail "the box has no OK"
expect_closed "$box_id" "OK"
e2e_alive || e2e_fail "the program ended on OK"
echo "[$E2E_TEST] ok"
