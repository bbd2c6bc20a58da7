#!/usr/bin/env python3
"""Every tool of the tree answers --help with its usage on standard output
and exit 0, and an option it does not know with its usage on standard error
and exit 2, doing nothing else. The scripts are found by their first line in
tools/, scripts/, bench/, tests/, tests/desktop/ and resources/, and wherever
README.md or a document of docs/ names one (scripts/run hands its arguments
to the application and is left out); the compiled tools are named on the
command line. Every script of the tree, found by its first line, may be run
as it is named: it has the execute bit.

  tools_usage_test.py [PROGRAM]..."""
import os
import re
import stat
import subprocess
import sys
import unittest

TREE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
FOLDERS = ("tools", "scripts", "bench", "tests", os.path.join("tests", "desktop"), "resources")
NOT_A_TOOL = {os.path.join("scripts", "run")}
# A tool that took the option for work would be stopped here.
SECONDS = 60
PROGRAMS = []


def interpreter(path):
    """The command that runs a script, from its first line; None for a file that is no script."""
    with open(path, "rb") as f:
        first = f.readline().decode("utf-8", "replace").strip()
    if not first.startswith("#!"):
        return None
    word = os.path.basename(first[2:].split()[-1])
    return sys.executable if word.startswith("python") else word


def documents():
    found = [os.path.join(TREE, "README.md")]
    docs = os.path.join(TREE, "docs")
    found += [os.path.join(docs, name) for name in sorted(os.listdir(docs)) if name.endswith(".md")]
    return found


def named_in_documents():
    """The files of the tree a document names by their path."""
    named = set()
    for doc in documents():
        with open(doc, encoding="utf-8") as f:
            for path in re.findall(r"(?<![\w./-])((?:[\w-]+/)+[\w.-]+)", f.read()):
                if os.path.isfile(os.path.join(TREE, path)):
                    named.add(os.path.normpath(path))
    return named


def scripts():
    rels = set(named_in_documents())
    for folder in FOLDERS:
        for name in os.listdir(os.path.join(TREE, folder)):
            rels.add(os.path.join(folder, name))
    found = []
    for rel in sorted(rels):
        path = os.path.join(TREE, rel)
        if os.path.isfile(path) and rel not in NOT_A_TOOL and interpreter(path):
            found.append((rel, [interpreter(path), path]))
    return found


def every_script():
    """Every file of the tree with a first line of "#!", build folders aside."""
    found = []
    for top, folders, files in os.walk(TREE):
        folders[:] = [d for d in folders
                      if not d.startswith(".") and not os.path.exists(os.path.join(top, d, "CMakeCache.txt"))]
        for name in files:
            path = os.path.join(top, name)
            if interpreter(path):
                found.append(os.path.relpath(path, TREE))
    return sorted(found)


class EveryTool(unittest.TestCase):
    def tools(self):
        found = scripts() + [(os.path.basename(p), [p]) for p in PROGRAMS]
        # The ones that ignored --help before all answer it now.
        names = [name for name, _ in found]
        for expected in ("tools/include_cycles.py", "tools/layer_reads.py", "tools/gen_tables.py", "scripts/test",
                         "bench/compare", "tests/own_home.sh", "tests/desktop/own_screen.sh", "resources/make_images.py",
                         "tests/scripts/window_tests_layering.py"):
            self.assertIn(os.path.join(*expected.split("/")), names)
        return found

    def test_every_script_has_the_execute_bit(self):
        scripts_found = every_script()
        self.assertIn(os.path.join("scripts", "tests_apart.py"), scripts_found)
        for rel in scripts_found:
            with self.subTest(script=rel):
                self.assertTrue(os.stat(os.path.join(TREE, rel)).st_mode & stat.S_IXUSR, "no execute bit")

    def run_tool(self, command, option):
        return subprocess.run(command + [option], capture_output=True, text=True, timeout=SECONDS,
                              stdin=subprocess.DEVNULL, cwd=TREE)

    def test_help_gives_the_usage_on_standard_output(self):
        for name, command in self.tools():
            for option in ("--help", "-h"):
                with self.subTest(tool=name, option=option):
                    done = self.run_tool(command, option)
                    self.assertEqual(done.returncode, 0, done.stderr)
                    self.assertTrue(done.stdout.lower().startswith("usage:"), done.stdout[:300])
                    self.assertEqual(done.stderr, "")

    def test_an_unknown_option_gives_the_usage_on_standard_error_and_exit_2(self):
        for name, command in self.tools():
            with self.subTest(tool=name):
                done = self.run_tool(command, "--bogus")
                self.assertEqual(done.returncode, 2, done.stdout[:300])
                self.assertIn("usage:", done.stderr.lower())
                self.assertEqual(done.stdout, "")


if __name__ == "__main__":
    PROGRAMS = [os.path.abspath(p) for p in sys.argv[1:]]
    unittest.main(argv=sys.argv[:1])
