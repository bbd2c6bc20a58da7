#!/usr/bin/env python3
"""The list's colorimetric column, its sort, Select All and the selection's
shrink, measured in the real application, builds interleaved.

Runs under an X display with a window manager (bench/issue_targets.sh starts
Xvfb and openbox on the cores it is given and runs this script there). Each
build's application is started afresh, with a home of its own, for each of
two roads, round after round, the builds' order turned every second round:

  column  File > Open of the document; Properties > List, Number of Columns 1;
          Column 1 "L*"; a click on that column's heading (the sort); Ctrl+A;
          Down (one row selected)
  plain   File > Open of the document; Ctrl+A; Down

For every step: the processor time of every thread (/proc schedstat) from its
key or click until the process goes idle, and the resident memory once idle
and 3 s more (the window gives pages back on a timer). For Ctrl+A also the
wait (from the key until the last work) and the longest the window's thread
was kept from its event loop, sampled as bench/real_app.py selectall does.
Prints each run, then the median and range of every figure per build.

  DISPLAY=:18 taskset -c 12-15 bench/issue_targets.py old/vantorel new/vantorel chart100k.vantorel --rounds 5

The clicks are at the form's own places (bench/issue_targets.py's PLACES),
taken from the top left corner of the document window's form, below its menu
bar: the window must come up at its own size (a screen of 1280x1024 at scale
1 does; another size stops the run). --shots FOLDER
keeps a picture of the screen after each step of the first round, to check
that the clicks hit.
"""
import argparse
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True
import app_instructions as ai  # noqa: E402
import real_app as r  # noqa: E402

# Places in the document window, from its top left corner (the form's
# coordinates): the List button over the properties, the Number of Columns
# popup, the Column 1 popup, and the heading of the first added column (the
# list's columns after the swatch share its width).
PLACES = {"list": (933, 298), "columns": (978, 374), "column1": (944, 401), "heading": (174, 297)}

# Steps measured: (key, heading, scale, unit). Memory is in MiB, as the
# bounds asked of it are.
MIB = 1e6 / 2**20
FIGURES = [
    ("open_cpu", "open, CPU", 1, "s"), ("open_mb", "open, resident", MIB, "MiB"),
    ("ncol_cpu", "Number of Columns 1, CPU", 1, "s"), ("l_cpu", "Column 1 \"L*\", CPU", 1, "s"),
    ("choose_cpu", "the two together, CPU", 1, "s"), ("column_mb", "with the column, resident", MIB, "MiB"),
    ("sort_cpu", "sort by it, CPU", 1, "s"), ("sort_mb", "after the sort, resident", MIB, "MiB"),
    ("all_cpu", "Select All, CPU", 1, "s"), ("all_wait", "Select All, wait", 1, "s"),
    ("all_held", "Select All, window thread's longest hold", 1000, "ms"),
    ("all_mb", "after Select All, resident", MIB, "MiB"),
    ("down_cpu", "Down, CPU", 1, "s"), ("down_mb", "after Down (one row), resident", MIB, "MiB"),
    ("peak_mb", "peak resident (VmHWM)", MIB, "MiB"),
]

# The targets, the last build's medians against the first's: (road, key,
# what, bound). A bound "x" is a ratio to the first build's median, "MiB"
# and "M" are absolute (instructions in millions).
TARGETS = [
    ("column", "l_cpu", "choose Column 1 \"L*\" on 100,000, CPU", (1.05, "x")),
    ("column", "sort_cpu", "sort by it, CPU", (1.05, "x")),
    ("column", "column_mb", "resident with the column", (130, "MiB")),
    ("column", "down_mb", "after Select All, then Down (one row), resident", (125, "MiB")),
    ("plain", "down_mb", "the same without the column", (125, "MiB")),
    ("plain", "all_cpu", "Select All, CPU", (1.0, "x")),
    ("plain", "all_wait", "Select All, wait", (1.0, "x")),
    ("plain", "all_held", "Select All, window thread's longest hold", (1.0, "x")),
    ("column", "all_cpu", "Select All after the sort, CPU", (1.0, "x")),
    ("column", "all_wait", "Select All after the sort, wait", (1.0, "x")),
    ("column", "all_held", "Select All after the sort, longest hold", (1.0, "x")),
    ("plain", "open_mb", "100,000 open, resident", (120, "MiB")),
    ("count", "open", "10,000 open above the start, instructions", (150, "M")),
    ("count", "start", "start without a document, instructions", (150, "M")),
]


# The form's size: the window's content, below its menu bar, at its own size.
FORM = (1020, 760)


def form_origin(window):
    """Where the form begins in the window: below the menu bar, whose
    height is what the window has over the form's. A window of another
    size would move the controls kept to its right edge."""
    out = r.xdotool("getwindowgeometry", "--shell", window)
    size = dict(item.split("=") for item in out)
    width, height = int(size["WIDTH"]), int(size["HEIGHT"])
    if width != FORM[0] or not 0 <= height - FORM[1] < 80:
        raise RuntimeError(f"the document window is {width}x{height}, not its own size {FORM[0]}x{FORM[1]} "
                           "with a menu bar")
    return 0, height - FORM[1]


