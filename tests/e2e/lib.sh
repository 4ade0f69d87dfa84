# shellcheck shell=bash disable=SC2034 # globals here are read by the tests that source this
# Helpers for the end-to-end tests: a private X display (Xvfb) with openbox, the real program in a
# D-Bus session of its own with accessibility on, bounded waits, input through xdotool, reading the
# screen through AT-SPI (atspi.py) and screenshots. Every process started here is stopped on exit.
#
#   source lib.sh; e2e_begin "$@"    # $1: the quorvel executable
#
# A test that needs another screen size sets E2E_SCREEN_W and E2E_SCREEN_H before sourcing this.
# A test on Wayland sets E2E_WAYLAND=1 first: a headless weston on a socket in the test's own
# runtime directory stands in for Xvfb and openbox, and the program runs on Qt's wayland platform
# with its protocol traffic logged (WAYLAND_DEBUG) to $E2E_WAYLAND_LOG. xdotool and screenshots
# are X11's only: such a test reads the screen through AT-SPI and that log.
#
# Screenshots go to $PWD/e2e-shots/<test>-<step>.png (ctest runs in the build tree).

set -u

E2E_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_TEST=$(basename "$0" .sh)
E2E_PY=/usr/bin/python3 # python3-pyatspi belongs to the system interpreter
E2E_SHOTS=$PWD/e2e-shots
E2E_XPID="" E2E_WMPID="" E2E_WAYLAND_LOG=""
# Set for the tests: the program's pid, its exit code, its main window's id, and a client origin.
APP_PID="" APP_RC="" MAIN_WID="" CX="" CY=""
E2E_SCREEN_W=${E2E_SCREEN_W:-1280} E2E_SCREEN_H=${E2E_SCREEN_H:-1024}

e2e_log() { echo "[$E2E_TEST] $*" >&2; }

# Runs the calling script again inside a fresh D-Bus session (AT-SPI needs one; the session and
# the accessibility buses it starts end with it), then starts the display and the window manager.
e2e_begin() {
    if [[ -z ${QUORVEL_E2E_SESSION:-} ]]; then
        export QUORVEL_E2E_SESSION=1
        # A runtime directory of our own: the accessibility bus puts its socket there, and with
        # none it would share one path under ~/.cache with every other session on the machine.
        XDG_RUNTIME_DIR=$(mktemp -d /tmp/quorvel-e2e.XXXXXX) || exit 1
        export XDG_RUNTIME_DIR
        local rc=0
        # A bound for a hang, not a measure: the longest walks take some 95 s on two cores.
        timeout -k 5 170 dbus-run-session -- bash "$0" "$@" || rc=$?
        rm -rf "$XDG_RUNTIME_DIR"
        ((rc != 124)) || echo "[$E2E_TEST] FAIL: timed out" >&2
        exit "$rc"
    fi
    QUORVEL=${1:?usage: $0 path-to-quorvel}
    [[ -x $QUORVEL ]] || { echo "[$E2E_TEST] FAIL: $QUORVEL is not an executable" >&2; exit 1; }
    local t tools="Xvfb openbox xdotool xwininfo xprop import convert dbus-send"
    [[ -z ${E2E_WAYLAND:-} ]] || tools="weston dbus-send"
    for t in $tools; do
        command -v "$t" >/dev/null || { echo "[$E2E_TEST] FAIL: $t is missing" >&2; exit 1; }
    done
    "$E2E_PY" -c 'import pyatspi' 2>/dev/null ||
        { echo "[$E2E_TEST] FAIL: python3-pyatspi is missing" >&2; exit 1; }
    mkdir -p "$E2E_SHOTS"
    rm -f "$E2E_SHOTS/$E2E_TEST"-*
    trap e2e_cleanup EXIT
    trap 'exit 1' TERM INT
    if [[ -n ${E2E_WAYLAND:-} ]]; then
        e2e_start_weston
    else
        e2e_start_display
        e2e_start_wm
    fi
}

e2e_cleanup() {
    local p
    for p in $APP_PID $E2E_WMPID $E2E_XPID; do
        if kill -0 "$p" 2>/dev/null; then
            kill "$p" 2>/dev/null
            # Bounded: a process that ignores TERM gets KILL after two seconds.
            for _ in $(seq 20); do kill -0 "$p" 2>/dev/null || break; sleep 0.1; done
            kill -9 "$p" 2>/dev/null
        fi
        wait "$p" 2>/dev/null
    done
    return 0
}

