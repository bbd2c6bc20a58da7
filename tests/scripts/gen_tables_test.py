#!/usr/bin/env python3
"""tools/gen_tables.py, run in a copy of its tools/ and data/: it writes the
tables as they are committed, and a second run rewrites none of them, so
the build recompiles nothing that includes them; a changed CSV rewrites its
own table alone."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

TREE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
COMMITTED = os.path.join(TREE, "src", "colour", "generated")
# A time long past, so that a rewrite shows whatever the file system's clock resolution.
OLD = 1_000_000_000


def tables(root):
    folder = os.path.join(root, "src", "colour", "generated")
    return {n: os.path.join(folder, n) for n in sorted(os.listdir(folder)) if n.endswith(".inc")}


class GenTables(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="gen_tables_test_")
        self.addCleanup(shutil.rmtree, self.root)
        os.makedirs(os.path.join(self.root, "tools"))
        shutil.copy(os.path.join(TREE, "tools", "gen_tables.py"), os.path.join(self.root, "tools"))
        shutil.copytree(os.path.join(TREE, "data"), os.path.join(self.root, "data"))

    def generate(self):
        done = subprocess.run([sys.executable, os.path.join(self.root, "tools", "gen_tables.py")],
                              capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stderr)
        return done.stdout.split("\n")

    def age(self, paths):
        for path in paths:
            os.utime(path, (OLD, OLD))

    def test_a_second_run_leaves_every_table_as_it_was(self):
        self.generate()
        made = tables(self.root)
        self.assertEqual(sorted(made), sorted(n for n in os.listdir(COMMITTED) if n.endswith(".inc")))
        for name, path in made.items():
            with open(path) as f, open(os.path.join(COMMITTED, name)) as committed:
                self.assertEqual(f.read(), committed.read(), name)
        self.age(made.values())
        self.assertEqual(self.generate(), [""])
        self.assertEqual({n: os.stat(p).st_mtime for n, p in made.items()}, {n: OLD for n in made})

    def test_a_changed_csv_rewrites_its_own_table_alone(self):
        self.generate()
        made = tables(self.root)
        self.age(made.values())
        csv = os.path.join(self.root, "data", "robertson1968_isotemperature.csv")
        with open(csv) as f:
            text = f.read()
        # One value of the first row's last column, whatever it was.
        header, first, rest = text.split("\n", 2)
        first = first.rsplit(",", 1)[0] + ",12345"
        with open(csv, "w") as f:
            f.write("\n".join([header, first, rest]))
        self.assertEqual(self.generate(), ["wrote robertson1968_isotemperature", ""])
        changed = made["robertson1968_isotemperature.inc"]
        self.assertGreater(os.stat(changed).st_mtime, OLD)
        with open(changed) as f:
            self.assertIn(", 12345},", f.read())
        self.assertEqual({n for n, p in made.items() if os.stat(p).st_mtime == OLD},
                         set(made) - {"robertson1968_isotemperature.inc"})


if __name__ == "__main__":
    unittest.main()
