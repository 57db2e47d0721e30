#!/bin/sh
# Starts the program as a screen reader meets it: on an accessibility bus of
# its own (AT-SPI) in a D-Bus session of its own, on an X server of its own,
# with a home of its own, and lets check-a11y-tree.py read it.
# Usage: run-a11y-test.sh PROGRAM PYTHON CHECKER
set -eu
program=$1
python=$2
checker=$3
if [ -z "${OZMIRA_A11Y_INNER:-}" ]; then
    export OZMIRA_A11Y_INNER=1
    exec dbus-run-session -- xvfb-run -a -s "-screen 0 1280x900x24" "$0" "$@"
fi
home=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; kill "$bus" 2>/dev/null || true; rm -rf "$home"' EXIT
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
bus=$!
HOME=$home XDG_RUNTIME_DIR=$home LANGUAGE=zh LANG=C.UTF-8 QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    "$program" >"$home/output.txt" 2>&1 &
pid=$!
"$python" "$checker"
