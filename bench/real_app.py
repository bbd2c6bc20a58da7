#!/usr/bin/env python3
"""The application as a user drives it, measured from outside its process.

Runs the application on an X display that has a window manager (Xvfb and
openbox, say), presses its keys with xdotool and reads /proc of its process:

  selectall  open a document, press Ctrl+A in its window: the processor time
             (every thread) and the wall time until the process goes idle,
             and the longest the window's thread was kept from its event
             loop meanwhile (sampled every few milliseconds)
  session    open a document with File > Open, Ctrl+A, Ctrl+C, close the
             window, four times: the resident memory before the first open
             and after each close, once the process is idle
  open       open a document from the command line (from the start of the
             process, which an application started without one shows apart)
             and with File > Open (from the Return that closes the dialog):
             the wall time until the window's thread waits for events, and
             the processor time until the process goes idle

Each run starts the application afresh with its own empty home folder.

  DISPLAY=:18 taskset -c 4-7 bench/real_app.py selectall build/rel/vantorel chart.vantorel --runs 3
  DISPLAY=:18 bench/real_app.py session build/rel/vantorel chart.vantorel
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

TICK = os.sysconf("SC_CLK_TCK")
PAGE = os.sysconf("SC_PAGE_SIZE")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


def resident_mb(pid):
    with open(f"/proc/{pid}/statm") as f:
        return int(f.read().split()[1]) * PAGE / 1e6


def waiting_for_events(pid):
    """Whether the window's thread sits in its event loop's poll."""
    try:
        with open(f"/proc/{pid}/task/{pid}/wchan") as f:
            return "poll" in f.read()
    except OSError:
        return False


def settle(pid, quiet=0.6, limit=600, step=0.004):
    """Waits until the process has used no processor time for `quiet`
    seconds. Returns (seconds until its last work, longest hold of the
    window's thread)."""
    start = time.monotonic()
    last_cpu = cpu_seconds(pid)
    last_change = start
    held_since = None
    longest = 0.0
    while True:
        now = time.monotonic()
        if waiting_for_events(pid):
            if held_since is not None:
                longest = max(longest, now - held_since)
            held_since = None
        elif held_since is None:
            held_since = now
        cpu = cpu_seconds(pid)
        if cpu != last_cpu:
            last_cpu = cpu
            last_change = now
        elif now - last_change >= quiet and held_since is None:
            return last_change - start, longest
        if now - start > limit:
            raise RuntimeError("the application did not go idle")
        time.sleep(step)


def waits_from(pid, start, stretch=0.3, limit=120, step=0.002):
    """Seconds from `start` until the window's thread began a wait in its
    event loop that lasted `stretch` seconds: a blinking text cursor wakes it
    now and then afterwards, which the last processor work would count."""
    since = None
    while True:
        now = time.monotonic()
        if waiting_for_events(pid):
            if since is None:
                since = now
            elif now - since >= stretch:
                return since - start
        else:
            since = None
        if now - start > limit:
            raise RuntimeError("the application did not go idle")
        time.sleep(step)


def xdotool(*args):
    return subprocess.run(["xdotool", *args], check=True, capture_output=True, text=True).stdout.split()


def window_named(pid, name, timeout=120):
    """The process's visible window of exactly this name. (xdotool takes a
    window that meets any one of its conditions unless told --all, and a name
    as a pattern that may match inside another.)"""
    end = time.monotonic() + timeout
    pattern = "^" + re.sub(r"([.\[\](){}*+?|^$\\])", r"\\\1", name) + "$"
    while time.monotonic() < end:
        try:
            found = xdotool("search", "--all", "--onlyvisible", "--pid", str(pid), "--name", pattern)
        except subprocess.CalledProcessError:
            found = []
        if found:
            return found[-1]
        time.sleep(0.1)
    raise RuntimeError(f"no window named {name}")


def keys(window, *sequence):
    xdotool("windowactivate", "--sync", window)
    for k in sequence:
        xdotool("key", "--clearmodifiers", k)


class Application:
    def __init__(self, app, *arguments):
        self.home = tempfile.mkdtemp(prefix="vantorel_real_")
        env = dict(os.environ, HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, ".config"))
        self.process = subprocess.Popen([app, *arguments], env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.pid = self.process.pid

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.home, ignore_errors=True)


def document_title(document):
    return os.path.splitext(os.path.basename(document))[0]


def select_all(app, document, shot=None):
    a = Application(app, os.path.abspath(document))
    try:
        window = window_named(a.pid, document_title(document))
        settle(a.pid)
        xdotool("windowactivate", "--sync", window)
        settle(a.pid)
        # A key pressed before the window has the focus goes nowhere: the
        # press is repeated until the process works on it.
        for _ in range(5):
            cpu = cpu_seconds(a.pid)
            xdotool("key", "--clearmodifiers", "ctrl+a")
            wall, held = settle(a.pid)
            cpu = cpu_seconds(a.pid) - cpu
            if cpu > 0.05:
                break
            time.sleep(0.5)
            subprocess.run(["xdotool", "windowactivate", "--sync", window], capture_output=True, timeout=10)
        if shot:
            subprocess.run(["import", "-window", "root", shot], check=True)
        return cpu, wall, held
    finally:
        a.close()