def click(window, place):
    dx, dy = form_origin(window)
    x, y = PLACES[place]
    r.xdotool("mousemove", "--window", window, str(x + dx), str(y + dy))
    r.xdotool("click", "1")


def step(a, clock, action, settled=True):
    """Runs `action`, waits until the process is idle: (processor seconds
    of every thread, seconds until its last work, longest hold of the
    window's thread)."""
    cpu = clock.seconds()
    action()
    wall, held = r.settle(a.pid, clock=clock)
    return clock.seconds() - cpu, wall, held


def resident_later(a, clock):
    time.sleep(3)
    r.settle(a.pid, clock=clock)
    return r.resident_mb(a.pid)


def select_all(a, clock, window):
    """Ctrl+A, pressed again until the process works on it (a key given
    before the window has the focus goes nowhere)."""
    for _ in range(5):
        cpu, wall, held = step(a, clock, lambda: r.xdotool("key", "--clearmodifiers", "ctrl+a"))
        if cpu > 0.05:
            return cpu, wall, held
        time.sleep(0.5)
        subprocess.run(["xdotool", "windowactivate", "--sync", window], capture_output=True, timeout=10)
    raise RuntimeError("Ctrl+A was not taken")


def shot(shots, name):
    if shots:
        os.makedirs(shots, exist_ok=True)
        subprocess.run(["import", "-window", "root", os.path.join(shots, name + ".png")], check=True)


def one_run(app, document, road, shots=None):
    a = r.Application(app)
    try:
        f = {}
        r.answer_open_dialog(a, document)
        clock = r.ThreadClock(a.pid)
        window, f["open_cpu"] = r.opened_from_dialog(a, document, clock)
        f["open_mb"] = resident_later(a, clock)
        r.xdotool("windowactivate", "--sync", window)
        r.settle(a.pid, clock=clock)
        shot(shots, f"{road}-1-open")
        if road == "column":
            step(a, clock, lambda: click(window, "list"))
            step(a, clock, lambda: click(window, "columns"))
            f["ncol_cpu"], _, _ = step(a, clock, lambda: (r.xdotool("type", "1"), r.xdotool("key", "Return")))
            step(a, clock, lambda: click(window, "column1"))
            f["l_cpu"], _, _ = step(a, clock, lambda: (r.xdotool("type", "L*"), r.xdotool("key", "Return")))
            f["choose_cpu"] = f["ncol_cpu"] + f["l_cpu"]
            f["column_mb"] = resident_later(a, clock)
            shot(shots, f"{road}-2-column")
            # (The click's sort is mostly done before xdotool returns, so no wait is taken.)
            f["sort_cpu"], _, _ = step(a, clock, lambda: click(window, "heading"))
            f["sort_mb"] = resident_later(a, clock)
            shot(shots, f"{road}-3-sorted")
        # The list takes the keys: Down moves its current row.
        r.xdotool("windowactivate", "--sync", window)
        r.settle(a.pid, clock=clock)
        f["all_cpu"], f["all_wait"], f["all_held"] = select_all(a, clock, window)
        f["all_mb"] = resident_later(a, clock)
        shot(shots, f"{road}-4-all")
        f["down_cpu"], _, _ = step(a, clock, lambda: r.xdotool("key", "--clearmodifiers", "Down"))
        f["down_mb"] = resident_later(a, clock)
        shot(shots, f"{road}-5-down")
        f["peak_mb"] = r.peak_resident_mb(a.pid)
        return f
    finally:
        a.close()


def count_instructions(apps, names, document, rounds):
    """bench/app_instructions.py's count, offscreen under callgrind: each
    build's start without a document and with `document` named on its
    command line, round after round; a table of the start and the open
    above it, in millions of instructions of every thread."""
    import tempfile
    work = tempfile.mkdtemp(prefix="issue_targets_cg_")
    counts = {n: {"start": [], "open": []} for n in names}
    try:
        for k in range(rounds):
            for b, (app, name) in enumerate(zip(apps, names)):
                start = ai.totals(ai.run_once(app, None, os.path.join(work, f"b{b}-start-r{k}.out"), 3.0, "offscreen"))
                opened = ai.totals(ai.run_once(app, document, os.path.join(work, f"b{b}-open-r{k}.out"), 3.0,
                                               "offscreen"))
                counts[name]["start"].append(start / 1e6)
                counts[name]["open"].append((opened - start) / 1e6)
                print(f"round {k + 1} instructions {name}: start {start / 1e6:.1f} M, "
                      f"{os.path.basename(document)} above it {(opened - start) / 1e6:.1f} M", flush=True)
    finally:
        import shutil
        shutil.rmtree(work, ignore_errors=True)
    print(f"\nInstructions (callgrind, offscreen, every thread until idle 3 s), medians (range) of {rounds} "
          f"round(s), M")
    print("| figure | " + " | ".join(names) + " |")
    print("|" + "---|" * (len(names) + 1))
    for key, heading in (("start", "start without a document"),
                         ("open", f"{os.path.basename(document)} open above the start")):
        cells = []
        for n in names:
            v = counts[n][key]
            cells.append(f"{statistics.median(v):.1f} ({min(v):.1f}-{max(v):.1f})")
        print(f"| {heading} | " + " | ".join(cells) + " |")
    return counts


