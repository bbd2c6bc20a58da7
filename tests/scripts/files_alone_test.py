#!/usr/bin/env python3
"""scripts/files_alone.py on a small CMake project of its own, built in
batches with a precompiled header: a file that builds only because its batch
or the precompiled header lends it a declaration is named, one that includes
what it uses is not, and once each includes its own the check passes."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "files_alone.py")

PROJECT = """cmake_minimum_required(VERSION 3.20)
project(alone CXX)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
add_library(batched OBJECT first.cpp lent.cpp precompiled.cpp)
set_target_properties(batched PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
target_compile_options(batched PRIVATE -Wall -Werror)
target_precompile_headers(batched PRIVATE pch.h)
add_library(apart OBJECT apart.cpp)
"""
FILES = {
    "lends.h": "#pragma once\nstruct Lent { int n = 1; };\n",
    "pch.h": "#pragma once\nstruct Precompiled { int n = 2; };\n",
    "first.cpp": '#include "lends.h"\nint First() { return Lent{}.n; }\n',
    "lent.cpp": "int FromTheBatch() { return Lent{}.n; }\n",
    "precompiled.cpp": "int FromThePch() { return Precompiled{}.n; }\n",
    # Compiled alone by the build itself: not the check's.
    "apart.cpp": "int Apart() { return 3; }\n",
}


class FilesAlone(unittest.TestCase):
    def setUp(self):
        self.tree = tempfile.mkdtemp(prefix="files_alone_test.")
        self.addCleanup(shutil.rmtree, self.tree)
        with open(os.path.join(self.tree, "CMakeLists.txt"), "w") as f:
            f.write(PROJECT)
        for name, text in FILES.items():
            self.put(name, text)
        self.build = os.path.join(self.tree, "build")
        for command in (["cmake", "-S", self.tree, "-B", self.build, "-G", "Ninja"], ["cmake", "--build", self.build]):
            done = subprocess.run(command, capture_output=True, text=True)
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)

    def put(self, name, text):
        with open(os.path.join(self.tree, name), "w") as f:
            f.write(text)

    def check(self):
        return subprocess.run([sys.executable, TOOL, "-j", "2", self.build], capture_output=True, text=True)

    def test_a_file_lent_its_include_by_its_batch_or_the_precompiled_header_is_named(self):
        done = self.check()
        self.assertEqual(done.returncode, 1, done.stdout + done.stderr)
        named = {name for name in FILES if os.path.join(self.tree, name) + " does not compile" in done.stdout}
        self.assertEqual(named, {"lent.cpp", "precompiled.cpp"}, done.stdout)
        self.assertRegex(done.stdout, r"lent\.cpp:1:\d+: error: .Lent. was not declared")
        self.assertIn("2 of the 3 files", done.stderr)

        self.put("lent.cpp", '#include "lends.h"\n' + FILES["lent.cpp"])
        self.put("precompiled.cpp", '#include "pch.h"\n' + FILES["precompiled.cpp"])
        done = self.check()
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertIn("each of the 3 files", done.stdout)


if __name__ == "__main__":
    unittest.main()
