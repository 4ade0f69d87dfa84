#!/usr/bin/env bash
# Under the address-space limits an admin sets, the program either draws a lesson or, where the
# memory runs out, says so in one Russian line and ends with a failure status: never a hang, never
# a crash; under 200 MB F1 opens a help file of a quarter million blank lines or of 2 MB of short
# lines. Painting takes no threads that might fail to start. Driven by the keyboard alone, with
# no session bus, so that nothing but the program's own work needs the memory.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

W="Модели"
WINDOW_COLOUR=207,239,207
OUT_OF_MEMORY="quorvel: недостаточно памяти, программа завершена."

# The program ended under a limit of $1 MB: it must have said why, and failed.
expect_out_of_memory() {
    local log=$E2E_SHOTS/$E2E_TEST-$1.log
    ((APP_RC != 0 && APP_RC < 128)) || e2e_fail "exit status $APP_RC under a $1 MB limit: $(cat "$log")"
    e2e_expect_eq "$(cat "$log")" "$OUT_OF_MEMORY" "what the program said as it ended under a $1 MB limit"
    e2e_log "under a $1 MB limit: out of memory, said so"
}

# The main window or the program's end within 20 s; 0 when the window came.
window_or_end() {
    for _ in $(seq 200); do
        MAIN_WID=$(xdotool search --onlyvisible --name "^Quorvel\$" 2>/dev/null | head -n 1)
        [[ -n $MAIN_WID ]] && return 0
        e2e_alive || { e2e_wait_exit 1; return 1; }
        sleep 0.1
    done
    e2e_fail "neither a main window nor an end in 20 s under a $1 MB limit"
}

for limit_mb in 100 150 200 300 500; do
    (
        ulimit -v $((limit_mb * 1024))
        exec env -u DBUS_SESSION_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS=disabled: "$QUORVEL"
    ) >"$E2E_SHOTS/$E2E_TEST-$limit_mb.log" 2>&1 &
    APP_PID=$!
    if ! window_or_end "$limit_mb"; then
        expect_out_of_memory "$limit_mb"
        continue
    fi
    xdotool windowactivate --sync "$MAIN_WID"
    e2e_key Tab space # "Модели"
    if ! WID=$(e2e_window "$W" 10); then
        e2e_wait_exit 5 || e2e_fail "no models window under a $limit_mb MB limit, and no end"
        expect_out_of_memory "$limit_mb"
        continue
    fi
    xdotool windowactivate --sync "$WID"
    e2e_key alt Return Return # "Примеры моделей", "I. Спрос"
    read -r x y w h < <(e2e_window_rect "$WID")
    # What the grid draws covers the window colour.
    before=$(e2e_count_colour "$(e2e_shot "$limit_mb-chosen")" "$x" "$y" "$w" "$h" $WINDOW_COLOUR)
    e2e_key shift+Tab space # "Сетка", the last in tab order that takes the focus
    sleep 1
    if ! e2e_alive; then
        e2e_wait_exit 1
        expect_out_of_memory "$limit_mb"
        continue
    fi
    after=$(e2e_count_colour "$(e2e_shot "$limit_mb-grid")" "$x" "$y" "$w" "$h" $WINDOW_COLOUR)
    ((before > after + 500)) ||
        e2e_fail "no grid drawn under a $limit_mb MB limit ($before pixels of window colour before, $after after)"
    kill "$APP_PID"
    wait "$APP_PID" 2>/dev/null
    APP_PID=""
    e2e_log "under a $limit_mb MB limit: a lesson drawn"
done
# The program copied beside a help file of its own, the file's topic of the main window large.
HELP_DIR=$(mktemp -d /tmp/quorvel-help.XXXXXX) || e2e_fail "no temporary folder"
trap 'e2e_cleanup; rm -rf "$HELP_DIR"' EXIT
cp "$QUORVEL" "$HELP_DIR/quorvel"
for shape in blank short; do
    {
        echo "@topic 1 Большая справка"
        echo "начало"
        if [[ $shape == blank ]]; then
            head -c $((256 * 1024)) /dev/zero | tr '\0' '\n'
        else
            yes ab | head -n $((2 * 1024 * 1024 / 3))
        fi
        echo "конец"
    } >"$HELP_DIR/Quorvel.hlp"
    (
        ulimit -v $((200 * 1024))
        exec env -u DBUS_SESSION_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS=disabled: "$HELP_DIR/quorvel"
    ) >"$E2E_SHOTS/$E2E_TEST-help-$shape.log" 2>&1 &
    APP_PID=$!
    MAIN_WID=$(e2e_window Quorvel 20) || e2e_fail "no main window under a 200 MB limit ($shape lines)"
    xdotool windowactivate --sync "$MAIN_WID"
    e2e_key F1
    e2e_window "Большая справка" 10 >/dev/null ||
        e2e_fail "F1 opened no viewer of $shape lines under a 200 MB limit: $(cat "$E2E_SHOTS/$E2E_TEST-help-$shape.log")"
    e2e_alive || e2e_fail "the program ended with the help of $shape lines open"
    e2e_expect_eq "$(cat "$E2E_SHOTS/$E2E_TEST-help-$shape.log")" "" "output with the help of $shape lines"
    kill "$APP_PID"
    wait "$APP_PID" 2>/dev/null
    APP_PID=""
done
echo "[$E2E_TEST] ok"
