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
# A window's whole frame on the screen, its title bar and borders with it, as
# import -frame takes it: "x y width height", the window's own place widened
# by the frame the window manager says it gave it, and cut to the screen.
read -r s_w s_h <<SIZE
$(xwininfo -root | awk '/Width:/ { w = $NF } /Height:/ { h = $NF } END { print w, h }')
SIZE
frame() {
  extents=$(xprop -id "$1" -notype _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
  xwininfo -id "$1" | awk -v extents="${extents:-0,0,0,0}" -v sw="$s_w" -v sh="$s_h" '
    /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /Width:/ { w = $NF } /Height:/ { h = $NF }
    END {
      split(extents, e, ","); l = x - e[1]; t = y - e[3]; r = x + w + e[2]; b = y + h + e[4]
      if (l < 0) l = 0; if (t < 0) t = 0; if (r > sw) r = sw; if (b > sh) b = sh
      print l, t, r - l, b - t
    }'
}
set -- $(frame "$collection") $(frame "$tools")
c_x=$1 c_y=$2 c_w=$3 c_h=$4 t_x=$5 t_y=$6 t_w=$7 t_h=$8
# The palette and the collection window together, whole, with a margin of
# the screen around them where the screen has room.
margin=30
left=$(( c_x < t_x ? c_x : t_x )); top=$(( c_y < t_y ? c_y : t_y ))
right=$(( c_x + c_w > t_x + t_w ? c_x + c_w : t_x + t_w ))
bottom=$(( c_y + c_h > t_y + t_h ? c_y + c_h : t_y + t_h ))
left=$(( left > margin ? left - margin : 0 )); top=$(( top > margin ? top - margin : 0 ))
right=$(( right + margin < s_w ? right + margin : s_w )); bottom=$(( bottom + margin < s_h ? bottom + margin : s_h ))
import -window root -crop "$((right - left))x$((bottom - top))+$left+$top" +repage "$out/tools.png"
# For the test that holds the pictures against the windows: each window's own
# picture, and where its frame lies in tools.png.
if [ -n "${VANTOREL_SCREENSHOT_FRAMES-}" ]; then
  mkdir -p "$VANTOREL_SCREENSHOT_FRAMES"
  import -window "$tools" -frame "$VANTOREL_SCREENSHOT_FRAMES/tools.png"
  cp "$out/collection.png" "$VANTOREL_SCREENSHOT_FRAMES/collection.png"
  {
    echo "collection $((c_x - left)) $((c_y - top)) $c_w $c_h"
    echo "tools $((t_x - left)) $((t_y - top)) $t_w $t_h"
  } >"$VANTOREL_SCREENSHOT_FRAMES/frames"
fi
