#!/usr/bin/env python3
"""The game started in an 80x24 pseudo-terminal, whose far end is played here:
a terminal that takes the xterm size request (it resizes itself and the kernel
signals the game), one that ignores it, and terminals the game must never ask.
Usage: size_request_pty.py BINARY"""

import fcntl
import os
import pty
import re
import select
import signal
import struct
import sys
import termios
import time

REQUEST = re.compile(rb"\x1b\[8;(\d+);(\d+)t")
TITLE = b"Press any key to begin"
NOTICE = b"too small for Dravenix"
# Generous: only a game that hangs ever reaches them.
PATIENCE = 20.0


def set_size(fd, columns, rows):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))


def get_size(fd):
    rows, columns, _, _ = struct.unpack("HHHH", fcntl.ioctl(fd, termios.TIOCGWINSZ, b"\0" * 8))
    return columns, rows


class Terminal:
    """The far end of a pseudo-terminal with the game on its near end."""

    def __init__(self, binary, environment, answers):
        self.answers = answers
        self.output = b""
        self.requests = []
        self.status = None
        pid, fd = pty.fork()
        if pid == 0:
            try:
                set_size(0, 80, 24)
                os.execve(binary, [binary, "--terminal"], environment)
            finally:
                os._exit(127)
        self.pid, self.fd = pid, fd

    def pump(self, seconds):
        """Reads what the game sends for up to `seconds`, answering requests."""
        ready, _, _ = select.select([self.fd], [], [], seconds)
        if not ready:
            return True
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            data = b""
        if not data:
            return False
        seen = len(self.output)
        self.output += data
        # A request cut between two reads is matched once it is whole.
        for match in REQUEST.finditer(self.output, max(0, seen - 16)):
            if match.start() < seen and match.end() <= seen:
                continue
            columns, rows = int(match.group(2)), int(match.group(1))
            self.requests.append((columns, rows))
            if self.answers:
                set_size(self.fd, columns, rows)
        return True

    def wait_for(self, text):
        until = time.monotonic() + PATIENCE
        while text not in self.output and time.monotonic() < until:
            if not self.pump(0.1):
                break
        return text in self.output

    def send(self, data):
        os.write(self.fd, data)

    def finish(self):
        until = time.monotonic() + PATIENCE
        while time.monotonic() < until and self.pump(0.1):
            pass
        pid, status = os.waitpid(self.pid, os.WNOHANG)
        # The terminal closes just before the process ends.
        while pid == 0 and time.monotonic() < until:
            time.sleep(0.01)
            pid, status = os.waitpid(self.pid, os.WNOHANG)
        if pid == 0:
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
            self.status = "hung"
        else:
            self.status = os.waitstatus_to_exitcode(status)
        self.size = get_size(self.fd)
        os.close(self.fd)


def environment_with(**variables):
    environment = {key: value for key, value in os.environ.items()
                   if key not in ("TMUX", "STY", "TERM_PROGRAM", "DISPLAY", "WAYLAND_DISPLAY")}
    environment["LC_ALL"] = "C.UTF-8"
    environment.update(variables)
    return environment


failures = []


def check(case, condition, what):
    if not condition:
        failures.append(f"{case}: {what}")


def main(binary):
    # A terminal that takes the request: the game opens on its title, and
    # the old size comes back at the end, by Escape as by Ctrl-C.
    for ending, status in ((b"x", 0), (b"\x03", -signal.SIGINT)):
        case = "answering, " + ("Escape" if status == 0 else "Ctrl-C")
        game = Terminal(binary, environment_with(TERM="xterm-256color"), answers=True)
        check(case, game.wait_for(TITLE), "no title screen")
        check(case, NOTICE not in game.output, "the size notice was shown")
        game.send(ending)
        if status == 0:
            check(case, game.wait_for(b"BEGIN RACE!"), "no car selection")
            game.send(b"\x1b")
        game.finish()
        check(case, game.status == status, f"status {game.status}")
        check(case, game.requests == [(80, 25), (80, 24)], f"requests {game.requests}")
        check(case, game.size == (80, 24), f"size at the end {game.size}")

    # A terminal that ignores it: the notice, as without the request, and
    # nothing put back once the player has made room by hand.
    case = "ignoring"
    game = Terminal(binary, environment_with(TERM="xterm-256color"), answers=False)
    check(case, game.wait_for(NOTICE), "no size notice")
    set_size(game.fd, 80, 25)
    check(case, game.wait_for(TITLE), "no title after the resize")
    game.send(b"x")
    check(case, game.wait_for(b"BEGIN RACE!"), "no car selection")
    game.send(b"\x1b")
    game.finish()
    check(case, game.status == 0, f"status {game.status}")
    check(case, game.requests == [(80, 25)], f"requests {game.requests}")

    # SIGTERM while the game waits for the terminal to take the size: the old
    # size is asked back, for a terminal that takes the request late. A game
    # already past its wait (the notice shows) proves nothing: tried again.
    case = "SIGTERM during the wait"
    for attempt in range(3):
        game = Terminal(binary, environment_with(TERM="xterm-256color"), answers=False)
        until = time.monotonic() + PATIENCE
        while not game.requests and time.monotonic() < until and game.pump(0.05):
            pass
        os.kill(game.pid, signal.SIGTERM)
        game.finish()
        if NOTICE not in game.output:
            break
    check(case, NOTICE not in game.output, "the wait was over before the signal, three times")
    check(case, game.status == -signal.SIGTERM, f"status {game.status}")
    check(case, game.requests == [(80, 25), (80, 24)], f"requests {game.requests}")

    # Terminals never asked: not a byte of the request, the notice as ever.
    for case, variables in (("linux console", {"TERM": "linux"}),
                            ("inside tmux", {"TERM": "xterm-256color", "TMUX": "/tmp/tmux-0/default,1,0"}),
                            ("inside screen", {"TERM": "screen-256color", "STY": "1.pts-0.host"})):
        game = Terminal(binary, environment_with(**variables), answers=True)
        check(case, game.wait_for(NOTICE), "no size notice")
        check(case, not REQUEST.search(game.output), "the request was sent")
        os.kill(game.pid, signal.SIGTERM)
        game.finish()
        check(case, game.status == -signal.SIGTERM, f"status {game.status}")
        check(case, not REQUEST.search(game.output), "the request was sent")

    for failure in failures:
        print("FAIL:", failure, file=sys.stderr)
    print(f"size request: {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
