# Sourced by the scripts that run Windows programs under Wine: a display the X server picks
# itself, a Wine prefix of the caller's own under $work (which the caller made), and the cleanup
# of both at exit. After it: DISPLAY, WINEPREFIX and the rest are exported.
for tool in wine wineboot wineserver Xvfb; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is missing" >&2; exit 1; }
done

wine_xpid=""
wine_cleanup() {
    WINEPREFIX=$work/prefix wineserver -k 2>/dev/null || true
    [[ -n $wine_xpid ]] && kill "$wine_xpid" 2>/dev/null && wait "$wine_xpid" 2>/dev/null
    if [[ ${keep:-} == 1 ]]; then echo "$0: kept $work" >&2; else rm -rf "$work"; fi
}
trap wine_cleanup EXIT

# A display free of every other test's.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 3>"$work/display" &
wine_xpid=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
[[ -s $work/display ]] || { echo "$0: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")

export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Or Wine leaves a dbus-daemon behind.
export DBUS_SESSION_BUS_ADDRESS=disabled:
wineboot -i >/dev/null 2>&1
# No window manager: Wine draws the frames itself and places the windows where asked.
for value in Decorated Managed; do
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v $value /d N /f >/dev/null 2>&1
done
