#!/usr/bin/env python3
"""tests/own_home.sh, run by a caller whose own home is a folder made here: a
program that writes into its home, configuration and temporary folders, as
Qt's file dialog and our preferences do, leaves the caller's folders and the
caller's temporary folder as they were; the home it had is gone after; its exit code and the signal that ended it come
back unchanged."""
import os
import signal
import subprocess
import tempfile
import unittest

LAUNCHER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "own_home.sh")

# Writes where a user's settings go and prints the folders it was given.
WRITER = r'''
for d in "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" "$XDG_RUNTIME_DIR" "$TMPDIR"; do
  mkdir -p "$d" && echo written >"$d/probe" || exit 9
  echo "$d"
done
mkdir -p "$HOME/.config" && echo "[FileDialog]" >"$HOME/.config/QtProject.conf"
chmod 500 "$HOME/.config"
'''


def files_under(folder):
    return sorted(os.path.relpath(os.path.join(d, f), folder) for d, _, fs in os.walk(folder) for f in fs)


class OwnHome(unittest.TestCase):
    # The caller's home is <top>/home; temporary folders go in <top>/tmp.
    def launch(self, script, top):
        caller = os.path.join(top, "home")
        env = dict(os.environ, HOME=caller, XDG_CONFIG_HOME=os.path.join(caller, ".config"),
                   XDG_CACHE_HOME=os.path.join(caller, ".cache"), XDG_DATA_HOME=os.path.join(caller, ".local/share"),
                   XDG_STATE_HOME=os.path.join(caller, ".local/state"), XDG_RUNTIME_DIR=os.path.join(caller, "run"),
                   TMPDIR=os.path.join(top, "tmp"))
        os.makedirs(env["TMPDIR"], exist_ok=True)
        return subprocess.run(["sh", LAUNCHER, "sh", "-c", script], capture_output=True, text=True, env=env)

    def test_writes_land_in_a_home_of_its_own_which_goes_after(self):
        with tempfile.TemporaryDirectory(prefix="own_home_caller_") as top:
            caller = os.path.join(top, "home")
            os.makedirs(os.path.join(caller, ".config"))
            with open(os.path.join(caller, ".config", "QtProject.conf"), "w") as f:
                f.write("the user's own\n")
            done = self.launch(WRITER, top)
            self.assertEqual(done.returncode, 0, done.stderr)
            given = done.stdout.split()
            self.assertEqual(len(given), 7, done.stdout)
            for folder in given:
                self.assertFalse(os.path.realpath(folder).startswith(os.path.realpath(caller) + os.sep), folder)
                self.assertNotEqual(os.path.realpath(folder), os.path.realpath(os.path.join(top, "tmp")), folder)
                self.assertFalse(os.path.exists(folder), folder + " stayed after the program ended")
            self.assertEqual(files_under(caller), [os.path.join(".config", "QtProject.conf")])
            with open(os.path.join(caller, ".config", "QtProject.conf")) as f:
                self.assertEqual(f.read(), "the user's own\n")
            self.assertEqual(os.listdir(os.path.join(top, "tmp")), [])

    def test_what_the_program_left_running_ends_with_it(self):
        with tempfile.TemporaryDirectory(prefix="own_home_caller_") as top:
            done = self.launch("sleep 300 >/dev/null 2>&1 & echo $!", top)
            self.assertEqual(done.returncode, 0, done.stderr)
            left = int(done.stdout.split()[0])
            try:
                with open(f"/proc/{left}/stat") as f:
                    state = f.read().rsplit(")", 1)[1].split()[0]
            except FileNotFoundError:
                state = "gone"
            if state not in ("gone", "Z", "X"):
                os.kill(left, signal.SIGKILL)
            self.assertIn(state, ("gone", "Z", "X"))

    def test_the_programs_end_comes_back(self):
        with tempfile.TemporaryDirectory(prefix="own_home_caller_") as top:
            for script, code in [("exit 0", 0), ("exit 3", 3), ("exit 77", 77), ("kill -s SEGV $$", -signal.SIGSEGV),
                                 ("kill -s ABRT $$", -signal.SIGABRT)]:
                with self.subTest(script=script):
                    self.assertEqual(self.launch(script, top).returncode, code)


if __name__ == "__main__":
    unittest.main()
