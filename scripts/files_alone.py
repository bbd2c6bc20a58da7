#!/usr/bin/env python3
"""Compiles each source file that a build compiles in a batch (CMake's unity
build, VANTOREL_UNITY_TESTS) once more on its own, syntax only, with its
batch's flags from the build's compile_commands.json and without the
precompiled header: in a batch a neighbouring file, and through the
precompiled header GoogleTest and the Qt headers, lend a file the includes it
lacks, which a build without batches then fails on. The files a build
compiles one at a time are left to the build itself.

Usage: files_alone.py [-j N] <build folder>
Exits 1 where a file does not compile on its own, naming it with what the
compiler said."""
import argparse
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys

BATCH = re.compile(r"[/\\]Unity[/\\]unity_\d+_cxx\.cxx$")
INCLUDED = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
# The flags that name the batch's output, its dependency file and its
# precompiled header, each with the word after it where it takes one.
WITH_WORD = {"-o", "-MT", "-MF", "-MQ"}
ALONE = {"-c", "-MD", "-MMD", "-Winvalid-pch"}


def batch_files(batch):
    with open(batch, encoding="utf-8") as f:
        return INCLUDED.findall(f.read())


def alone_command(words, source):
    """The batch's command for `source` alone, syntax only, with no precompiled header."""
    out = []
    it = iter(words[:-1] if words and BATCH.search(words[-1]) else words)
    for w in it:
        if w in WITH_WORD:
            next(it, None)
        elif w == "-include":
            header = next(it, "")
            if not header.endswith(("cmake_pch.hxx", "cmake_pch.h")):
                out += [w, header]
        elif w in ALONE or BATCH.search(w):
            continue
        else:
            out.append(w)
    return out + ["-fsyntax-only", source]


def commands(build):
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    found = {}
    for e in entries:
        if not BATCH.search(e["file"]):
            continue
        words = e["arguments"] if "arguments" in e else shlex.split(e["command"])
        for source in batch_files(e["file"]):
            found.setdefault(source, (e["directory"], alone_command(words, source)))
    return found


def compile_alone(item):
    source, (directory, command) = item
    done = subprocess.run(command, cwd=directory, capture_output=True, text=True, stdin=subprocess.DEVNULL)
    return source, done.returncode, done.stdout + done.stderr


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count() or 1, help="files compiled at once")
    parser.add_argument("build", help="the build folder, built")
    args = parser.parse_args(argv[1:])
    try:
        found = commands(args.build)
    except (OSError, ValueError, KeyError) as e:
        print(f"files_alone: no compile commands to read in {args.build}: {e}", file=sys.stderr)
        return 2
    failed = []
    with concurrent.futures.ThreadPoolExecutor(max(args.jobs, 1)) as pool:
        for source, code, said in pool.map(compile_alone, sorted(found.items())):
            if code != 0:
                failed.append(source)
                print(f"files_alone: {source} does not compile on its own:\n{said}", end="" if said.endswith("\n") else "\n")
    if failed:
        print(f"files_alone: {len(failed)} of the {len(found)} files compiled in batches do not compile on their own:",
              file=sys.stderr)
        for source in failed:
            print(f"  {os.path.relpath(source)}", file=sys.stderr)
        return 1
    print(f"files_alone: each of the {len(found)} files compiled in batches compiles on its own")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
