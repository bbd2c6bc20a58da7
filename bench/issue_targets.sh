#!/bin/sh
# The real application's figures for the list's colorimetric column, its sort,
# Select All and the selection's shrink, and the start's and the 10,000 open's
# instructions, builds side by side:
#   bench/issue_targets.sh [--cores LIST] [--rounds N] [--count-rounds N] [--work DIR] [--shots DIR] BUILD...
# Each BUILD is a Release build folder holding vantorel and tools/make_collection.
# The first build's make_collection writes the documents once (100,000 and
# 10,000 reflective specimens, no lights). Everything runs on the cores given
# (taskset): Xvfb, openbox, the application and the measuring script.
set -eu
usage="usage: issue_targets.sh [--cores LIST] [--rounds N] [--count-rounds N] [--work DIR] [--shots DIR] BUILD...
  --cores LIST        cores for the whole run, as taskset -c takes them (12-15)
  --rounds N          rounds of the application's runs, builds interleaved (5)
  --count-rounds N    rounds of callgrind counts; 0 leaves them out (1)
  --work DIR          where the documents are made and kept (a temporary folder, removed)
  --shots DIR         pictures of the screen after each step of the first round
Each BUILD is a Release build folder with vantorel and tools/make_collection."
cores=12-15
rounds=5
count_rounds=1
work=
shots=
while [ $# -gt 0 ]; do
  case "$1" in
    --help | -h) echo "$usage"; exit 0 ;;
    --cores) cores=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --count-rounds) count_rounds=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    --shots) shots=$2; shift 2 ;;
    --) shift; break ;;
    -*) echo "issue_targets.sh: unknown option: $1" >&2; echo "$usage" >&2; exit 2 ;;
    *) break ;;
  esac
done
[ $# -ge 1 ] || { echo "$usage" >&2; exit 2; }
here=$(cd "$(dirname "$0")/.." && pwd)
apps=
names=
for build in "$@"; do
  [ -x "$build/vantorel" ] || { echo "issue_targets.sh: no $build/vantorel" >&2; exit 2; }
  apps="$apps $(cd "$build" && pwd)/vantorel"
  names="${names:+$names,}$build"
done
first=$(cd "$1" && pwd)
[ -x "$first/tools/make_collection" ] || { echo "issue_targets.sh: no $1/tools/make_collection" >&2; exit 2; }
keep=yes
if [ -z "$work" ]; then
  work=$(mktemp -d /tmp/issue_targets.XXXXXX)
  keep=
fi
mkdir -p "$work"
trap '[ -n "$keep" ] || rm -rf "$work"' EXIT
for n in 100000 10000; do
  doc="$work/chart$n.vantorel"
  [ -s "$doc" ] || taskset -c "$cores" "$first/tools/make_collection" --reflective $n --emissive 0 "$doc" >/dev/null
done
# The other builds' generators, where they write other bytes, are named: the
# runs all read the first one's documents.
for build in "$@"; do
  if [ -x "$build/tools/make_collection" ]; then
    "$build/tools/make_collection" --reflective 10000 --emissive 0 "$work/check.vantorel" >/dev/null
    cmp -s "$work/check.vantorel" "$work/chart10k.vantorel" ||
      echo "issue_targets.sh: $build/tools/make_collection writes other bytes; every build reads $1's documents"
    rm -f "$work/check.vantorel"
  fi
done
echo "issue_targets.sh: cores $cores, $rounds round(s), documents in $work; load $(cut -d' ' -f1-3 /proc/loadavg)"
set -- --rounds "$rounds" --names "$names"
[ -z "$shots" ] || set -- "$@" --shots "$shots"
[ "$count_rounds" -eq 0 ] || set -- "$@" --count "$work/chart10k.vantorel" --count-rounds "$count_rounds"
# shellcheck disable=SC2086 # the applications' paths, one word each
taskset -c "$cores" "$here/tests/desktop/own_screen.sh" 1280x1024 1 \
  python3 "$here/bench/issue_targets.py" $apps "$work/chart100k.vantorel" "$@"
echo "issue_targets.sh: load at the end $(cut -d' ' -f1-3 /proc/loadavg)"
