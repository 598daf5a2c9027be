#!/usr/bin/env python3
"""Measures the line mode. A report, not a pass/fail test. It prints:
- the lines and characters a race turn says, median and largest, over the
  campaigns the line player of the soak plays (100 by default);
- the time from a key to the line that answers it in a real pseudo-terminal
  with TERM=dumb: from a move key to the first line of its turn, and from the
  Space that ends a turn's movement to the last line of the next turn's
  report (its command line), median and largest over the turns played.

    scripts/measure_lines.py [BUILD_DIR] [--turns N] [--campaigns N]
"""

import argparse
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "lines", "e2e"))
import whole_game_pty as pty_game  # noqa: E402  (the pseudo-terminal game)


def turn_figures(build, campaigns):
    tool = os.path.join(build, "tests", "lines", "line_play_tests")
    if not os.access(tool, os.X_OK):
        print("no %s (build the test preset first)" % tool)
        return
    environment = dict(os.environ, DRAVENIX_KEEP="0", DRAVENIX_LINES_CAMPAIGNS=str(campaigns))
    out = subprocess.run([tool], capture_output=True, text=True, env=environment).stdout
    for line in out.splitlines():
        if line.startswith(("Seeds", "  ", "lines alone", "screen and state", "A turn said")):
            print("  " + line)


def key_to_report(binary, turns):
    game = pty_game.Game([binary, "--lines", "--seed", "3"], "dumb")
    pending = b""
    move_times, report_times = [], []
    sent_at, waiting_for = None, None
    played = 0
    try:
        deadline = time.monotonic() + 120
        while time.monotonic() < deadline and played < turns:
            data = game.read(5.0)
            if not data:
                break
            now = time.monotonic()
            pending += data
            while b"\n" in pending:
                raw, pending = pending.split(b"\n", 1)
                line = raw.rstrip(b"\r").decode("utf-8")
                # A line read before the key was sent answers nothing.
                if waiting_for == "move" and now > sent_at:
                    move_times.append(now - sent_at)
                    waiting_for = None
                if waiting_for == "report" and now > sent_at and line.startswith("Command?"):
                    report_times.append(now - sent_at)
                    waiting_for = None
                key = b""
                if line.startswith("Keys: 1 to 8 select a car"):
                    key = b"a"
                elif line.startswith("Auto advance is off"):
                    key = b"0"
                elif line.startswith("Command?"):
                    played += 1
                    key, waiting_for = (b"6" if " 6" in line else b"5"), "move"
                elif line.startswith("Movement complete"):
                    key, waiting_for = b" ", "report"
                else:
                    key = pty_game.answer(line, [line])
                    if line.startswith(("GAME OVER", "RACE COMPLETE", "THAT WAS CLOSE")):
                        played = turns
                if key:
                    sent_at = time.monotonic()
                    game.send(key)
    finally:
        game.send(b"\x1b")
        game.finish(5.0)
    for name, times in (("move key to its first line", move_times), ("Space to the next report", report_times)):
        if times:
            print("  %s: median %.2f ms, largest %.2f ms over %d" %
                  (name, statistics.median(times) * 1000, max(times) * 1000, len(times)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default="build-test")
    parser.add_argument("--turns", type=int, default=100)
    parser.add_argument("--campaigns", type=int, default=100)
    arguments = parser.parse_args()
    print("lines a turn, line player of the soak:")
    turn_figures(arguments.build, arguments.campaigns)
    print("key to lines, TERM=dumb pseudo-terminal:")
    key_to_report(os.path.abspath(os.path.join(arguments.build, "dravenix")), arguments.turns)


if __name__ == "__main__":
    main()
