#!/usr/bin/env python3
"""bench/compare: its table from the runs of two builds, and a whole
comparison of two build folders whose benchmark programs are small stand-ins
that log each run."""
import importlib.machinery
import importlib.util
import json
import os
import re
import subprocess
import sys
import tempfile
import textwrap
import unittest

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench", "compare")


def load():
    loader = importlib.machinery.SourceFileLoader("bench_compare", TOOL)
    spec = importlib.util.spec_from_loader("bench_compare", loader)
    module = importlib.util.module_from_spec(spec)
    loader.exec_module(module)
    return module


compare = load()


def ms(v, **counters):
    return {"ns": v * 1e6, "unit": "ms", "counters": counters}


def marked(text, heading):
    return next(line for line in text.splitlines() if line.startswith(heading + ":"))


def cells(text, key, counter):
    """The cells of a counter's row up to its last filled one, cut where the
    dashes under the table's headings say, so that an empty cell stays in
    its column."""
    lines = text.splitlines()
    start = next(i for i, line in enumerate(lines) if line.startswith("benchmark") and "counter" in line)
    spans = [(m.start(), m.end()) for m in re.finditer(r"-+", lines[start + 1])]
    spans[-1] = (spans[-1][0], None)
    row = next(line for line in lines[start + 2:] if line.split()[:2] == [key, counter])
    found = [row[a:b].strip() for a, b in spans]
    while found and not found[-1]:
        found.pop()
    return found


