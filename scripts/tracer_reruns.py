#!/usr/bin/env python3
"""Reads a sanitizer run's ctest JUnit report (--output-junit) and that ctest's
own output, and prints a ctest -R pattern naming the failed tests that failed
only because LeakSanitizer's own tracer crashed as their process exited.
Exits 1 (printing the others on stderr) when any failed test is not one of
them, 2 when none failed or the report cannot be read: a run with a real
failure is not run again.

ctest's report says of every failure only that it failed (an empty failure
message, timeouts and aborts alike); how the test ended stands in ctest's own
list of failed tests ("1 - Name (Subprocess aborted)"). The tracer's crash
ends a process with an abort (abort_on_error=1) as the last thing it does, so
a test is one of them only when ctest saw it aborted, its output holds the
tracer's crash with nothing but the sanitizer's hints after it, and nothing of
any other failure."""
import re
import sys
import xml.etree.ElementTree as ElementTree

TRACER_CRASH = "LeakSanitizer has encountered a fatal error"
# A sanitizer's report line: "==1234==HINT: ...".
SANITIZER_LINE = re.compile(r"^==\d+==")
OTHER_FAILURE = re.compile(
    r"ERROR: \w+Sanitizer|SUMMARY: |runtime error|\[  FAILED  \]"
    r"|terminate called|FATAL|AssertionError|Traceback \(most recent call last\)|Assertion [`'].*' failed"
    # A shell's or a test's word for a process ended by a signal.
    r"|^(\S.*\b\d+ )?(Aborted|Segmentation fault|Killed|Bus error|Illegal instruction|Terminated)\b"
    r"|\b(killed|ended|terminated) by (a )?signal\b",
    re.MULTILINE)
# The lines of ctest's list of failed tests: "  12 - Suite.Name (Subprocess aborted)".
FAILED_LINE = re.compile(r"^\s*\d+ - (.+) \(([^()]+)\)\s*$")
TRACER_END = "Subprocess aborted"


def endings(ctest_output):
    """How each failed test ended, by name, from ctest's list of failed tests."""
    found = {}
    listed = False
    for line in ctest_output.splitlines():
        if line.startswith("The following tests FAILED:"):
            listed = True
        elif listed:
            m = FAILED_LINE.match(line)
            if m:
                found[m.group(1)] = m.group(2)
            elif line.strip():
                listed = False
    return found


def ends_in_the_crash(out):
    lines = out.rstrip("\n").splitlines()
    for i in range(len(lines) - 1, -1, -1):
        if TRACER_CRASH in lines[i]:
            return all(SANITIZER_LINE.match(rest) for rest in lines[i + 1:])
    return False


def tracer_only(case, ended):
    out = case.findtext("system-out") or ""
    return ended == TRACER_END and ends_in_the_crash(out) and not OTHER_FAILURE.search(out)


def failed_tests(report, ctest_log):
    """The report's failed test cases, and how each ended by name (from
    ctest's own output). Raises OSError or ElementTree.ParseError."""
    cases = list(ElementTree.parse(report).getroot().iter("testcase"))
    with open(ctest_log, encoding="utf-8", errors="replace") as f:
        ended = endings(f.read())
    return [c for c in cases if c.get("status") == "fail"], ended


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
    print("^(" + "|".join(re.sub(r"([][^$.*+?(){}|\\])", r"\\\1", c.get("name")) for c in failed) + ")$")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print("usage: tracer_reruns.py <ctest JUnit report> <ctest's output>", file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2]))
