#!/bin/sh
# The installed desktop entry, document types and metainfo, in a fresh
# XDG_DATA_HOME: their validators pass, each collection extension is the
# new type and the desktop entry its default application.
#   desktop_types.sh <installed folder>
set -eu
share=$1/usr/share
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
desktop-file-validate "$share/applications/org.vantorel.Vantorel6.desktop" || status=1
appstreamcli validate --no-net "$share/metainfo/org.vantorel.Vantorel6.metainfo.xml" >"$work/appstream" 2>&1 \
  || { cat "$work/appstream"; status=1; }

export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" HOME="$work/home"
# A desktop that reads the shared MIME database itself (gio), not file(1).
export XDG_CURRENT_DESKTOP=GNOME
mkdir -p "$XDG_DATA_HOME/mime/packages" "$XDG_DATA_HOME/applications" "$XDG_CONFIG_HOME" "$HOME"
cp "$share/mime/packages/org.vantorel.Vantorel6.xml" "$XDG_DATA_HOME/mime/packages/"
cp "$share/applications/org.vantorel.Vantorel6.desktop" "$XDG_DATA_HOME/applications/"
update-mime-database "$XDG_DATA_HOME/mime"
update-desktop-database "$XDG_DATA_HOME/applications"
# Any bytes will do: the types go by extension alone.
printf '\0\062\0\0\0\001' >"$work/bytes"
while read -r name type; do
  cp "$work/bytes" "$work/$name"
  found=$(xdg-mime query filetype "$work/$name")
  [ "$found" = "$type" ] || { echo "$name: $found, not $type"; status=1; }
  app=$(xdg-mime query default "$type")
  [ "$app" = org.vantorel.Vantorel6.desktop ] || { echo "$type: default '$app'"; status=1; }
done <<LIST
sample.vantorel application/x-vantorel
Old.VT3 application/x-vantorel-3
older.vtc application/x-vantorel-2
oldest.vtl application/x-vantorel-1
LIST
# A collection under another name is not taken for one.
cp "$work/bytes" "$work/plain.dat"
found=$(xdg-mime query filetype "$work/plain.dat")
case "$found" in application/x-vantorel*) echo "plain.dat: $found"; status=1 ;; esac
exit $status