class Table(unittest.TestCase):
    def test_medians_ranges_ratios_and_what_is_marked(self):
        before = {"p/Fast": [ms(10), ms(11), ms(50)], "p/Slow": [ms(10), ms(10.5), ms(10)], "p/Edge": [ms(10)] * 3,
                  "p/Noisy": [ms(10), ms(10), ms(30)], "p/Gone": [ms(1)]}
        after = {"p/Fast": [ms(5), ms(5.5), ms(6)], "p/Slow": [ms(12), ms(12), ms(13)], "p/Edge": [ms(11)] * 3,
                 "p/Noisy": [ms(20), ms(20), ms(20)], "p/New": [ms(1)]}
        times, _, only_before, only_after, failed = compare.compare(before, after)
        got = {k: (b / 1e6, a / 1e6, r) for k, b, a, r, *_ in times}
        # The median, not the mean: one slow round changes nothing.
        self.assertEqual(got["p/Fast"], (11, 5.5, 0.5))
        self.assertAlmostEqual(got["p/Slow"][2], 1.2)
        self.assertEqual((only_before, only_after, failed), (["p/Gone"], ["p/New"], []))
        text = compare.report(before, after, "old", "new", 3)
        # 1.1 itself is not beyond it, and a doubled median whose rounds
        # overlap the other build's is the noise's as much as the code's.
        self.assertEqual(marked(text, "Slower"), "Slower: p/Slow (1.200)")
        self.assertEqual(marked(text, "Faster"), "Faster: p/Fast (0.500)")
        self.assertIn("Only in old:\n  p/Gone", text)
        self.assertIn("Only in new:\n  p/New", text)
        row = next(line for line in text.splitlines() if line.startswith("p/Fast"))
        self.assertEqual(row.split(), ["p/Fast", "11", "ms", "10-50", "5.5", "ms", "5-6", "0.500", "faster"])
        row = next(line for line in text.splitlines() if line.startswith("p/Noisy"))
        self.assertEqual(row.split(), ["p/Noisy", "10", "ms", "10-30", "20", "ms", "20-20", "2.000"])

    def test_the_limit_marks_a_row_beyond_it_only_where_the_rounds_lie_apart(self):
        # Seven per cent either way: beyond a limit of 1.05, within 1.1.
        before = {"p/Apart": [ms(100), ms(101), ms(99)], "p/Overlap": [ms(100), ms(90), ms(110)],
                  "p/Faster": [ms(107), ms(108), ms(106)]}
        after = {"p/Apart": [ms(107), ms(108), ms(106)], "p/Overlap": [ms(107), ms(100), ms(112)],
                 "p/Faster": [ms(100), ms(101), ms(99)]}
        verdicts = {limit: {k: (round(r, 3), v) for k, _, _, r, *_, v in compare.compare(before, after, limit)[0]}
                    for limit in (1.05, compare.LIMIT)}
        self.assertEqual(verdicts[1.05], {"p/Apart": (1.07, "worse"), "p/Overlap": (1.07, ""),
                                          "p/Faster": (0.935, "better")})
        self.assertEqual({v for _, v in verdicts[compare.LIMIT].values()}, {""})
        text = compare.report(before, after, "old", "new", 3, limit=1.05)
        self.assertIn("beyond 1.05 either way", text)
        self.assertEqual(marked(text, "Slower"), "Slower: p/Apart (1.070)")
        self.assertEqual(marked(text, "Faster"), "Faster: p/Faster (0.935)")

    def test_held_memory_is_a_cost_judged_by_the_same_limit_and_rounds(self):
        def runs(held, spread):
            return [ms(1, held_MB=held + d) for d in (-spread, 0, spread)]
        before = {"paste_memory/BM_PasteIntoDifference/20000": runs(40, 1), "p/Near": runs(100, 1),
                  "p/Noisy": runs(40, 30)}
        after = {"paste_memory/BM_PasteIntoDifference/20000": runs(80, 1), "p/Near": runs(107, 1),
                 "p/Noisy": runs(80, 30)}
        held = {limit: {k: v for k, _, *_, v in compare.compare(before, after, limit)[1]} for limit in (1.05, 1.1)}
        # Twice as much held is worse; 7 % beyond a limit of 1.05 only; a
        # doubled median whose rounds overlap the other build's is not marked.
        self.assertEqual(held[1.1], {"paste_memory/BM_PasteIntoDifference/20000": "worse", "p/Near": "",
                                     "p/Noisy": ""})
        self.assertEqual(held[1.05]["p/Near"], "worse")
        text = compare.report(before, after, "old", "new", 3)
        self.assertEqual(marked(text, "Counters worse"),
                         "Counters worse: paste_memory/BM_PasteIntoDifference/20000 held_MB (2.000)")
        self.assertEqual(cells(text, "p/Near", "held_MB")[:3], ["p/Near", "held_MB", "less"])

    def test_each_counter_is_judged_by_the_way_it_is_better(self):
        def runs(**counters):
            return [ms(1, **{k: v * f for k, v in counters.items()}) for f in (0.99, 1, 1.01)]
        before = {"p/Read": runs(items_per_second=1000, bytes_per_second=50, peak_MB=100, faults=40, rows=10,
                                 matches=7)}
        after = {"p/Read": runs(items_per_second=500, bytes_per_second=100, peak_MB=150, faults=20, rows=10,
                                matches=5)}
        _, counters, _, _, _ = compare.compare(before, after)
        self.assertEqual({n: v for _, n, *_, v in counters},
                         {"items_per_second": "worse", "bytes_per_second": "better", "peak_MB": "worse",
                          "faults": "better", "rows": "", "matches": "differs"})
        text = compare.report(before, after, "old", "new", 3)
        self.assertEqual(marked(text, "Counters worse"), "Counters worse: p/Read items_per_second (0.500), "
                                                         "p/Read peak_MB (1.500)")
        self.assertEqual(marked(text, "Counters better"), "Counters better: p/Read bytes_per_second (2.000), "
                                                          "p/Read faults (0.500)")
        self.assertEqual(marked(text, "Counts of the work that differ"),
                         "Counts of the work that differ: p/Read matches (0.714)")
        row = next(line for line in text.splitlines() if line.startswith("p/Read") and "items_per_second" in line)
        self.assertEqual(row.split(), ["p/Read", "items_per_second", "more", "1000", "990-1010", "500", "495-505",
                                       "0.500", "worse"])

    def test_a_counter_neither_a_cost_nor_a_rate_gets_no_verdict(self):
        def runs(key, **counters):
            return {key: [ms(1, **{k: v * f for k, v in counters.items()}) for f in (0.99, 1, 1.01)]}
        # What the guard counts grew by half, as did a file written; a name
        # another program uses for a cost is a cost there only.
        before = {**runs("collection_io/Guard", guard_bytes=1000, resident_bytes=900),
                  **runs("typical_road/Save", bytes=100), **runs("everyday_ops/SelectAll", MB=10),
                  **runs("text_export5/Export", MB=10)}
        after = {**runs("collection_io/Guard", guard_bytes=1500, resident_bytes=1350),
                 **runs("typical_road/Save", bytes=150), **runs("everyday_ops/SelectAll", MB=15),
                 **runs("text_export5/Export", MB=15)}
        _, counters, _, _, _ = compare.compare(before, after)
        self.assertEqual({(k, n): v for k, n, *_, v in counters},
                         {("collection_io/Guard", "guard_bytes"): "", ("collection_io/Guard", "resident_bytes"): "worse",
                          ("typical_road/Save", "bytes"): "differs", ("everyday_ops/SelectAll", "MB"): "worse",
                          ("text_export5/Export", "MB"): "differs"})
        text = compare.report(before, after, "old", "new", 3)
        self.assertEqual(cells(text, "collection_io/Guard", "guard_bytes"),
                         ["collection_io/Guard", "guard_bytes", "none", "1000", "990-1010", "1500", "1485-1515",
                          "1.500"])
        self.assertNotIn("guard_bytes", marked(text, "Counters worse"))

    def test_a_counter_only_one_build_has_is_shown_with_the_other_side_empty(self):
        before = {"p/Save": [ms(1, bytes=100, gone=3), ms(1, bytes=100, gone=5)]}
        after = {"p/Save": [ms(1, bytes=100, peak_share_of_file=0.2), ms(1, bytes=100, peak_share_of_file=0.3)]}
        _, counters, _, _, _ = compare.compare(before, after)
        self.assertEqual([(n, b, a, br, ar, v) for _, n, b, a, _, br, ar, v in counters],
                         [("bytes", 100, 100, (100, 100), (100, 100), ""), ("gone", 4, None, (3, 5), None, ""),
                          ("peak_share_of_file", None, 0.25, None, (0.2, 0.3), "")])
        text = compare.report(before, after, "old", "new", 2)
        self.assertEqual(cells(text, "p/Save", "peak_share_of_file"),
                         ["p/Save", "peak_share_of_file", "less", "", "", "0.25", "0.2-0.3"])
        self.assertEqual(cells(text, "p/Save", "gone"), ["p/Save", "gone", "none", "4", "3-5"])
        self.assertEqual(marked(text, "Counters only in old"), "Counters only in old: p/Save gone")
        self.assertEqual(marked(text, "Counters only in new"), "Counters only in new: p/Save peak_share_of_file")

    def test_counters_are_compared_in_the_order_of_their_names(self):
        before = {"p/Search": [ms(1, peak_MB=100, matches=7, after10=3, after2=2),
                               ms(1, peak_MB=102, matches=7, after10=3, after2=2)]}
        after = {"p/Search": [ms(1, peak_MB=150, matches=7, after10=3, after2=2),
                              ms(1, peak_MB=154, matches=7, after10=3, after2=2), ms(1, matches=7)]}
        _, counters, _, _, _ = compare.compare(before, after)
        # Numbers by their value; each with its median ratio and its ranges.
        self.assertEqual([(n, b, a, r) for _, n, b, a, r, *_ in counters],
                         [("after2", 2, 2, 1.0), ("after10", 3, 3, 1.0), ("matches", 7, 7, 1.0),
                          ("peak_MB", 101, 152, 152 / 101)])
        self.assertEqual(counters[-1][5:], ((100, 102), (150, 154), "worse"))
        text = compare.report(before, after, "old", "new", 3)
        self.assertIn("Slower: none", text)
        self.assertIn("Counters worse: p/Search peak_MB (1.505)", text)

    def test_a_benchmark_that_failed_in_every_round_of_a_build_is_named_not_tabled(self):
        before = {"p/A": [{"error": "no file"}, {"error": "no file"}], "p/B": [ms(2), {"error": "once"}],
                  "p/Zero": [ms(0)]}
        after = {"p/A": [ms(1)], "p/B": [ms(2)], "p/Zero": [ms(1)]}
        times, _, _, _, failed = compare.compare(before, after)
        self.assertEqual([t[0] for t in times], ["p/B", "p/Zero"])
        self.assertEqual(failed, [("p/A", "before", "no file")])
        # Nothing to divide by: no ratio, and named as a rise.
        self.assertIn("Slower: p/Zero (n/a)", compare.report(before, after, "old", "new", 1))

    def test_a_run_s_json_gives_its_iterations_with_their_counters(self):
        text = json.dumps({"benchmarks": [
            {"name": "BM_A/10/real_time", "run_type": "iteration", "iterations": 3, "real_time": 2.5,
             "cpu_time": 1.0, "time_unit": "ms", "threads": 1, "MB": 12.0},
            {"name": "BM_A/10/real_time_mean", "run_type": "aggregate", "real_time": 9, "cpu_time": 9,
             "time_unit": "ms"},
            {"name": "BM_B", "run_type": "iteration", "error_occurred": True, "error_message": "skipped"}]})
        self.assertEqual(compare.parse_runs(text), {"BM_A/10/real_time": ms(2.5, MB=12.0),
                                                    "BM_B": {"error": "skipped"}})
        self.assertEqual(compare.parse_runs(text, "cpu_time")["BM_A/10/real_time"]["ns"], 1e6)


