#!/bin/sh
# One part of a test program run whole, for scripts/test:
#   whole_part.sh <build> <seed> <part> <parts> <program> <index> <gtest filter>
# (a line of scripts/whole_parts.py after the first two). Its output goes to
# <build>/whole/<program>.<part>.log, GoogleTest's report beside it; a part
# that fails writes why. A part that failed only as LeakSanitizer's tracer
# crashed at its exit, every test passed, runs once more and stands by that
# run (as scripts/reported_ctest.sh does for a test), and a part that hangs
# ends after 15 minutes.
set -u
usage="usage: whole_part.sh <build> <seed> <part> <parts> <program> <index> <gtest filter>"
case ${1-} in
  -h | --help) echo "$usage"; exit 0 ;;
  -*) echo "$usage" >&2; exit 2 ;;
esac
[ $# -eq 7 ] || { echo "$usage" >&2; exit 2; }
build=$1 seed=$2 part=$3 parts=$4 program=$5 index=$6 filter=$7
out=$build/whole/$program.$part
case $program in
  test_desktop*) launcher="sh tests/own_home.sh sh tests/desktop/own_screen.sh 1280x1024 1" ;;
  *) launcher="sh tests/own_home.sh" ;;
esac
run() {
  # shellcheck disable=SC2086  # the launcher's words
  GTEST_TOTAL_SHARDS=$parts GTEST_SHARD_INDEX=$index timeout -k 10 900 $launcher "$build/tests/$program" \
    --gtest_filter="$filter" --gtest_shuffle --gtest_random_seed="$seed" --gtest_output="xml:$out.xml" >"$1" 2>&1
}
run "$out.log" && exit 0
code=$?
if python3 scripts/tracer_reruns.py --part "$out.log" "$code"; then
  echo "$program (part $((index + 1)) of $parts, $filter): LeakSanitizer's tracer failed at the exit; run again"
  run "$out.again.log" && exit 0
  code=$?
  cat "$out.again.log" >>"$out.log"
fi
echo "$program (part $((index + 1)) of $parts, $filter) failed shuffled (seed $seed), exit $code:"
grep -E "^\[  FAILED  \] " "$out.log" | sort -u
grep -E -A24 "ERROR: [A-Za-z]+Sanitizer|runtime error:" "$out.log" | head -n 80
tail -n 60 "$out.log"
exit 1
