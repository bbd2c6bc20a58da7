#!/usr/bin/env bash
# With every package installed, scripts/deps succeeds without apt or sudo, so
# a user who may not install anything can still build and start the program.
# apt-get, apt and sudo are stand-ins here that fail and leave a mark.
set -u
root="$1"
command -v dpkg-query >/dev/null || { echo "no dpkg here"; exit 77; }
fake="$(mktemp -d)"
trap 'rm -rf "$fake"' EXIT
for tool in apt-get apt sudo; do
  printf '#!/bin/sh\necho "%s $*" >>"%s/called"\nexit 1\n' "$tool" "$fake" >"$fake/$tool"
  chmod +x "$fake/$tool"
done
PATH="$fake:$PATH" bash "$root/scripts/deps"
status=$?
if [ -e "$fake/called" ]; then
  echo "scripts/deps called:"; cat "$fake/called"; exit 1
fi
exit $status
