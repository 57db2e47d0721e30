#!/bin/sh
# Drives an installed Ozmira as its user would, on an X server of its own
# (Xvfb) with a window manager: the charts show, the calendar page loads
# the browser plugin, a person typed into the person list dialog is saved,
# and after a restart the list opens on that person. Run it as the user.
#   OZMIRA       the program (default: ozmira from PATH)
#   EXPECT_LIST  where the person list must be saved
#   NOT_LIST     a path where no list may appear (optional)
#   SHOTS        a folder for pictures of each step (optional)
set -eu
program=${OZMIRA:-$(command -v ozmira || true)}
[ -n "$program" ] && [ -x "$program" ] || { echo "FAILED: no ozmira to run"; exit 1; }
: "${EXPECT_LIST:?where the person list must land}"
work=$(mktemp -d)
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"

# A display number of the server's own choosing: checks may run side by side.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
pid=
openbox_pid=
finish() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    [ -n "$openbox_pid" ] && kill "$openbox_pid" 2>/dev/null
    kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap finish EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
DISPLAY=:$(cat "$work/display")
export DISPLAY
openbox >"$work/openbox.log" 2>&1 &
openbox_pid=$!
sleep 1

shot() { [ -n "${SHOTS:-}" ] && xwd -root -silent >"$SHOTS/$1.xwd" 2>/dev/null || true; }
fail() { echo "FAILED: $*"; shot failure; sed 's/^/     /' "$work/ozmira.log" 2>/dev/null; exit 1; }
main_window() {
    win=
    for _ in $(seq 120); do
        win=$(xdotool search --onlyvisible --name 'Ozmira V3.0' 2>/dev/null | head -n1)
        [ -n "$win" ] && xdotool windowactivate --sync "$win" 2>/dev/null && return
        sleep 0.5
    done
    fail "no main window"
}
start() {
    "$program" >>"$work/ozmira.log" 2>&1 &
    pid=$!
    main_window
    sleep 2
}
stop() {
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=
    # Its windows must be gone before the next start looks for one.
    for _ in $(seq 40); do
        xdotool search --name 'Ozmira V3.0' >/dev/null 2>&1 || break
        sleep 0.25
    done
}
click() { xdotool mousemove --window "$win" "$1" "$2" click 1; sleep "${3:-1}"; }

# An OpenGL implementation (Mesa's, its LLVM) is loaded only for the
# calendar page, never at start.
opengl_loaded() { grep -qE 'libGLX_[a-z]+\.so|_dri\.so|libLLVM|libgallium' "/proc/$pid/maps"; }

echo "   $program"
start
shot 1-charts
echo "   charts shown"
if opengl_loaded; then fail "OpenGL was set up at start"; fi
echo "   no OpenGL at start"

click 165 18 8                          # the calendar tab
kill -0 "$pid" 2>/dev/null || fail "the program ended at the calendar page"
plugin=$(grep -o '/[^ ]*libozmira_browser.so' "/proc/$pid/maps" | head -n1)
[ -n "$plugin" ] || fail "the browser plugin was not loaded"
echo "   calendar page: plugin $plugin"
shot 2-calendar
main_window                             # the web engine's OpenGL may make the window anew
click 70 18                             # back to the charts

click 198 48 2                          # the person button: an empty list, an empty caption
dialog=$(timeout 10 xdotool search --sync --name '^ $' | head -n1)
[ -n "$dialog" ] || fail "no person list dialog"
xdotool key Left
xdotool type --delay 50 Anna
xdotool key Right
xdotool type --delay 50 19800503
shot 3-person-list
xdotool mousemove --window "$dialog" 56 193 click 1 # 查看所有人: saves the list and shows Anna
sleep 2
if xdotool search --name '^(Anna| )$' >/dev/null 2>&1; then fail "the person list dialog did not close"; fi
shot 4-anna
[ -s "$EXPECT_LIST" ] || fail "no person list at $EXPECT_LIST"
echo "   saved: $EXPECT_LIST ($(wc -c <"$EXPECT_LIST") bytes)"
if [ -n "${NOT_LIST:-}" ] && [ -e "$NOT_LIST" ]; then fail "a person list at $NOT_LIST"; fi
stop

start
click 198 48 2
timeout 10 xdotool search --sync --name '^Anna$' >/dev/null || fail "the list did not come back after a restart"
echo "   after a restart the person list opens on Anna"
sleep 1                                 # its first paint
shot 5-restart
xdotool key Escape
sleep 1
stop
# Nothing on the terminal that a user would take for an error.
if grep -q . "$work/ozmira.log"; then
    echo "FAILED: the program printed:"
    sed 's/^/     /' "$work/ozmira.log"
    exit 1
fi
echo "   nothing printed on the terminal"
echo "   PASSED"
