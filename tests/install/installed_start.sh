#!/bin/sh
# The installed program, started on a document with the source and build
# trees out of reach (covered by empty folders in a mount namespace of its
# own), opens the document's window with the installed icon, loads the manual's viewer at
# the first help window and the simulated instrument
# libraries from its prefix where VANTOREL_FRAMEWORKS names them, which the installed simctl then drives. Runs on
# an X server of its own (tests/desktop/own_screen.sh):
#   installed_start.sh <installed folder> <source tree> <build tree>
set -eu
if [ "${1-}" = --inside ]; then
  shift
  dest=$1 source=$2 build=$3 work=$4
  # The installed tree stays in reach where the trees are covered.
  mkdir -p "$work/root"
  mount --bind "$dest" "$work/root"
  mount -t tmpfs none "$build"
  mount -t tmpfs none "$source"
  [ ! -e "$build/CMakeCache.txt" ] && [ ! -e "$source/CMakeLists.txt" ] || { echo "the trees are still in reach"; exit 1; }
  prefix=$work/root/usr
  export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
  export VANTOREL_SIM_CONTROL="$work/control"
  VANTOREL_FRAMEWORKS=$(echo "$prefix"/lib*/vantorel6/simulated)
  export VANTOREL_FRAMEWORKS
  mkdir -p "$HOME" "$VANTOREL_SIM_CONTROL"
  chmod 700 "$VANTOREL_SIM_CONTROL"
  cd "$work"
  QT_QPA_PLATFORM=xcb "$prefix/bin/vantorel" sample.vantorel >"$work/log" 2>&1 &
  app=$!
  trap 'kill $app 2>/dev/null; wait $app 2>/dev/null' EXIT
  window=$(timeout 30 xdotool search --sync --onlyvisible --name '^sample$' | head -n 1) \
    || { echo "no window for the document"; cat "$work/log"; exit 1; }
  # The window carries the installed icon, its sizes from 16 to 256 pixels,
  # which an X11 desktop shows for it.
  sizes=$(xprop -id "$window" -notype 32c _NET_WM_ICON | tr -d ' ' | cut -d= -f2 \
    | awk -F, '{ i = 1; while (i < NF) { printf "%sx%s ", $i, $(i + 1); i += 2 + $i * $(i + 1) } }')
  [ "$sizes" = "16x16 22x22 24x24 32x32 48x48 64x64 128x128 256x256 " ] \
    || { echo "the window's icon sizes: '$sizes'"; exit 1; }
  # Qt's PDF libraries wait for the first help window, which loads the
  # manual's viewer from the prefix: Help, the menu bar's last, by its keys.
  if grep -Eq 'libQt6Pdf|vantorel-help' "/proc/$app/maps"; then
    echo "the manual's viewer was loaded at the start:"; grep -E 'libQt6Pdf|vantorel-help' "/proc/$app/maps"; exit 1
  fi
  xdotool windowactivate --sync "$window"
  xdotool key --clearmodifiers alt Left Return Return
  timeout 30 xdotool search --sync --onlyvisible --name '^Vantorel Manual$' >/dev/null \
    || { echo "no help window"; cat "$work/log"; exit 1; }
  viewer=$(grep -o "/[^ ]*/vantorel6/vantorel-help.so" "/proc/$app/maps" | head -n 1) || true
  case "$viewer" in
    "$prefix"/lib*/vantorel6/vantorel-help.so) ;;
    *) echo "the manual's viewer was not loaded from the prefix: '$viewer'"; cat "$work/log"; exit 1 ;;
  esac
  grep -q 'libQt6Pdf.so' "/proc/$app/maps" || { echo "the viewer's PDF library is not loaded"; exit 1; }
  tools=$(timeout 30 xdotool search --sync --onlyvisible --name '^Tools$' | head -n 1)
  # The palette's first button, Measure Specimens, opens the connection
  # window, which loads the i1Pro libraries to list their devices.
  xdotool mousemove --window "$tools" 55 34 click 1
  library=
  for _ in $(seq 100); do
    library=$(grep -o "/[^ ]*/vantorel6/simulated/libi1Pro.so" "/proc/$app/maps" | head -n 1) && break
    sleep 0.1
  done
  case "$library" in
    "$prefix"/lib*/vantorel6/simulated/libi1Pro.so) ;;
    *) echo "the i1Pro library was not loaded from the prefix: '$library'"; cat "$work/log"; exit 1 ;;
  esac
  # On X11 nothing of Wayland's is loaded: the read's module is for Wayland alone.
  if grep -Eq 'libwayland-client|vantorel-wayland' "/proc/$app/maps"; then
    echo "Wayland's client library was loaded on X11:"; grep -E 'wayland' "/proc/$app/maps"; exit 1
  fi
  answer=$("$prefix/libexec/vantorel6/simctl" i1pro target sample 2)
  [ "$answer" = ok ] || { echo "simctl answered: $answer"; exit 1; }
  echo "opened the document, loaded $viewer at the help window and $library, simctl answered $answer"
  trap - EXIT
  kill $app
  wait $app 2>/dev/null || true
  exit 0
fi

dest=$(realpath "$1") source=$(realpath "$2") build=$(realpath "$3")
unshare -rm true 2>/dev/null || { echo "no mount namespace here (unshare -rm): cannot hide the trees"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A document to open, written before the trees are covered.
"$build/tools/make_collection" --reflective 5 --emissive 1 "$work/sample.vantorel" >/dev/null
cp "$0" "$work/start.sh"
unshare -rm sh "$work/start.sh" --inside "$dest" "$source" "$build" "$work"
