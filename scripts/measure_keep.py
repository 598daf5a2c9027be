#!/usr/bin/env python3
"""Measures keeping every game: the hall of fame's speed and the data
folder's size, and the length of game links.

A report, not a pass/fail test. It prints:
- the time `dravenix --scores` takes over 1,000 kept games: once to build
  the index from the recordings (each played through unseen), then the
  median and largest of 20 runs with the index in place;
- the data folder's size after 1,000 automatic games kept one after another
  as the game keeps them (what no longer needs to stay removed each time);
- the median and largest link length (`dravenix --link`) over 100 automatic
  campaigns, and over 100 that go through all 14 tracks (--rich).

Uses the test build's keep_figures tool and game.

    scripts/measure_keep.py [BUILD_DIR]   (default: build-test)
"""

import os
import statistics
import subprocess
import sys
import tempfile
import time


def run(*command, **kwargs):
    return subprocess.run(command, check=True, capture_output=True, text=True, **kwargs)


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-test")
    figures = os.path.join(build, "tests", "keep", "keep_figures")
    game = os.path.join(build, "dravenix")
    with tempfile.TemporaryDirectory(prefix="dravenix-keep-") as scratch:
        folder = os.path.join(scratch, "dravenix")
        print(run(figures, "fill", folder, "1000").stdout.strip())
        env = dict(os.environ, XDG_DATA_HOME=scratch)
        began = time.monotonic()
        table = run(game, "--scores", env=env).stdout
        print(f"--scores over 1,000 kept games, the index built: {time.monotonic() - began:.2f} s")
        times = []
        for _ in range(20):
            began = time.monotonic()
            run(game, "--scores", env=env)
            times.append(time.monotonic() - began)
        print(f"--scores over 1,000 kept games, the index in place: median {statistics.median(times) * 1000:.1f} ms, "
              f"largest {max(times) * 1000:.1f} ms ({len(table.splitlines())} lines)")
    with tempfile.TemporaryDirectory(prefix="dravenix-keep-") as scratch:
        print(run(figures, "keep", os.path.join(scratch, "dravenix"), "1000").stdout.strip())
    print(run(figures, "links", "100").stdout.strip())
    print(run(figures, "links", "100", "--rich").stdout.strip())


if __name__ == "__main__":
    main()
