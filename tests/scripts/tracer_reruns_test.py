#!/usr/bin/env python3
"""scripts/tracer_reruns.py on small ctest reports: only a run whose every
failed test failed by LeakSanitizer's tracer crash alone is run again, and
only those tests."""
import os
import subprocess
import sys
import tempfile
import unittest
from xml.sax.saxutils import escape

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "tracer_reruns.py")
CRASH = "Tracer caught signal 11\n==1==LeakSanitizer has encountered a fatal error.\n"
PASSED = "[  PASSED  ] 3 tests.\n"


def report(cases):
    """cases: (name, status, failure message or None, output)."""
    body = ""
    for name, status, message, out in cases:
        failure = f'<failure message="{message}"/>' if message else ""
        body += (f'<testcase name="{name}" classname="{name}" status="{status}">{failure}'
                 f"<system-out>{escape(out)}</system-out></testcase>")
    return f'<?xml version="1.0" encoding="UTF-8"?><testsuite name="x">{body}</testsuite>'


def run(cases):
    with tempfile.NamedTemporaryFile("w", suffix=".xml", delete=False) as f:
        f.write(report(cases))
    try:
        done = subprocess.run([sys.executable, TOOL, f.name], capture_output=True, text=True)
    finally:
        os.unlink(f.name)
    return done.returncode, done.stdout.strip()


class TracerReruns(unittest.TestCase):
    def test_only_the_tests_whose_own_output_holds_the_crash_run_again(self):
        code, pattern = run([("A.Passes", "run", None, PASSED),
                             ("A.Crashed", "fail", "Subprocess aborted", PASSED + CRASH),
                             ("B.Crashed[1]", "fail", "Failed", PASSED + CRASH)])
        self.assertEqual(code, 0)
        self.assertEqual(pattern, r"^(A\.Crashed|B\.Crashed\[1\])$")

    def test_a_failure_without_the_crash_in_its_own_output_is_not_run_again(self):
        # Aborted without any of the sanitizers' words, beside a tracer crash
        # in another test's output.
        for other in [("C.Terminated", "fail", "Subprocess aborted", "terminate called without an active exception\n"),
                      ("C.Fatal", "fail", "Subprocess aborted", "qFatal: no display\n"),
                      ("C.ChildExit", "fail", "Failed", "child exited with 3\n")]:
            with self.subTest(other[0]):
                code, pattern = run([("A.Crashed", "fail", "Failed", PASSED + CRASH), other])
                self.assertEqual((code, pattern), (1, ""))

    def test_a_real_failure_beside_the_crash_in_one_output_is_not_run_again(self):
        for out in ["[  FAILED  ] A.One\n" + CRASH,
                    "==1==ERROR: AddressSanitizer: heap-use-after-free\n" + CRASH,
                    "x.cpp:3:1: runtime error: signed integer overflow\n" + CRASH]:
            with self.subTest(out.splitlines()[0]):
                self.assertEqual(run([("A.Crashed", "fail", "Failed", out)]), (1, ""))
        self.assertEqual(run([("A.Slow", "fail", "Timeout", PASSED + CRASH)]), (1, ""))

    def test_nothing_failed_or_no_report_runs_nothing_again(self):
        self.assertEqual(run([("A.Passes", "run", None, PASSED)]), (2, ""))
        done = subprocess.run([sys.executable, TOOL, "/nonexistent/report.xml"], capture_output=True, text=True)
        self.assertEqual(done.returncode, 2)


if __name__ == "__main__":
    unittest.main()
