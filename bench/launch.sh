#!/usr/bin/env bash
# Launch time and peak memory of the program against two references built in the same tree, a
# bare Qt window and a small Qt program that shows a Russian label and button in a window of the
# main window's size, on a private X display with a window manager (Xvfb + openbox), the three
# started interleaved in one run.
#
#   bench/launch.sh [BUILD_DIR] [RUNS]     (defaults: build/default, 20)
#
# Needs: xvfb openbox dbus (and the build's launch_timer, which needs libx11-dev).
set -eu
build=${1:-build/default}
runs=${2:-20}
timer=$build/bench/launch_timer
for f in "$timer" "$build/quorvel" "$build/bench/bare_window" "$build/bench/text_window"; do
  [[ -x $f ]] || { echo "launch.sh: $f is missing; build first" >&2; exit 2; }
done
for t in Xvfb openbox dbus-daemon; do
  command -v $t >/dev/null || { echo "launch.sh: $t missing (apt-get install xvfb openbox dbus)" >&2; exit 2; }
done

d=140
while [[ -e /tmp/.X$d-lock || -e /tmp/.X11-unix/X$d ]]; do d=$((d + 1)); done
Xvfb :$d -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xpid=$!
wpid=
bpid=
runtime=$(mktemp -d)
trap 'kill $wpid $bpid $xpid 2>/dev/null || true; rm -rf "$runtime"' EXIT
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$d ]] && break; sleep 0.1; done
export DISPLAY=:$d
# The X platform, whatever the caller's environment asks for.
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export XDG_RUNTIME_DIR=$runtime
# A session bus of its own, as a desktop session has: every program then connects to the same
# bus (and its accessibility bus) rather than each deciding for itself what to do without one.
bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
export DBUS_SESSION_BUS_ADDRESS=${bus%%$'\n'*}
bpid=${bus##*$'\n'}
openbox >/dev/null 2>&1 &
wpid=$!
sleep 1

"$timer" --runs "$runs" "$build/quorvel" "$build/bench/bare_window" "$build/bench/text_window"
