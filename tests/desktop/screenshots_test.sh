#!/bin/sh
# The metainfo's screenshots show whole windows: desktop/screenshots.sh run
# on an X server of its own (own_screen.sh), each window's own picture, frame
# and title bar with it as import -frame takes it, lies whole in tools.png at
# that window's place, and collection.png is the collection window whole.
#   screenshots_test.sh <vantorel> <make_collection> <source tree>
set -eu
usage="usage: screenshots_test.sh VANTOREL MAKE_COLLECTION SOURCE_TREE
Runs desktop/screenshots.sh and checks that each window it shows lies whole
in tools.png and that collection.png is the collection window whole."
case "${1-}" in
  --help | -h) echo "$usage"; exit 0 ;;
  -*) echo "screenshots_test.sh: unknown option: $1" >&2; echo "$usage" >&2; exit 2 ;;
esac
[ $# -eq 3 ] || { echo "$usage" >&2; exit 2; }
command -v import >/dev/null 2>&1 || { echo "ImageMagick's import is not installed: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*"; exit 1; }
VANTOREL_SCREENSHOT_FRAMES="$work/frames" sh "$3/desktop/screenshots.sh" "$1" "$2" "$work/out"
size() { identify -format '%wx%h' "$1"; }
[ "$(size "$work/out/collection.png")" = "$(size "$work/frames/collection.png")" ] \
  || fail "collection.png is not the collection window whole"
while read -r name x y w h; do
  [ "$(size "$work/frames/$name.png")" = "${w}x${h}" ] \
    || fail "the $name window's frame is ${w}x${h}, its picture $(size "$work/frames/$name.png")"
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] || fail "tools.png begins inside the $name window ($x, $y)"
  convert "$work/out/tools.png" -crop "${w}x${h}+$x+$y" +repage "$work/cut.png"
  [ "$(size "$work/cut.png")" = "${w}x${h}" ] || fail "tools.png cuts the $name window off at its edge"
  # The same pixels within the frame's outer border (drawn as the screen
  # around it, in a grab of the screen) and for the few a repaint may change.
  convert "$work/cut.png" -shave 2x2 "$work/cut.png"
  convert "$work/frames/$name.png" -shave 2x2 "$work/own.png"
  differ=$(compare -metric AE "$work/cut.png" "$work/own.png" null: 2>&1) || true
  [ "${differ%%.*}" -le $((w * h / 100)) ] || fail "tools.png shows the $name window otherwise: $differ pixels differ"
done <"$work/frames/frames"
[ "$(wc -l <"$work/frames/frames")" -eq 2 ] || fail "not both windows were found"
echo "both windows whole"
