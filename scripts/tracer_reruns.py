#!/usr/bin/env python3
"""Reads a sanitizer run's ctest JUnit report (--output-junit) and that ctest's
own output, and prints a ctest -R pattern naming the tests to run again: those
that passed whole and then failed only because LeakSanitizer's own tracer
crashed as their process exited. Exits 1 (naming the others on stderr) when
any test that did not pass is not one of them, whatever ctest says of it
(failed, timed out, Not Run, disabled), 2 when every test passed or the report
cannot be read: a run with any other failure is not run again. A test ctest
skipped is one its own count passes (every sanitizer run has some): it is
neither a failure nor run again, unless its output reads as a failure.

  tracer_reruns.py --rerun <first report> <first ctest output> <rerun's report>
exits 0 only when every test the first run's pattern names ran again and
passed, and nothing else of the rerun failed: a pattern that matched fewer or
none, or a test Not Run, passes nothing.

  tracer_reruns.py --part <output> <exit code>
exits 0 when one part of a test program run whole (scripts/whole_part.sh)
ended as such a test: aborted, every test it began passed, then the crash.

The rule is a list of what may stand, not of what may not: no list of
failures is ever whole (qFatal's text has no mark of its own). A test is one
of them only when ctest saw it aborted (the tracer's crash aborts as the
process's last act, abort_on_error=1), its output ends in GoogleTest's summary
of a run in which every test passed, then the crash, then nothing but the
sanitizer's hints, and nothing in it reads as a failure of another kind.
ctest's report says of every failure only that it failed; how the test ended
stands in ctest's own lists ("1 - Name (Subprocess aborted)")."""
import argparse
import re
import sys
import xml.etree.ElementTree as ElementTree

TRACER_CRASH = re.compile(r"^==\d+==LeakSanitizer has encountered a fatal error\.?$")
HINT = re.compile(r"^==\d+==HINT: ")
# GoogleTest's summary of a run in which no test failed.
RAN = re.compile(r"^\[==========\] \d+ tests? from \d+ test suites? ran\.")
PASSED = re.compile(r"^\[  PASSED  \] \d+ tests?\.$")
# What GoogleTest writes after that summary when nothing failed, and the
# tracer's own line before the crash.
AFTER_PASSED = re.compile(r"^(\s*|\[  SKIPPED \] .*|  YOU HAVE \d+ DISABLED TESTS?|"
                          r"(==\d+==)?Tracer caught signal \d+: .*)$")
TEST_BEGUN = re.compile(r"^\[ RUN      \] (\S+)$")
TEST_ENDED = re.compile(r"^\[ {7}OK \] (\S+)(?: \(|$)|^\[  SKIPPED \] (\S+)(?: \(|$)")
OTHER_FAILURE = re.compile(
    r"ERROR: \w+Sanitizer|SUMMARY: |runtime error|\[  FAILED  \]|: Failure$"
    r"|terminate called|FATAL|ASSERT failure|ASSERT: \"|AssertionError|Fatal Python error"
    r"|Traceback \(most recent call last\)|Assertion [`'].*' failed|CHECK failed|nested bug"
    # The C library's own words for a corrupt heap or stack.
    r"|\*\*\* (stack smashing|buffer overflow) detected|\b(free|malloc|realloc|munmap_chunk)\(\): "
    r"|double free|corrupted size vs\. prev_size"
    # A shell's or a test's word for a process ended by a signal.
    r"|^(\S.*\b\d+ )?(Aborted|Segmentation fault|Killed|Bus error|Illegal instruction|Terminated)\b"
    r"|\b(killed|ended|terminated) by (a )?signal\b|(?i:received signal)",
    re.MULTILINE)
# The lines of ctest's lists of tests that failed or did not run:
# "  12 - Suite.Name (Subprocess aborted)".
LISTED_LINE = re.compile(r"^\s*\d+ - (.+) \(([^()]+)\)\s*$")
LISTS = ("The following tests FAILED:", "The following tests did not run:")
TRACER_END = "Subprocess aborted"
SKIPPED_END = "Skipped"


def endings(ctest_output):
    """How each test that did not pass ended, by name, from ctest's lists."""
    found = {}
    listed = False
    for line in ctest_output.splitlines():
        if line.startswith(LISTS):
            listed = True
        elif listed:
            m = LISTED_LINE.match(line)
            if m:
                found[m.group(1)] = m.group(2)
            elif line.strip():
                listed = False
    return found


