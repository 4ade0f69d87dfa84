#!/usr/bin/env bash
# The command line: --help and --version print on standard output and exit 0 without a display,
# wherever they stand among the arguments; any other argument is ignored and the program starts
# as without one.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

VERSION=$(sed -n 's/^project(Quorvel VERSION \([0-9.]*\).*/\1/p' "$E2E_HERE/../../CMakeLists.txt")
[[ -n $VERSION ]] || e2e_fail "no project version in CMakeLists.txt"

# Without a display the window system cannot start: had the program tried, it would have failed.
no_display() { env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$QUORVEL" "$@"; }

# Runs the program without a display; sets OUT, ERR and RC.
run_options() {
    RC=0
    OUT=$(no_display "$@" 2>"$E2E_SHOTS/$E2E_TEST-stderr.txt") || RC=$?
    ERR=$(cat "$E2E_SHOTS/$E2E_TEST-stderr.txt")
}

for args in "--version" "-x --version --help" "file.txt --version"; do
    # shellcheck disable=SC2086 # the cases are word lists
    run_options $args
    e2e_expect_eq "$RC" 0 "exit status of quorvel $args"
    e2e_expect_eq "$OUT" "Quorvel $VERSION" "output of quorvel $args"
    e2e_expect_eq "$ERR" "" "standard error of quorvel $args"
done

for args in "--help" "--unknown --help --version"; do
    # shellcheck disable=SC2086
    run_options $args
    e2e_expect_eq "$RC" 0 "exit status of quorvel $args"
    e2e_expect_eq "$(head -n 1 <<<"$OUT")" "Использование: quorvel [--help | --version]" \
        "first line of quorvel $args"
    for option in --help --version; do
        grep -qE "^  $option +[^ ]" <<<"$OUT" || e2e_fail "quorvel $args does not explain $option"
    done
    e2e_expect_eq "$ERR" "" "standard error of quorvel $args"
done

# Without a display the program says so in one Russian line and fails plainly, without Qt's
# abort and its core dump.
run_options
e2e_expect_eq "$RC" 1 "exit status of quorvel without a display"
e2e_expect_eq "$OUT" "" "standard output of quorvel without a display"
e2e_expect_eq "$(wc -l <<<"$ERR")" 1 "lines on standard error without a display"
[[ $ERR == *"не удалось открыть экран"* ]] || e2e_fail "no Russian word of the missing display: $ERR"

# An answer that cannot be written is a failure.
rc=0
no_display --version >/dev/full 2>/dev/null || rc=$?
((rc != 0)) || e2e_fail "quorvel --version reported success writing to a full device"

# Unknown options, a lone dash and a file name are ignored: the main window opens and the
# close box ends the program as usual.
e2e_start_program --unknown -h - -- Quorvel.hlp
# The desktop finds the program's entry by the window: on X11 its class is the entry's
# StartupWMClass (the Wayland app id is tested in process: Qt 6.4 puts it on no X11 window).
ENTRY=$E2E_HERE/../../packaging/org.quorvel.quorvel.desktop
WM_CLASS_WANTED=$(sed -n 's/^StartupWMClass=//p' "$ENTRY")
[[ $(xprop -id "$MAIN_WID" WM_CLASS) == *"\"$WM_CLASS_WANTED\""* ]] ||
    e2e_fail "WM_CLASS is not $WM_CLASS_WANTED: $(xprop -id "$MAIN_WID" WM_CLASS)"
xdotool windowactivate --sync "$MAIN_WID"
e2e_key alt+F4
e2e_wait_exit 10 || e2e_fail "the program did not end on closing its main window"
e2e_expect_eq "$APP_RC" 0 "exit code after the close box"
if grep -q "Использование" "$E2E_SHOTS/$E2E_TEST-program.log"; then
    e2e_fail "unknown options printed the usage text"
fi
echo "[$E2E_TEST] ok"
