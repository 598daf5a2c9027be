#!/usr/bin/env python3
"""Measures how light the terminal front end is on the machine.

Runs the dravenix binary in an 80x25 pseudo-terminal of its own and reports:
start-up time to the title, processor use and bytes written to the terminal
per second at the title prompt, the car selection and the race command
prompt, the length of the automatic pauses while cars move, how long an
Escape takes to be recognised, and how long the game takes to end once its
terminal hangs up, with SIGHUP and with SIGHUP ignored (as under nohup). A
report, not a pass/fail test: the end-to-end tests check only that these
things happen, and leave how fast to this script.

    scripts/measure_terminal.py [path/to/dravenix] [--seconds N]
"""

import argparse
import fcntl
import os
import pty
import select
import signal
import statistics
import struct
import subprocess
import sys
import termios
import time

TITLE = b"Press any key to begin"
CAR_SELECTION = b"BEGIN RACE!"
COMMAND_PROMPT = b"ENTER COMMAND >"
TIPS = b"Tips for New Enforcers!"
CLOSING = b"Look at that loser"


class Game:
    """The game in a pseudo-terminal, with everything it writes timestamped."""

    def __init__(self, binary, ignore_hangup=False):
        master, slave = pty.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        environment = dict(os.environ, DRAVENIX_KEEP="0", TERM="xterm-256color", LC_ALL="C.UTF-8")
        environment.pop("ESCDELAY", None)
        self.started = time.monotonic()
        def take_terminal():
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)
            if ignore_hangup:
                signal.signal(signal.SIGHUP, signal.SIG_IGN)

        self.process = subprocess.Popen(
            [binary], stdin=slave, stdout=slave, stderr=slave, env=environment,
            start_new_session=True, preexec_fn=take_terminal)
        os.close(slave)
        self.master = master
        self.output = bytearray()
        self.chunks = []  # (time, byte count)

    def pump(self, seconds):
        """Reads what the game writes for `seconds`."""
        until = time.monotonic() + seconds
        while True:
            left = until - time.monotonic()
            if left <= 0:
                return
            ready, _, _ = select.select([self.master], [], [], left)
            if ready:
                try:
                    data = os.read(self.master, 65536)
                except OSError:
                    return
                if not data:
                    return
                self.chunks.append((time.monotonic(), len(data)))
                self.output += data

    def wait_for(self, text, seconds=5.0, since=0):
        """Time at which `text` first appears in the output after offset `since`."""
        until = time.monotonic() + seconds
        while time.monotonic() < until:
            if self.output.find(text, since) >= 0:
                return time.monotonic()
            self.pump(0.001)
        raise RuntimeError("the game never showed %r" % text)

    def send(self, keys):
        os.write(self.master, keys)

    def cpu_seconds(self):
        with open("/proc/%d/schedstat" % self.process.pid) as stat:
            return int(stat.read().split()[0]) / 1e9

    def measure(self, seconds):
        """CPU percent of one core and bytes per second over `seconds`."""
        cpu_before, bytes_before, start = self.cpu_seconds(), len(self.output), time.monotonic()
        self.pump(seconds)
        elapsed = time.monotonic() - start
        return (100.0 * (self.cpu_seconds() - cpu_before) / elapsed,
                (len(self.output) - bytes_before) / elapsed)

    def hang_up(self):
        """Closes the terminal; seconds until the game has ended, and its status."""
        os.close(self.master)
        self.master = None
        gone = time.monotonic()
        try:
            status = self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()
            return None, None
        return time.monotonic() - gone, status

    def close(self):
        if self.master is None:
            return
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGTERM)
        self.process.wait()
        os.close(self.master)


def bursts(chunks, start, end, gap=0.02):
    """Start times of the bursts of output between two times."""
    times = []
    last = None
    for moment, _ in chunks:
        if moment < start or moment > end:
            continue
        if last is None or moment - last > gap:
            times.append(moment)
        last = moment
    return times


