#!/usr/bin/env python3
"""The application as a user drives it, measured from outside its process.

Runs the application on an X display that has a window manager (Xvfb and
openbox, say), presses its keys with xdotool and reads /proc of its process:

  selectall  open a document, press Ctrl+A in its window: the processor time
             (every thread) and the wall time until the process goes idle,
             and the longest the window's thread was kept from its event
             loop meanwhile (sampled every few milliseconds)
  session    open a document with File > Open, Ctrl+A, Ctrl+C, close the
             window, four times (--cycles): the resident memory before the first open
             and after each close, once the process is idle, and how far the
             highest close stands above the first
  open       open a document from the command line (from the start of the
             process, which an application started without one shows apart)
             and with File > Open (from the Return that closes the dialog):
             the wall time until the window's thread waits for events, and
             the processor time until the process goes idle; for File > Open
             the processor time until that wait instead, so that what the
             answered dialog does afterwards is not counted in the open (it
             is shown apart, as "after")
  spec2cie   File > Open of a document, then Ctrl+A, each from its key until
             the process goes idle: the processor time of every thread (to
             the nanosecond, /proc schedstat) and the resident memory once
             idle (and the most it had, VmHWM, by the end); beside ArgyllCMS's spec2cie on the same spectra (the
             document's CTI3 files: make_collection --cti3), its processor
             time, and the ratio of each to it
  again      File > Open, Ctrl+W and File > Open of the same document again,
             in one process: the processor time of every thread from each
             Return until idle, the first open beside the second
  bar        File > Open with 16 busy loops sharing the application's cores
             (--cores, two by default): from the Progress window's map to
             the first drawing of its bar with a part filled
  idle       open a document with File > Open from a folder of 2,000 other
             files (a copy of it there), then make and remove a file there
             every 100 ms for 10 s: the processor time of the process and of
             the window's thread meanwhile; then 10 s more with a Down key
             every 300 ms: how long each takes to change the window's
             picture (X DAMAGE, through python3-xlib: /usr/bin/python3)

  dialog     File > Open shown on a folder of 1,000 files (a copy of the
             document among them), then a file made and removed there every
             100 ms for 4 s: the processor time of the window's thread
             meanwhile (the dialog lists the folder again at each change)

Each run starts the application afresh with its own empty home folder.

  DISPLAY=:18 taskset -c 4-7 bench/real_app.py selectall build/rel/vantorel chart.vantorel --runs 3
  DISPLAY=:18 bench/real_app.py session build/rel/vantorel chart.vantorel
  DISPLAY=:18 /usr/bin/python3 bench/real_app.py idle old/vantorel build/rel/vantorel chart.vantorel
  make_collection --emissive 0 --cti3 /tmp/docs/chart /tmp/docs/chart.vantorel
  DISPLAY=:18 taskset -c 4-7 bench/real_app.py spec2cie old/vantorel build/rel/vantorel /tmp/docs/chart.vantorel
  DISPLAY=:18 taskset -c 4-7 /usr/bin/python3 bench/real_app.py bar old/vantorel build/rel/vantorel \
      /tmp/docs/chart.vantorel --cores 14,15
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


class ThreadClock:
    """Processor time of every thread of a process, to the nanosecond (the
    schedstat of each thread; one that ends keeps what it had when last
    seen, so sample it often)."""

    def __init__(self, pid):
        self.pid = pid
        self.seen = {}
        self.sample()

    def sample(self):
        try:
            tasks = os.listdir(f"/proc/{self.pid}/task")
        except OSError:
            return
        for tid in tasks:
            try:
                with open(f"/proc/{self.pid}/task/{tid}/schedstat") as f:
                    self.seen[tid] = int(f.read().split()[0])
            except (OSError, ValueError, IndexError):
                pass

    def seconds(self):
        self.sample()
        return sum(self.seen.values()) / 1e9


def resident_mb(pid):
    with open(f"/proc/{pid}/statm") as f:
        return int(f.read().split()[1]) * PAGE / 1e6


def peak_resident_mb(pid):
    """The most resident memory the process has had (VmHWM)."""
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) * 1024 / 1e6
    return 0.0


def waiting_for_events(pid):
    """Whether the window's thread sits in its event loop's poll."""
    try:
        with open(f"/proc/{pid}/task/{pid}/wchan") as f:
            return "poll" in f.read()
    except OSError:
        return False


def settle(pid, quiet=0.6, limit=600, step=0.004, clock=None):
    """Waits until the process has used no processor time for `quiet`
    seconds. Returns (seconds until its last work, longest hold of the
    window's thread). `clock`, a ThreadClock, is sampled meanwhile."""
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
        if clock:
            clock.sample()
        if cpu != last_cpu:
            last_cpu = cpu
            last_change = now
        elif now - last_change >= quiet and held_since is None:
            return last_change - start, longest
        if now - start > limit:
            raise RuntimeError("the application did not go idle")
        time.sleep(step)


def waits_from(pid, start, stretch=0.3, limit=120, step=0.002):
    """(seconds from `start` until the window's thread began a wait in its
    event loop that lasted `stretch` seconds, the process's processor seconds
    when that wait began): a blinking text cursor wakes it now and then
    afterwards, which the last processor work would count."""
    since = None
    cpu_since = None
    while True:
        now = time.monotonic()
        cpu = cpu_seconds(pid)
        if waiting_for_events(pid):
            if since is None:
                since = now
                cpu_since = cpu
            elif now - since >= stretch:
                return since - start, cpu_since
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
    def __init__(self, app, *arguments, cores=None):
        self.home = tempfile.mkdtemp(prefix="vantorel_real_")
        # A runtime folder and no session bus of the user's: the start would
        # otherwise hand its document to a Vantorel the user has running.
        runtime = os.path.join(self.home, "runtime")
        os.makedirs(runtime, mode=0o700)
        env = dict(os.environ, HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                   XDG_RUNTIME_DIR=runtime, DBUS_SESSION_BUS_ADDRESS="unix:path=" + os.path.join(runtime, "no-bus"))
        pinned = ["taskset", "-c", cores] if cores else []
        self.process = subprocess.Popen([*pinned, app, *arguments], env=env, stdout=subprocess.DEVNULL,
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


def type_into_open_dialog(a, text):
    """File > Open asked of the application `a` once it has started and gone
    idle, and `text` typed into its dialog."""
    time.sleep(1)
    settle(a.pid)
    keys(xdotool("getactivewindow")[0], "ctrl+o")
    dialog = window_named(a.pid, "Open")
    settle(a.pid)
    xdotool("windowactivate", "--sync", dialog)
    xdotool("type", "--delay", "5", text)


def answer_open_dialog(a, document):
    """File > Open typed into the application `a` once it has started and
    gone idle, its Return not yet given."""
    type_into_open_dialog(a, os.path.abspath(document))
    settle(a.pid)


def file_open(app, document):
    """File > Open from the Return that closes the dialog until the window's
    thread waits for events: (wall seconds, processor seconds until then,
    processor seconds after it until the process goes idle). Work after that
    wait began, a dialog's late work among it, is not the open's."""
    a = Application(app)
    try:
        answer_open_dialog(a, document)
        cpu = cpu_seconds(a.pid)
        start = time.monotonic()
        xdotool("key", "Return")
        # Sampled from the start: the window may come only at the end of the
        # open, and finding it takes a while of its own.
        wall, cpu_open = waits_from(a.pid, start)
        window_named(a.pid, document_title(document))
        settle(a.pid)
        return wall, cpu_open - cpu, cpu_seconds(a.pid) - cpu_open
    finally:
        a.close()


def thread_cpu_seconds(pid, tid):
    with open(f"/proc/{pid}/task/{tid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


class Repaints:
    """Tells when an X window's picture changes (the DAMAGE extension)."""

    def __init__(self, window):
        from Xlib import display
        from Xlib.ext import damage
        self.display = display.Display()
        self.display.damage_query_version()
        self.window = self.display.create_resource_object("window", int(window))
        self.damage = self.window.damage_create(damage.DamageReportNonEmpty)
        self.event = self.display.extension_event.DamageNotify
        self.display.sync()

    def drain(self):
        while self.display.pending_events():
            self.display.next_event()
        self.display.damage_subtract(self.damage)
        self.display.sync()

    def key_answer(self, keysym_name, limit=5.0):
        """Seconds from a key given through XTest until the window's picture
        changes."""
        from Xlib import X, XK
        from Xlib.ext import xtest
        self.drain()
        code = self.display.keysym_to_keycode(XK.string_to_keysym(keysym_name))
        xtest.fake_input(self.display, X.KeyPress, code)
        xtest.fake_input(self.display, X.KeyRelease, code)
        self.display.sync()
        start = time.monotonic()
        while time.monotonic() - start < limit:
            while self.display.pending_events():
                if self.display.next_event().type == self.event:
                    return time.monotonic() - start
            time.sleep(0.0005)
        raise RuntimeError("the window did not change after the key")


def idle_with_changes(app, document, files=2000, seconds=10.0):
    """File > Open of a copy of `document` among `files` others, then a file
    made and removed there every 100 ms for `seconds` with no key given, and
    as long again with Down keys: (process processor seconds, window's thread
    processor seconds, both without keys; [Down key answers in seconds])."""
    folder = tempfile.mkdtemp(prefix="vantorel_idle_")
    try:
        copy = os.path.join(folder, os.path.basename(document))
        shutil.copyfile(document, copy)
        for k in range(files):
            with open(os.path.join(folder, f"note{k}.txt"), "w") as f:
                f.write(str(k))
        a = Application(app)
        try:
            answer_open_dialog(a, copy)
            xdotool("key", "Return")
            window = window_named(a.pid, document_title(copy))
            settle(a.pid)
            xdotool("windowactivate", "--sync", window)
            settle(a.pid)
            repaints = Repaints(window)
            change = os.path.join(folder, "change.tmp")

            def changing(keys):
                """Ten seconds of changes, a Down key every 300 ms between
                them where `keys`: the Down keys' answers."""
                answers = []
                start = time.monotonic()
                step = 0
                while time.monotonic() - start < seconds:
                    open(change, "w").close()
                    os.remove(change)
                    step += 1
                    if keys and step % 3 == 1:
                        time.sleep(0.05)
                        answers.append(repaints.key_answer("Down"))
                    time.sleep(max(0.0, start + step * 0.1 - time.monotonic()))
                return answers

            cpu, thread = cpu_seconds(a.pid), thread_cpu_seconds(a.pid, a.pid)
            changing(False)
            cpu, thread = cpu_seconds(a.pid) - cpu, thread_cpu_seconds(a.pid, a.pid) - thread
            return cpu, thread, changing(True)
        finally:
            a.close()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def dialog_with_changes(app, document, files=1000, seconds=4.0):
    """File > Open left showing a folder of `files` files and a copy of
    `document`, a file made and removed there every 100 ms for `seconds`: the
    window's thread's processor seconds meanwhile."""
    folder = tempfile.mkdtemp(prefix="vantorel_dialog_")
    try:
        shutil.copyfile(document, os.path.join(folder, os.path.basename(document)))
        for k in range(files):
            with open(os.path.join(folder, f"note{k}.txt"), "w") as f:
                f.write(str(k))
        a = Application(app)
        try:
            # The folder's own name with its slash: the dialog lists what is in it.
            type_into_open_dialog(a, os.path.abspath(folder) + "/")
            time.sleep(1.5)
            settle(a.pid)
            change = os.path.join(folder, "change.tmp")
            thread = thread_cpu_seconds(a.pid, a.pid)
            start = time.monotonic()
            step = 0
            while time.monotonic() - start < seconds:
                open(change, "w").close()
                time.sleep(0.05)
                os.remove(change)
                step += 1
                time.sleep(max(0.0, start + step * 0.1 - time.monotonic()))
            return thread_cpu_seconds(a.pid, a.pid) - thread
        finally:
            a.close()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def command_line_open(app, document):
    """The application started with a document (or none): (wall seconds from
    the start of the process until the window's thread waits for events,
    processor seconds until it goes idle)."""
    start = time.monotonic()
    a = Application(app, *([os.path.abspath(document)] if document else []))
    try:
        wall, _ = waits_from(a.pid, start)
        if document:
            window_named(a.pid, document_title(document))
        settle(a.pid)
        return wall, cpu_seconds(a.pid), 0.0
    finally:
        a.close()


def cti3_files(document):
    """The CTI3 files make_collection --cti3 wrote beside `document`."""
    stem = os.path.splitext(document)[0]
    found = [f for f in (stem + ".ti3", stem + "-lights.ti3") if os.path.exists(f)]
    if not found:
        sys.exit(f"real_app.py: no {stem}.ti3 (make_collection --cti3 {stem} ...)")
    return found


def spec2cie_seconds(document):
    """spec2cie's processor time over the document's CTI3 files."""
    out = tempfile.mkdtemp(prefix="vantorel_spec2cie_")
    try:
        total = 0.0
        for k, f in enumerate(cti3_files(document)):
            p = subprocess.Popen(["spec2cie", f, os.path.join(out, f"{k}.ti3")], stdout=subprocess.DEVNULL,
                                 stderr=subprocess.PIPE)
            _, status, usage = os.wait4(p.pid, 0)
            p.returncode = os.waitstatus_to_exitcode(status)
            if p.returncode != 0:
                raise RuntimeError(f"spec2cie refused {f}: {p.stderr.read().decode()}")
            total += usage.ru_utime + usage.ru_stime
        return total
    finally:
        shutil.rmtree(out, ignore_errors=True)


def opened_from_dialog(a, document, clock):
    """The Return given to File > Open answered in the application `a`: (the
    document's window, processor seconds of every thread, by the ThreadClock
    `clock`, from the Return until the process goes idle)."""
    cpu = clock.seconds()
    xdotool("key", "Return")
    window = None
    while window is None:
        clock.sample()
        try:
            window = xdotool("search", "--all", "--onlyvisible", "--pid", str(a.pid), "--name",
                             "^" + re.escape(document_title(document)) + "$")[-1]
        except (subprocess.CalledProcessError, IndexError):
            window = None
            time.sleep(0.004)
    settle(a.pid, clock=clock)
    return window, clock.seconds() - cpu


def open_twice(app, document):
    """File > Open, Ctrl+W, then File > Open of the same document again in
    the same process: (processor seconds of every thread from each Return
    until idle, first and second). What the first pays and the second does
    not is the process's first use of what an open needs."""
    a = Application(app)
    try:
        answer_open_dialog(a, document)
        clock = ThreadClock(a.pid)
        window, first = opened_from_dialog(a, document, clock)
        keys(window, "ctrl+w")
        settle(a.pid, quiet=1.5)
        answer_open_dialog(a, document)
        _, second = opened_from_dialog(a, document, clock)
        return first, second
    finally:
        a.close()


def open_and_select_all(app, document):
    """File > Open, then Ctrl+A: (open's processor seconds of every thread
    from the Return until idle, resident MB then, Select All's processor
    seconds from its key until idle, resident MB then, Select All's wall
    seconds, the most resident MB the process had by then)."""
    a = Application(app)
    try:
        answer_open_dialog(a, document)
        clock = ThreadClock(a.pid)
        window, opened = opened_from_dialog(a, document, clock)
        opened_mb = resident_mb(a.pid)
        xdotool("windowactivate", "--sync", window)
        settle(a.pid)
        for _ in range(5):
            cpu = clock.seconds()
            xdotool("key", "--clearmodifiers", "ctrl+a")
            wall, _ = settle(a.pid, clock=clock)
            selected = clock.seconds() - cpu
            if selected > 0.05:
                break
            time.sleep(0.5)
            subprocess.run(["xdotool", "windowactivate", "--sync", window], capture_output=True, timeout=10)
        return opened, opened_mb, selected, resident_mb(a.pid), wall, peak_resident_mb(a.pid)
    finally:
        a.close()


def busy_loops(cores, count=16):
    return [subprocess.Popen(["taskset", "-c", cores, "sh", "-c", "while :; do :; done"]) for _ in range(count)]


def bar_first_move(app, document, cores, limit=60.0):
    """File > Open with 16 busy loops on the application's `cores`: (seconds
    from the Progress window's map to the first picture of it whose bar is
    partly filled, seconds from the map until it went away)."""
    from Xlib import X, display
    a = Application(app, cores=cores)
    loops = []
    try:
        answer_open_dialog(a, document)
        d = display.Display()
        loops = busy_loops(cores)
        time.sleep(1.0)
        xdotool("key", "Return")
        start = time.monotonic()
        progress = None
        while progress is None and time.monotonic() - start < limit:
            try:
                progress = d.create_resource_object(
                    "window", int(xdotool("search", "--all", "--pid", str(a.pid), "--name", "^Progress$")[-1]))
            except (subprocess.CalledProcessError, IndexError):
                time.sleep(0.002)
        if progress is None:
            raise RuntimeError("no Progress window")
        mapped = moved = gone = None
        while time.monotonic() - start < limit:
            now = time.monotonic()
            viewable = progress.get_attributes().map_state == X.IsViewable
            if viewable and mapped is None:
                mapped = now
            if mapped is not None and not viewable:
                gone = now
                break
            if viewable and moved is None:
                g = progress.get_geometry()
                image = progress.get_image(0, 0, g.width, g.height, X.ZPixmap, 0xFFFFFFFF)
                data = image.data
                # The bar's filled part is the one coloured thing in the window.
                for k in range(0, len(data) - 3, 4):
                    b, gr, r = data[k], data[k + 1], data[k + 2]
                    if max(r, gr, b) - min(r, gr, b) > 60:
                        moved = now
                        break
            time.sleep(0.005)
        if mapped is None or moved is None:
            raise RuntimeError("the bar was not seen to move")
        return moved - mapped, (gone or time.monotonic()) - mapped
    finally:
        for p in loops:
            p.kill()
            p.wait()
        a.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("what", choices=["selectall", "session", "open", "idle", "spec2cie", "bar", "dialog", "again"])
    parser.add_argument("app", nargs="+", help="the application; more than one are measured in turn, round after "
                        "round")
    parser.add_argument("--cores", default="14,15", help="bar: the cores the application and the busy loops share")
    parser.add_argument("document")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--cycles", type=int, default=4)
    parser.add_argument("--shot", help="a screenshot of the screen after the last Select All (ImageMagick)")
    options = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("real_app.py: no DISPLAY")
    if options.what == "selectall":
        figures = {a: [] for a in options.app}
        for k in range(options.runs):
            for a in options.app:
                cpu, wall, held = select_all(a, options.document, options.shot if k == options.runs - 1 else None)
                figures[a].append((cpu, wall, held))
                print(f"{a}: select all: cpu {cpu:.2f} s  wall {wall:.2f} s  window thread held at most "
                      f"{held * 1000:.0f} ms")
        for a, runs in figures.items():
            for name, k in (("cpu", 0), ("wall", 1), ("held", 2)):
                values = [r[k] for r in runs]
                print(f"{a}: {name}: median {statistics.median(values):.3f} s, range {min(values):.3f}-"
                      f"{max(values):.3f} s")
    elif options.what == "open":
        kinds = (("started without a document", lambda a: command_line_open(a, None)),
                 ("started with the document", lambda a: command_line_open(a, options.document)),
                 ("File > Open", lambda a: file_open(a, options.document)))
        figures = {(a, name): [] for a in options.app for name, _ in kinds}
        for _ in range(options.runs):
            for a in options.app:
                for name, run in kinds:
                    wall, cpu, after = run(a)
                    figures[(a, name)].append((wall, cpu, after))
                    print(f"{a}: {name}: wall {wall * 1000:.0f} ms  cpu {cpu * 1000:.0f} ms"
                          + (f"  after {after * 1000:.0f} ms" if name == "File > Open" else ""))
        for (a, name), runs in figures.items():
            line = f"{a}: {name}:"
            for label, k in (("wall", 0), ("cpu", 1)) + ((("after", 2),) if name == "File > Open" else ()):
                values = [r[k] * 1000 for r in runs]
                line += f" {label} median {statistics.median(values):.0f} ms ({min(values):.0f}-{max(values):.0f})"
            print(line)
    elif options.what == "spec2cie":
        figures = {a: [] for a in options.app + ["spec2cie"]}
        for _ in range(options.runs):
            for a in options.app + ["spec2cie"]:
                if a == "spec2cie":
                    figures[a].append(spec2cie_seconds(options.document))
                    print(f"spec2cie: cpu {figures[a][-1] * 1000:.0f} ms")
                    continue
                run = open_and_select_all(a, options.document)
                figures[a].append(run)
                print(f"{a}: open cpu {run[0] * 1000:.0f} ms, {run[1]:.0f} MB; select all cpu {run[2] * 1000:.0f} ms "
                      f"(wall {run[4]:.2f} s), {run[3]:.0f} MB, peak {run[5]:.0f} MB")
        peer = statistics.median(figures["spec2cie"])
        print(f"spec2cie: cpu median {peer * 1000:.0f} ms ({min(figures['spec2cie']) * 1000:.0f}-"
              f"{max(figures['spec2cie']) * 1000:.0f})")
        for a in options.app:
            runs = figures[a]
            line = f"{a}:"
            for label, k, scale, unit in (("open cpu", 0, 1000, "ms"), ("open rss", 1, 1, "MB"),
                                          ("select all cpu", 2, 1000, "ms"), ("select all rss", 3, 1, "MB"),
                                          ("select all wall", 4, 1000, "ms"), ("peak rss", 5, 1, "MB")):
                values = [r[k] * scale for r in runs]
                line += f" {label} median {statistics.median(values):.0f} {unit} ({min(values):.0f}-{max(values):.0f})"
                if k in (0, 2):
                    line += f" = {statistics.median(values) / scale / peer:.3f} of spec2cie"
                line += ";"
            print(line)
    elif options.what == "bar":
        figures = {a: [] for a in options.app}
        for _ in range(options.runs):
            for a in options.app:
                moved, shown = bar_first_move(a, options.document, options.cores)
                figures[a].append((moved, shown))
                print(f"{a}: bar first moved {moved:.2f} s after the Progress window's map; shown {shown:.2f} s")
        for a, runs in figures.items():
            values = [r[0] for r in runs]
            print(f"{a}: first move median {statistics.median(values):.2f} s ({min(values):.2f}-{max(values):.2f}), "
                  f"shown median {statistics.median(r[1] for r in runs):.2f} s")
    elif options.what == "dialog":
        figures = {a: [] for a in options.app}
        for _ in range(options.runs):
            for a in options.app:
                figures[a].append(dialog_with_changes(a, options.document))
                print(f"{a}: window's thread {figures[a][-1]:.2f} s in 4 s of changes")
        for a, runs in figures.items():
            print(f"{a}: window's thread median {statistics.median(runs):.2f} s ({min(runs):.2f}-{max(runs):.2f}) in 4 s")
    elif options.what == "again":
        figures = {a: [] for a in options.app}
        for _ in range(options.runs):
            for a in options.app:
                figures[a].append(open_twice(a, options.document))
                first, second = figures[a][-1]
                print(f"{a}: first open cpu {first * 1000:.0f} ms, second {second * 1000:.0f} ms")
        for a, runs in figures.items():
            line = f"{a}:"
            for label, k in (("first", 0), ("second", 1)):
                values = [r[k] * 1000 for r in runs]
                line += f" {label} median {statistics.median(values):.0f} ms ({min(values):.0f}-{max(values):.0f});"
            differences = [(r[0] - r[1]) * 1000 for r in runs]
            line += f" first less second, run by run: median {statistics.median(differences):.0f} ms"
            print(line)
    elif options.what == "idle":
        figures = {a: [] for a in options.app}
        for _ in range(options.runs):
            for a in options.app:
                cpu, thread, answers = idle_with_changes(a, options.document)
                figures[a].append((cpu, thread, answers))
                ms = sorted(v * 1000 for v in answers)
                print(f"{a}: cpu {cpu:.2f} s, window thread {thread:.2f} s in 10 s; Down answered in "
                      f"{statistics.median(ms):.0f} ms median, {ms[len(ms) * 3 // 4]:.0f} ms 3rd quartile, "
                      f"{ms[-1]:.0f} ms at most ({len(ms)} keys)")
        for a, runs in figures.items():
            ms = sorted(v * 1000 for r in runs for v in r[2])
            print(f"{a}: cpu median {statistics.median(r[0] for r in runs):.2f} s, window thread median "
                  f"{statistics.median(r[1] for r in runs):.2f} s per 10 s; Down over all rounds: median "
                  f"{statistics.median(ms):.0f} ms, 3rd quartile {ms[len(ms) * 3 // 4]:.0f} ms, "
                  f"at most {ms[-1]:.0f} ms ({sum(v > 25 for v in ms)} of {len(ms)} over 25 ms)")
    else:
        above = {a: [] for a in options.app}
        for _ in range(options.runs):
            for a in options.app:
                figures = session(a, options.document, options.cycles)
                above[a].append(max(figures[1:]) - figures[1])
                print(f"{a}: resident MB: start {figures[0]:.0f}, after each close " +
                      ", ".join(f"{v:.0f}" for v in figures[1:]))
        for a, runs in above.items():
            print(f"{a}: most above the first close: median {statistics.median(runs):.0f} MB "
                  f"({min(runs):.0f}-{max(runs):.0f})")


if __name__ == "__main__":
    main()
