#!/usr/bin/env bash
# Starts the built launcher shown. On a machine without a display it brings up
# a virtual X server and a private session bus, saves a screenshot to
# shots/run.png and keeps running until Ctrl-C (RUN_ONCE=1: exit after the shot).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case "$build" in /*) ;; *) build="$root/$build" ;; esac
bin="$build/kyx-startgrid"
[ -x "$bin" ] || { echo "no launcher at $bin; build first (make run)" >&2; exit 1; }

have_display() {
  [ -n "${WAYLAND_DISPLAY:-}" ] && return 0
  [ -n "${DISPLAY:-}" ] && xdpyinfo -display "$DISPLAY" >/dev/null 2>&1
}

if have_display; then
  # A running launcher takes the request over and this process exits at once.
  exec "$bin" --show
fi

pids=()
tmp=$(mktemp -d "${TMPDIR:-/tmp}/startgrid-run.XXXXXX")
cleanup() {
  for ((i=${#pids[@]}-1; i>=0; i--)); do kill "${pids[$i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# First free display from :99 on.
n=99
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n+1)); done
export DISPLAY=":$n"
Xvfb "$DISPLAY" -screen 0 1920x1080x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do xdpyinfo -display "$DISPLAY" >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo -display "$DISPLAY" >/dev/null 2>&1 || { echo "Xvfb did not start" >&2; cat "$tmp/xvfb.log" >&2; exit 1; }

read -r bus_address bus_pid < <(dbus-daemon --session --fork --print-address=1 --print-pid=1 | paste -s -d ' ')
pids+=("$bus_pid")
export DBUS_SESSION_BUS_ADDRESS="$bus_address"
if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -d "$XDG_RUNTIME_DIR" ]; then
  export XDG_RUNTIME_DIR="$tmp/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
fi
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

"$bin" --show &
launcher=$!
pids+=("$launcher")

# Wait for a visible window of the launcher, then give the scene a moment to paint.
win=""
for _ in $(seq 150); do
  kill -0 "$launcher" 2>/dev/null || { echo "the launcher exited" >&2; wait "$launcher" || true; exit 1; }
  win=$(xdotool search --onlyvisible --pid "$launcher" 2>/dev/null | head -n1 || true)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "no launcher window appeared" >&2; exit 1; }
sleep "${RUN_SETTLE:-2}"

mkdir -p "$root/shots"
shot="$root/shots/run.png"
import -display "$DISPLAY" -window root "$shot"
echo "$shot"

[ "${RUN_ONCE:-0}" = 1 ] && exit 0
echo "launcher running on $DISPLAY; Ctrl-C ends it"
wait "$launcher"
