#!/usr/bin/env bash
# Runs one test binary in a sealed environment: private session bus, and
# temporary XDG, cache, runtime and temp directories removed afterwards.
set -u
top=$(mktemp -d "${TMPDIR:-/tmp}/startgrid-test.XXXXXX")
trap 'rm -rf "$top"' EXIT
mkdir -p "$top"/{config,data,cache,tmp,home,xdg-config,xdg-data} "$top/runtime"
chmod 700 "$top/runtime"
export HOME="$top/home"
export XDG_CONFIG_HOME="$top/config"
export XDG_DATA_HOME="$top/data"
export XDG_CACHE_HOME="$top/cache"
export XDG_RUNTIME_DIR="$top/runtime"
export XDG_CONFIG_DIRS="$top/xdg-config"
export XDG_DATA_DIRS="$top/xdg-data"
export TMPDIR="$top/tmp"
export STARTGRID_TEST_TOP="$top"
export QT_QPA_PLATFORM="${STARTGRID_TEST_QPA:-offscreen}"
export LC_ALL=C.UTF-8
unset XDG_CURRENT_DESKTOP KYX_CURRENT_COMPOSITOR DBUS_SESSION_BUS_ADDRESS
# No exec: the trap must still remove the temporary tree afterwards.
dbus-run-session -- "$@"
exit $?
