#!/bin/sh
# Installs the build into a folder of its own under the build tree, once for
# the installed-program tests:  install_into.sh <build> <folder>
# The prefix is /usr inside a DESTDIR, as the package lays it out.
set -eu
build=$1
dest=$2
rm -rf "$dest"
DESTDIR="$dest" cmake --install "$build" --prefix /usr >"$dest.log" 2>&1 || { cat "$dest.log"; exit 1; }
status=0
for file in usr/bin/vantorel usr/share/applications/org.vantorel.Vantorel6.desktop \
            usr/share/metainfo/org.vantorel.Vantorel6.metainfo.xml usr/share/mime/packages/org.vantorel.Vantorel6.xml \
            usr/share/icons/hicolor/scalable/apps/org.vantorel.Vantorel6.svg \
            usr/share/icons/hicolor/48x48/apps/org.vantorel.Vantorel6.png \
            usr/share/doc/vantorel6/copyright usr/share/doc/vantorel6/changelog.gz; do
  [ -f "$dest/$file" ] || { echo "not installed: $file"; status=1; }
done
[ -d "$dest/usr/share/vantorel6" ] || { echo "no data folder"; status=1; }
# The session bus starts the installed program, wherever the prefix was given.
service="$dest/usr/share/dbus-1/services/org.vantorel.Vantorel6.service"
grep -qx 'Exec=/usr/bin/vantorel --dbus-service' "$service" 2>/dev/null ||
  { echo "the D-Bus service does not start /usr/bin/vantorel: $(cat "$service" 2>&1)"; status=1; }
[ -x "$dest/usr/libexec/vantorel6/simctl" ] || { echo "not installed: simctl"; status=1; }
for library in libi1Pro.so libi1Pro3.so libFDXSDK.so libeXact.so libfxAPI.so; do
  [ -n "$(find "$dest/usr/lib" -path "*/vantorel6/simulated/$library")" ] || { echo "not installed: $library"; status=1; }
done
# The Wayland read's module, where the build made one, beside the program's other private libraries.
if [ -f "$build/Frameworks/vantorel-wayland.so" ] &&
   [ -z "$(find "$dest/usr/lib" -path "*/vantorel6/vantorel-wayland.so")" ]; then
  echo "not installed: vantorel-wayland.so"; status=1
fi
# The manual's viewer, which the program loads from there at the first help window.
[ -n "$(find "$dest/usr/lib" -path "*/vantorel6/vantorel-help.so")" ] || { echo "not installed: vantorel-help.so"; status=1; }
# Nothing of the build tree's left in the installed program's load paths.
for file in "$dest/usr/bin/vantorel" $(find "$dest/usr/lib" -path "*/vantorel6/vantorel-*.so"); do
  if readelf -d "$file" | grep -Eq 'RPATH|RUNPATH'; then
    echo "the installed $(basename "$file") keeps a run path"; status=1
  fi
done
exit $status
