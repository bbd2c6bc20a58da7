#!/usr/bin/env python3
"""Fails when an object file of the build read a header of a layer above its own.

The compiler's dependency lists say which headers each object read, however
the include was spelled and whatever the preprocessor went through, so this
holds the layers where reading the sources alone could be walked around. The
lists come from Ninja's log (`ninja -t deps`) or, for other generators, from
the .o.d files beside the objects.

    python3 tools/layer_reads.py [--ninja PROGRAM] BUILD_DIR [SOURCE_DIR]

An object's layer is its target's: vantorel_core, _settings, _toolkit,
_windows, _app, then the executable; vantorel_testing sits on the core. A
header's layer is that of its file under src/ (cmake/Sources.cmake's rule); a
test program reads the layer it links and the stand-ins, and no test program
but the application's and the end-to-end ones reads src/app/ or tests/app/.
Other targets (tools, simulations, benchmarks) are not held. Prints one line
per header read out of place; exits 1 when anything is printed.
"""
import argparse
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from include_cycles import SETTINGS, TOOLKIT, TOP, is_qt_file  # noqa: E402

CORE, SETTINGS_LAYER, TOOLKIT_LAYER, WINDOWS, APP, PROGRAM = range(6)
NAMES = ["core", "settings", "toolkit", "windows", "app", "program"]
LIBRARIES = {
    "vantorel_core": CORE,
    "vantorel_settings": SETTINGS_LAYER,
    "vantorel_toolkit": TOOLKIT_LAYER,
    "vantorel_windows": WINDOWS,
    "vantorel_app": APP,
    "vantorel": PROGRAM,
}
TESTING = "testing"
APP_TESTS = {"app", "e2e"}
TARGET = re.compile(r"(?:^|/)CMakeFiles/([^/]+)\.dir/")


def object_layer(target):
    """(layer, may read the stand-ins) for a target's objects, or None when it is not held."""
    if target in LIBRARIES:
        return LIBRARIES[target], False
    if target == "vantorel_testing":
        return CORE, True
    m = re.fullmatch(r"test_(\w+?)(_ui)?", target)
    if not m:
        return None
    if m.group(1) in APP_TESTS:
        return PROGRAM, True
    if m.group(2):
        return WINDOWS, True
    return (TOOLKIT_LAYER if m.group(1) == TOOLKIT else SETTINGS_LAYER), True


def header_layer(source, path, qt_cache):
    """The layer of a header under SOURCE_DIR ("testing" for the stand-ins), or None when it is not held."""
    rel = os.path.relpath(path, source)
    parts = rel.split(os.sep)
    if len(parts) < 3:
        return None
    if parts[0] == "tests":
        return APP if parts[1] in APP_TESTS else None
    if parts[0] != "src":
        return None
    folder = parts[1]
    if folder == TESTING:
        return TESTING
    if folder == TOP:
        return APP
    if folder == TOOLKIT:
        return TOOLKIT_LAYER
    if folder == SETTINGS:
        return SETTINGS_LAYER
    if path not in qt_cache:
        qt_cache[path] = is_qt_file(path)
    return WINDOWS if qt_cache[path] else CORE


def ninja_deps(ninja, build):
    """Yields (object, [headers]) from Ninja's deps log."""
    out = subprocess.run([ninja, "-C", build, "-t", "deps"], capture_output=True, text=True, check=True).stdout
    obj, reads = None, []
    for line in out.splitlines():
        if line.startswith((" ", "\t")):
            if line.strip():
                reads.append(line.strip())
        elif line.strip():
            if obj:
                yield obj, reads
            obj, reads = line.split(": #deps")[0], []
    if obj:
        yield obj, reads


def depfiles(build):
    """Yields (object, [headers]) from the make-style .d files under build."""
    for dirpath, _, names in os.walk(build):
        for name in sorted(names):
            if not name.endswith(".o.d"):
                continue
            with open(os.path.join(dirpath, name), encoding="utf-8", errors="replace") as f:
                text = f.read().replace("\\\n", " ")
            obj, _, rest = text.partition(": ")
            yield os.path.relpath(os.path.join(dirpath, name[:-2]), build), rest.split()


def faults(deps, build, source):
    qt_cache, layers = {}, {}
    for obj, reads in deps:
        m = TARGET.search(obj)
        held = object_layer(m.group(1)) if m else None
        if held is None:
            continue
        layer, stand_ins = held
        for read in reads:
            # Most objects read the same few thousand headers: each is placed once.
            if read not in layers:
                path = os.path.normpath(os.path.join(build, read))
                layers[read] = path, header_layer(source, path, qt_cache)
            path, into = layers[read]
            if into is None or (into == TESTING and stand_ins):
                continue
            if into == TESTING or into > layer:
                shown = NAMES[into] if into != TESTING else TESTING
                yield f"{obj} ({NAMES[layer]}) reads {os.path.relpath(path, source)} ({shown})"


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--ninja", default="ninja", metavar="PROGRAM", help="the Ninja that made the build")
    parser.add_argument("build", metavar="BUILD_DIR")
    parser.add_argument("source", metavar="SOURCE_DIR", nargs="?", help="the tree the build was made from (this one)")
    options = parser.parse_args(argv)
    ninja = options.ninja
    build = os.path.abspath(options.build)
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    source = os.path.abspath(options.source or here)
    deps = ninja_deps(ninja, build) if os.path.isfile(os.path.join(build, "build.ninja")) else depfiles(build)
    found = list(faults(deps, build, source))
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
