#!/usr/bin/env python3
"""The folder check of tools/include_cycles.py on small trees made for each case."""
import os
import subprocess
import sys
import tempfile
import unittest

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "include_cycles.py")


def run(files, *args):
    """Writes {path: text} under a fresh src/ and runs the tool on it."""
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(text)
        done = subprocess.run([sys.executable, TOOL, *args, root], capture_output=True, text=True)
        return done.returncode, done.stdout


QT = "#include <QWidget>\n"


class WholeTree(unittest.TestCase):
    def test_windows_of_two_folders_that_include_each_other_are_a_circle(self):
        code, out = run({
            "collection/WinCollection.h": QT + '#include "graph/Graph2D.h"\n',
            "graph/Graph2D.h": QT,
            "graph/WinGraph2D.h": QT + '#include "collection/WinCollection.h"\n',
        }, "--all")
        self.assertEqual(code, 1)
        self.assertIn("cycle: collection (Qt) graph (Qt)", out)

    def test_a_window_reading_the_core_of_a_folder_that_uses_its_windows_is_no_circle(self):
        code, out = run({
            "collection/WinCollection.h": QT + '#include "graph/Graph2D.h"\n',
            "collection/CollectionDocument.h": '#include "graph/GraphStyle.h"\n',
            "graph/Graph2D.h": QT,
            "graph/GraphStyle.h": "",
            "graph/WinGraph2D.h": QT + '#include "collection/CollectionDocument.h"\n',
        }, "--all")
        self.assertEqual((code, out), (0, ""))

    def test_a_window_that_includes_from_app_reaches_up(self):
        code, out = run({
            "app/App.h": QT,
            "collection/WinCollection.cpp": QT + '#include "app/App.h"\n',
        }, "--all")
        self.assertEqual(code, 1)
        self.assertIn("reaches up: collection/WinCollection.cpp:2 includes from app/", out)

    def test_the_graph_shows_each_layer_of_a_folder_apart(self):
        code, out = run({
            "collection/WinCollection.h": QT + '#include "graph/Graph2D.h"\n#include "collection/Document.h"\n',
            "collection/Document.h": '#include "graph/GraphStyle.h"\n',
            "graph/Graph2D.h": QT,
            "graph/GraphStyle.h": "",
        }, "--all", "--graph")
        self.assertEqual(code, 0)
        self.assertEqual(out, "collection -> graph\ncollection (Qt) -> collection, graph (Qt)\n")

    def test_without_all_only_the_core_counts(self):
        files = {
            "collection/WinCollection.h": QT + '#include "graph/Graph2D.h"\n',
            "graph/Graph2D.h": QT,
            "graph/WinGraph2D.h": QT + '#include "collection/WinCollection.h"\n',
        }
        self.assertEqual(run(files), (0, ""))

    def test_core_code_outside_the_settings_reaching_into_them_is_printed(self):
        code, out = run({
            "settings/AppState.h": "",
            "collection/ColorValues.cpp": '#include "settings/AppState.h"\n',
        })
        self.assertEqual(code, 1)
        self.assertIn("reaches up: collection/ColorValues.cpp:1 includes from settings/", out)


if __name__ == "__main__":
    unittest.main()
