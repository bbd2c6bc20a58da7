#!/usr/bin/env python3
"""Fails when a test program other than the application's and the end-to-end
ones could reach the application.

The tests (every folder of tests/ but app/ and e2e/, and the shared
support/, whose headers count where they are included) include no file of
src/app/, directly or through a test header, and their programs link no
application library: LINKS holds each program's libraries, one program a line
as "name: lib;lib;...", written by the build. An include is found as the
compiler finds it (tools/include_cycles.py): quotes or angle brackets, "..",
the test programs' include folders (tests/ and the build's).
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from include_cycles import TOP, include_folders, included_files  # noqa: E402

APP_FOLDERS = {"app", "e2e"}
SHARED_FOLDERS = {"support", "scripts", "data"}


def under(folder, path):
    return os.path.commonpath([folder, path]) == folder


def reaches_app(tests, folders, path, seen):
    """The first include chain from path to a file of src/app/ or tests/app/, or None."""
    if path in seen:
        return None
    seen.add(path)
    apps = [os.path.join(os.path.dirname(tests), "src", TOP), os.path.join(tests, TOP)]
    for _, found in included_files(path, folders):
        if any(under(app, found) for app in apps):
            return [os.path.relpath(found, os.path.dirname(tests))]
        if under(tests, found):
            chain = reaches_app(tests, folders, found, seen)
            if chain:
                return [os.path.relpath(found, tests)] + chain
    return None


def main(tests, links):
    tests = os.path.abspath(tests)
    folders = [tests] + include_folders(os.path.join(os.path.dirname(tests), "src"))
    faults = []
    for folder in sorted(os.listdir(tests)):
        full = os.path.join(tests, folder)
        if folder in APP_FOLDERS | SHARED_FOLDERS or not os.path.isdir(full):
            continue
        for root, _, files in os.walk(full):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(root, name)
                chain = reaches_app(tests, folders, os.path.normpath(path), set())
                if chain:
                    faults.append("%s includes the application: %s" % (os.path.relpath(path, tests), " -> ".join(chain)))
    with open(links) as f:
        for line in f:
            program, _, libs = line.strip().partition(": ")
            if program and "vantorel_app" in libs.split(";"):
                faults.append("%s links vantorel_app" % program)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("tests_dir", metavar="TESTS_DIR")
    parser.add_argument("links_file", metavar="LINKS_FILE")
    args = parser.parse_args()
    sys.exit(main(args.tests_dir, args.links_file))
