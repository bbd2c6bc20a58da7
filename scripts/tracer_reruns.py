#!/usr/bin/env python3
"""Reads a ctest JUnit report (--output-junit) of a sanitizer run and prints a
ctest -R pattern naming the failed tests that failed only because
LeakSanitizer's own tracer crashed as their process exited: their own output
holds the tracer's crash and no other sign of a failure. Exits 1 (printing the
others on stderr) when any failed test is not one of them, 2 when none failed
or the report cannot be read: a run with a real failure is not run again."""
import re
import sys
import xml.etree.ElementTree as ElementTree

TRACER_CRASH = "LeakSanitizer has encountered a fatal error"
REAL_FAILURE = re.compile(r"ERROR: (Address|Leak|Thread)Sanitizer|SUMMARY: |runtime error|\[  FAILED  \]")


def tracer_only(case):
    failure = case.find("failure")
    if failure is not None and "Timeout" in failure.get("message", ""):
        return False
    out = case.findtext("system-out") or ""
    return TRACER_CRASH in out and not REAL_FAILURE.search(out)


def main(report):
    try:
        cases = ElementTree.parse(report).getroot().iter("testcase")
    except (OSError, ElementTree.ParseError) as e:
        print(f"tracer_reruns: {e}", file=sys.stderr)
        return 2
    failed = [c for c in cases if c.get("status") == "fail"]
    if not failed:
        return 2
    others = [c.get("name") for c in failed if not tracer_only(c)]
    if others:
        print("failed: " + " ".join(others), file=sys.stderr)
        return 1
    print("^(" + "|".join(re.sub(r"([][^$.*+?()|\\])", r"\\\1", c.get("name")) for c in failed) + ")$")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