# Fails the test with a message, leaving a screenshot and the accessible tree behind for diagnosis.
e2e_fail() {
    echo "[$E2E_TEST] FAIL: $*" >&2
    if [[ -n ${DISPLAY:-} ]] && kill -0 "$E2E_XPID" 2>/dev/null; then
        import -window root "$E2E_SHOTS/$E2E_TEST-failure.png" 2>/dev/null &&
            echo "[$E2E_TEST] screen at failure: $E2E_SHOTS/$E2E_TEST-failure.png" >&2
        timeout 10 "$E2E_PY" "$E2E_HERE/atspi.py" tree >"$E2E_SHOTS/$E2E_TEST-failure-tree.txt" 2>&1
    fi
    exit 1
}

# The number in display $1's lock file, if there is one.
e2e_lock_pid() {
    tr -dc 0-9 <"/tmp/.X$1-lock" 2>/dev/null
}

# Whether display $1 is taken: its lock names a live process, or a socket stands without a lock.
# A lock left behind by a server that died (a run that was killed) is Xvfb's to replace.
e2e_display_taken() {
    local pid
    if [[ -e /tmp/.X$1-lock ]]; then
        pid=$(e2e_lock_pid "$1")
        [[ -z $pid || -d /proc/$pid ]]
        return
    fi
    [[ -e /tmp/.X11-unix/X$1 ]]
}

e2e_start_display() {
    local d
    # Numbers well above the usual ones; skip every display that is taken, and retry if another
    # test run takes ours in between.
    for d in $(seq 120 199); do
        e2e_display_taken "$d" && continue
        Xvfb ":$d" -screen 0 "${E2E_SCREEN_W}x${E2E_SCREEN_H}x24" -nolisten tcp >/dev/null 2>&1 &
        E2E_XPID=$!
        for _ in $(seq 50); do
            # Ours once its lock names it (a stale socket may stand there before it).
            [[ -e /tmp/.X11-unix/X$d && $(e2e_lock_pid "$d") == "$E2E_XPID" ]] && break
            kill -0 "$E2E_XPID" 2>/dev/null || break
            sleep 0.1
        done
        if kill -0 "$E2E_XPID" 2>/dev/null && [[ -e /tmp/.X11-unix/X$d ]]; then
            export DISPLAY=:$d
            timeout 5 xprop -root >/dev/null 2>&1 && return 0
        fi
        kill "$E2E_XPID" 2>/dev/null
        wait "$E2E_XPID" 2>/dev/null
        E2E_XPID=""
    done
    e2e_fail "could not start Xvfb on any display :120 to :199"
}

# weston's headless backend on a socket of the test's own runtime directory (e2e_begin made it);
# no X display is left for Qt to fall back to. Its pid is kept as the display's.
e2e_start_weston() {
    unset DISPLAY
    local socket=quorvel-e2e
    weston --backend=headless-backend.so --socket=$socket --idle-time=0 \
        --width="$E2E_SCREEN_W" --height="$E2E_SCREEN_H" >"$E2E_SHOTS/$E2E_TEST-weston.log" 2>&1 &
    E2E_XPID=$!
    for _ in $(seq 100); do
        [[ -S $XDG_RUNTIME_DIR/$socket ]] && break
        kill -0 "$E2E_XPID" 2>/dev/null || break
        sleep 0.1
    done
    [[ -S $XDG_RUNTIME_DIR/$socket ]] ||
        e2e_fail "weston did not start: $(tail -n 3 "$E2E_SHOTS/$E2E_TEST-weston.log")"
    export WAYLAND_DISPLAY=$socket
    E2E_WAYLAND_LOG=$E2E_SHOTS/$E2E_TEST-wayland.log
}

