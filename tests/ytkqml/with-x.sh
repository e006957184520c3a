#!/usr/bin/env bash
# Runs a command on an X server of its own, where Qt Quick draws with OpenGL:
# shader effects draw nothing on the offscreen platform's software renderer.
set -u
coproc XSERVER { exec Xvfb -displayfd 1 -screen 0 800x600x24 -nolisten tcp 2>/dev/null; }
if ! read -r -t 30 display <&"${XSERVER[0]}"; then
    echo "Xvfb did not start" >&2
    exit 1
fi
xserver_pid=$XSERVER_PID
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb
"$@"
rc=$?
kill "$xserver_pid"
wait "$xserver_pid" 2>/dev/null
exit $rc
