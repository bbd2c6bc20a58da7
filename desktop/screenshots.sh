#!/bin/sh
# Grabs the metainfo's screenshots from the real application's windows, on
# the X server tests/desktop/own_screen.sh gives it:
#   screenshots.sh <vantorel> <make_collection> <folder>
# writes <folder>/collection.png (a collection window) and <folder>/tools.png
# (the Tools palette beside it). A home of its own: nothing reaches the user's.
set -eu
vantorel=$1
make_collection=$2
out=$3
work=$(mktemp -d)
app=
ends() { [ -n "$app" ] && kill "$app" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"; }
trap ends EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$HOME" "$out"
"$make_collection" --reflective 24 --emissive 4 "$work/Press check.vantorel" >/dev/null
QT_QPA_PLATFORM=xcb "$vantorel" "$work/Press check.vantorel" >"$work/log" 2>&1 &
app=$!
collection=$(timeout 30 xdotool search --sync --onlyvisible --name '^Press check$' | head -n 1)
tools=$(timeout 30 xdotool search --sync --onlyvisible --name '^Tools$' | head -n 1)
# The first specimen shown, its spectrum drawn.
xdotool windowactivate --sync "$collection" key Down 2>/dev/null || true
sleep 1.5
import -window "$collection" -frame "$out/collection.png"
# The palette and the collection window together, cut from the screen.
eval "$(xdotool getwindowgeometry --shell "$collection" | sed 's/^/c_/')"
eval "$(xdotool getwindowgeometry --shell "$tools" | sed 's/^/t_/')"
left=$(( c_X < t_X ? c_X : t_X )); top=$(( c_Y < t_Y ? c_Y : t_Y ))
right=$(( c_X + c_WIDTH > t_X + t_WIDTH ? c_X + c_WIDTH : t_X + t_WIDTH ))
bottom=$(( c_Y + c_HEIGHT > t_Y + t_HEIGHT ? c_Y + c_HEIGHT : t_Y + t_HEIGHT ))
left=$(( left > 30 ? left - 30 : 0 )); top=$(( top > 30 ? top - 30 : 0 ))
import -window root -crop "$((right - left + 30))x$((bottom - top + 30))+$left+$top" +repage "$out/tools.png"
