#!/usr/bin/env python3
"""Reads a ctest JUnit report (--output-junit) and prints, for each test that
did not pass (failed, timed out, Not Run or disabled; skipped only where its
output reads as a failure, as ctest passes a skip), the lines of
its output that say why: a sanitizer's report (its first frames), "terminate
called" and what follows, each GoogleTest failure with the lines after it,
and the output's last lines. A failed run's own output is long and the cause
stands far above its end; this is written last, where a reader of the run's
tail sees it.

Usage: failure_digest.py <ctest JUnit report> <ctest's own output>
ctest's output says how each test ended ("Subprocess aborted", "Timeout",
"Not Run").

  failure_digest.py --skipped <ctest JUnit report> <ctest's own output>
prints instead one line for each test ctest skipped, "<name>: why"
(GoogleTest's message for its skip, or the output's last line): a run that
skipped tests has not tested everything, and says which and why.

  failure_digest.py --skipped-gtest <GoogleTest XML report>...
prints the same for each test a test program run whole skipped
(--gtest_output=xml), where the message is GoogleTest's own.

  failure_digest.py --skipped-summary < lines
reads such lines, each after a label ("<label>: <name>: why"), and prints
them grouped: one line for the tests of a label skipped for one reason, the
first few named and the count of the others."""
import argparse
import os
import re
import sys
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tracer_reruns import SKIPPED_END, endings, failed_tests  # noqa: E402

# A line that begins a cause, and how many lines after it belong to it.
CAUSES = [
    (re.compile(r"ERROR: \w+Sanitizer|runtime error:"), 24),
    (re.compile(r"LeakSanitizer has encountered a fatal error|Tracer caught signal"), 1),
    (re.compile(r"terminate called|Qt has caught an exception|QFATAL|ASSERT failure|Assertion [`'].*' failed"), 3),
    (re.compile(r": Failure$|^unknown file: Failure"), 6),
    (re.compile(r"SUMMARY: \w+Sanitizer"), 0),
]
LAST_LINES = 8
PER_TEST = 60
TESTS = 6
def telling_lines(out):
    """The numbers of the lines that say why, in order, the last lines among them."""
    lines = out.rstrip("\n").splitlines()
    keep = set()
    for i, line in enumerate(lines):
        for pattern, after in CAUSES:
            if pattern.search(line):
                # The cause's own lines end at the first blank one.
                for j in range(i, min(len(lines), i + after + 1)):
                    if j > i and not lines[j].strip():
                        break
                    keep.add(j)
                break
    keep.update(range(max(0, len(lines) - LAST_LINES), len(lines)))
    return lines, sorted(keep)


def digest(name, ended, out):
    lines, keep = telling_lines(out)
    heading = f"--- {name}" + (f" ({ended})" if ended else "")
    shown = [heading]
    previous = -1
    for i in keep[:PER_TEST] if len(keep) <= PER_TEST else keep[:PER_TEST - LAST_LINES] + keep[-LAST_LINES:]:
        if previous >= 0 and i != previous + 1:
            shown.append("    ...")
        shown.append("    " + lines[i][:300])
        previous = i
    return shown


# GoogleTest's line before a skip's message: "file.cpp:12: Skipped".
SKIP_HEADING = re.compile(r"^\S+:\d+: Skipped$|^unknown file: Skipped$")


def why_skipped(out):
    lines = [line.strip() for line in out.splitlines()]
    for i, line in enumerate(lines):
        if SKIP_HEADING.match(line):
            message = next((m for m in lines[i + 1:] if m), "")
            return "no reason given" if not message or message.startswith("[  SKIPPED ]") else message[:300]
    return next((line[:300] for line in reversed(lines) if line), "no reason given")


def skipped(report, ctest_log):
    """(name, why) of each test ctest says it skipped."""
    with open(ctest_log, encoding="utf-8", errors="replace") as f:
        ended = endings(f.read())
    return [(c.get("name"), why_skipped(c.findtext("system-out") or ""))
            for c in ElementTree.parse(report).getroot().iter("testcase")
            if c.get("status") != "run" and ended.get(c.get("name")) == SKIPPED_END]


def skipped_in_gtest(report):
    """(name, why) of each test a GoogleTest XML report says was skipped."""
    found = []
    for case in ElementTree.parse(report).getroot().iter("testcase"):
        if case.get("result") != "skipped":
            continue
        skip = case.find("skipped")
        # Its message: "file:line", then what the test gave.
        lines = [line.strip() for line in (skip.get("message", "") if skip is not None else "").splitlines()]
        why = next((line for line in lines[1:] if line), "")
        found.append((f"{case.get('classname')}.{case.get('name')}", why[:300] or "no reason given"))
    return found


NAMED = 3


def skipped_summary(lines):
    groups = {}
    for line in lines:
        label, _, rest = line.rstrip("\n").partition(": ")
        name, _, why = rest.partition(": ")
        # ctest's name of a parameterised test ends in "  # GetParam() = 3".
        name = re.sub(r"\s+# GetParam\(\) = .*$", "", name)
        if name:
            groups.setdefault((label, why), []).append(name)
    shown = []
    for (label, why), names in groups.items():
        more = f" and {len(names) - NAMED} more" if len(names) > NAMED else ""
        count = f"{len(names)} tests, " if len(names) > 1 else ""
        shown.append(f"{label}: {why} ({count}{', '.join(names[:NAMED])}{more})")
    return shown


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    modes = parser.add_mutually_exclusive_group()
    modes.add_argument("--skipped", action="store_true", help="the tests ctest skipped, and why")
    modes.add_argument("--skipped-gtest", action="store_true",
                       help="the tests GoogleTest XML reports say were skipped, and why")
    modes.add_argument("--skipped-summary", action="store_true", help="such lines on standard input, grouped")
    parser.add_argument("files", nargs="*", metavar="FILE",
                        help="ctest's JUnit report and its own output; with --skipped-gtest, the reports")
    options = parser.parse_args(argv[1:])
    wanted = 0 if options.skipped_summary else None if options.skipped_gtest else 2
    if wanted is not None and len(options.files) != wanted:
        parser.error(f"takes {wanted or 'no'} files here, not {len(options.files)}")
    if options.skipped_summary:
        print("\n".join(skipped_summary(sys.stdin)))
        return 0
    if options.skipped or options.skipped_gtest:
        try:
            found = skipped(*options.files) if options.skipped else \
                [f for report in options.files for f in skipped_in_gtest(report)]
        except (OSError, ElementTree.ParseError) as e:
            print(f"failure_digest: {e}", file=sys.stderr)
            return 2
        for name, why in found:
            print(f"{name}: {why}")
        return 0
    try:
        failed, ended = failed_tests(*options.files)
    except (OSError, ElementTree.ParseError) as e:
        print(f"failure_digest: {e}", file=sys.stderr)
        return 2
    if not failed:
        return 0
    print(f"Why each test that did not pass failed ({len(failed)}; the lines of its output that say so):")
    for case in failed[:TESTS]:
        print("\n".join(digest(case.get("name"), ended.get(case.get("name")), case.findtext("system-out") or "")))
    if len(failed) > TESTS:
        print(f"--- and {len(failed) - TESTS} more: their output stands above")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