# A benchmark program: lists its benchmarks, runs those the filter takes and
# logs each run as "<side> <name>".
FAKE = textwrap.dedent("""\
    #!{python}
    import json, os, re, sys
    times = {times!r}
    args = dict(a.split("=", 1) for a in sys.argv[1:])
    names = [n for n in times if re.search(args.get("--benchmark_filter", "."), n)]
    if args.get("--benchmark_list_tests") == "true":
        print("\\n".join(names))
        sys.exit(0)
    runs = []
    for n in names:
        with open(os.environ["FAKE_LOG"], "a") as log:
            log.write("{side} " + n + "\\n")
        if times[n] is None:
            runs.append({{"name": n, "run_type": "iteration", "error_occurred": True, "error_message": "broken"}})
        else:
            runs.append({{"name": n, "run_type": "iteration", "real_time": times[n], "cpu_time": 1,
                         "time_unit": "us", "iterations": 1}})
    with open(args["--benchmark_out"], "w") as f:
        json.dump({{"benchmarks": runs}}, f)
    """)


def fake_build(root, side, programs, cache=""):
    folder = os.path.join(root, side, "bench")
    os.makedirs(folder)
    with open(os.path.join(root, side, "CMakeCache.txt"), "w") as f:
        f.write("CMAKE_BUILD_TYPE:STRING=Release\nCMAKE_CXX_FLAGS_RELEASE:STRING=-O3 -DNDEBUG\n"
                f"CMAKE_CXX_FLAGS_DEBUG:STRING=-g\nVANTOREL_FRAMEWORKS_DIR:PATH={os.path.join(root, side)}/Frameworks\n"
                + cache)
    os.makedirs(os.path.join(folder, "bench_x_autogen"))
    for program, times in programs.items():
        path = os.path.join(folder, "bench_" + program)
        with open(path, "w") as f:
            f.write(FAKE.format(python=sys.executable, times=times, side=side))
        os.chmod(path, 0o755)
    return os.path.join(root, side)


