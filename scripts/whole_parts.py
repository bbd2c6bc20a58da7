#!/usr/bin/env python3
"""The parts in which scripts/test runs each test program of a build whole,
one a line, longest first: "<part> <parts> <program> <index> <gtest filter>",
<part> numbering them, <index> the part's shard of the program's <parts>.

A test of tests/LongTests.cmake that takes LONG seconds or more in the
build (its Release or its sanitizer column) runs as a part of its own, started first: in a part with
others it would end the phase well after the rest. The other tests of each
program run in PARTS[program] parts (GoogleTest's shards), each without the
tests run on their own.

Usage: whole_parts.py [--sanitizers] <build folder> <tests/LongTests.cmake>"""
import argparse
import json
import os
import re
import subprocess
import sys

LONG = 5
# Programs that, whole, take far longer than the others: parts of about
# twenty seconds each.
PARTS = {"test_formats": 10, "test_desktop_ui": 6, "test_collection_ui": 6, "test_instruments_ui": 4,
         "test_app_ui": 2, "test_collection": 2, "test_tools": 2}


def long_tests(path, column=1):
    """{name: seconds} of the list in LongTests.cmake: column 1 the Release
    build's, 2 the sanitizer build's."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    listed = re.search(r"set\(vantorel_long_tests\s+(.*?)\)", text, re.S)
    found = {}
    for line in (listed.group(1) if listed else "").splitlines():
        words = line.split()
        if len(words) == 3 and words[1].isdigit() and words[2].isdigit():
            found[words[0]] = int(words[column])
    return found


def program_of_each_test(build):
    """{test name: program file name} of the tests ctest found in a GoogleTest program."""
    listed = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"], capture_output=True, text=True,
                            check=True)
    found = {}
    for t in json.loads(listed.stdout).get("tests", []):
        command = t.get("command", [])
        if "--gtest_also_run_disabled_tests" not in command:
            continue
        program = next((os.path.basename(c) for c in command if os.path.basename(c).startswith("test_")), None)
        if program:
            # A parameterised test's name as GoogleTest knows it, without ctest's "  # GetParam() = ...".
            found[re.sub(r"\s+# GetParam\(\) = .*$", "", t["name"])] = program
    return found


def parts(build, long_list):
    folder = os.path.join(build, "tests")
    programs = sorted(f for f in os.listdir(folder)
                      if f.startswith("test_") and os.path.isfile(os.path.join(folder, f))
                      and os.access(os.path.join(folder, f), os.X_OK))
    owner = program_of_each_test(build)
    alone = sorted(((secs, name) for name, secs in long_list.items()
                    if secs >= LONG and owner.get(name) in programs), reverse=True)
    lines = [f"1 {owner[name]} 0 {name}" for _, name in alone]
    apart = {}
    for _, name in alone:
        apart.setdefault(owner[name], []).append(name)
    rest = []
    for p in programs:
        n = PARTS.get(p, 1)
        rule = "-" + ":".join(apart[p]) if p in apart else "*"
        rest += [(n, p, k, rule) for k in range(n)]
    rest.sort(key=lambda r: -r[0])
    lines += [f"{n} {p} {k} {rule}" for n, p, k, rule in rest]
    return [f"{i} {line}" for i, line in enumerate(lines, 1)]


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--sanitizers", action="store_true", help="the sanitizer build's times of the long tests")
    parser.add_argument("build", help="the build folder")
    parser.add_argument("long_tests", metavar="LongTests.cmake", help="tests/LongTests.cmake")
    options = parser.parse_args(argv[1:])
    print("\n".join(parts(options.build, long_tests(options.long_tests, 2 if options.sanitizers else 1))))
    return 0

if __name__ == "__main__":
    sys.exit(main(sys.argv))
