#!/bin/sh
# Runs a test program with a home folder of its own, made fresh and removed
# after: HOME, the XDG folders (configuration, cache, data, state, runtime)
# and the temporary folder (TMPDIR) all point into it, and no session bus is
# reached, so that nothing a test or the toolkit writes (Qt's own file
# dialog history, our preferences and window places) reaches the user's files
# or the user's running application, no test sees what another left there,
# and no test sees the changes others make in the system's /tmp:
#   own_home.sh <program> [arguments...]
# The program's end comes back as it was: an exit code, or the signal that
# ended it.
set -eu
usage="usage: own_home.sh PROGRAM [ARGUMENT]...
Runs PROGRAM with a home folder (HOME, the XDG folders, TMPDIR) of its own,
made fresh and removed after; its end comes back as it was."
case "${1-}" in
  --help | -h) echo "$usage"; exit 0 ;;
  -*) echo "own_home.sh: unknown option: $1" >&2; echo "$usage" >&2; exit 2 ;;
  "") echo "$usage" >&2; exit 2 ;;
esac
home=$(mktemp -d "${TMPDIR:-/tmp}/vantorel_home_XXXXXX")
child=
# A test may leave a folder read-only there: made writable, it goes too.
remove_home() { chmod -R u+rwx "$home" 2>/dev/null || true; rm -rf "$home" 2>/dev/null || true; }
# What the program started and left running goes with it: a compositor or a
# clipboard owner whose test program was killed kept a core busy for good.
# Each carries the home's name in the environment it was started with.
end_strays() {
  strays=$(env -u VANTOREL_TEST_HOME grep -lzxF "VANTOREL_TEST_HOME=$home" /proc/[0-9]*/environ 2>/dev/null) || true
  for f in $strays; do
    p=${f#/proc/}
    p=${p%/environ}
    [ "$p" = $$ ] || kill -s KILL "$p" 2>/dev/null || true
  done
}
ends() {
  [ -z "$child" ] || kill "$child" 2>/dev/null || true
  end_strays
  remove_home
}
trap ends EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
# Named apart too, so a test can tell its own home without asking HOME.
export VANTOREL_TEST_HOME="$home" HOME="$home"
export XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" XDG_DATA_HOME="$home/.local/share"
export XDG_STATE_HOME="$home/.local/state" XDG_RUNTIME_DIR="$home/.runtime"
export TMPDIR="$home/tmp"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" "$XDG_RUNTIME_DIR" "$TMPDIR"
chmod 700 "$XDG_RUNTIME_DIR"
# No session bus but one a test starts of its own: on the user's, the
# application a test starts would hand its documents to the user's running
# one. Where none answers it keeps to a socket in the runtime folder above.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/no-bus"
# In the background, so that the shell does not report a signal's end in the
# program's output; its input stays the caller's.
"$@" 0<&0 &
child=$!
status=0
wait "$child" || status=$?
child=
trap - EXIT TERM INT
end_strays
remove_home
if [ "$status" -gt 128 ]; then
  kill -s "$(kill -l "$status")" $$
fi
exit "$status"
