#!/usr/bin/env bash
# Under the address-space limits an admin sets, the program draws a lesson: painting takes no
# threads that might fail to start. Driven by the keyboard alone, with no session bus, so that
# nothing but the program's own work needs the memory.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

W="Модели"
WINDOW_COLOUR=207,239,207

for limit_mb in 500 300; do
    (
        ulimit -v $((limit_mb * 1024))
        exec env -u DBUS_SESSION_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS=disabled: "$QUORVEL"
    ) >"$E2E_SHOTS/$E2E_TEST-$limit_mb.log" 2>&1 &
    APP_PID=$!
    MAIN_WID=$(e2e_window Quorvel 20) || e2e_fail "no main window under a $limit_mb MB limit"
    xdotool windowactivate --sync "$MAIN_WID"
    e2e_key Tab space # "Модели"
    WID=$(e2e_window "$W" 10) || e2e_fail "no models window under a $limit_mb MB limit"
    xdotool windowactivate --sync "$WID"
    e2e_key alt Return Return # "Примеры моделей", "I. Спрос"
    read -r x y w h < <(e2e_window_rect "$WID")
    # What the grid draws covers the window colour.
    before=$(e2e_count_colour "$(e2e_shot "$limit_mb-chosen")" "$x" "$y" "$w" "$h" $WINDOW_COLOUR)
    e2e_key shift+Tab space # "Сетка", the last in tab order that takes the focus
    sleep 1
    e2e_alive || e2e_fail "the program ended under a $limit_mb MB limit: $(cat "$E2E_SHOTS/$E2E_TEST-$limit_mb.log")"
    after=$(e2e_count_colour "$(e2e_shot "$limit_mb-grid")" "$x" "$y" "$w" "$h" $WINDOW_COLOUR)
    ((before > after + 500)) ||
        e2e_fail "no grid drawn under a $limit_mb MB limit ($before pixels of window colour before, $after after)"
    kill "$APP_PID"
    wait "$APP_PID" 2>/dev/null
    APP_PID=""
done
echo "[$E2E_TEST] ok"
