#!/usr/bin/env python3
"""bench/bounds.py over a stand-in benchmark program that reports fixed
times: each bound, plain or relative to another benchmark, is held to the
least of the repetitions in milliseconds, whatever unit the report uses, and
a benchmark the program lacks or an error it reports is no pass."""
import importlib.util
import json
import os
import subprocess
import sys
import tempfile
import unittest
import unittest.mock

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench", "bounds.py")

# Each run as Google Benchmark's JSON report has it: (name, real, cpu, unit).
RUNS = [("BM_Alone", 30.0, 20.0, "ms"), ("BM_Alone", 10.0, 12.0, "ms"),
        ("BM_Pooled", 25000.0, 40000.0, "us"), ("BM_Pooled", 90000.0, 30000.0, "us"),
        ("BM_Refusal", 0.5, 0.4, "s")]


def bounds_run(bounds, runs=RUNS, errors=()):
    with tempfile.TemporaryDirectory(prefix="bench_bounds_") as build:
        os.mkdir(os.path.join(build, "bench"))
        report = {"benchmarks": [{"name": n, "run_name": n, "run_type": "iteration", "real_time": r,
                                  "cpu_time": c, "time_unit": u} for n, r, c, u in runs]
                  + [{"name": "BM_Alone_mean", "run_name": "BM_Alone", "run_type": "aggregate",
                      "real_time": 0.0, "cpu_time": 0.0, "time_unit": "ms"}]
                  + [{"name": n, "run_name": n, "run_type": "iteration", "error_occurred": True,
                      "error_message": "it failed", "real_time": 0, "cpu_time": 0} for n in errors]}
        program = os.path.join(build, "bench", "bench_fake")
        with open(program, "w") as f:
            f.write(f"#!{sys.executable}\nprint({json.dumps(json.dumps(report))})\n")
        os.chmod(program, 0o755)
        listed = os.path.join(build, "bounds.txt")
        with open(listed, "w") as f:
            f.write("# a comment\n\n" + "".join(f"fake {b}\n" for b in bounds))
        done = subprocess.run([sys.executable, TOOL, "--build", build, "--bounds", listed, "--busy-ok"],
                              capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr


class BenchBounds(unittest.TestCase):
    def test_each_bound_holds_against_the_least_repetition_in_milliseconds(self):
        # The least of each: BM_Alone 10 ms real, 12 ms cpu; BM_Pooled 25 ms real, 30 ms cpu; BM_Refusal 500 ms.
        cases = [("BM_Alone real < 10.5", 0), ("BM_Alone real < 10", 1), ("BM_Refusal real < 501", 0),
                 ("BM_Refusal cpu < 400", 1), ("BM_Pooled real < 2 * BM_Alone + 5.5", 0),
                 ("BM_Pooled real < 2 * BM_Alone + 5", 1), ("BM_Pooled cpu < 1.5 * BM_Alone + 12.5", 0),
                 ("BM_Pooled cpu < 1.5 * BM_Alone + 11", 1)]
        for bound, expected in cases:
            with self.subTest(bound):
                code, out = bounds_run([bound])
                self.assertEqual(code, expected, out)
                self.assertIn("OVER" if expected else "ok", out)

    def test_a_missing_benchmark_an_error_or_an_unreadable_line_passes_nothing(self):
        for bounds, errors in [(["BM_Absent real < 10"], ()), (["BM_Alone real < 99 * BM_Absent + 1"], ()),
                               (["BM_Broken real < 10"], ("BM_Broken",)), (["BM_Alone wall < 10"], ()),
                               (["BM_Alone real < ten"], ())]:
            with self.subTest(bounds[0]):
                code, out = bounds_run(bounds, errors=errors)
                self.assertEqual(code, 2, out)


class AfterTheBuild(unittest.TestCase):
    def test_the_bounds_wait_for_the_load_of_their_own_build_to_pass(self):
        spec = importlib.util.spec_from_file_location("bench_bounds", TOOL)
        bounds = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(bounds)
        # (the loads seen in turn, --busy-ok, the load returned, the sleeps taken)
        cases = [([3.0, 1.0, 0.2, 0.1], False, 0.2, 2), ([0.1], False, 0.1, 0), ([3.0, 2.0], True, 3.0, 0),
                 ([3.0] * 1000, False, 3.0, bounds.SETTLE_SECONDS // 5)]
        for loads, busy_ok, returned, sleeps in cases:
            with self.subTest(loads=loads[:3], busy_ok=busy_ok):
                seen, slept = iter(loads), []
                clock = lambda: 5.0 * len(slept)  # noqa: E731
                with unittest.mock.patch.object(bounds.os, "getloadavg", lambda: (next(seen), 0, 0)), \
                        unittest.mock.patch.object(bounds.time, "sleep", slept.append), \
                        unittest.mock.patch.object(bounds.time, "monotonic", clock), \
                        unittest.mock.patch("sys.stderr"):
                    self.assertEqual(bounds.settled_load(busy_ok), returned)
                self.assertEqual(len(slept), sleeps)


if __name__ == "__main__":
    unittest.main()