def session(app, document, cycles):
    a = Application(app)
    try:
        time.sleep(1)
        settle(a.pid)
        figures = [resident_mb(a.pid)]
        for _ in range(cycles):
            front = xdotool("getactivewindow")[0]
            keys(front, "ctrl+o")
            dialog = window_named(a.pid, "Open")
            settle(a.pid)
            xdotool("windowactivate", "--sync", dialog)
            xdotool("type", "--delay", "5", os.path.abspath(document))
            xdotool("key", "Return")
            window = window_named(a.pid, document_title(document))
            settle(a.pid)
            keys(window, "ctrl+a")
            settle(a.pid)
            keys(window, "ctrl+c")
            settle(a.pid)
            keys(window, "ctrl+w")
            settle(a.pid, quiet=1.5)
            figures.append(resident_mb(a.pid))
        return figures
    finally:
        a.close()


def file_open(app, document):
    """File > Open from the Return that closes the dialog until the window's
    thread waits for events and the process goes idle: (wall seconds,
    processor seconds)."""
    a = Application(app)
    try:
        time.sleep(1)
        settle(a.pid)
        keys(xdotool("getactivewindow")[0], "ctrl+o")
        dialog = window_named(a.pid, "Open")
        settle(a.pid)
        xdotool("windowactivate", "--sync", dialog)
        xdotool("type", "--delay", "5", os.path.abspath(document))
        settle(a.pid)
        cpu = cpu_seconds(a.pid)
        start = time.monotonic()
        xdotool("key", "Return")
        # Sampled from the start: the window may come only at the end of the
        # open, and finding it takes a while of its own.
        wall = waits_from(a.pid, start)
        window_named(a.pid, document_title(document))
        settle(a.pid)
        return wall, cpu_seconds(a.pid) - cpu
    finally:
        a.close()


def command_line_open(app, document):
    """The application started with a document (or none): (wall seconds from
    the start of the process until the window's thread waits for events,
    processor seconds until it goes idle)."""
    start = time.monotonic()
    a = Application(app, *([os.path.abspath(document)] if document else []))
    try:
        wall = waits_from(a.pid, start)
        if document:
            window_named(a.pid, document_title(document))
        settle(a.pid)
        return wall, cpu_seconds(a.pid)
    finally:
        a.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("what", choices=["selectall", "session", "open"])
    parser.add_argument("app")
    parser.add_argument("document")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--cycles", type=int, default=4)
    parser.add_argument("--shot", help="a screenshot of the screen after the last Select All (ImageMagick)")
    options = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("real_app.py: no DISPLAY")
    if options.what == "selectall":
        runs = [select_all(options.app, options.document, options.shot if k == options.runs - 1 else None)
                for k in range(options.runs)]
        for cpu, wall, held in runs:
            print(f"select all: cpu {cpu:.2f} s  wall {wall:.2f} s  window thread held at most {held * 1000:.0f} ms")
        for name, k in (("cpu", 0), ("wall", 1), ("held", 2)):
            values = [r[k] for r in runs]
            print(f"{name}: median {statistics.median(values):.3f} s, range {min(values):.3f}-{max(values):.3f} s")
    elif options.what == "open":
        kinds = (("started without a document", lambda: command_line_open(options.app, None)),
                 ("started with the document", lambda: command_line_open(options.app, options.document)),
                 ("File > Open", lambda: file_open(options.app, options.document)))
        figures = {name: [] for name, _ in kinds}
        for _ in range(options.runs):
            for name, run in kinds:
                wall, cpu = run()
                figures[name].append((wall, cpu))
                print(f"{name}: wall {wall * 1000:.0f} ms  cpu {cpu * 1000:.0f} ms")
        for name, runs in figures.items():
            walls = [w for w, _ in runs]
            cpus = [c for _, c in runs]
            print(f"{name}: wall median {statistics.median(walls) * 1000:.0f} ms "
                  f"({min(walls) * 1000:.0f}-{max(walls) * 1000:.0f}), cpu median "
                  f"{statistics.median(cpus) * 1000:.0f} ms ({min(cpus) * 1000:.0f}-{max(cpus) * 1000:.0f})")
    else:
        for _ in range(options.runs):
            figures = session(options.app, options.document, options.cycles)
            print("resident MB: start " + f"{figures[0]:.0f}, after each close " +
                  ", ".join(f"{v:.0f}" for v in figures[1:]))


if __name__ == "__main__":
    main()
