#!/usr/bin/env python3
"""Runs the benchmarks bench/bounds.txt names and holds each to its bound:
what unit tests must not time (a loaded machine crosses any bound on the
clock) is timed here, on a quiet machine.

  bench/bounds.py [--build FOLDER] [--jobs N] [--bounds bench/bounds.txt]
                  [--repetitions 5] [--busy-ok]

Without --build it builds the programs the bounds name in build/bench,
configured as bench/compare configures this tree's (Release, benchmarks on),
and waits for the build's load to pass; --build runs a build folder's
programs as they are (one configured with -DVANTOREL_BENCH=ON).

Each program runs once, its benchmarks repeated; a benchmark's time is the
least of its repetitions, so that a moment's load weighs on no bound. Exits 0
when every bound holds, 1 when one does not, 2 when the build fails or a
program, a benchmark or a line of the bounds cannot be read, 3 when the
machine is not quiet (its load over the last minute above a quarter of a
core) and --busy-ok was not given."""
import argparse
import json
import os
import re
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
# No compiled copy of the module beside this script is left in the tree.
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)
from bench_build import build  # noqa: E402
LINE = re.compile(r"^(\S+)\s+(\S+)\s+(real|cpu)\s*<\s*(.+?)\s*$")
# "<factor> * <benchmark> + <milliseconds>"
RELATIVE = re.compile(r"^([0-9.]+)\s*\*\s*(\S+)\s*\+\s*([0-9.]+)$")
TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
QUIET_LOAD = 0.25
# How long the load of a build may take to pass before the machine counts as busy.
SETTLE_SECONDS = 900


class Unreadable(Exception):
    pass


def read_bounds(path):
    """(program, benchmark, measure, factor, of, milliseconds) per line; `of`
    is None for a plain number of milliseconds."""
    bounds = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            m = LINE.match(line)
            if not m:
                raise Unreadable(f"{path}:{number}: not <program> <benchmark> <real|cpu> < <bound>: {line}")
            program, benchmark, measure, bound = m.groups()
            relative = RELATIVE.match(bound)
            try:
                if relative:
                    bounds.append((program, benchmark, measure, float(relative[1]), relative[2], float(relative[3])))
                else:
                    bounds.append((program, benchmark, measure, 0.0, None, float(bound)))
            except ValueError:
                raise Unreadable(f"{path}:{number}: not a bound: {bound}") from None
    return bounds


def least_times(executable, names, repetitions):
    """{benchmark: {"real": ms, "cpu": ms}}, the least of the repetitions."""
    pattern = "^(" + "|".join(re.escape(n) for n in sorted(names)) + ")$"
    try:
        ran = subprocess.run([executable, "--benchmark_filter=" + pattern, "--benchmark_format=json",
                              f"--benchmark_repetitions={repetitions}"], capture_output=True, text=True)
    except OSError as e:
        hint = "" if os.path.exists(executable) else \
            " (--build takes a build configured with -DVANTOREL_BENCH=ON; without --build, bounds.py builds " \
            "its programs in build/bench)"
        raise Unreadable(f"{executable}: {e}{hint}") from None
    if ran.returncode != 0:
        raise Unreadable(f"{executable} ended with {ran.returncode}: {ran.stderr.strip()[-500:]}")
    try:
        runs = json.loads(ran.stdout)["benchmarks"]
    except (ValueError, KeyError) as e:
        raise Unreadable(f"{executable}: no benchmark report ({e})") from None
    times = {}
    for run in runs:
        if run.get("run_type", "iteration") != "iteration":
            continue
        if run.get("error_occurred"):
            raise Unreadable(f"{executable}: {run.get('run_name')}: {run.get('error_message')}")
        scale = TO_MS[run.get("time_unit", "ns")]
        kept = times.setdefault(run.get("run_name", run["name"]), {"real": float("inf"), "cpu": float("inf")})
        kept["real"] = min(kept["real"], run["real_time"] * scale)
        kept["cpu"] = min(kept["cpu"], run["cpu_time"] * scale)
    missing = sorted(set(names) - set(times))
    if missing:
        raise Unreadable(f"{executable} has no benchmark {', '.join(missing)}")
    return times


def settled_load(busy_ok):
    """The load over the last minute once a build's own has passed, or after
    SETTLE_SECONDS; at once with busy_ok."""
    waited = time.monotonic()
    load = os.getloadavg()[0]
    if load > QUIET_LOAD and not busy_ok:
        print(f"bounds: waiting for the build's load to pass (now {load:.2f})", file=sys.stderr)
    while load > QUIET_LOAD and not busy_ok and time.monotonic() - waited < SETTLE_SECONDS:
        time.sleep(5)
        load = os.getloadavg()[0]
    return load


def main(argv):
    parser = argparse.ArgumentParser(description="Holds the benchmarks of bench/bounds.txt to their bounds.")
    parser.add_argument("--build", help="a build folder whose bench/ programs run as they are; without it they "
                        "are built in build/bench")
    parser.add_argument("--jobs", type=int, help="build jobs")
    parser.add_argument("--bounds", default=os.path.join(HERE, "bounds.txt"))
    parser.add_argument("--repetitions", type=int, default=5)
    parser.add_argument("--busy-ok", action="store_true", help="run on a machine that is not quiet all the same")
    args = parser.parse_args(argv)

    load = os.getloadavg()[0]
    if load > QUIET_LOAD and not args.busy_ok:
        print(f"bounds: the machine is not quiet (a load of {load:.2f} over the last minute): the bounds are "
              "for a quiet machine; --busy-ok runs them all the same", file=sys.stderr)
        return 3
    try:
        bounds = read_bounds(args.bounds)
        needed = {}
        for program, benchmark, _, _, of, _ in bounds:
            needed.setdefault(program, set()).add(benchmark)
            if of:
                needed[program].add(of)
        folder = args.build
        if folder is None:
            folder = os.path.join(os.path.dirname(HERE), "build", "bench")
            if not build(os.path.dirname(HERE), folder, set(needed), args.jobs, ""):
                raise Unreadable(f"the build of the benchmark programs failed (in {folder})")
            load = settled_load(args.busy_ok)
            if load > QUIET_LOAD and not args.busy_ok:
                print(f"bounds: the machine did not become quiet after the build (a load of {load:.2f} over the "
                      "last minute); --busy-ok runs them all the same", file=sys.stderr)
                return 3
        times = {program: least_times(os.path.join(folder, "bench", "bench_" + program), names,
                                      args.repetitions)
                 for program, names in sorted(needed.items())}
    except (OSError, Unreadable) as e:
        print(f"bounds: {e}", file=sys.stderr)
        return 2

    over = 0
    for program, benchmark, measure, factor, of, ms in bounds:
        took = times[program][benchmark][measure]
        limit = factor * times[program][of][measure] + ms if of else ms
        said = f"{factor:g} * {of} ({times[program][of][measure]:.3f} ms) + {ms:g} = {limit:.3f}" if of else f"{ms:g}"
        held = took < limit
        over += not held
        print(f"{'ok  ' if held else 'OVER'} {program} {benchmark} {measure} {took:.3f} ms < {said} ms")
    if load > QUIET_LOAD:
        print(f"bounds: measured at a load of {load:.2f}, not on a quiet machine")
    print(f"bounds: {len(bounds) - over} of {len(bounds)} held")
    return 1 if over else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
