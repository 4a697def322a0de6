#!/bin/sh
# Runs a program as on a desktop with a screen reader: on an X server of its own (Xvfb), with a
# D-Bus session and an AT-SPI bus of its own, and Qt's accessibility switched on. Qt then tells
# the accessibility events to an installed update handler (it does not on the offscreen
# platform). Usage: accessibility-bus.sh PROGRAM [ARGUMENTS...]
set -u
dir=$(mktemp -d) || exit 1
# Xvfb picks a free display itself and writes its number once it takes connections.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
tries=0
while [ ! -s "$dir/display" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 200 ] || ! kill -0 "$xvfb" 2>/dev/null; then
        echo "Xvfb did not start:" >&2
        cat "$dir/xvfb.log" >&2
        kill "$xvfb" 2>/dev/null
        rm -rf "$dir"
        exit 1
    fi
    sleep 0.05
done
# Qt looks for the accessibility bus only when it is there already: asking for its address
# starts it.
DISPLAY=":$(cat "$dir/display")" QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    dbus-run-session -- sh -c '
        dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null &&
        exec "$@"' sh "$@"
status=$?
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
rm -rf "$dir"
exit "$status"
