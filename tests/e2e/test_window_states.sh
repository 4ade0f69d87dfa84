#!/usr/bin/env bash
# openbox offers minimise and maximise whatever a window's hints say; the windows come back to
# their normal state, at their place and size. The exit confirmation, owned by the main window,
# keeps the keyboard after a click on that window: Escape and Enter answer it.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

# Waits until window $1 ($2 names it) shows in its normal state at "x y w h" $3.
expect_normal() {
    local state rect
    for _ in $(seq 50); do
        state=$(xprop -id "$1" _NET_WM_STATE)
        rect=$(e2e_window_rect "$1")
        if xwininfo -id "$1" | grep -q 'Map State: IsViewable' &&
            ! grep -qE 'HIDDEN|MAXIMIZED|FULLSCREEN' <<<"$state" && [[ $rect == "$3" ]]; then
            return 0
        fi
        sleep 0.1
    done
    e2e_fail "$2 is not back in its normal state at $3: $state, at $rect, $(xwininfo -id "$1" | grep 'Map State')"
}

# Clicks window $1's title bar, $2 times.
click_title() {
    local fx fy
    read -r fx fy < <(e2e_frame_origin "$1")
    # Without --sync: the pointer may be there already, and a move to where it is never ends.
    xdotool mousemove "$((fx + 40))" "$((fy + 8))" sleep 0.1 click --repeat "$2" --delay 80 1
    sleep 0.3
}

open_confirmation() {
    e2e_atspi --window Quorvel --role "push button" press "Выход" || e2e_fail "no \"Выход\" button"
    BOX=$(e2e_window Confirm 5) || e2e_fail "the exit confirmation did not open"
    sleep 0.3 # its frame arrives and it is centred again
    BOX_RECT=$(e2e_window_rect "$BOX")
}

e2e_start_program
sleep 0.3
main_rect=$(e2e_window_rect "$MAIN_WID")

xdotool windowminimize --sync "$MAIN_WID" 2>/dev/null || xdotool windowminimize "$MAIN_WID"
sleep 0.3
expect_normal "$MAIN_WID" "the main window, minimised" "$main_rect"
# openbox maximises a window on a double click on its title bar.
click_title "$MAIN_WID" 2
expect_normal "$MAIN_WID" "the main window, maximised" "$main_rect"

open_confirmation
xdotool windowminimize "$BOX"
sleep 0.3
expect_normal "$BOX" "the confirmation box, minimised" "$BOX_RECT"
click_title "$MAIN_WID" 1
e2e_key Escape
e2e_window_gone Confirm 5 || e2e_fail "Escape after a click on the main window did not answer the box"
e2e_alive || e2e_fail "Escape ended the program"

open_confirmation
click_title "$MAIN_WID" 1
e2e_key Return
e2e_wait_exit 10 || e2e_fail "Enter after a click on the main window did not answer \"Yes\""
e2e_expect_eq "$APP_RC" 0 "the exit code"
echo "[$E2E_TEST] ok"
