#!/usr/bin/env python3
"""bench/compare: its table from the runs of two builds, and a whole
comparison of two build folders whose benchmark programs are small stand-ins
that log each run."""
import importlib.machinery
import importlib.util
import json
import os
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


class Table(unittest.TestCase):
    def test_medians_ratios_and_what_lies_above_the_limit(self):
        before = {"p/Fast": [ms(10), ms(11), ms(50)], "p/Slow": [ms(10)] * 3, "p/Edge": [ms(10)] * 3,
                  "p/Gone": [ms(1)]}
        after = {"p/Fast": [ms(5), ms(5.5), ms(6)], "p/Slow": [ms(12), ms(12), ms(1)], "p/Edge": [ms(11)] * 3,
                 "p/New": [ms(1)]}
        times, _, only_before, only_after, failed = compare.compare(before, after)
        got = {k: (b / 1e6, a / 1e6, r) for k, b, a, r, _ in times}
        # The median, not the mean: one slow round changes nothing.
        self.assertEqual(got["p/Fast"], (11, 5.5, 0.5))
        self.assertAlmostEqual(got["p/Slow"][2], 1.2)
        self.assertEqual((only_before, only_after, failed), (["p/Gone"], ["p/New"], []))
        text = compare.report(before, after, "old", "new", 3)
        above = [line for line in text.splitlines() if line.startswith("Above 1.1:")]
        # 1.1 itself is not above it.
        self.assertEqual(above, ["Above 1.1: p/Slow (1.200)"])
        self.assertIn("Only in old:\n  p/Gone", text)
        self.assertIn("Only in new:\n  p/New", text)
        row = next(line for line in text.splitlines() if line.startswith("p/Fast"))
        self.assertEqual(row.split(), ["p/Fast", "11", "ms", "5.5", "ms", "0.500"])

    def test_counters_are_compared_and_a_grown_one_named(self):
        before = {"p/Search": [ms(1, peak_MB=100, matches=7, after10=3, after2=2),
                               ms(1, peak_MB=102, matches=7, after10=3, after2=2)]}
        after = {"p/Search": [ms(1, peak_MB=150, matches=7, after10=3, after2=2),
                              ms(1, peak_MB=154, matches=7, after10=3, after2=2), ms(1, matches=7)]}
        _, counters, _, _, _ = compare.compare(before, after)
        # In the order of their names, numbers by their value.
        self.assertEqual(counters, [("p/Search", "after2", 2, 2, 1.0), ("p/Search", "after10", 3, 3, 1.0),
                                    ("p/Search", "matches", 7, 7, 1.0), ("p/Search", "peak_MB", 101, 152, 152 / 101)])
        text = compare.report(before, after, "old", "new", 3)
        self.assertIn("Above 1.1: none", text)
        self.assertIn("Counters above 1.1: p/Search peak_MB (1.505)", text)

    def test_a_benchmark_that_failed_in_every_round_of_a_build_is_named_not_tabled(self):
        before = {"p/A": [{"error": "no file"}, {"error": "no file"}], "p/B": [ms(2), {"error": "once"}],
                  "p/Zero": [ms(0)]}
        after = {"p/A": [ms(1)], "p/B": [ms(2)], "p/Zero": [ms(1)]}
        times, _, _, _, failed = compare.compare(before, after)
        self.assertEqual([t[0] for t in times], ["p/B", "p/Zero"])
        self.assertEqual(failed, [("p/A", "before", "no file")])
        # Nothing to divide by: no ratio, and named as a rise.
        self.assertIn("Above 1.1: p/Zero (n/a)", compare.report(before, after, "old", "new", 1))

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


def fake_build(root, side, programs):
    folder = os.path.join(root, side, "bench")
    os.makedirs(folder)
    os.makedirs(os.path.join(folder, "bench_x_autogen"))
    for program, times in programs.items():
        path = os.path.join(folder, "bench_" + program)
        with open(path, "w") as f:
            f.write(FAKE.format(python=sys.executable, times=times, side=side))
        os.chmod(path, 0o755)
    return os.path.join(root, side)


class WholeComparison(unittest.TestCase):
    def run_compare(self, before, after, *args):
        with tempfile.TemporaryDirectory() as root:
            log = os.path.join(root, "log")
            env = dict(os.environ, FAKE_LOG=log)
            done = subprocess.run([sys.executable, TOOL, "HEAD", "--before-build", fake_build(root, "old", before),
                                   "--after-build", fake_build(root, "new", after), *args],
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
        self.assertIn("Above 1.1: io/BM_Read/10 (1.500)", out)
        self.assertIn("Only in HEAD:\n  old_only/BM_X\n  old_only/Pre_BM_X\n", out)
        self.assertIn("Only in this tree:\n  io/BM_New(2)", out)
        self.assertRegex(out, r"io/BM_Gone in this tree: broken")
        self.assertRegex(out, r"io/BM_Read/1 +100 us +100 us +1\.000")

    def test_the_filter_and_the_programs_choose_what_runs(self):
        done, runs = self.run_compare({"a": {"BM_One": 1, "BM_Two": 2}, "b": {"BM_One": 1}},
                                      {"a": {"BM_One": 1, "BM_Two": 2}, "b": {"BM_One": 1}},
                                      "--rounds", "1", "--filter", "One", "--programs", "bench_a")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(runs, ["old BM_One", "new BM_One"])
        self.assertIn("Above 1.1: none", done.stdout)


if __name__ == "__main__":
    unittest.main()
