#!/bin/sh
# The real application's figures for the list's colorimetric column, its sort,
# Select All and the selection's shrink, and the start's and the 10,000 open's
# instructions, builds side by side:
#   bench/issue_targets.sh [--cores LIST] [--rounds N] [--count-rounds N] [--work DIR] [--shots DIR] BUILD...
# Each BUILD is a Release build folder holding vantorel and tools/make_collection,
# or a commit: that one is checked out and built in a worktree of its own,
# ${TMPDIR:-/tmp}/issue_targets-<commit>/build/rel, kept for the next run.
# The first build's make_collection writes the documents once (100,000 and
# 10,000 reflective specimens, no lights). Everything runs on the cores given
# (taskset): Xvfb, openbox, the application and the measuring script.
set -eu
usage="usage: issue_targets.sh [--cores LIST] [--rounds N] [--count-rounds N] [--work DIR] [--shots DIR]
                         [--build-cores LIST] BUILD...
  --cores LIST        cores for the whole run, as taskset -c takes them (12-15)
  --rounds N          rounds of the application's runs, builds interleaved (5)
  --count-rounds N    rounds of callgrind counts; 0 leaves them out (1)
  --work DIR          where the documents are made and kept (a temporary folder, removed)
  --shots DIR         pictures of the screen after each step of the first round
  --build-cores LIST  cores for building a commit named as a BUILD (0-11; four jobs at nice 10)
Each BUILD is a Release build folder with vantorel and tools/make_collection, or a
commit of this repository, built in \${TMPDIR:-/tmp}/issue_targets-<commit> (kept)."
cores=12-15
rounds=5
count_rounds=1
work=
shots=
build_cores=0-11
while [ $# -gt 0 ]; do
  case "$1" in
    --help | -h) echo "$usage"; exit 0 ;;
    --cores) cores=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --count-rounds) count_rounds=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    --shots) shots=$2; shift 2 ;;
    --build-cores) build_cores=$2; shift 2 ;;
    --) shift; break ;;
    -*) echo "issue_targets.sh: unknown option: $1" >&2; echo "$usage" >&2; exit 2 ;;
    *) break ;;
  esac
done
[ $# -ge 1 ] || { echo "$usage" >&2; exit 2; }
here=$(cd "$(dirname "$0")/.." && pwd)

# A commit's Release build of the application and the generator, in a worktree
# of its own: the folder is printed.
built_commit() {
  commit=$(git -C "$here" rev-parse --verify --quiet "$1^{commit}") ||
    { echo "issue_targets.sh: $1 is neither a build folder nor a commit" >&2; exit 2; }
  tree=${TMPDIR:-/tmp}/issue_targets-$(echo "$commit" | cut -c1-12)
  if [ ! -d "$tree" ]; then
    git -C "$here" worktree add --detach "$tree" "$commit" >/dev/null 2>&1 ||
      { echo "issue_targets.sh: cannot check $1 out in $tree" >&2; exit 1; }
  fi
  [ "$(git -C "$tree" rev-parse HEAD)" = "$commit" ] ||
    { echo "issue_targets.sh: $tree is not a checkout of $commit" >&2; exit 1; }
  launcher=
  command -v ccache >/dev/null && launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"
  echo "issue_targets.sh: building $1 in $tree/build/rel" >&2
  # shellcheck disable=SC2086 # the launcher's two options
  (cd "$tree" && CCACHE_BASEDIR=$tree taskset -c "$build_cores" nice -n 10 cmake -S . -B build/rel -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DVANTOREL_TESTS=OFF -DVANTOREL_BENCH=OFF $launcher >/dev/null &&
    CCACHE_BASEDIR=$tree taskset -c "$build_cores" nice -n 10 cmake --build build/rel -j4 \
      --target vantorel make_collection >/dev/null) ||
    { echo "issue_targets.sh: the build of $1 failed (in $tree/build/rel)" >&2; exit 1; }
  echo "$tree/build/rel"
}

builds=
names=
for build in "$@"; do
  names="${names:+$names,}$build"
  if [ -d "$build" ]; then
    builds="$builds $build"
  else
    builds="$builds $(built_commit "$build")"
  fi
done
# shellcheck disable=SC2086 # the folders, one word each
set -- $builds
apps=
for build in "$@"; do
  [ -x "$build/vantorel" ] || { echo "issue_targets.sh: no $build/vantorel" >&2; exit 2; }
  apps="$apps $(cd "$build" && pwd)/vantorel"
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
  doc="$work/chart$((n / 1000))k.vantorel"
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