def targets(names, runs, counts):
    """Each target, the last build's median against its bound (and the
    first build's median, where the bound is a ratio to it)."""
    first, last = names[0], names[-1]
    print(f"\nTargets: {last} against {first} (medians)")
    print(f"| target | {first} | {last} | bound | met |")
    print("|---|---|---|---|---|")
    for road, key, what, (bound, kind) in TARGETS:
        if road == "count":
            if not counts:
                continue
            a, b = (statistics.median(counts[n][key]) for n in (first, last))
            cells = f"{a:.1f} M | {b:.1f} M"
        else:
            if (first, road) not in runs:
                continue
            a, b = (statistics.median(f[key] for f in runs[(n, road)]) for n in (first, last))
            unit = next(u for k, _, _, u in FIGURES if k == key)
            cells = f"{shown(key, a)} {unit} | {shown(key, b)} {unit}"
            if kind == "MiB":
                a, b = a * MIB, b * MIB
        if kind == "x":
            met = b <= bound * a
            limit = f"{bound:.2f} x ({b / a:.2f} x)" if a else f"{bound:.2f} x"
        else:
            met = b <= bound
            limit = f"{bound} {kind}"
        print(f"| {what} | {cells} | {limit} | {'yes' if met else 'NO'} |")


def shown(key, value):
    scale = next(s for k, _, s, _ in FIGURES if k == key)
    unit = next(u for k, _, _, u in FIGURES if k == key)
    v = value * scale
    return f"{v:.3f}" if unit == "s" else f"{v:.0f}" if unit == "ms" else f"{v:.1f}"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("apps", nargs="+", help="the applications (vantorel programs), then the document")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--roads", default="column,plain", help="column, plain or both (column,plain)")
    parser.add_argument("--names", help="comma-separated names of the builds in the table (their paths)")
    parser.add_argument("--shots", help="a folder for pictures of the screen after each step of the first round")
    parser.add_argument("--count", metavar="DOCUMENT", help="also count the instructions of each build's start and "
                        "of its open of DOCUMENT above the start (bench/app_instructions.py, offscreen)")
    parser.add_argument("--count-rounds", type=int, default=1)
    options = parser.parse_args()
    if len(options.apps) < 2:
        parser.error("an application and a document at least")
    *apps, document = options.apps
    document = os.path.abspath(document)
    names = options.names.split(",") if options.names else apps
    if len(names) != len(apps):
        parser.error("--names: one name per application")
    roads = [x for x in options.roads.split(",") if x]
    counts = None
    if options.count:
        counts = count_instructions(apps, names, os.path.abspath(options.count), options.count_rounds)
    if options.rounds == 0:
        return
    if not os.environ.get("DISPLAY"):
        sys.exit("issue_targets.py: no DISPLAY")
    runs = {(n, road): [] for n in names for road in roads}
    for k in range(options.rounds):
        order = list(zip(apps, names))
        if k % 2:
            order.reverse()
        for road in roads:
            for app, name in order:
                f = one_run(app, document, road, options.shots if k == 0 else None)
                runs[(name, road)].append(f)
                print(f"round {k + 1} {road} {name}: " + ", ".join(f"{key} {shown(key, v)}" for key, v in f.items()),
                      flush=True)
    affinity = ",".join(str(c) for c in sorted(os.sched_getaffinity(0)))
    print(f"\nMedians (range) of {options.rounds} rounds on cores {affinity}; document {os.path.basename(document)}")
    for road in roads:
        print(f"\n{road} road: " + ("open, Number of Columns 1, Column 1 \"L*\", sort by it, Select All, Down"
                                    if road == "column" else "open, Select All, Down"))
        head = "| figure | " + " | ".join(names) + " | ratio |" if len(names) == 2 else \
            "| figure | " + " | ".join(names) + " |"
        print(head)
        print("|" + "---|" * (head.count("|") - 1))
        for key, heading, scale, unit in FIGURES:
            columns = []
            medians = []
            for n in names:
                values = [f[key] for f in runs[(n, road)] if key in f]
                if not values:
                    break
                m = statistics.median(values)
                medians.append(m)
                columns.append(f"{shown(key, m)} ({shown(key, min(values))}-{shown(key, max(values))})")
            if len(columns) != len(names):
                continue
            line = f"| {heading} ({unit}) | " + " | ".join(columns) + " |"
            if len(names) == 2:
                line += f" {medians[1] / medians[0]:.2f} |" if medians[0] else " - |"
            print(line)
    if len(names) >= 2:
        targets(names, runs, counts)


if __name__ == "__main__":
    main()
