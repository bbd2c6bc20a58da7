#!/usr/bin/env python3
"""scripts/tracer_reruns.py on the reports and output of the installed ctest
(CTEST names it), run over tiny tests: only a run whose every test that did
not pass passed whole and then met LeakSanitizer's tracer crash alone is run
again, and only those tests; anything else beside it, or alone, runs nothing
again. And scripts/test's own sanitizer phase (scripts/reported_ctest.sh) over
such runs, the rerun included."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPTS = os.path.join(HERE, "..", "..", "scripts")
TOOL = os.path.join(SCRIPTS, "tracer_reruns.py")
CTEST = os.environ.get("CTEST", "ctest")

PASSED = "[==========] 3 tests from 1 test suite ran. (12 ms total)\n[  PASSED  ] 3 tests.\n"
# As LeakSanitizer's runtime writes it when its tracer crashes at the exit.
CRASH = ("Tracer caught signal 11: addr=0x0 pc=0x7f12 sp=0x7f34\n"
         "==4242==LeakSanitizer has encountered a fatal error.\n"
         "==4242==HINT: For debugging, try setting environment variable LSAN_OPTIONS=verbosity=1:log_threads=1\n"
         "==4242==HINT: LeakSanitizer does not work under ptrace (strace, gdb, etc)\n")
ONE_TEST = "[ RUN      ] A.One\n"
ONE_PASSED = "[       OK ] A.One (3 ms)\n"

# How a tiny test ends once it has written its output.
ENDS = {
    "abort": "os.abort()",
    "segv": "os.kill(os.getpid(), signal.SIGSEGV)",
    "kill": "os.kill(os.getpid(), signal.SIGKILL)",
    "exit": "sys.exit(1)",
    "hang": "time.sleep(60)",
    "pass": "sys.exit(0)",
    "assert": "raise AssertionError('2 != 3')",
    "skip": "sys.exit(77)",
    # Skipped by its output, as gtest_discover_tests' tests are.
    "skipped": "sys.exit(0)",
    "skipped, then aborted": "os.abort()",
}
GTEST_SKIP = 'SKIP_REGULAR_EXPRESSION "\\\\[  SKIPPED \\\\]"'
# GoogleTest's output of a test that skipped itself.
SKIPPED = ("[ RUN      ] A.Skips\n[  SKIPPED ] A.Skips (0 ms)\n"
           "[==========] 1 test from 1 test suite ran. (0 ms total)\n[  PASSED  ] 0 tests.\n"
           "[  SKIPPED ] 1 test, listed below:\n[  SKIPPED ] A.Skips\n")
# How ctest is told not to run one: (its command, its properties).
NOT_RUN = {
    "a missing program": lambda folder: (os.path.join(folder, "no-such-program"), ""),
    "a missing required file": lambda folder: (
        sys.executable, "REQUIRED_FILES " + cmake_string(os.path.join(folder, "no-such-file"))),
    "disabled": lambda folder: (sys.executable, "DISABLED TRUE"),
}


def cmake_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("$", "\\$").replace("\n", "\\n") + '"'


def tiny_test(folder, name, out, end, again=None):
    """A tiny test in a CTestTestfile.cmake: it writes `out` and ends by `end`,
    or ctest does not run it (an end of NOT_RUN's). Run again, it "passes",
    "crashes" as before, "vanishes" from the file, or is "not run" for want
    of a file its first run took away."""
    # Only a hang waits out its limit: the others have one that a loaded
    # machine of one core, starting Python, stays far below.
    command, properties = sys.executable, f"TIMEOUT {1 if end == 'hang' else 60} SKIP_RETURN_CODE 77"
    if end.startswith("skipped"):
        properties += " " + GTEST_SKIP
    if end in NOT_RUN:
        command, more = NOT_RUN[end](folder)
        properties += " " + more
        out, end = "", "pass"
    ran = os.path.join(folder, name + ".ran")
    code = "import os, signal, sys, time\n"
    if again == "passes":
        code += (f"if os.path.exists({ran!r}):\n    sys.stdout.write({PASSED!r})\n    sys.exit(0)\n"
                 f"open({ran!r}, 'w').close()\n")
    if again == "not run":
        needed = os.path.join(folder, name + ".needed")
        open(needed, "w").close()
        code += f"os.remove({needed!r})\n"
        properties += " REQUIRED_FILES " + cmake_string(needed)
    code += f"sys.stdout.write({out!r})\nsys.stdout.flush()\n{ENDS[end]}\n"
    test = (f"add_test({cmake_string(name)} {cmake_string(command)} -c {cmake_string(code)})\n"
            f"set_tests_properties({cmake_string(name)} PROPERTIES {properties})")
    if again == "vanishes":
        # ctest reads the file once a run: the test is there the first time only.
        test = f"if(NOT EXISTS {cmake_string(ran)})\n{test}\nfile(TOUCH {cmake_string(ran)})\nendif()"
    return test


def write_tests(folder, tests):
    with open(os.path.join(folder, "CTestTestfile.cmake"), "w") as f:
        f.write("\n".join(tiny_test(folder, *test) for test in tests) + "\n")


def ctest_run(tests, tool=TOOL, options=()):
    """tests: tiny_test's (name, output, how it ends). Runs them with the
    installed ctest and returns what the tool (scripts/tracer_reruns.py,
    given `options` first) makes of its report and output: its exit code and
    what it printed."""
    with tempfile.TemporaryDirectory(prefix="tracer_reruns_") as folder:
        write_tests(folder, tests)
        report = os.path.join(folder, "report.xml")
        log = os.path.join(folder, "ctest.log")
        ran = subprocess.run([CTEST, "--test-dir", folder, "-j", "4", "--output-junit", report,
                              "--test-output-size-failed", "4000000"], capture_output=True, text=True)
        with open(log, "w") as f:
            f.write(ran.stdout + ran.stderr)
        done = subprocess.run([sys.executable, tool, *options, report, log], capture_output=True, text=True)
        return done.returncode, done.stdout.strip()


TRACER_ALONE = ("A.CrashedAtExit", PASSED + CRASH, "abort")


class TracerReruns(unittest.TestCase):
    def test_only_the_tests_that_passed_whole_then_met_the_tracer_run_again(self):
        skipped_and_disabled = (ONE_TEST + ONE_PASSED + "[ RUN      ] A.Two\n[  SKIPPED ] A.Two (0 ms)\n"
                                "[==========] 2 tests from 1 test suite ran. (3 ms total)\n[  PASSED  ] 1 test.\n"
                                "[  SKIPPED ] 1 test, listed below:\n[  SKIPPED ] A.Two\n\n"
                                "  YOU HAVE 1 DISABLED TEST\n\n" + CRASH)
        self.assertEqual(ctest_run([("A.Passes", PASSED, "pass"), TRACER_ALONE,
                                    ("B.CrashedAtExit[1]/2", ONE_TEST + ONE_PASSED + PASSED + CRASH, "abort"),
                                    ("C.SkippedOne", skipped_and_disabled, "abort"),
                                    # A test whose own program ran in it again.
                                    ("D.RanItself", ONE_TEST + ONE_TEST + ONE_PASSED + PASSED + ONE_PASSED + PASSED
                                     + CRASH, "abort"),
                                    # Skips ctest passes: neither failures nor run again.
                                    ("E.Skipped", SKIPPED, "skipped"),
                                    ("F.SkippedByItsExitCode", PASSED + CRASH, "skip"),
                                    # ctest fails a skip that aborts: the tracer's crash after it runs again.
                                    ("G.SkippedThenMetTheTracer", SKIPPED + CRASH, "skipped, then aborted")]),
                         (0, r"^(A\.CrashedAtExit|B\.CrashedAtExit\[1\]/2|C\.SkippedOne|D\.RanItself"
                             r"|G\.SkippedThenMetTheTracer)$"))
        self.assertEqual(ctest_run([("E.Skipped", SKIPPED, "skipped")]), (2, ""))

    def test_anything_but_a_whole_pass_then_the_tracer_runs_nothing_again(self):
        # Each beside a test that passed whole and then met the tracer, and alone.
        others = {
            "a timeout": (PASSED + CRASH, "hang"),
            "a segmentation fault": (PASSED + CRASH, "segv"),
            "killed by a signal": (PASSED + CRASH, "kill"),
            "an exit code, not an abort": (PASSED + CRASH, "exit"),
            "a Python AssertionError": (CRASH, "assert"),
            "skipped by its exit code, without a summary": (CRASH, "skip"),
            # A skip ctest passes, whose output reads as a failure all the same.
            "skipped, with an AddressSanitizer error": (
                SKIPPED + "==1==ERROR: AddressSanitizer: heap-use-after-free\n", "skipped, then aborted"),
            "skipped, with something after the crash": (SKIPPED + CRASH + "own_screen.sh: Xvfb did not start\n",
                                                       "skipped, then aborted"),
            "skipped, cut short": (ONE_TEST + SKIPPED, "skipped"),
            "terminate": (PASSED + "terminate called after throwing an instance of 'std::logic_error'\n"
                          "  what():  no window\n" + CRASH, "abort"),
            "a qFatal with FATAL": (PASSED + "FATAL: QXcbConnection: Could not connect to display :99\n" + CRASH,
                                    "abort"),
            # As Qt 6.4 writes a qFatal: its text alone.
            "a qFatal as Qt writes it": (PASSED + "QWidget: Must construct a QApplication before a QWidget\n"
                                         + CRASH, "abort"),
            "a Q_ASSERT": (PASSED + 'ASSERT failure in QList::at: "index out of range", file qlist.h, line 457\n'
                           + CRASH, "abort"),
            "an abort a shell reports": (PASSED + "Aborted (core dumped)\n" + CRASH, "abort"),
            "an abort after the crash": (PASSED + CRASH + "own_screen.sh: Xvfb did not start\n", "abort"),
            "an assertion": (PASSED + "x.cpp:3: int main(): Assertion `n > 0' failed.\n" + CRASH, "abort"),
            "a gtest failure": ("[  FAILED  ] A.One\n" + CRASH, "abort"),
            "a gtest failure after its pass": (
                "[==========] 3 tests from 1 test suite ran. (12 ms total)\n[  PASSED  ] 2 tests.\n"
                "[  FAILED  ] 1 test, listed below:\n" + CRASH, "abort"),
            "an AddressSanitizer error": ("==1==ERROR: AddressSanitizer: heap-use-after-free\n" + CRASH, "abort"),
            "undefined behaviour": ("x.cpp:3:1: runtime error: signed integer overflow\n" + CRASH, "abort"),
            "a leak": ("==1==ERROR: LeakSanitizer: detected memory leaks\nSUMMARY: AddressSanitizer: 8 byte(s)\n"
                       + CRASH, "abort"),
            "no crash in its own output": (PASSED + "child exited with 3\n", "abort"),
            "no GoogleTest summary": ("12 inputs replayed\n" + CRASH, "abort"),
            "a test cut short": (ONE_TEST + CRASH, "abort"),
            "a test cut short before others passed": (ONE_TEST + "[ RUN      ] A.Two\n[       OK ] A.Two (1 ms)\n"
                                                      + PASSED + CRASH, "abort"),
            "a sanitizer's CHECK after the crash": (
                PASSED + CRASH + '==4242==AddressSanitizer: CHECK failed: sanitizer_common.cpp:50 "((0)) != (0)"\n',
                "abort"),
            "a nested bug after the crash": (
                PASSED + CRASH + "==4242==AddressSanitizer: nested bug in the same thread, aborting.\n", "abort"),
            "the crash twice": (PASSED + CRASH + CRASH, "abort"),
        }
        # The C library's, Qt's and Python's words for a crash, in a test
        # that passed, or after the summary.
        for text in ["*** stack smashing detected ***: terminated", "free(): double free detected in tcache 2",
                     "received signal SIGSEGV", "Fatal Python error: Segmentation fault",
                     "x_test.cpp:12: Failure\nValue of: shown\n  Actual: false\nExpected: true"]:
            others[text + ", in a test"] = (ONE_TEST + text + "\n" + ONE_PASSED + PASSED + CRASH, "abort")
            others[text + ", after the summary"] = (PASSED + text + "\n" + CRASH, "abort")
        others.update({kind: ("", kind) for kind in NOT_RUN})
        for kind, (out, end) in others.items():
            with self.subTest(kind):
                self.assertEqual(ctest_run([TRACER_ALONE, ("C.Other", out, end)]), (1, ""))
                self.assertEqual(ctest_run([("C.Other", out, end)]), (1, ""))

    def test_nothing_failed_or_no_report_runs_nothing_again(self):
        self.assertEqual(ctest_run([("A.Passes", PASSED, "pass")]), (2, ""))
        done = subprocess.run([sys.executable, TOOL, "/nonexistent/report.xml", "/nonexistent/ctest.log"],
                              capture_output=True, text=True)
        self.assertEqual(done.returncode, 2)


class WholePart(unittest.TestCase):
    """--part: one part of a program run whole, its output and exit code."""

    def test_a_part_runs_again_only_when_it_passed_whole_then_met_the_tracer(self):
        whole = ONE_TEST + ONE_PASSED + PASSED
        cases = [
            ("passed whole, then the tracer", whole + CRASH, "134", 0),
            ("the same output, ended otherwise", whole + CRASH, "1", 1),
            ("a failure, then the tracer", ONE_TEST + "x.cpp:3: Failure\n[  FAILED  ] A.One (3 ms)\n" + PASSED + CRASH,
             "134", 1),
            ("a leak, then the tracer", whole + "==1==ERROR: LeakSanitizer: detected memory leaks\n" + CRASH, "134", 1),
            ("cut short", ONE_TEST + CRASH, "134", 1),
        ]
        with tempfile.TemporaryDirectory(prefix="whole_part_") as folder:
            for name, out, code, expected in cases:
                with self.subTest(name):
                    path = os.path.join(folder, "part.log")
                    with open(path, "w", encoding="utf-8") as f:
                        f.write(out)
                    done = subprocess.run([sys.executable, TOOL, "--part", path, code], capture_output=True, text=True)
                    self.assertEqual(done.returncode, expected)
            done = subprocess.run([sys.executable, TOOL, "--part", os.path.join(folder, "none.log"), "134"],
                                  capture_output=True, text=True)
            self.assertEqual(done.returncode, 2)


def sanitizer_phase(tests):
    """scripts/test's sanitizer phase (sanitizer_ctest) over `tests`, each
    tiny_test's with what it does when run again. Returns the phase's exit
    code and output, then a line "noted: ..." for each skip it noted."""
    with tempfile.TemporaryDirectory(prefix="tracer_reruns_") as folder:
        write_tests(folder, tests)
        env = dict(os.environ)
        if os.path.dirname(CTEST):
            env["PATH"] = os.path.dirname(CTEST) + os.pathsep + env["PATH"]
        done = subprocess.run(
            ["bash", "-c", '. "$1" && sanitizer_ctest --test-dir "$2" -j 4 --output-on-failure --timeout 600; '
             'code=$?; for s in "${skipped_tests[@]}"; do echo "noted: $s"; done; exit $code',
             "bash", os.path.join(SCRIPTS, "reported_ctest.sh"), folder],
            capture_output=True, text=True, env=env, cwd=folder)
        return done.returncode, done.stdout + done.stderr


class SanitizerPhase(unittest.TestCase):
    TRACER = PASSED + CRASH

    def test_a_not_run_test_beside_the_tracer_fails_the_phase_and_is_named_at_its_end(self):
        for kind in NOT_RUN:
            with self.subTest(kind):
                code, out = sanitizer_phase([("A.CrashedAtExit", self.TRACER, "abort", "passes"),
                                             ("B.NotRun", "", kind)])
                self.assertNotEqual(code, 0, out)
                self.assertNotIn("run again", out)
                digest = out[out.index("Why each test that did not pass"):]
                self.assertIn("--- A.CrashedAtExit (Subprocess aborted)", digest)
                self.assertIn("--- B.NotRun (" + ("Disabled" if kind == "disabled" else "Not Run") + ")", digest)

    def test_a_skipped_test_beside_the_tracer_neither_fails_the_phase_nor_is_named_at_its_end(self):
        code, out = sanitizer_phase([("A.CrashedAtExit", self.TRACER, "abort", "passes"),
                                     ("B.Skipped", SKIPPED, "skipped")])
        self.assertEqual(code, 0, out)
        self.assertIn("those tests run again", out)
        code, out = sanitizer_phase([("A.Fails", "[  FAILED  ] A.One\n", "exit"), ("B.Skipped", SKIPPED, "skipped")])
        self.assertNotEqual(code, 0, out)
        digest = out[out.index("Why each test that did not pass"):]
        self.assertIn("--- A.Fails (Failed)", digest)
        self.assertNotIn("B.Skipped", digest)

    def test_the_phase_notes_each_skipped_test_with_why_the_rerun_too(self):
        skipped = SKIPPED.replace("[  SKIPPED ] A.Skips (0 ms)", "x_test.cpp:9: Skipped\nno control group here\n"
                                  "[  SKIPPED ] A.Skips (0 ms)")
        for tests in ([("B.Skipped", skipped, "skipped"), ("C.Passes", PASSED, "pass")],
                      [("A.CrashedAtExit", self.TRACER, "abort", "passes"), ("B.Skipped", skipped, "skipped")]):
            with self.subTest(tests[0][0]):
                code, out = sanitizer_phase(tests)
                self.assertEqual(code, 0, out)
                noted = [line for line in out.splitlines() if line.startswith("noted: ")]
                self.assertEqual(noted, ["noted: sanitizers: B.Skipped: no control group here"], out)
        code, out = sanitizer_phase([("A.Fails", "[  FAILED  ] A.One\n", "exit"), ("B.Skipped", skipped, "skipped")])
        self.assertNotEqual(code, 0, out)
        self.assertNotIn("noted: ", out)

    def test_a_rerun_passes_the_phase_only_when_every_test_ran_again_and_passed(self):
        cases = {
            "passes": ([("A.CrashedAtExit", self.TRACER, "abort", "passes")], 0),
            "crashes again": ([("A.CrashedAtExit", self.TRACER, "abort", "crashes")], 1),
            "matches nothing": ([("A.CrashedAtExit", self.TRACER, "abort", "vanishes")], 1),
            "matches fewer": ([("A.CrashedAtExit", self.TRACER, "abort", "passes"),
                               ("B.CrashedAtExit", self.TRACER, "abort", "vanishes")], 1),
            "is not run": ([("A.CrashedAtExit", self.TRACER, "abort", "not run")], 1),
        }
        for kind, (tests, expected) in cases.items():
            with self.subTest(kind):
                code, out = sanitizer_phase(tests)
                self.assertIn("those tests run again", out)
                self.assertEqual(code, expected, out)


if __name__ == "__main__":
    unittest.main()