def main():
    parser = argparse.ArgumentParser()
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("binary", nargs="?", default=os.path.join(here, "..", "build-test", "dravenix"))
    parser.add_argument("--seconds", type=float, default=5.0)
    arguments = parser.parse_args()
    binary = os.path.abspath(arguments.binary)
    if not os.access(binary, os.X_OK):
        sys.exit("no game binary at %s (build it, or give its path)" % binary)

    startups = []
    for _ in range(5):
        game = Game(binary)
        startups.append(game.wait_for(TITLE) - game.started)
        game.close()
    print("start-up to the title:     median %.1f ms, worst %.1f ms (5 runs)"
          % (1000 * statistics.median(startups), 1000 * max(startups)))

    game = Game(binary)
    game.wait_for(TITLE)

    def go_to(key, text):
        mark = len(game.output)
        game.send(key)
        game.wait_for(text, since=mark)

    def report(label):
        game.pump(0.5)
        cpu, rate = game.measure(arguments.seconds)
        print("%-26s %5.2f %% CPU, %6.0f bytes/s" % (label + ":", cpu, rate))

    report("title prompt (blinking)")
    go_to(b"x", CAR_SELECTION)
    report("car selection")
    go_to(b"t", TIPS)
    report("tips prompt (blinking)")
    go_to(b"x", CAR_SELECTION)
    go_to(b"0", COMMAND_PROMPT)
    report("race command prompt")

    # A few turns, faster each time: every pass of the moving cars is one
    # burst of output followed by the automatic pause; a turn ends waiting
    # for the space bar.
    pauses = []
    for turn, command in enumerate((b"6", b"6", b"6")):
        sent = time.monotonic()
        game.send(command)
        # Only changed cells are sent, so the message text need not arrive
        # whole: give the turn time instead of looking for it.
        game.pump(1.5)
        starts = bursts(game.chunks, sent, time.monotonic())
        pauses += [later - earlier for earlier, later in zip(starts, starts[1:])]
        if turn == 0:
            report("message wait (space bar)")
        game.send(b" ")
        game.pump(0.3)
    if pauses:
        print("automatic pause:           median %.1f ms, %.1f..%.1f ms (%d pauses)"
              % (1000 * statistics.median(pauses), 1000 * min(pauses), 1000 * max(pauses), len(pauses)))
    else:
        print("automatic pause:           not seen (the moves were refused?)")
    game.close()

    latencies = []
    for _ in range(5):
        game = Game(binary)
        game.wait_for(TITLE)
        mark = len(game.output)
        game.send(b"x")
        game.wait_for(CAR_SELECTION, since=mark)
        game.pump(0.2)
        mark = len(game.output)
        sent = time.monotonic()
        game.send(b"\x1b")
        latencies.append(game.wait_for(CLOSING, since=mark) - sent)
        game.pump(0.2)
        game.close()
    print("Escape to closing text:    median %.1f ms, worst %.1f ms (5 runs)"
          % (1000 * statistics.median(latencies), 1000 * max(latencies)))

    for ignored, label in ((False, "hang-up to the end:"), (True, "hang-up, SIGHUP ignored:")):
        times, statuses = [], set()
        for _ in range(5):
            game = Game(binary, ignore_hangup=ignored)
            game.wait_for(TITLE)
            game.pump(0.2)
            elapsed, status = game.hang_up()
            if elapsed is None:
                statuses.add("still running after 30 s")
            else:
                times.append(elapsed)
                statuses.add(signal.Signals(-status).name if status < 0 else str(status))
        if times:
            print("%-26s median %.1f ms, worst %.1f ms (%d runs), status %s"
                  % (label, 1000 * statistics.median(times), 1000 * max(times), len(times),
                     ", ".join(sorted(statuses))))
        else:
            print("%-26s never ended" % label)


if __name__ == "__main__":
    main()