e2e_start_wm() {
    local attempt
    for attempt in 1 2; do
        openbox >"$E2E_SHOTS/$E2E_TEST-openbox.log" 2>&1 &
        E2E_WMPID=$!
        # openbox announces itself on the root window once it manages the screen.
        for _ in $(seq 100); do
            xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
            kill -0 "$E2E_WMPID" 2>/dev/null || break
            sleep 0.1
        done
        kill "$E2E_WMPID" 2>/dev/null
        wait "$E2E_WMPID" 2>/dev/null
        e2e_log "openbox did not come up (attempt $attempt): $(tail -n 3 "$E2E_SHOTS/$E2E_TEST-openbox.log")"
    done
    E2E_WMPID=""
    e2e_fail "openbox did not start"
}

# Starts the program with accessibility on and waits for its main window; APP_PID is its pid.
# Arguments go to the program.
e2e_start_program() {
    # Qt joins AT-SPI only if the accessibility bus is there when it starts: start it first.
    timeout 10 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress >/dev/null || e2e_fail "the AT-SPI bus did not start"
    if [[ -n ${E2E_WAYLAND:-} ]]; then
        QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$QUORVEL" "$@" \
            >"$E2E_WAYLAND_LOG" 2>&1 &
        APP_PID=$!
    else
        QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$QUORVEL" "$@" >"$E2E_SHOTS/$E2E_TEST-program.log" 2>&1 &
        APP_PID=$!
        MAIN_WID=$(e2e_window Quorvel) || e2e_fail "the main window did not appear"
    fi
    e2e_atspi --window Quorvel --timeout 10 wait "Выход" ||
        e2e_fail "the main window does not show on AT-SPI"
}

# Prints the id of the visible top-level window titled exactly $1 (waits up to $2 seconds, 10).
e2e_window() {
    local ids
    ids=$(timeout "${2:-10}" xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null) || return 1
    echo "$ids" | head -n 1
}

# Waits until no visible top-level window is titled exactly $1.
e2e_window_gone() {
    for _ in $(seq "$((${2:-10} * 10))"); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}

# Prints "x y" of the window manager's frame around window $1: the client's absolute position
# less its offset inside the frame, both from xwininfo.
e2e_frame_origin() {
    xwininfo -id "$1" | awk '
        /Absolute upper-left X/ {ax=$NF} /Absolute upper-left Y/ {ay=$NF}
        /Relative upper-left X/ {rx=$NF} /Relative upper-left Y/ {ry=$NF}
        END {print ax-rx, ay-ry}'
}

# Prints "x y w h" of window $1's own area (inside the decorations), from xwininfo.
e2e_window_rect() {
    xwininfo -id "$1" | awk '
        /Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}

e2e_atspi() { timeout 30 "$E2E_PY" "$E2E_HERE/atspi.py" "$@"; }

# Clicks the middle of the showing accessible that atspi.py finds with the given arguments.
e2e_click_acc() {
    local at
    at=$(e2e_atspi center "$@") || e2e_fail "nothing to click: $*"
    # shellcheck disable=SC2086
    e2e_click $at
}

e2e_click() {
    xdotool mousemove --sync "$1" "$2" click 1
    sleep 0.2
}

e2e_key() {
    xdotool key "$@"
    sleep 0.2
}

# Opens menu $2 on the menu bar of window $1 and chooses its item $3, both with the mouse.
e2e_menu() {
    e2e_click_acc --window "$1" --role "menu item" "$2"
    e2e_atspi --role "menu item" --timeout 5 wait "$3" || e2e_fail "menu item $3 did not drop down"
    e2e_click_acc --role "menu item" "$3"
}

# Takes a screenshot of the whole screen as step $1; prints its path.
e2e_shot() {
    local f=$E2E_SHOTS/$E2E_TEST-$1.png
    sleep 0.3 # let the last repaint reach the screen
    import -window root "$f" || e2e_fail "screenshot $1 failed"
    echo "$f"
}

# Prints "r,g,b" of pixel ($2, $3) of image $1.
e2e_pixel() {
    convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | awk 'NR == 2 {
        s = $2; gsub(/[()]/, "", s); split(s, c, ","); print int(c[1]) "," int(c[2]) "," int(c[3]) }'
}

# Counts the pixels of colour "r,g,b" $6 in the rectangle x $2, y $3, width $4, height $5 of image $1.
e2e_count_colour() {
    local colour="rgb($6)"
    convert "$1" -crop "$4x$5+$2+$3" +repage -fill black +opaque "$colour" \
        -fill white -opaque "$colour" -format "%[fx:round(w*h*mean)]" info:
}

