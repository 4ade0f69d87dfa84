#!/usr/bin/env bash
# The program finds its help wherever it is installed: `cmake --install` into two different
# prefixes, and the second tree moved elsewhere afterwards; each installed program, started from
# another folder, opens the help viewer on F1, over its main window and owned by it.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

HELP_FILE=$E2E_HERE/../../resources/Quorvel.hlp
MAIN_TOPIC=$(awk '$1 == "@topic" && $2 == 1 { $1 = $2 = ""; sub(/^ +/, ""); print; exit }' "$HELP_FILE")
[[ -n $MAIN_TOPIC ]] || e2e_fail "no topic 1 in $HELP_FILE"

# The build tree the executable belongs to.
BUILD=$(dirname "$QUORVEL")
while [[ $BUILD != / && ! -f $BUILD/CMakeCache.txt ]]; do BUILD=$(dirname "$BUILD"); done
[[ -f $BUILD/cmake_install.cmake ]] || e2e_fail "no build tree with install rules above $QUORVEL"

ROOT=$E2E_SHOTS/$E2E_TEST-trees
rm -rf "$ROOT"
mkdir -p "$ROOT/elsewhere" "$ROOT/cwd"

install_to() {
    cmake --install "$BUILD" --prefix "$1" >"$E2E_SHOTS/$E2E_TEST-install.log" 2>&1 ||
        e2e_fail "cmake --install --prefix $1 failed: $(tail -n 3 "$E2E_SHOTS/$E2E_TEST-install.log")"
    [[ -x $1/bin/quorvel && -f $1/share/quorvel/Quorvel.hlp ]] ||
        e2e_fail "the install into $1 lacks bin/quorvel or share/quorvel/Quorvel.hlp"
}

# Prints the centre "x y" of window $1's own area.
centre_of() {
    local x y w h
    read -r x y w h < <(e2e_window_rect "$1")
    echo "$((x + w / 2)) $((y + h / 2))"
}

# Starts the installed program $2 ($1 says which), presses F1 and checks the viewer; keeps a
# screenshot as step $3.
expect_help_found() {
    local what=$1 viewer owner mx my vx vy
    QUORVEL=$2
    e2e_start_program
    e2e_key F1
    viewer=$(e2e_window "$MAIN_TOPIC" 5) ||
        e2e_fail "F1 in the program from $what did not open the help viewer at \"$MAIN_TOPIC\""
    owner=$(xprop -id "$viewer" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')
    e2e_expect_eq "$((owner))" "$MAIN_WID" "the help viewer's owner window ($what)"
    read -r mx my < <(centre_of "$MAIN_WID")
    read -r vx vy < <(centre_of "$viewer")
    ((mx - vx <= 4 && vx - mx <= 4 && my - vy <= 4 && vy - my <= 4)) ||
        e2e_fail "the help viewer is centred at ($vx, $vy), its owner at ($mx, $my) ($what)"
    e2e_shot "$3" >/dev/null
    kill "$APP_PID"
    wait "$APP_PID" 2>/dev/null
    APP_PID=""
}

# Started from a folder of its own, which holds no help.
cd "$ROOT/cwd" || e2e_fail "no folder $ROOT/cwd"
install_to "$ROOT/usr"
expect_help_found "prefix $ROOT/usr" "$ROOT/usr/bin/quorvel" usr
install_to "$ROOT/opt/quorvel"
expect_help_found "prefix $ROOT/opt/quorvel" "$ROOT/opt/quorvel/bin/quorvel" opt
mv "$ROOT/opt/quorvel" "$ROOT/elsewhere/moved"
expect_help_found "the moved tree" "$ROOT/elsewhere/moved/bin/quorvel" moved

cd / && rm -rf "$ROOT"
echo "[$E2E_TEST] ok"
