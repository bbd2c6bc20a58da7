#!/usr/bin/env python3
"""Prints a ctest -R pattern that matches, by their whole names, the tests of
a build that no test program run whole covers: the ones ctest did not find in
a GoogleTest program (the scripts' and the layers' checks, the fuzz targets'
seeds, programs run again with other settings or on other screens).

Usage: tests_apart.py <build folder>
Prints nothing when there is none."""
import argparse
import json
import re
import subprocess
import sys


def discovered(command):
    """Whether a test is one case of a GoogleTest program, as CMake found it."""
    return "--gtest_also_run_disabled_tests" in command and any(a.startswith("--gtest_filter=") for a in command)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", help="the build folder")
    build = parser.parse_args(argv[1:]).build
    listed = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"], capture_output=True, text=True)
    if listed.returncode != 0:
        print(f"tests_apart: ctest could not list the tests of {build}", file=sys.stderr)
        return 2
    names = [t["name"] for t in json.loads(listed.stdout).get("tests", []) if not discovered(t.get("command", []))]
    if names:
        # ctest's own patterns: a backslash before anything that is not a letter or digit.
        print("^(" + "|".join(re.sub(r"([^A-Za-z0-9_])", r"\\\1", n) for n in names) + ")$")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