class WholeComparison(unittest.TestCase):
    def run_compare(self, before, after, *args, caches=("", "")):
        with tempfile.TemporaryDirectory() as root:
            log = os.path.join(root, "log")
            env = dict(os.environ, FAKE_LOG=log)
            done = subprocess.run([sys.executable, TOOL, "HEAD", "--before-build",
                                   fake_build(root, "old", before, caches[0]),
                                   "--after-build", fake_build(root, "new", after, caches[1]), *args],
                                  capture_output=True, text=True, env=env)
            runs = []
            if os.path.exists(log):
                with open(log) as f:
                    runs = f.read().splitlines()
            return done, runs

    def test_each_benchmark_runs_alone_interleaved_with_the_other_build_s(self):
        done, runs = self.run_compare(
            {"io": {"BM_Read/1": 100, "BM_Read/10": 1000, "BM_Gone": 5}, "old_only": {"BM_X": 1, "Pre_BM_X": 1}},
            {"io": {"BM_Read/1": 100, "BM_Read/10": 1500, "BM_New(2)": 7, "BM_Gone": None}},
            "--rounds", "2")
        self.assertEqual(done.returncode, 0, done.stderr)
        # A name is run alone even where it begins or ends another ("BM_Read/1"
        # and "BM_Read/10", "BM_X" and "Pre_BM_X") or holds a regex's characters; every second round the
        # other build goes first.
        self.assertEqual(runs, [
            "old BM_Read/1", "new BM_Read/1", "old BM_Read/10", "new BM_Read/10", "old BM_Gone", "new BM_Gone",
            "old BM_X", "old Pre_BM_X", "new BM_New(2)",
            "new BM_Read/1", "old BM_Read/1", "new BM_Read/10", "old BM_Read/10", "new BM_Gone", "old BM_Gone",
            "old BM_X", "old Pre_BM_X", "new BM_New(2)"])
        out = done.stdout
        self.assertIn("Slower: io/BM_Read/10 (1.500)", out)
        self.assertIn("Only in HEAD:\n  old_only/BM_X\n  old_only/Pre_BM_X\n", out)
        self.assertIn("Only in this tree:\n  io/BM_New(2)", out)
        self.assertRegex(out, r"io/BM_Gone in this tree: broken")
        self.assertRegex(out, r"io/BM_Read/1 +100 us +100-100 +100 us +100-100 +1\.000")
        self.assertNotIn("configured differently", out)

    def test_the_limit_is_given_on_the_command_line(self):
        builds = ({"io": {"BM_Seven": 100, "BM_Three": 100}}, {"io": {"BM_Seven": 107, "BM_Three": 103}})
        done, _ = self.run_compare(*builds, "--rounds", "2", "--limit", "1.05")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("beyond 1.05 either way", done.stdout)
        self.assertIn("Slower: io/BM_Seven (1.070)\n", done.stdout)
        done, _ = self.run_compare(*builds, "--rounds", "2")
        self.assertIn("Slower: none\n", done.stdout)
        # Below 1, a limit would call a faster row slower.
        for limit in ("0.9", "nan", "five"):
            done, runs = self.run_compare(*builds, "--limit", limit)
            self.assertEqual((done.returncode, runs), (2, []), limit)
            self.assertIn("usage:", done.stderr)

    def test_the_filter_and_the_programs_choose_what_runs(self):
        done, runs = self.run_compare({"a": {"BM_One": 1, "BM_Two": 2}, "b": {"BM_One": 1}},
                                      {"a": {"BM_One": 1, "BM_Two": 2}, "b": {"BM_One": 1}},
                                      "--rounds", "1", "--filter", "One", "--programs", "bench_a")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(runs, ["old BM_One", "new BM_One"])
        self.assertIn("Slower: none", done.stdout)

    def test_builds_configured_apart_are_named(self):
        done, _ = self.run_compare(
            {"a": {"BM_One": 1}}, {"a": {"BM_One": 1}}, "--rounds", "1",
            caches=("VANTOREL_WERROR:BOOL=OFF\nVANTOREL_OLD:BOOL=ON\nCMAKE_CXX_FLAGS:STRING=\n",
                    "VANTOREL_WERROR:BOOL=ON\nVANTOREL_NEW:BOOL=ON\nCMAKE_CXX_FLAGS:STRING=-march=native\n"
                    "CMAKE_CXX_FLAGS_DEBUG:STRING=-g -O0\n"))
        self.assertEqual(done.returncode, 0, done.stderr)
        # An option only one build knows, or the flags of a build type
        # neither was made in, are no difference of how they were built.
        self.assertIn("The two builds were configured differently:\n"
                      "  CMAKE_CXX_FLAGS: HEAD '', this tree '-march=native'\n"
                      "  VANTOREL_WERROR: HEAD 'OFF', this tree 'ON'\n\n", done.stdout)


