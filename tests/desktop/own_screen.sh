#!/bin/sh
# Runs a desktop test program on an X server of its own, under openbox, so
# that desktop tests run side by side, each with its own pointer and focus:
#   own_screen.sh <width>x<height> <scale> <program> [arguments...]
# The server takes a free display number, so it runs beside any other. A
# listing of the program's tests needs no screen. The program's end comes
# back as it was: an exit code, or the signal that ended it.
set -eu
usage="usage: own_screen.sh WIDTHxHEIGHT SCALE PROGRAM [ARGUMENT]...
Runs PROGRAM on an X server of its own (Xvfb, WIDTHxHEIGHT at 24 bits) under
openbox, with QT_SCALE_FACTOR=SCALE; its end comes back as it was."
case "${1-}" in
  --help | -h) echo "$usage"; exit 0 ;;
  -*) echo "own_screen.sh: unknown option: $1" >&2; echo "$usage" >&2; exit 2 ;;
esac
if [ $# -lt 3 ]; then
  echo "$usage" >&2
  exit 2
fi
case "$1" in
  [0-9]*x[0-9]*) ;;
  *) echo "own_screen.sh: not a size: $1" >&2; echo "$usage" >&2; exit 2 ;;
esac
size=$1
scale=$2
shift 2
for arg in "$@"; do
  [ "$arg" = --gtest_list_tests ] && exec "$@"
done
shown=$(mktemp)
ready=$(mktemp -u)
xvfb=
wm=
ends() { kill $wm $xvfb 2>/dev/null || true; rm -f "$shown" "$ready"; }
trap ends EXIT
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$shown" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 400); do [ -s "$shown" ] && break; sleep 0.05; done
[ -s "$shown" ] || { echo "own_screen.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$shown")"
# Windows shown while the window manager is still starting may never be
# exposed: the program starts once openbox runs its startup command.
openbox --startup "touch $ready" >/dev/null 2>&1 &
wm=$!
for _ in $(seq 400); do [ -e "$ready" ] && break; sleep 0.05; done
[ -e "$ready" ] || { echo "own_screen.sh: openbox did not start" >&2; exit 1; }
# In the background, so that the shell does not report a signal's end in the
# program's output.
QT_SCALE_FACTOR=$scale "$@" &
status=0
wait $! || status=$?
trap - EXIT
ends
if [ "$status" -gt 128 ]; then
  kill -s "$(kill -l "$status")" $$
fi
exit "$status"
