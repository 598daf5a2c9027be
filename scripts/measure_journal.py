#!/usr/bin/env python3
"""Measures the size of recordings and how long the largest takes to check.

A report, not a pass/fail test. It prints:
- the bytes a recorded race takes, over campaigns of the automatic player
  (the journal_figures tool of the test build), mean and largest;
- the bytes a race takes when played by hand in a real terminal: a race
  driven through a pseudo-terminal with waits like a player's (a few tenths
  of a second between keys), recorded with --record;
- the time `dravenix --replay` takes to read and check (rehearse, unseen)
  the worst file the reader accepts: as many keys as it takes, each
  redrawing the car selection, within the size limit.

    scripts/measure_journal.py [BUILD_DIR]   (default: build-test)
"""

import argparse
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import measure_terminal  # noqa: E402  (the pseudo-terminal game)

# As many keys as the reader's replay cost lets through (kMaxReplaySteps /
# kKeySteps in journal/journal_format.h), less the seed's and the title key's.
MAX_KEYS = 1_000_000_000 // 300 - 2


def figures(build):
    tool = os.path.join(build, "tests", "journal", "journal_figures")
    if not os.access(tool, os.X_OK):
        print("no %s (build the test preset first)" % tool)
        return
    out = subprocess.run([tool, "300"], capture_output=True, text=True, check=True).stdout
    print("automatic player, 300 campaigns:")
    for line in out.splitlines():
        print("  " + line)
    out = subprocess.run([tool, "--limits"], capture_output=True, text=True, check=True).stdout
    print("recordings at the limits, checked and rehearsed:")
    for line in out.splitlines():
        print("  " + line)


def hand_played_race(binary, folder):
    """A race played as a person plays it, recorded; its size in bytes."""
    record = os.path.join(folder, "hand.rec")
    game = measure_terminal.Game.__new__(measure_terminal.Game)
    # The Game class starts the binary without arguments; start it by hand.
    import fcntl
    import pty
    import struct
    import termios
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    environment = dict(os.environ, DRAVENIX_KEEP="0", TERM="xterm-256color", LC_ALL="C.UTF-8")
    process = subprocess.Popen([binary, "--terminal", "--record", record], stdin=slave, stdout=slave,
                               stderr=slave, env=environment, start_new_session=True,
                               preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
    os.close(slave)
    game.master = master
    game.process = process
    game.output = bytearray()
    game.chunks = []
    game.started = time.monotonic()
    try:
        game.wait_for(measure_terminal.TITLE)
        game.pump(0.8)
        game.send(b"x")
        game.wait_for(measure_terminal.CAR_SELECTION)
        game.pump(1.2)
        game.send(b"0")
        game.wait_for(measure_terminal.COMMAND_PROMPT)
        # Three laps at a steady pace: speed up, then keep it, with the odd
        # lane change and shot; auto advance shows the cars move by itself.
        keys = [b"9", b"6", b"6", b"3", b"6", b"g", b"6", b"6", b"9", b"6"]
        began = time.monotonic()
        turns = 0
        while time.monotonic() - began < 240 and process.poll() is None:
            game.send(keys[turns % len(keys)])
            game.pump(0.35)
            game.send(b" ")
            game.pump(0.25)
            turns += 1
            if b"Press Backspace" in game.output[-4000:]:
                break
        game.send(b"\x1b")
        game.pump(0.5)
    finally:
        if process.poll() is None:
            os.killpg(process.pid, 15)
        process.wait()
        os.close(master)
    size = os.path.getsize(record)
    with open(record, encoding="ascii", errors="replace") as text:
        lines = text.read().splitlines()
    kinds = {}
    for line in lines[1:]:
        tag = line.split(" ", 1)[0]
        kinds[tag] = kinds.get(tag, 0) + len(line) + 1
    return size, turns, kinds


def worst_file(binary, folder):
    path = os.path.join(folder, "worst.rec")
    version = subprocess.run([binary, "--version"], capture_output=True, text=True, check=True).stdout.split()[1]
    with open(path, "w") as out:
        out.write("dravenix-journal 2 dravenix %s\nseed 1 0\nk x 0\n" % version)
        # Auto advance on and off: each key redraws the car selection.
        out.write("k a 0\n" * (MAX_KEYS - 1))
    size = os.path.getsize(path)
    times = []
    for _ in range(3):
        began = time.monotonic()
        # Not a terminal: the game stops right after its check, before any
        # front end opens.
        result = subprocess.run([binary, "--replay", path], stdin=subprocess.DEVNULL, capture_output=True, text=True)
        times.append(time.monotonic() - began)
    return size, min(times), max(times), result.stderr.strip()


def main():
    parser = argparse.ArgumentParser()
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("build", nargs="?", default=os.path.join(here, "..", "build-test"))
    parser.add_argument("--no-hand", action="store_true", help="leave out the race played through a terminal")
    arguments = parser.parse_args()
    build = os.path.abspath(arguments.build)
    binary = os.path.join(build, "dravenix")
    if not os.access(binary, os.X_OK):
        sys.exit("no game binary at %s (build it first)" % binary)
    figures(build)
    with tempfile.TemporaryDirectory() as folder:
        if not arguments.no_hand:
            size, turns, kinds = hand_played_race(binary, folder)
            print("a race played through a terminal (%d turns, to its end or 4 minutes): %d bytes" % (turns, size))
            print("  by record: " + ", ".join("%s %d" % (k, v) for k, v in sorted(kinds.items())))
        size, fastest, slowest, said = worst_file(binary, folder)
        print("the worst file the reader takes (%d keys, %d bytes): checked in %.2f..%.2f s (3 runs)"
              % (MAX_KEYS, size, fastest, slowest))
        print("  then: " + said)


if __name__ == "__main__":
    main()
