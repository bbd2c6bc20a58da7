#!/usr/bin/env python3
"""The layer checks (tools/include_cycles.py on the sources, tools/layer_reads.py
on what the compiler read, tests/scripts/window_tests_layering.py on the tests)
on small trees made for each case."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOL = os.path.join(HERE, "..", "..", "tools", "include_cycles.py")
READS = os.path.join(HERE, "..", "..", "tools", "layer_reads.py")
WINDOW_TESTS = os.path.join(HERE, "window_tests_layering.py")
CXX = os.environ.get("CXX", "c++")


def write(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)


def run(files, *args):
    """Writes {path: text} under a fresh src/ and runs the tool on it."""
    with tempfile.TemporaryDirectory() as root:
        write(root, files)
        done = subprocess.run([sys.executable, TOOL, *args, root], capture_output=True, text=True)
        return done.returncode, done.stdout


def compiled_reads(files, source, target):
    """Writes {path: text} under a fresh tree's src/, lets the compiler list the
    headers source reads (missing ones, Qt's, taken as they are) into a
    dependency file where the build of target keeps it, and runs
    layer_reads.py on that build."""
    with tempfile.TemporaryDirectory() as root:
        write(os.path.join(root, "src"), files)
        build = os.path.join(root, "build")
        obj = os.path.join(build, "CMakeFiles", target + ".dir", "src", source + ".o")
        os.makedirs(os.path.dirname(obj))
        subprocess.run([CXX, "-MM", "-MG", "-I", os.path.join(root, "src"), "-MT", obj, "-MF", obj + ".d",
                        os.path.join(root, "src", source)], check=True)
        done = subprocess.run([sys.executable, READS, build, root], capture_output=True, text=True)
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

    def test_settings_kept_in_a_subsystem_s_folder_that_its_core_never_reads_are_printed(self):
        tree = {
            "settings/AppState.h": '#include "search/SearchDefaults.h"\n#include "collection/CollectionDefaults.h"\n'
                                   '#include "common/FileOpen.h"\n',
            "search/SearchDefaults.h": "",
            "search/SearchDefaults.cpp": '#include "search/SearchDefaults.h"\n',
            "search/WinSearch.cpp": QT + '#include "search/SearchDefaults.h"\n',
            "collection/CollectionDefaults.h": "",
            "collection/SpectrumDisplay.cpp": '#include "collection/CollectionDefaults.h"\n',
            "common/FileOpen.h": "",
        }
        code, out = run(tree)
        # Its own .cpp and the windows are no reason to keep it there; a core
        # reader elsewhere is, and so is a folder every other builds on.
        self.assertEqual((code, out), (1, "settings' own: settings/AppState.h:1 includes search/SearchDefaults.h, "
                                          "which no core file outside settings/ reads\n"))
        tree["search/SearchEngine.cpp"] = '#include "search/SearchDefaults.h"\n'
        self.assertEqual(run(tree), (0, ""))

    def test_units_of_one_folder_that_need_each_other_are_printed_on_request(self):
        tree = {
            "formats/Cgats17Import.h": "",
            "formats/Cgats17Import.cpp": '#include "formats/Cgats17Import.h"\n#include "formats/TextImportRun.h"\n',
            "formats/TextImportRun.h": '#include "formats/Cgats17Import.h"\n',
            "formats/CgatsExport.cpp": '#include "formats/TextImportRun.h"\n',
        }
        code, out = run(tree, "--units")
        self.assertEqual(code, 1)
        self.assertEqual(out.splitlines()[0], "unit cycle: formats/Cgats17Import formats/TextImportRun")
        self.assertIn("formats/Cgats17Import -> formats/TextImportRun  (formats/Cgats17Import.cpp:2)", out)
        # A folder's circles are no rule of the plain check.
        self.assertEqual(run(tree), (0, ""))
        tree["formats/TextImportRun.h"] = '#include "formats/ImportMessages.h"\n'
        tree["formats/Cgats17Import.h"] = '#include "formats/ImportMessages.h"\n'
        self.assertEqual(run(tree, "--units"), (0, ""))

    def test_only_a_circle_outside_the_known_ones_fails_the_units_check(self):
        known = {
            "specimen/Specimen.h": "",
            "specimen/Specimen.cpp": '#include "specimen/Specimen.h"\n#include "specimen/CollectionConditions.h"\n',
            "specimen/CollectionConditions.h": "",
            "specimen/CollectionConditions.cpp": '#include "specimen/Specimen.h"\n',
        }
        code, out = run(known, "--units")
        self.assertEqual((code, out.splitlines()[0]),
                         (0, "known unit cycle: specimen/CollectionConditions specimen/Specimen"))
        cases = [
            ("a circle of another folder", {
                "formats/Cgats17Import.h": '#include "formats/TextImportRun.h"\n',
                "formats/TextImportRun.h": '#include "formats/Cgats17Import.h"\n'},
             "unit cycle: formats/Cgats17Import formats/TextImportRun"),
            ("a known circle that took in another unit", {
                "specimen/Spectrum.h": '#include "specimen/Specimen.h"\n',
                "specimen/Specimen.h": '#include "specimen/Spectrum.h"\n'},
             "unit cycle: specimen/CollectionConditions specimen/Specimen specimen/Spectrum"),
        ]
        for name, added, line in cases:
            with self.subTest(name):
                code, out = run({**known, **added}, "--units")
                self.assertEqual(code, 1, out)
                self.assertIn(line + "\n", out.splitlines(keepends=True))


APP = QT + "class App {\npublic:\n    virtual void Quit();\n    int Windows() const { return 1; }\n};\n"
CALL = "int Probe(App& app) { app.Quit(); return app.Windows(); }\n"
TREE = {
    "app/App.h": APP,
    "collection/WinCollection.h": QT,
    "ui/AppWindow.h": QT,
    "settings/AppState.h": "",
}
# (name, file, its text, its library, what include_cycles.py --all prints, what layer_reads.py prints)
PROBES = [
    ("a window including the application's header through ..", "charts/WinProbe.cpp",
     QT + '#include "../app/App.h"\n' + CALL, "vantorel_windows",
     "reaches up: charts/WinProbe.cpp:2 includes from app/", "(windows) reads src/app/App.h (app)"),
    ("a window including the application's header in angle brackets", "charts/WinProbe.cpp",
     QT + "#include <app/App.h>\n" + CALL, "vantorel_windows",
     "reaches up: charts/WinProbe.cpp:2 includes from app/", "(windows) reads src/app/App.h (app)"),
    ("the toolkit including a window in angle brackets", "ui/AppWindow.cpp",
     QT + "#include <collection/WinCollection.h>\n", "vantorel_toolkit",
     "toolkit reaches out: ui/AppWindow.cpp:2 includes collection/WinCollection.h",
     "(toolkit) reads src/collection/WinCollection.h (windows)"),
    ("core code including the settings through ..", "collection/ColorValues.cpp",
     '#include "../settings/AppState.h"\n', "vantorel_core",
     None, "(core) reads src/settings/AppState.h (settings)"),
]


class EverySpelling(unittest.TestCase):
    def test_each_probe_fails_the_source_check_and_the_read_check(self):
        for name, path, text, library, cycles, reads in PROBES:
            with self.subTest(name):
                files = dict(TREE, **{path: text})
                if cycles:
                    code, out = run(files, "--all")
                    self.assertEqual(code, 1)
                    self.assertIn(cycles, out)
                code, out = compiled_reads(files, path, library)
                self.assertEqual(code, 1)
                self.assertIn(reads, out)

    def test_reads_downwards_and_within_a_layer_pass_both(self):
        files = dict(TREE, **{"charts/WinProbe.cpp": QT + "#include <ui/AppWindow.h>\n#include \"../collection/WinCollection.h\"\n",
                              "ui/AppWindow.cpp": QT + '#include "AppWindow.h"\n#include <settings/AppState.h>\n'})
        self.assertEqual(run(files, "--all"), (0, ""))
        self.assertEqual(compiled_reads(files, "charts/WinProbe.cpp", "vantorel_windows"), (0, ""))
        self.assertEqual(compiled_reads(files, "ui/AppWindow.cpp", "vantorel_toolkit"), (0, ""))
        self.assertEqual(compiled_reads(files, "charts/WinProbe.cpp", "test_charts_ui"), (0, ""))

    def test_a_window_test_program_reading_the_application_fails(self):
        files = dict(TREE, **{"charts/WinProbe.cpp": '#include "app/App.h"\n'})
        code, out = compiled_reads(files, "charts/WinProbe.cpp", "test_charts_ui")
        self.assertEqual(code, 1)
        self.assertIn("(windows) reads src/app/App.h (app)", out)
        self.assertEqual(compiled_reads(files, "charts/WinProbe.cpp", "test_app_ui"), (0, ""))


class WindowTests(unittest.TestCase):
    def test_every_spelling_of_an_application_include_is_found(self):
        for include in ('"app/App.h"', "<app/App.h>", '"../../src/app/App.h"', '"../support/Helper.h"'):
            with self.subTest(include):
                with tempfile.TemporaryDirectory() as root:
                    write(root, {
                        "src/app/App.h": APP,
                        "tests/support/Helper.h": "#include <app/App.h>\n",
                        "tests/charts/Probe_ui_test.cpp": "#include %s\n" % include,
                        "tests/links.txt": "",
                    })
                    done = subprocess.run([sys.executable, WINDOW_TESTS, os.path.join(root, "tests"),
                                           os.path.join(root, "tests", "links.txt")], capture_output=True, text=True)
                    self.assertEqual(done.returncode, 1)
                    self.assertIn("charts/Probe_ui_test.cpp includes the application", done.stdout)


if __name__ == "__main__":
    unittest.main()
