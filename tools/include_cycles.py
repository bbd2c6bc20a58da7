#!/usr/bin/env python3
"""Prints the cycles among the folders of src/ made by the core's #include lines.

A source file is core when neither it nor its header of the same name includes a
Qt header (the rule the build sorts files by); only core files' includes count,
since the Qt layer may reach any folder. Each group of folders that include each
other in a circle is printed on one line, followed by one include line per edge
inside the group. app/ is the top of the core: a core file elsewhere that
includes from app/ is printed too, and so is a core file outside settings/
that includes from settings/ (the settings sit above the core). ui/ is the
toolkit under the windows: any of its files, Qt ones included, that includes
from app/ or a Qt file of another folder but settings/ is printed. A header
of a subsystem's folder (not common/, colour/ or specimen/, which every
folder builds on) that settings/ includes but no core file outside settings/
reads is printed too: plain settings kept beside the windows that use them,
which belong in settings/. Nothing is printed when all is in order.

    python3 tools/include_cycles.py [--all] [--graph] [--units] [-I folder]... [src folder]

An include is found as the compiler finds it: in quotes beside the including
file first, then (quotes or angle brackets) in the include folders the build
sets, read from the CMakeLists.txt beside the src folder (src itself where
there is none) and any given with -I; ".." is followed. Headers found in none
of them (the system's, Qt's) are not counted.

--graph prints the folder graph instead, one "folder -> folders" line each.

--units prints instead the circles among the files of one folder, each
header counted with its .cpp as one unit (A.cpp includes B.h, B.cpp or B.h
includes A.h): a unit that needs another which needs it back. Not held as a
rule: the circles of KNOWN_UNIT_CYCLES (the specimen record and its
conditions, a window and its list's subclass ...) are there by design and
printed as known; it exits 1 only on another circle, or on one of them that
has taken in another unit.

--all holds the whole tree, Qt files too: a folder's Qt files and its core
files are two layers apart (the windows library and the core one), so each
counts as its own node, "collection" and "collection (Qt)"; a circle among
those nodes is printed, and so is any file outside app/ that includes from it.
Without --units, exits 1 when anything is printed.
"""
import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')
SOURCE_DIR = "${CMAKE_SOURCE_DIR}/"
TOP = "app"
TOOLKIT = "ui"
SETTINGS = "settings"
# The folders every other builds on.
BASE = ("common", "colour", "specimen")
# The circles among one folder's units that are there by design (--units;
# with --all, the Qt files' too). A circle that lies within one of these is
# known; any other is new.
KNOWN_UNIT_CYCLES = [
    {"specimen/CollectionConditions", "specimen/Specimen", "specimen/StatusDensities"},
    {"collection/CollectionRecordFields", "collection/CollectionRecords"},
    {"instruments/InstrumentFamilies", "instruments/InstrumentFamily"},
    # Qt files.
    {"app/App", "app/WinStart", "app/WinTools"},
    {"calculator/CustomListBoxCalculate", "calculator/WinCalculate"},
    {"collection/CollectionWindows", "collection/CustomListBoxCollection", "collection/WinCollection",
     "collection/WinEditData", "collection/WinExport"},
    {"collection/CustomListBoxGraph2D", "collection/WinGraph2D"},
    {"difference/CustomListBoxDifference", "difference/WinDiffExport", "difference/WinDiffGraphChart",
     "difference/WinDifference"},
    {"lighting/CustomListBoxLighting", "lighting/WinLighting"},
    {"measure/AcquisitionCycle", "measure/WinMeasSpecEmis", "measure/WindowControl"},
    {"search/CustomListBoxSearch", "search/WinSearch"},
    {"ui/WindowRegistry", "ui/WindowStacking"},
    {"ui/LineFieldAccess", "ui/LongTextFields"},
    {"ui/MenuBar1", "ui/TextFieldCommands"},
]
QT_INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]Q[A-Za-z]+(/[A-Za-z]+)?[>"]')


def includes_qt(path):
    if not os.path.exists(path):
        return False
    with open(path, encoding="utf-8", errors="replace") as f:
        return any(QT_INCLUDE.match(line) for line in f)


def is_qt_file(path):
    stem, _ = os.path.splitext(path)
    return any(includes_qt(stem + ext) for ext in (".cpp", ".h"))


def include_folders(src, extra=()):
    """The folders an include is searched in: those the build's CMakeLists.txt
    beside src gives its targets, else src itself, then extra."""
    root = os.path.dirname(os.path.abspath(src))
    cmake = os.path.join(root, "CMakeLists.txt")
    folders = []
    if os.path.isfile(cmake):
        with open(cmake, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for m in re.finditer(r"target_include_directories\s*\(\s*\S+([^)]*)\)", text):
            folders += [os.path.join(root, w[len(SOURCE_DIR):]) for w in m.group(1).split() if w.startswith(SOURCE_DIR)]
    return [os.path.normpath(f) for f in (folders or [os.path.abspath(src)])] + [os.path.abspath(f) for f in extra]


def included_files(path, folders):
    """Yields (line number, file) for each include of path that names a file,
    found beside path (quotes only) or in folders, as the compiler looks."""
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            name = m.group(1) or m.group(2)
            places = ([os.path.dirname(path)] if m.group(1) else []) + list(folders)
            for place in places:
                candidate = os.path.normpath(os.path.join(place, name))
                if os.path.isfile(candidate):
                    yield number, candidate
                    break


def folder_includes(src, path, folders):
    """Yields (line number, file, its path relative to src) for each include
    of path that names a file in a folder of src."""
    for number, found in included_files(path, folders):
        rel = os.path.relpath(found, src)
        if not rel.startswith(os.pardir) and os.sep in rel:
            yield number, found, rel


def node(src, rel, layered):
    """The folder of a file under src, with " (Qt)" for a Qt file when layered."""
    folder = rel.split("/")[0].split(os.sep)[0]
    if layered and is_qt_file(os.path.join(src, rel)):
        return folder + " (Qt)"
    return folder


def edges(src, all_files, folders):
    """Yields (from node, to node, file, line number) for each include between
    folders; with all_files, between the layered nodes of node()."""
    src = os.path.abspath(src)
    for dirpath, _, names in os.walk(src):
        for name in sorted(names):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(dirpath, name)
            if not all_files and is_qt_file(path):
                continue
            rel = os.path.relpath(path, src)
            folder = rel.split(os.sep)[0]
            if folder == rel:
                continue
            for number, _, header in folder_includes(src, path, folders):
                if all_files:
                    a, b = node(src, rel, True), node(src, header, True)
                else:
                    a, b = folder, header.split(os.sep)[0]
                if a != b:
                    yield a, b, rel, number


def toolkit_reaches(src, folders):
    """Yields "file:line includes header" for each include of ui/ outside the core and itself."""
    src = os.path.abspath(src)
    folder = os.path.join(src, TOOLKIT)
    for dirpath, _, names in os.walk(folder):
        for name in sorted(names):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, src)
            for number, found, header in folder_includes(src, path, folders):
                target = header.split(os.sep)[0]
                if target in (TOOLKIT, SETTINGS):
                    continue
                if target == TOP or is_qt_file(found):
                    yield f"{rel}:{number} includes {header}"


def source_files(src):
    for dirpath, _, names in os.walk(src):
        for name in sorted(names):
            if name.endswith((".cpp", ".h")):
                yield os.path.join(dirpath, name)


def unit(rel):
    return os.path.splitext(rel)[0]


def settings_own(src, folders):
    """Yields "file:line includes header" for each include of settings/ that
    names a core header of a subsystem folder no core file outside settings/
    reads (the header's own .cpp aside)."""
    src = os.path.abspath(src)
    core_readers, from_settings = {}, []
    for path in source_files(src):
        rel = os.path.relpath(path, src)
        in_settings = rel.split(os.sep)[0] == SETTINGS
        qt = is_qt_file(path)
        for number, found, header in folder_includes(src, path, folders):
            if in_settings:
                from_settings.append((rel, number, found, header))
            elif not qt and unit(rel) != unit(header):
                core_readers.setdefault(header, set()).add(rel)
    for rel, number, found, header in from_settings:
        folder = header.split(os.sep)[0]
        if folder in BASE + (SETTINGS, TOP, TOOLKIT) or is_qt_file(found):
            continue
        if header not in core_readers:
            yield f"{rel}:{number} includes {header}"


def unit_edges(src, all_files, folders):
    """Yields (from unit, to unit, file, line number) for each include between
    two units of one folder; core files only unless all_files."""
    src = os.path.abspath(src)
    for path in source_files(src):
        if not all_files and is_qt_file(path):
            continue
        rel = os.path.relpath(path, src)
        for number, _, header in folder_includes(src, path, folders):
            a, b = unit(rel), unit(header)
            if a != b and os.path.dirname(a) == os.path.dirname(b):
                yield a, b, rel, number


def print_cycles(graph, where, label, known=()):
    """Prints each circle of graph, those within one of `known` as known;
    returns the others."""
    cycles = strongly_connected(graph)
    new = []
    for component in cycles:
        is_known = any(set(component) <= k for k in known)
        if not is_known:
            new.append(component)
        print(f"{'known ' if is_known else ''}{label}: " + " ".join(component))
        members = set(component)
        for a in component:
            for b in sorted(graph.get(a, ())):
                if b in members:
                    print(f"  {a} -> {b}  ({where[(a, b)]})")
    return new


def strongly_connected(graph):
    """Tarjan's algorithm; returns the components with more than one folder."""
    index, low, stack, on_stack, result = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(graph.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                result.append(sorted(component))

    for v in sorted(graph):
        if v not in index:
            visit(v)
    return result


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--all", action="store_true", help="the whole tree, Qt files too")
    parser.add_argument("--graph", action="store_true", help="print the folder graph instead")
    parser.add_argument("--units", action="store_true", help="the circles among the files of one folder")
    parser.add_argument("-I", dest="extra", action="append", default=[], metavar="folder",
                        help="one more include folder")
    parser.add_argument("src", nargs="?", help="the src folder (this tree's)")
    options = parser.parse_args(argv)
    all_files, show_graph, units, extra = options.all, options.graph, options.units, options.extra
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    src = options.src or os.path.join(root, "src")
    folders = include_folders(src, extra)
    if units:
        graph, where = {}, {}
        for a, b, rel, number in unit_edges(src, all_files, folders):
            graph.setdefault(a, set()).add(b)
            where.setdefault((a, b), f"{rel}:{number}")
        return 1 if print_cycles(graph, where, "unit cycle", KNOWN_UNIT_CYCLES) else 0
    graph, where, upward = {}, {}, []
    for a, b, rel, number in edges(src, all_files, folders):
        graph.setdefault(a, set()).add(b)
        where.setdefault((a, b), f"{rel}:{number}")
        into, outof = b.split(" ")[0], a.split(" ")[0]
        if into == TOP and outof != TOP:
            upward.append(f"{rel}:{number} includes from {TOP}/")
        elif into == SETTINGS and not all_files and outof not in (TOP, SETTINGS):
            upward.append(f"{rel}:{number} includes from {SETTINGS}/")
    if show_graph:
        for a in sorted(graph):
            print(f"{a} -> {', '.join(sorted(graph[a]))}")
        return 0
    outward = list(toolkit_reaches(src, folders))
    own = [] if all_files else list(settings_own(src, folders))
    for place in upward:
        print(f"reaches up: {place}")
    for place in outward:
        print(f"toolkit reaches out: {place}")
    for place in own:
        print(f"settings' own: {place}, which no core file outside settings/ reads")
    cycles = print_cycles(graph, where, "cycle")
    return 1 if cycles or upward or outward or own else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
