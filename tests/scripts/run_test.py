#!/usr/bin/env python3
"""scripts/run, started from a folder other than the clone, hands the
application the caller's arguments as they were typed and starts it in the
caller's folder, so that a relative document name names the caller's file;
with --simulated as without. The script runs from a copy of the clone's
layout where the installer, the build and the programs are stand-ins: the
application's stand-in writes the folder it started in and its arguments."""
import os
import shutil
import subprocess
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "run")


def write_program(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write("#!/bin/sh\n" + text)
    os.chmod(path, 0o755)


class Run(unittest.TestCase):
    def setUp(self):
        self.top = tempfile.mkdtemp(prefix="run_test_")
        self.addCleanup(shutil.rmtree, self.top)
        self.clone = os.path.join(self.top, "clone")
        self.make_clone()
        shutil.copy(SCRIPT, os.path.join(self.clone, "scripts", "run"))
        self.told = os.path.join(self.top, "told")
        self.caller = os.path.join(self.top, "home", "documents")
        os.makedirs(os.path.join(self.caller, "sub"))
        for name in ["mine.vantorel", os.path.join("sub", "other.vantorel")]:
            open(os.path.join(self.caller, name), "w").close()

    def make_clone(self):
        os.makedirs(os.path.join(self.clone, "scripts"))
        write_program(os.path.join(self.clone, "scripts", "deps"), "exit 0\n")
        tools = os.path.join(self.top, "tools")
        write_program(os.path.join(tools, "cmake"), "exit 0\n")
        release = os.path.join(self.clone, "build", "release")
        write_program(os.path.join(release, "vantorel"),
                      'pwd >"$RUN_TEST_TOLD"\nfor a in "$@"; do printf "%s\\n" "$a"; done >>"$RUN_TEST_TOLD"\nexit 5\n')
        # Makes the link the script waits for, then runs until stopped.
        write_program(os.path.join(release, "tools", "serialsim", "serialsim"),
                      'while [ $# -gt 0 ]; do [ "$1" = --link ] && ln -s /dev/null "$2"; shift; done\nexec sleep 600\n')
        self.path = tools + os.pathsep + os.environ["PATH"]

    def run_from_caller(self, arguments):
        env = dict(os.environ, PATH=self.path, RUN_TEST_TOLD=self.told, TMPDIR=self.top)
        done = subprocess.run(["bash", os.path.join(self.clone, "scripts", "run")] + arguments, cwd=self.caller,
                              env=env, capture_output=True, text=True, timeout=120)
        with open(self.told) as f:
            lines = f.read().splitlines()
        return done, lines[0], lines[1:]

    def test_relative_names_are_the_callers_files_and_options_stay_as_typed(self):
        absolute = os.path.join(self.caller, "mine.vantorel")
        typed = ["mine.vantorel", "-style", "fusion", os.path.join("sub", "other.vantorel"), absolute]
        for simulated in [[], ["--simulated"]]:
            with self.subTest(simulated=simulated):
                done, started_in, given = self.run_from_caller(simulated + typed)
                self.assertEqual(done.returncode, 5, done.stderr)
                self.assertEqual(given, typed)
                for name in ["mine.vantorel", os.path.join("sub", "other.vantorel")]:
                    looked = os.path.join(started_in, name)
                    self.assertTrue(os.path.exists(looked) and os.path.samefile(looked, os.path.join(self.caller, name)),
                                    f"{name} was looked for in {started_in}")


if __name__ == "__main__":
    unittest.main()
