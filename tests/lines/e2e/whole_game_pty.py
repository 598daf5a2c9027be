#!/usr/bin/env python3
"""A whole game in line mode, in a pseudo-terminal with TERM=dumb, played
from the lines alone: from the title to the closing text. Nothing the game
writes may hold an escape sequence or a carriage return that is not part of
a line break; R and D do what they say and never enter the recording; the
recording replays in the full screen (TERM=xterm-256color, 80x25) to the same
closing text. And the other way round: a game recorded in the full screen
replays in line mode (asked for by DRAVENIX_LINES=1) to its closing text.
Usage: whole_game_pty.py BINARY"""

import fcntl
import os
import pty
import re
import select
import shutil
import signal
import struct
import sys
import tempfile
import termios
import time

PATIENCE = 120.0
CLOSING = re.compile(r"^(It's time for our Enforcer|Seems our Enforcer|Look at that loser)")


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


class Net:
    """A process of its own, out of this one's session, that outlives it: when
    this script is gone, however it went (a timeout's SIGKILL included), it
    ends the games still registered and removes the scratch folder."""

    def __init__(self, scratch):
        reader, self.writer = os.pipe()
        if os.fork() == 0:
            os.close(self.writer)
            os.setsid()
            games, folder, pending = set(), scratch, b""
            while True:
                data = os.read(reader, 4096)
                if not data:
                    break
                pending += data
                while b"\n" in pending:
                    line, pending = pending.split(b"\n", 1)
                    word, number = line.split()
                    (games.add if word == b"watch" else games.discard)(int(number))
            for game in games:
                try:
                    os.killpg(game, signal.SIGKILL)
                except OSError:
                    pass
            shutil.rmtree(folder, ignore_errors=True)
            os._exit(0)
        os.close(reader)

    def tell(self, word, pid):
        os.write(self.writer, b"%s %d\n" % (word, pid))


NET = None


class Game:
    """The game on the near end of a pseudo-terminal, its output kept whole."""

    def __init__(self, arguments, term, lines_in_environment=False):
        environment = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TERM": term, "LANG": "C.UTF-8",
                       "HOME": os.environ.get("HOME", "/tmp"), "DRAVENIX_KEEP": "0"}
        if lines_in_environment:
            environment["DRAVENIX_LINES"] = "1"
        pid, fd = pty.fork()
        if pid == 0:
            try:
                fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
                os.execve(arguments[0], arguments, environment)
            finally:
                os._exit(127)
        self.pid, self.fd = pid, fd
        self.output = b""
        self.status = None
        if NET is not None:
            NET.tell(b"watch", pid)

    def read(self, seconds):
        """What came within `seconds`; b"" once the game has closed its end."""
        ready, _, _ = select.select([self.fd], [], [], seconds)
        if not ready:
            return None
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            data = b""
        self.output += data
        return data

    def send(self, keys):
        os.write(self.fd, keys)

    def finish(self, seconds=20.0):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline and self.read(0.2) != b"":
            pass
        for _ in range(100):
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid == self.pid:
                self.status = os.waitstatus_to_exitcode(status)
                if NET is not None:
                    NET.tell(b"forget", pid)
                break
            time.sleep(0.05)
        else:
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
            fail("the game did not end")
        os.close(self.fd)
        return self.status


def play_in_lines(binary, recording):
    """Plays seed 7 from the lines: auto advance off, full speed, guns when
    the lines give a fair hit chance; at the first prompt R and D."""
    game = Game([binary, "--lines", "--seed", "7", "--record", recording], "dumb")
    pending = b""
    lines = []
    first_prompt = True
    repeats_to_skip = 0
    car_selections = 0
    deadline = time.monotonic() + PATIENCE
    try:
        while time.monotonic() < deadline:
            data = game.read(5.0)
            if data == b"":
                break
            if data is None:
                fail("the game went quiet after: " + (lines[-1] if lines else "nothing"))
            pending += data
            while b"\n" in pending:
                raw, pending = pending.split(b"\n", 1)
                line = raw.rstrip(b"\r").decode("utf-8")
                lines.append(line)
                key = answer(line, lines)
                if line.startswith("Keys: 1 to 8 select a car"):
                    car_selections += 1
                    # Auto advance off the first time; after one race, quit.
                    key = b"a" if car_selections == 1 else b"\x1b"
                elif line.startswith("Auto advance is off"):
                    key = b"0"
                elif line.startswith("Command?"):
                    if repeats_to_skip > 0:
                        repeats_to_skip -= 1
                        continue
                    if first_prompt:
                        first_prompt = False
                        repeats_to_skip = 1
                        key = b"rd" + key
                if key:
                    game.send(key)
    finally:
        status = game.finish()
    return game.output, lines, status


