#!/bin/sh
# Runs a desktop test program on an X server of its own, under openbox, at a
# screen size and scale the shared display does not have:
#   own_screen.sh <width>x<height> <scale> <program> [arguments...]
# The server takes a free display number, so it runs beside any other.
set -eu
size=$1
scale=$2
shift 2
shown=$(mktemp)
ready=$(mktemp -u)
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$shown" >/dev/null 2>&1 &
xvfb=$!
wm=
trap 'kill $wm $xvfb 2>/dev/null; rm -f "$shown" "$ready"' EXIT
for _ in $(seq 100); do [ -s "$shown" ] && break; sleep 0.1; done
[ -s "$shown" ] || { echo "own_screen.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$shown")"
# Windows shown while the window manager is still starting may never be
# exposed: the program starts once openbox runs its startup command.
openbox --startup "touch $ready" >/dev/null 2>&1 &
wm=$!
for _ in $(seq 100); do [ -e "$ready" ] && break; sleep 0.1; done
[ -e "$ready" ] || { echo "own_screen.sh: openbox did not start" >&2; exit 1; }
QT_SCALE_FACTOR=$scale "$@"