# A cmake that logs its command line and, when configuring, writes a cache of
# the -D options it was given on top of those already cached, as CMake does.
FAKE_CMAKE = textwrap.dedent("""\
    #!{python}
    import os, sys
    with open(os.environ["FAKE_LOG"], "a") as log:
        log.write(" ".join(a for a in sys.argv[1:] if not a.startswith("/")) + "\\n")
    if "-B" in sys.argv:
        folder = sys.argv[sys.argv.index("-B") + 1]
        os.makedirs(folder, exist_ok=True)
        cache = os.path.join(folder, "CMakeCache.txt")
        lines = open(cache).read().splitlines() if os.path.exists(cache) else []
        lines += [a[2:] for a in sys.argv if a.startswith("-D") and a[2:] not in lines]
        open(cache, "w").write("\\n".join(lines) + "\\n")
    """)


class Overlay(unittest.TestCase):
    def test_this_tree_s_bench_is_newer_than_a_build_of_rev_made_before(self):
        with tempfile.TemporaryDirectory() as root:
            tree = os.path.join(root, "tree")
            os.makedirs(os.path.join(tree, "bench"))
            source = os.path.join(tree, "bench", "one.cpp")

            def git(*args):
                subprocess.run(["git", "-C", tree, *args], check=True, capture_output=True)

            with open(source, "w") as f:
                f.write("old\n")
            git("init", "-q")
            git("add", ".")
            git("-c", "user.name=t", "-c", "user.email=t@t", "commit", "-qm", "old")
            commit = subprocess.run(["git", "-C", tree, "rev-parse", "HEAD"], check=True, capture_output=True,
                                    text=True).stdout.strip()
            with open(source, "w") as f:
                f.write("new\n")
            os.utime(source, (1_000_000, 1_000_000))
            work = os.path.join(root, "work", "rev")
            compare.prepare_worktree(tree, commit, work, False)
            built = os.path.join(work, "build", "one.o")
            os.makedirs(os.path.dirname(built))
            with open(built, "w") as f:
                f.write("object\n")
            compare.prepare_worktree(tree, commit, work, True)
            copied = os.path.join(work, "bench", "one.cpp")
            with open(copied) as f:
                self.assertEqual(f.read(), "new\n")
            self.assertGreater(os.stat(copied).st_mtime, os.stat(built).st_mtime - 1)
            self.assertGreater(os.stat(copied).st_mtime, 1_000_000)
            # And back to REV's own at the next comparison without it.
            compare.prepare_worktree(tree, commit, work, False)
            with open(copied) as f:
                self.assertEqual(f.read(), "old\n")


