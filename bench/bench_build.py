"""The benchmark programs of a tree built for timing: Release, without the
tests, in a build folder configured with the same options at every run.
bench/compare builds both of its trees this way and bench/bounds.py the
programs it holds to their bounds, so the two share this tree's build/bench."""
import json
import os
import shlex
import shutil
import subprocess
import sys


def _caller():
    """The script's name, for its messages: compare, bounds."""
    return os.path.splitext(os.path.basename(sys.argv[0]))[0]


def sources_programs(tree, wanted):
    folder = os.path.join(tree, "bench")
    names = sorted(f[:-4] for f in os.listdir(folder) if f.endswith(".cpp"))
    return [n for n in names if not wanted or n in wanted]


def configure_command(tree, folder, extra):
    command = ["cmake", "-S", tree, "-B", folder, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
               "-DVANTOREL_TESTS=OFF", "-DVANTOREL_BENCH=ON"]
    if shutil.which("ccache"):
        command += ["-DCMAKE_CXX_COMPILER_LAUNCHER=ccache", "-DCMAKE_C_COMPILER_LAUNCHER=ccache"]
    return command + shlex.split(extra)


# Where a build folder keeps the options it was configured with.
OPTIONS_FILE = "compare-options.json"


def configure(tree, folder, extra):
    """Configures `folder` with this run's options, every time. A cache of
    other options (or of options not known) is begun afresh: CMake keeps a
    cached option that the new command leaves out, so the two builds would
    otherwise differ in what was asked of them."""
    command = configure_command(tree, folder, extra)
    # The compilers are the environment's, and a cache keeps its first ones too.
    asked = {"cmake": command[7:], "CC": os.environ.get("CC", ""), "CXX": os.environ.get("CXX", "")}
    stamp = os.path.join(folder, OPTIONS_FILE)
    cache = os.path.join(folder, "CMakeCache.txt")
    if os.path.exists(cache):
        try:
            with open(stamp) as f:
                before = json.load(f)
        except (OSError, ValueError):
            before = None
        if before != asked:
            print(f"{_caller()}: {folder} was configured with other options; configuring it afresh", file=sys.stderr)
            os.remove(cache)
            shutil.rmtree(os.path.join(folder, "CMakeFiles"), ignore_errors=True)
    if subprocess.run(command, stdout=subprocess.DEVNULL).returncode != 0:
        return False
    with open(stamp, "w") as f:
        json.dump(asked, f)
    return True


def build(tree, folder, wanted, jobs, extra):
    """Configures and builds the benchmark programs of `tree` in `folder`;
    false when the build failed."""
    if not configure(tree, folder, extra):
        return False
    targets = [f"bench_{n}" for n in sources_programs(tree, wanted)]
    if not targets:
        return True
    command = ["cmake", "--build", folder, "--target", *targets]
    if jobs:
        command += ["-j", str(jobs)]
    print(f"{_caller()}: building {len(targets)} benchmark program(s) in {folder}", file=sys.stderr)
    return subprocess.run(command, stdout=subprocess.DEVNULL).returncode == 0