def passed_whole_then_crashed(out, crash_needed=True):
    """True when every test GoogleTest began ended and passed, its summary
    says so, and the tracer's crash and its hints are all that follow (or,
    where the crash is not needed, nothing at all but what may follow a pass)."""
    lines = out.rstrip("\n").splitlines()
    summary = next((i for i in range(len(lines) - 1, 0, -1)
                    if PASSED.match(lines[i]) and RAN.match(lines[i - 1])), None)
    if summary is None:
        return False
    # A test may run its own program again, whose tests' lines stand inside its own.
    begun = []
    for line in lines[:summary]:
        m = TEST_BEGUN.match(line)
        if m:
            begun.append(m.group(1))
            continue
        m = TEST_ENDED.match(line)
        if m:
            if not begun or begun.pop() not in m.groups():
                return False
    if begun:
        return False  # cut short
    crash = next((i for i in range(summary + 1, len(lines)) if TRACER_CRASH.match(lines[i])), None)
    if crash is None and not crash_needed:
        return all(AFTER_PASSED.match(line) for line in lines[summary + 1:])
    return (crash is not None
            and all(AFTER_PASSED.match(line) for line in lines[summary + 1:crash])
            and all(HINT.match(line) for line in lines[crash + 1:]))


def tracer_only(case, ended):
    out = case.findtext("system-out") or ""
    return (case.get("status") == "fail" and ended == TRACER_END and passed_whole_then_crashed(out)
            and not OTHER_FAILURE.search(out))


def skipped_cleanly(case, ended):
    """A test ctest skipped whose output shows GoogleTest's whole pass (a
    skip's summary is one), with or without the tracer's crash after it, and
    nothing that reads as a failure: ctest passes it, and so does the rule."""
    out = case.findtext("system-out") or ""
    return (ended == SKIPPED_END and not OTHER_FAILURE.search(out)
            and passed_whole_then_crashed(out, crash_needed=False))


def failed_tests(report, ctest_log):
    """The report's test cases that did not pass, whatever ctest says of them
    but for the tests skipped cleanly, and how each ended by name (from
    ctest's own output). Raises OSError or ElementTree.ParseError."""
    cases = list(ElementTree.parse(report).getroot().iter("testcase"))
    with open(ctest_log, encoding="utf-8", errors="replace") as f:
        ended = endings(f.read())
    failed = [c for c in cases if c.get("status") != "run" and not skipped_cleanly(c, ended.get(c.get("name")))]
    return failed, ended


def pattern(names):
    return "^(" + "|".join(re.sub(r"([][^$.*+?(){}|\\])", r"\\\1", n) for n in names) + ")$"


def main(report, ctest_log):
    try:
        failed, ended = failed_tests(report, ctest_log)
    except (OSError, ElementTree.ParseError) as e:
        print(f"tracer_reruns: {e}", file=sys.stderr)
        return 2
    if not failed:
        return 2
    others = [c.get("name") for c in failed if not tracer_only(c, ended.get(c.get("name")))]
    if others:
        print("failed: " + " ".join(others), file=sys.stderr)
        return 1
    print(pattern(c.get("name") for c in failed))
    return 0


def rerun_passed(report, ctest_log, rerun_report):
    try:
        failed, ended = failed_tests(report, ctest_log)
        again = {c.get("name"): c.get("status") for c in ElementTree.parse(rerun_report).getroot().iter("testcase")}
    except (OSError, ElementTree.ParseError) as e:
        print(f"tracer_reruns: {e}", file=sys.stderr)
        return 2
    if not failed or not all(tracer_only(c, ended.get(c.get("name"))) for c in failed):
        print("tracer_reruns: the first run had more than the tracer's failures", file=sys.stderr)
        return 1
    missing = [c.get("name") for c in failed if again.get(c.get("name")) != "run"]
    others = [name for name, status in again.items() if status != "run" and name not in missing]
    if missing or others:
        print("did not pass when run again: " + " ".join(missing + others), file=sys.stderr)
        return 1
    return 0


def part_tracer_only(output, code):
    try:
        with open(output, encoding="utf-8", errors="replace") as f:
            out = f.read()
    except OSError as e:
        print(f"tracer_reruns: {e}", file=sys.stderr)
        return 2
    # abort() as the last act: SIGABRT, as a shell reports it.
    if code != "134" or OTHER_FAILURE.search(out) or not passed_whole_then_crashed(out):
        return 1
    return 0


def parse(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    modes = parser.add_mutually_exclusive_group()
    modes.add_argument("--rerun", nargs=3, metavar=("FIRST_REPORT", "FIRST_OUTPUT", "RERUN_REPORT"),
                       help="whether the rerun of the first run's pattern passed")
    modes.add_argument("--part", nargs=2, metavar=("OUTPUT", "EXIT_CODE"),
                       help="whether one part of a program run whole met the tracer's crash alone")
    parser.add_argument("report", nargs="?", help="ctest's JUnit report")
    parser.add_argument("ctest_output", nargs="?", help="ctest's own output")
    options = parser.parse_args(argv)
    if (options.rerun or options.part) and options.report is not None:
        parser.error("--rerun and --part take no other files")
    if not (options.rerun or options.part) and options.ctest_output is None:
        parser.error("a report and ctest's output are needed")
    return options


if __name__ == "__main__":
    options = parse(sys.argv[1:])
    if options.part:
        sys.exit(part_tracer_only(*options.part))
    if options.rerun:
        sys.exit(rerun_passed(*options.rerun))
    sys.exit(main(options.report, options.ctest_output))