def answer(line, lines):
    if line.startswith("Press any key to"):
        return b"x"
    if line.endswith("press Space.") or line == "Press Space.":
        return b" "
    if line == "Press Backspace to continue.":
        return b"\x7f"
    if line.startswith("Spend 20,000 points"):
        return b"n"
    if line.startswith("Command?"):
        fire = next((l for l in reversed(lines[-6:]) if l.startswith("Line of fire:")), "")
        chance = re.search(r"hit chance (\d+)%", fire)
        if "G fire guns" in line and chance and int(chance.group(1)) >= 20:
            return b"g"
        speed = next((re.search(r"speed (\d+)", l) for l in reversed(lines[-6:]) if l.startswith("Lap ")), None)
        if speed and int(speed.group(1)) < 8 and " 6" in line:
            return b"6"
        return b"5"
    return b""


def check_plain(output, what):
    if b"\x1b" in output:
        at = output.index(b"\x1b")
        fail(what + ": an escape sequence in the output: " + repr(output[max(0, at - 40):at + 20]))
    if re.search(rb"\r(?!\n)", output):
        fail(what + ": a carriage return that is not a line break")
    output.decode("utf-8")


def replay_full_screen(binary, recording):
    game = Game([binary, "--terminal", "--replay", recording, "--speed", "0"], "xterm-256color")
    deadline = time.monotonic() + PATIENCE
    while time.monotonic() < deadline and game.read(1.0) != b"":
        pass
    status = game.finish()
    return game.output, status


def record_full_screen(binary, recording):
    game = Game([binary, "--terminal", "--seed", "11", "--record", recording], "xterm-256color")
    for key, wait in ((b"x", 1.0), (b"0", 0.6), (b"\x1b", 0.6)):
        deadline = time.monotonic() + wait
        while time.monotonic() < deadline:
            game.read(0.05)
        game.send(key)
    return game.finish()


def main():
    global NET
    binary = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory(prefix="dravenix-lines-") as scratch:
        NET = Net(scratch)
        recording = os.path.join(scratch, "lines.rec")
        output, lines, status = play_in_lines(binary, recording)
        if status != 0:
            fail("the line game ended with status %s after: %s" % (status, lines[-3:]))
        check_plain(output, "line mode")
        if not lines or not CLOSING.match(lines[-1]):
            fail("the lines did not end in a closing text: %s" % lines[-3:])
        closing = lines[-1]
        if not any(l.startswith("Race on track 1, Harbor Raceline") for l in lines):
            fail("no race was told")
        first = lines.index(next(l for l in lines if l.startswith("Command?")))
        report = lines[first - 4:first + 1]
        again = lines[first + 1:first + 6]
        if again[-1] != report[-1] or again[-2] != report[-2]:
            fail("R did not say the last report again: %s / %s" % (report, again))
        if not lines[first + 6].startswith("The view from 3 behind to 9 ahead"):
            fail("D did not describe the view: " + lines[first + 6])
        with open(recording, encoding="utf-8") as journal:
            keys = [l for l in journal if re.match(r"k [rRdD] ", l)]
        if keys:
            fail("the line mode's own keys entered the recording: %s" % keys)

        replayed, status = replay_full_screen(binary, recording)
        if status != 0:
            fail("the full-screen replay ended with status %s" % status)
        # The full screen leaves its closing text on the terminal, row by row.
        text = b" ".join(replayed.rsplit(b"\x1b", 1)[-1].split()).decode("utf-8", "replace")
        if closing[:60] not in text:
            fail("the full-screen replay did not reach the closing text: " + text[-300:])
        print("line game: %d lines, %d bytes, status 0; full-screen replay reached: %s" %
              (len(lines), len(output), closing[:50]))

        full = os.path.join(scratch, "full.rec")
        if record_full_screen(binary, full) != 0:
            fail("the full-screen game did not end cleanly")
        game = Game([binary, "--replay", full, "--speed", "0"], "dumb", lines_in_environment=True)
        while game.read(5.0) not in (b"", None):
            pass
        if game.finish() != 0:
            fail("the line replay of a full-screen recording did not end cleanly")
        check_plain(game.output, "line replay")
        told = game.output.decode("utf-8").splitlines()
        if not any(l.startswith("Dravenix - replay of ") for l in told) or not any(
                l.startswith("Command?") for l in told) or not CLOSING.match(told[-1].strip()):
            fail("the line replay did not tell the game to its closing text: %s" % told[-4:])
        print("full-screen recording told in lines: %d lines to: %s" % (len(told), told[-1][:50]))


if __name__ == "__main__":
    main()
