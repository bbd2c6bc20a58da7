#!/usr/bin/env python3
"""scripts/failure_digest.py on the reports of the installed ctest (CTEST
names it): for each test that did not pass, Not Run ones too, how it ended
and the lines that say why, however far above its end they stand; nothing for
a passed one."""
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tracer_reruns_test import CRASH, PASSED, ctest_run  # noqa: E402

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "failure_digest.py")

FILLER = "".join(f"This plugin does not support raise() {i}\n" for i in range(500))
ASAN = ("==77==ERROR: AddressSanitizer: heap-use-after-free on address 0x6020 at pc 0x55 bp 0x7f sp 0x7f\n"
        "READ of size 8 at 0x6020 thread T0\n"
        "    #0 0x55 in WinChart::Timer1_Action() src/charts/WinChart.cpp:12\n"
        "    #1 0x56 in QTimer::timeout()\n")
GTEST = ("tests/e2e/Road_ui_test.cpp:310: Failure\n"
         "Expected equality of these values:\n  chart->Shown\n    Which is: { 255, 128 }\n")


class FailureDigest(unittest.TestCase):
    def test_each_failed_test_shows_how_it_ended_and_why(self):
        code, out = ctest_run([
            ("A.Passes", PASSED, "pass"),
            ("B.UseAfterFree", "[ RUN      ] B.UseAfterFree\n" + FILLER + ASAN + FILLER + CRASH, "abort"),
            ("C.Expectation", FILLER + GTEST + FILLER + "[  FAILED  ] C.Expectation (12 ms)\n", "exit"),
            ("D.Terminate", "terminate called after throwing an instance of 'std::out_of_range'\n"
                            "  what():  basic_string::substr\n" + FILLER, "abort"),
        ], tool=TOOL)
        self.assertEqual(code, 0)
        self.assertNotIn("A.Passes", out)
        self.assertIn("--- B.UseAfterFree (Subprocess aborted)", out)
        self.assertIn("--- C.Expectation (Failed)", out)
        for line in ["ERROR: AddressSanitizer: heap-use-after-free", "#0 0x55 in WinChart::Timer1_Action()",
                     "LeakSanitizer has encountered a fatal error", "Road_ui_test.cpp:310: Failure",
                     "Which is: { 255, 128 }", "[  FAILED  ] C.Expectation", "what():  basic_string::substr"]:
            self.assertIn(line, out)
        # Of the filler, only the lines that end an output.
        self.assertNotIn("raise() 250", out)
        self.assertLess(len(out.splitlines()), 120)

    def test_a_test_not_run_is_named_with_why(self):
        code, out = ctest_run([("A.Passes", PASSED, "pass"), ("B.NoProgram", "", "a missing program"),
                               ("C.NoFile", "", "a missing required file"), ("D.Hangs", PASSED, "hang")], tool=TOOL)
        self.assertEqual(code, 0)
        self.assertNotIn("A.Passes", out)
        for line in ["--- B.NoProgram (Not Run)", "Unable to find executable", "--- C.NoFile (Not Run)",
                     "Unable to find required file", "--- D.Hangs (Timeout)"]:
            self.assertIn(line, out)

    def test_each_skipped_test_is_listed_with_why_and_nothing_else(self):
        gtest_skip = ("[ RUN      ] B.Skips\nx_test.cpp:40: Skipped\nno memory control group can be made here\n"
                      "[  SKIPPED ] B.Skips (0 ms)\n" + PASSED + "[  SKIPPED ] 1 test, listed below:\n"
                      "[  SKIPPED ] B.Skips\n")
        bare_skip = "[ RUN      ] D.Bare\nx_test.cpp:41: Skipped\n\n[  SKIPPED ] D.Bare (0 ms)\n" + PASSED
        code, out = ctest_run([("A.Passes", PASSED, "pass"), ("B.Skips", gtest_skip, "skipped"),
                               ("C.SkipsByItsExitCode", "checking\nno dpkg here\n", "skip"),
                               ("D.Bare", bare_skip, "skipped"), ("E.Fails", GTEST, "exit"),
                               # A skip whose output reads as a failure is a failure, not a skip.
                               ("F.SkipsThenAborts", gtest_skip, "skipped, then aborted")],
                              tool=TOOL, options=["--skipped"])
        self.assertEqual(code, 0)
        self.assertEqual(sorted(out.splitlines()), ["B.Skips: no memory control group can be made here",
                                                    "C.SkipsByItsExitCode: no dpkg here", "D.Bare: no reason given"])

    def test_each_test_a_whole_program_skipped_is_listed_with_why(self):
        report = """<?xml version="1.0" encoding="UTF-8"?>
<testsuites tests="4" failures="0" disabled="1" errors="0" name="AllTests">
  <testsuite name="A" tests="4" failures="0" disabled="1" skipped="2" errors="0">
    <testcase name="Skips" file="a.cpp" line="2" status="run" result="skipped" classname="A">
      <skipped message="a.cpp:2&#x0A;no screen here"><![CDATA[a.cpp:2
no screen here]]></skipped>
    </testcase>
    <testcase name="Bare/0" value_param="3" status="run" result="skipped" classname="In/B">
      <skipped message="a.cpp:3&#x0A;"><![CDATA[a.cpp:3
]]></skipped>
    </testcase>
    <testcase name="Runs" status="run" result="completed" classname="A" />
    <testcase name="DISABLED_Off" status="notrun" result="suppressed" classname="A" />
  </testsuite>
</testsuites>
"""
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "part.xml")
            with open(path, "w", encoding="utf-8") as f:
                f.write(report)
            done = subprocess.run([sys.executable, TOOL, "--skipped-gtest", path], capture_output=True, text=True)
            broken = os.path.join(folder, "broken.xml")
            with open(broken, "w", encoding="utf-8") as f:
                f.write(report[:200])
            refused = subprocess.run([sys.executable, TOOL, "--skipped-gtest", broken], capture_output=True, text=True)
        self.assertEqual(done.returncode, 0)
        self.assertEqual(done.stdout.splitlines(), ["A.Skips: no screen here", "In/B.Bare/0: no reason given"])
        self.assertEqual(refused.returncode, 2)

    def test_the_skipped_tests_are_summed_up_by_run_and_reason(self):
        lines = ["Release: A.Skips: no spec2cie here\n", "sanitizers: A.Skips: no spec2cie here\n"]
        lines += [f"sanitizers: B.Limit/{k}: no limit under the sanitizer\n" for k in range(5)]
        done = subprocess.run([sys.executable, TOOL, "--skipped-summary"], input="".join(lines),
                              capture_output=True, text=True)
        self.assertEqual(done.stdout.splitlines(), [
            "Release: no spec2cie here (A.Skips)", "sanitizers: no spec2cie here (A.Skips)",
            "sanitizers: no limit under the sanitizer (5 tests, B.Limit/0, B.Limit/1, B.Limit/2 and 2 more)"])

    def test_a_run_that_passed_prints_nothing(self):
        self.assertEqual(ctest_run([("A.Passes", PASSED, "pass")], tool=TOOL), (0, ""))


if __name__ == "__main__":
    unittest.main()
