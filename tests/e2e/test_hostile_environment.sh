#!/usr/bin/env bash
# An unfriendly environment: no session bus (nothing may be started or written for one), no
# runtime folder named (nothing in English on the terminal, Qt's own folder private or unused), no
# fonts at all (one Russian line naming the package, status 1), and the X server killed under
# open windows and a box (one Russian line, a plain failure status, no core dump, no hang).
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

STDERR=$E2E_SHOTS/$E2E_TEST-stderr.txt

# --- No session bus -----------------------------------------------------------------------------
# A home and runtime directory of the test's own, no bus address: libdbus would autolaunch a bus
# into them on the accessibility bridge's request.
BARE_HOME=$(mktemp -d /tmp/quorvel-home.XXXXXX) || e2e_fail "no temporary home"
BARE_RUNTIME=$(mktemp -d /tmp/quorvel-run.XXXXXX) || e2e_fail "no temporary runtime directory"
trap 'e2e_cleanup; rm -rf "$BARE_HOME" "$BARE_RUNTIME"' EXIT
env -u DBUS_SESSION_BUS_ADDRESS HOME="$BARE_HOME" XDG_RUNTIME_DIR="$BARE_RUNTIME" \
    "$QUORVEL" >"$E2E_SHOTS/$E2E_TEST-program.log" 2>&1 &
APP_PID=$!
MAIN_WID=$(e2e_window Quorvel) || e2e_fail "the main window did not appear without a session bus"
sleep 1 # what the accessibility bridge would start, it starts in this time
xdotool windowactivate --sync "$MAIN_WID"
e2e_key alt+F4
e2e_wait_exit 10 || e2e_fail "the program did not end on Alt+F4 without a session bus"
e2e_expect_eq "$APP_RC" 0 "exit code without a session bus"
left=$(find "$BARE_HOME" "$BARE_RUNTIME" -mindepth 1 | head -n 5)
e2e_expect_eq "$left" "" "files written without a session bus"
# A bus started for the program inherits its home (other tests' buses may run meanwhile).
started=""
for p in $(pgrep -x 'dbus-launch|dbus-daemon'); do
    if tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qxF "HOME=$BARE_HOME"; then
        started+=" $p"
    fi
done
if [[ -n $started ]]; then
    # shellcheck disable=SC2086
    ps -o pid,args -p $started >&2
    kill $started 2>/dev/null
    e2e_fail "a session bus was started and outlived the program"
fi

# --- No runtime folder named ------------------------------------------------------------------
# Qt then uses a folder of its own in the temporary folder; one that is there already but is no
# private folder of the user's it leaves unused. Either way the terminal stays quiet.
BARE_TMP=$(mktemp -d /tmp/quorvel-tmp.XXXXXX) || e2e_fail "no temporary folder"
trap 'e2e_cleanup; rm -rf "$BARE_HOME" "$BARE_RUNTIME" "$BARE_TMP"' EXIT
RUNTIME_NAME=runtime-$(id -un)
for made in none file open; do
    mkdir -p "$BARE_TMP/$made"
    case $made in
    file) : >"$BARE_TMP/$made/$RUNTIME_NAME" ;;
    open) mkdir -m 0777 "$BARE_TMP/$made/$RUNTIME_NAME" ;;
    esac
    env -u XDG_RUNTIME_DIR TMPDIR="$BARE_TMP/$made" "$QUORVEL" >"$STDERR" 2>&1 &
    APP_PID=$!
    MAIN_WID=$(e2e_window Quorvel) || e2e_fail "no main window without XDG_RUNTIME_DIR ($made)"
    xdotool windowactivate --sync "$MAIN_WID"
    e2e_key alt+F4
    e2e_wait_exit 10 || e2e_fail "the program did not end on Alt+F4 without XDG_RUNTIME_DIR ($made)"
    e2e_expect_eq "$APP_RC" 0 "exit code without XDG_RUNTIME_DIR ($made)"
    e2e_expect_eq "$(cat "$STDERR")" "" "output without XDG_RUNTIME_DIR ($made)"
done
e2e_expect_eq "$(stat -c %a "$BARE_TMP/none/$RUNTIME_NAME")" 700 "the runtime folder's mode"

# --- No fonts -----------------------------------------------------------------------------------
NO_FONTS=$E2E_SHOTS/$E2E_TEST-no-fonts.conf
printf '<?xml version="1.0"?>\n<fontconfig></fontconfig>\n' >"$NO_FONTS"
rc=0
timeout 20 env FONTCONFIG_FILE="$NO_FONTS" HOME="$BARE_HOME" "$QUORVEL" >/dev/null 2>"$STDERR" ||
    rc=$?
e2e_expect_eq "$rc" 1 "exit status without fonts"
e2e_expect_eq "$(wc -l <"$STDERR")" 1 "lines on standard error without fonts"
grep -q "шрифт.*fonts-liberation2" "$STDERR" ||
    e2e_fail "no Russian word of the missing fonts and their package: $(cat "$STDERR")"

# --- The X server killed ------------------------------------------------------------------------
e2e_start_program
e2e_click_acc --window Quorvel --role "push button" "Модели"
e2e_window "Модели" 5 >/dev/null || e2e_fail "\"Модели\" did not open the models window"
xdotool windowactivate --sync "$MAIN_WID"
e2e_click_acc --window Quorvel --role "push button" "Выход"
e2e_window Confirm 5 >/dev/null || e2e_fail "the exit confirmation did not open"
: >"$E2E_SHOTS/$E2E_TEST-program.log"
kill -KILL "$E2E_XPID"
wait "$E2E_XPID" 2>/dev/null
E2E_XPID=""
e2e_wait_exit 10 || e2e_fail "the program did not end when its X server was killed"
((APP_RC != 0 && APP_RC < 128)) || e2e_fail "exit status $APP_RC after the X server was killed"
LOG=$(cat "$E2E_SHOTS/$E2E_TEST-program.log")
e2e_expect_eq "$(wc -l <<<"$LOG")" 1 "lines written after the X server was killed"
[[ $LOG == *"связь с экраном потеряна"* ]] ||
    e2e_fail "no Russian word of the lost display: $LOG"
echo "[$E2E_TEST] ok"