class Configuring(unittest.TestCase):
    def test_every_build_is_configured_with_this_run_s_options_and_no_earlier_one_s(self):
        with tempfile.TemporaryDirectory() as root:
            tools = os.path.join(root, "tools")
            os.makedirs(tools)
            with open(os.path.join(tools, "cmake"), "w") as f:
                f.write(FAKE_CMAKE.format(python=sys.executable))
            os.chmod(os.path.join(tools, "cmake"), 0o755)
            tree = os.path.join(root, "tree")
            os.makedirs(os.path.join(tree, "bench"))
            folder = os.path.join(tree, "build", "bench")
            log = os.path.join(root, "log")
            old = dict(os.environ)
            os.environ.update(FAKE_LOG=log, PATH=tools + os.pathsep + old["PATH"])
            os.environ.pop("CC", None)
            os.environ.pop("CXX", None)
            try:
                cached = []
                for extra in ("-DVANTOREL_PCH=ON", "-DVANTOREL_PCH=ON", ""):
                    self.assertTrue(compare.build(tree, folder, set(), None, extra))
                    with open(os.path.join(folder, "CMakeCache.txt")) as f:
                        cached.append([line for line in f.read().splitlines() if line.startswith("VANTOREL_PCH")])
            finally:
                os.environ.clear()
                os.environ.update(old)
            with open(log) as f:
                runs = f.read().splitlines()
        # Configured each time; the options left out the third time are no
        # longer in its cache.
        self.assertEqual(len(runs), 3, runs)
        self.assertTrue(all(r.startswith("-S") for r in runs), runs)
        self.assertEqual(cached, [["VANTOREL_PCH=ON"], ["VANTOREL_PCH=ON"], []])


if __name__ == "__main__":
    unittest.main()
