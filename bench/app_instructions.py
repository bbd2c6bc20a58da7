#!/usr/bin/env python3
"""Instructions the real application executes, counted by callgrind.

Starts each build offscreen under `valgrind --tool=callgrind`, with a home
folder of its own, without a document or with one named on the command
line; waits until the process has used no processor time for a while (its
start, the open, the warm-up a second after it and every drawing done), has
callgrind write what it counted, and ends the process. Prints the
instructions of every thread and, for each function named with --function,
the instructions inside it (inclusive), the builds taken in turn, round after
round:

  bench/app_instructions.py /tmp/old/build/bench/vantorel build/test/vantorel \\
      --document /tmp/docs/chart.vantorel --function ColorModule::SetColorDefaults2

A document's row is the whole run less the same build's start without one.
--platform xcb runs on the X server of DISPLAY instead, as a user's start on
X11 does (under tests/desktop/own_screen.sh, a server of its own).
--keep FOLDER keeps the callgrind files there (callgrind_annotate reads them).
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

TICK = os.sysconf("SC_CLK_TCK")


def cpu_ticks(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])
    except OSError:
        return None


def run_once(binary, document, out_file, quiet, platform):
    home = tempfile.mkdtemp(prefix="vantorel-cg-")
    try:
        env = dict(os.environ)
        runtime = os.path.join(home, "run")
        os.makedirs(runtime, mode=0o700)
        env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"), XDG_DATA_HOME=os.path.join(home, ".local/share"),
                   XDG_STATE_HOME=os.path.join(home, ".local/state"), XDG_RUNTIME_DIR=runtime,
                   QT_QPA_PLATFORM=platform)
        command = ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out_file, binary]
        if document:
            command.append(document)
        process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # The warm-up runs a second of wall time after the start; the start
        # under valgrind takes longer than that, so idle comes after it.
        last, last_change = None, time.monotonic()
        while True:
            time.sleep(0.25)
            ticks = cpu_ticks(process.pid)
            if ticks is None:
                sys.exit("the application ended before it was idle")
            now = time.monotonic()
            if ticks != last:
                last, last_change = ticks, now
            elif now - last_change >= quiet:
                break
        subprocess.run(["callgrind_control", "--dump", str(process.pid)], check=True, stdout=subprocess.DEVNULL)
        # The dump is written when the process next runs; wait for its file.
        dumped = out_file + ".1"
        for _ in range(200):
            if os.path.exists(dumped) and "totals:" in open(dumped).read():
                break
            time.sleep(0.1)
        process.kill()
        process.wait()
        return dumped
    finally:
        shutil.rmtree(home, ignore_errors=True)


def totals(dump):
    with open(dump) as f:
        for line in f:
            if line.startswith("totals:"):
                return int(line.split()[1])
    raise RuntimeError("no totals in " + dump)


def inclusive(dump, names):
    if not names:
        return {}
    text = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--threshold=100", dump],
                          capture_output=True, text=True, check=True).stdout
    found = {}
    for line in text.splitlines():
        m = re.match(r"\s*([\d,]+)\s+\([^)]*\)\s+\S*?:(.*?) \[", line)
        if not m:
            continue
        count, function = int(m.group(1).replace(",", "")), m.group(2)
        for name in names:
            if (function == name or function.startswith(name + "(")) and name not in found:
                found[name] = count
    return found


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("builds", nargs="+", help="the vantorel programs to count, in turn")
    parser.add_argument("--document", action="append", default=[], help="a document to open (each apart)")
    parser.add_argument("--function", action="append", default=[], help="a function to count inclusively")
    parser.add_argument("--rounds", type=int, default=1)
    parser.add_argument("--quiet", type=float, default=3.0, help="seconds without processor time that mean idle")
    parser.add_argument("--keep", help="a folder to keep the callgrind files in")
    parser.add_argument("--platform", choices=["offscreen", "xcb"], default="offscreen",
                        help="Qt's platform; xcb on DISPLAY's X server")
    args = parser.parse_args(argv)
    if args.platform == "xcb" and not os.environ.get("DISPLAY"):
        parser.error("--platform xcb needs an X server in DISPLAY")

    work = args.keep or tempfile.mkdtemp(prefix="vantorel-cg-out-")
    os.makedirs(work, exist_ok=True)
    results = {}  # (build index, document) -> [(total, {function: count})]
    for r in range(args.rounds):
        for b, binary in enumerate(args.builds):
            for document in [None] + args.document:
                label = os.path.basename(document) if document else "start"
                out = os.path.join(work, f"b{b}-{label}-r{r}.out")
                dump = run_once(binary, document, out, args.quiet, args.platform)
                results.setdefault((b, document), []).append((totals(dump), inclusive(dump, args.function)))
                print(f"round {r + 1}, build {b + 1}, {label}: {totals(dump):,}", file=sys.stderr)

    for b, binary in enumerate(args.builds):
        print(f"build {b + 1}: {binary}")
        start = [t for t, _ in results[(b, None)]]
        for document in [None] + args.document:
            runs = results[(b, document)]
            label = os.path.basename(document) if document else "start without a document"
            line = f"  {label}: " + ", ".join(f"{t / 1e6:.1f} M" for t, _ in runs)
            if document:
                line += "; above the start: " + ", ".join(f"{(t - s) / 1e6:.1f} M" for (t, _), s in zip(runs, start))
            print(line)
            for name in args.function:
                counts = [f.get(name) for _, f in runs]
                print(f"    {name}: " + ", ".join("-" if c is None else f"{c / 1e6:.2f} M" for c in counts))
    if not args.keep:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main(sys.argv[1:])