e2e_expect_eq() { # actual expected what
    [[ $1 == "$2" ]] || e2e_fail "$3: got '$1', expected '$2'"
}

e2e_expect_pixel() { # image x y "r,g,b" what
    local got
    got=$(e2e_pixel "$1" "$2" "$3")
    [[ $got == "$4" ]] || e2e_fail "$5: pixel ($2, $3) is $got, expected $4"
}

e2e_alive() { kill -0 "$APP_PID" 2>/dev/null; }

# Fails unless window $1 (named $2) asks the window manager, in its Motif hints as Qt writes them,
# for a close box and no minimise or maximise, as function and as button. openbox draws its
# buttons whatever these say; a window manager that honours them shows the close box only.
e2e_expect_close_box_only() {
    local hints flags functions decorations
    hints=$(xprop -id "$1" _MOTIF_WM_HINTS | sed -n 's/.*= //p' | tr -d ' ')
    IFS=, read -r flags functions decorations _ <<<"$hints"
    [[ -n ${decorations:-} ]] || e2e_fail "$2 sets no Motif hints"
    # Functions (flag 1): close 0x20 without minimise 0x08 and maximise 0x10; decorations
    # (flag 2): no minimise 0x20 and maximise 0x40 buttons.
    ((flags & 1 && functions & 0x20 && !(functions & 0x18))) ||
        e2e_fail "$2 asks for the functions $functions (flags $flags), not close without minimise and maximise"
    ((flags & 2 && !(decorations & 0x60))) ||
        e2e_fail "$2 asks for the decorations $decorations (flags $flags), with minimise or maximise"
}

# Waits up to $1 seconds for the program to end and sets APP_RC to its exit code (not in a
# subshell: only this shell can wait for its child).
e2e_wait_exit() {
    for _ in $(seq "$(($1 * 10))"); do
        if ! e2e_alive; then
            APP_RC=0
            wait "$APP_PID" || APP_RC=$?
            APP_PID=""
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# Sets CX, CY to the screen position of the client area's top-left corner of window $1, found
# from its push button $2, which stands at client ($3, $4).
e2e_client_origin() {
    local x y
    read -r x y _ _ < <(e2e_atspi --window "$1" --role "push button" extents "$2") ||
        e2e_fail "no button \"$2\" showing in window \"$1\""
    CX=$((x - $3)) CY=$((y - $4))
}

# Counts the pixels of image $1 in the rectangle "x y w h" $2 that are not of colour "r,g,b" $3,
# leaving out the rectangles "x y w h" that follow (all in image coordinates).
e2e_count_other() {
    local img=$1 colour="rgb($3)" x y w h draws=()
    read -r x y w h <<<"$2"
    shift 3
    local r rx ry rw rh
    for r in "$@"; do
        read -r rx ry rw rh <<<"$r"
        draws+=(-draw "rectangle $((rx - x)),$((ry - y)) $((rx - x + rw - 1)),$((ry - y + rh - 1))")
    done
    convert "$img" -crop "${w}x${h}+$x+$y" +repage -fill "$colour" "${draws[@]}" \
        -fill black +opaque "$colour" -fill white -opaque "$colour" \
        -format "%[fx:round(w*h*(1-mean))]" info:
}

# Waits until the showing button $2 of window $1 is "enabled" or "disabled" ($3); $4 says when,
# for the message; further arguments go to atspi.py (e.g. --contains X,Y).
e2e_expect_button() {
    local window=$1 name=$2 want=$3 when=$4 filter
    shift 4
    [[ $want == enabled ]] && filter=(--state enabled) || filter=(--not-state enabled)
    e2e_atspi --window "$window" --role "push button" "${filter[@]}" "$@" wait "$name" ||
        e2e_fail "\"$name\" is not $want $when"
}

# Runs the command (its output compared with $1) until it prints $1, for up to $2 seconds; fails
# with $3 and the last output otherwise.
e2e_expect_output() {
    local want=$1 secs=$2 what=$3 got=""
    shift 3
    for _ in $(seq "$((secs * 5))"); do
        got=$("$@")
        [[ $got == "$want" ]] && return 0
        sleep 0.2
    done
    e2e_fail "$what: got '$got', expected '$want'"
}
