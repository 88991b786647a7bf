#!/usr/bin/env python3
"""Checks that building the target "game" (what scripts/play builds) makes the
program, the sample's plug-ins and its data, and nothing of the tests or the
benchmarks: no file in the build's tests/ or bench/ folders, no test plug-in
and no link against GoogleTest or Google Benchmark.

Usage: game_target_check.py NINJA BUILD_DIR TEST_PLUGIN..."""
import shlex
import subprocess
import sys


def outputs_and_links(ninja, build_dir):
    commands = subprocess.run([ninja, "-C", build_dir, "-t", "commands", "game"],
                              check=True, capture_output=True, text=True).stdout
    outputs, words = [], set()
    for line in commands.splitlines():
        tokens = shlex.split(line)
        words.update(tokens)
        outputs += [tokens[i + 1] for i, token in enumerate(tokens[:-1]) if token == "-o"]
    return outputs, words


def main():
    ninja, build_dir, test_plugins = sys.argv[1], sys.argv[2], sys.argv[3:]
    outputs, words = outputs_and_links(ninja, build_dir)
    faults = [f"builds {path}" for path in outputs if path.startswith(("tests/", "bench/"))]
    faults += [f"links {word}" for word in words if "gtest" in word or "benchmark" in word]
    faults += [f"builds the test plug-in {path}" for path in outputs
               if any(path.endswith(f"/{plugin}.so") for plugin in test_plugins)]
    for expected in ("game/Velquin", "game/variable.so"):
        if expected not in outputs:
            faults.append(f"does not build {expected}")
    for fault in faults:
        print(f"the target game {fault}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
