#!/usr/bin/env python3
"""scripts/tracer_reruns.py on the reports and output of the installed ctest
(CTEST names it), run over tiny tests: only a run whose every failed test
failed by LeakSanitizer's tracer crash alone is run again, and only those
tests; the crash beside any other failure runs nothing again."""
import os
import subprocess
import sys
import tempfile
import unittest

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "tracer_reruns.py")
CTEST = os.environ.get("CTEST", "ctest")

PASSED = "[==========] 3 tests from 1 test suite ran. (12 ms total)\n[  PASSED  ] 3 tests.\n"
# As LeakSanitizer's runtime writes it when its tracer crashes at the exit.
CRASH = ("Tracer caught signal 11: addr=0x0 pc=0x7f12 sp=0x7f34\n"
         "==4242==LeakSanitizer has encountered a fatal error.\n"
         "==4242==HINT: For debugging, try setting environment variable LSAN_OPTIONS=verbosity=1:log_threads=1\n"
         "==4242==HINT: LeakSanitizer does not work under ptrace (strace, gdb, etc)\n")

# How a tiny test ends once it has written its output.
ENDS = {
    "abort": "os.abort()",
    "segv": "os.kill(os.getpid(), signal.SIGSEGV)",
    "kill": "os.kill(os.getpid(), signal.SIGKILL)",
    "exit": "sys.exit(1)",
    "hang": "time.sleep(60)",
    "pass": "sys.exit(0)",
    "assert": "raise AssertionError('2 != 3')",
}


def cmake_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("$", "\\$").replace("\n", "\\n") + '"'


def ctest_run(tests, tool=TOOL):
    """tests: (name, output, how it ends). Runs them with the installed ctest
    and returns what the tool (scripts/tracer_reruns.py) makes of its report
    and output: its exit code and what it printed."""
    with tempfile.TemporaryDirectory(prefix="tracer_reruns_") as folder:
        lines = []
        for name, out, end in tests:
            code = ("import os, signal, sys, time\n"
                    f"sys.stdout.write({out!r})\nsys.stdout.flush()\n{ENDS[end]}\n")
            lines.append(f"add_test({cmake_string(name)} {cmake_string(sys.executable)} -c {cmake_string(code)})")
            lines.append(f"set_tests_properties({cmake_string(name)} PROPERTIES TIMEOUT 1)")
        with open(os.path.join(folder, "CTestTestfile.cmake"), "w") as f:
            f.write("\n".join(lines) + "\n")
        report = os.path.join(folder, "report.xml")
        log = os.path.join(folder, "ctest.log")
        ran = subprocess.run([CTEST, "--test-dir", folder, "-j", "4", "--output-junit", report,
                              "--test-output-size-failed", "4000000"],
                             capture_output=True, text=True)
        with open(log, "w") as f:
            f.write(ran.stdout + ran.stderr)
        done = subprocess.run([sys.executable, tool, report, log], capture_output=True, text=True)
        return done.returncode, done.stdout.strip()


TRACER_ALONE = ("A.CrashedAtExit", PASSED + CRASH, "abort")


class TracerReruns(unittest.TestCase):
    def test_only_the_tests_failed_by_the_tracer_alone_run_again(self):
        self.assertEqual(ctest_run([("A.Passes", PASSED, "pass"), TRACER_ALONE,
                                    ("B.CrashedAtExit[1]/2", PASSED + CRASH, "abort")]),
                         (0, r"^(A\.CrashedAtExit|B\.CrashedAtExit\[1\]/2)$"))

    def test_the_tracer_crash_beside_any_other_failure_runs_nothing_again(self):
        # Beside a test failed by the tracer alone, a test whose output holds
        # the crash too, failed in another way.
        others = {
            "a timeout": (PASSED + CRASH, "hang"),
            "a segmentation fault": (PASSED + CRASH, "segv"),
            "killed by a signal": (PASSED + CRASH, "kill"),
            "an exit code, not an abort": (PASSED + CRASH, "exit"),
            "a Python AssertionError": (CRASH, "assert"),
            "terminate": (PASSED + "terminate called after throwing an instance of 'std::logic_error'\n"
                          "  what():  no window\n" + CRASH, "abort"),
            "a qFatal": (PASSED + "FATAL: QXcbConnection: Could not connect to display :99\n" + CRASH, "abort"),
            "an abort a shell reports": (PASSED + "Aborted (core dumped)\n" + CRASH, "abort"),
            "an abort after the crash": (PASSED + CRASH + "own_screen.sh: Xvfb did not start\n", "abort"),
            "an assertion": (PASSED + "x.cpp:3: int main(): Assertion `n > 0' failed.\n" + CRASH, "abort"),
            "a gtest failure": ("[  FAILED  ] A.One\n" + CRASH, "abort"),
            "an AddressSanitizer error": ("==1==ERROR: AddressSanitizer: heap-use-after-free\n" + CRASH, "abort"),
            "undefined behaviour": ("x.cpp:3:1: runtime error: signed integer overflow\n" + CRASH, "abort"),
            "a leak": ("==1==ERROR: LeakSanitizer: detected memory leaks\nSUMMARY: AddressSanitizer: 8 byte(s)\n"
                       + CRASH, "abort"),
            "no crash in its own output": (PASSED + "child exited with 3\n", "abort"),
        }
        for kind, (out, end) in others.items():
            with self.subTest(kind):
                self.assertEqual(ctest_run([TRACER_ALONE, ("C.Other", out, end)]), (1, ""))
                self.assertEqual(ctest_run([("C.Other", out, end)]), (1, ""))

    def test_nothing_failed_or_no_report_runs_nothing_again(self):
        self.assertEqual(ctest_run([("A.Passes", PASSED, "pass")]), (2, ""))
        done = subprocess.run([sys.executable, TOOL, "/nonexistent/report.xml", "/nonexistent/ctest.log"],
                              capture_output=True, text=True)
        self.assertEqual(done.returncode, 2)


if __name__ == "__main__":
    unittest.main()
