#!/usr/bin/env python3
"""Measures how light the window front end is, on a private Xvfb server.

Starts `dravenix --window` on an X server of its own (1920x1080) and reports:
the time from start to the first frame of the title; processor use at the
blinking title prompt, at the car selection (a prompt that does not blink)
and at the race command prompt; the time from a key press to the frame that
shows it; and memory. It also saves a screenshot of the title, the car
selection, a race and the closing text. A report, not a pass/fail test.

    scripts/measure_window.py [path/to/dravenix] [--seconds N] [--shots DIR]

Needs Python 3, Xvfb, xdotool and ImageMagick's import; it talks to the X
server itself through libX11 and libXtst, to time frames closely.
"""

import argparse
import ctypes
import ctypes.util
import os
import statistics
import subprocess
import sys
import time

ZPIXMAP = 2
ALL_PLANES = 0xFFFFFFFF
CURRENT_TIME = 0


class XImage(ctypes.Structure):
    # Only the leading fields are read; the structure is never allocated here.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int)]


class X:
    """The few Xlib and XTest calls the measurements need."""

    def __init__(self, display):
        self.xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        self.xtest = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
        self.xlib.XOpenDisplay.restype = ctypes.c_void_p
        self.xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.xlib.XGetImage.restype = ctypes.POINTER(XImage)
        self.xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                        ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.xlib.XFree.argtypes = [ctypes.c_void_p]
        self.xlib.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.xlib.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.xlib.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.xlib.XStringToKeysym.restype = ctypes.c_ulong
        self.xlib.XFlush.argtypes = [ctypes.c_void_p]
        self.xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.display = self.xlib.XOpenDisplay(display.encode())
        if not self.display:
            raise RuntimeError("cannot open the X display %s" % display)

    def grab(self, window, x, y, width, height):
        """The pixels of a part of a window, as bytes."""
        image = self.xlib.XGetImage(self.display, window, x, y, width, height, ALL_PLANES, ZPIXMAP)
        if not image:
            return None
        contents = image.contents
        data = ctypes.string_at(contents.data, contents.bytes_per_line * contents.height)
        self.xlib.XFree(contents.data)
        self.xlib.XFree(image)
        return data

    def press(self, key_name):
        """Presses and releases a key (an X keysym name); the time it was sent."""
        code = self.xlib.XKeysymToKeycode(self.display, self.xlib.XStringToKeysym(key_name.encode()))
        self.xtest.XTestFakeKeyEvent(self.display, code, 1, CURRENT_TIME)
        self.xlib.XFlush(self.display)
        sent = time.monotonic()
        self.xtest.XTestFakeKeyEvent(self.display, code, 0, CURRENT_TIME)
        self.xlib.XFlush(self.display)
        return sent


def start_server():
    """Xvfb on a free display number (it picks one itself); (process, display)."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1920x1080x24",
                               "-nolisten", "tcp"], pass_fds=[write_end],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            raise RuntimeError("Xvfb did not start")
        number += chunk
    os.close(read_end)
    return server, ":" + number.decode().strip()


class Game:
    """The game in its window, with its process's figures."""

    def __init__(self, binary, display, x):
        self.x = x
        self.environment = dict(os.environ, DISPLAY=display, DRAVENIX_KEEP="0")
        self.started = time.monotonic()
        self.process = subprocess.Popen([binary, "--window"], env=self.environment, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.window = None
        until = time.monotonic() + 10
        while self.window is None and time.monotonic() < until:
            found = subprocess.run(["xdotool", "search", "--name", "^Dravenix$"], env=self.environment,
                                   capture_output=True, text=True)
            if found.returncode == 0 and found.stdout.strip():
                self.window = int(found.stdout.split()[0])
        if self.window is None:
            raise RuntimeError("the game opened no window")
        subprocess.run(["xdotool", "windowfocus", str(self.window)], env=self.environment)
        geometry = subprocess.run(["xdotool", "getwindowgeometry", str(self.window)], env=self.environment,
                                  capture_output=True, text=True).stdout
        size = geometry.split("Geometry:")[1].split()[0]
        self.width, self.height = (int(v) for v in size.split("x"))
        self.scale = self.width // 720

    def cell_rows(self, first, last):
        """The pixels of screen rows first..last (from 1)."""
        top = (first - 1) * 16 * self.scale
        return self.x.grab(self.window, 0, top, self.width, (last - first + 1) * 16 * self.scale)

    def wait_until_drawn(self, timeout=10.0):
        """The time at which the window first shows anything but black."""
        until = time.monotonic() + timeout
        while time.monotonic() < until:
            data = self.x.grab(self.window, 0, 0, self.width, self.height)
            if data and max(data) > 0:
                return time.monotonic()
            time.sleep(0.0005)
        raise RuntimeError("the window stayed black")

    def wait_for_change(self, first, last, before, timeout=5.0):
        until = time.monotonic() + timeout
        while time.monotonic() < until:
            now = self.cell_rows(first, last)
            if now != before:
                return time.monotonic()
        raise RuntimeError("rows %d to %d never changed" % (first, last))

    def key(self, name, first=1, last=25, settle=0.3):
        """Presses a key and waits until rows first..last change, then settles."""
        before = self.cell_rows(first, last)
        self.x.press(name)
        self.wait_for_change(first, last, before)
        time.sleep(settle)

    def cpu_seconds(self):
        with open("/proc/%d/stat" % self.process.pid) as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def cpu_percent(self, seconds):
        before, start = self.cpu_seconds(), time.monotonic()
        time.sleep(seconds)
        return 100.0 * (self.cpu_seconds() - before) / (time.monotonic() - start)

    def memory(self):
        figures = {}
        with open("/proc/%d/status" % self.process.pid) as status:
            for line in status:
                name, _, value = line.partition(":")
                if name in ("VmRSS", "VmHWM"):
                    figures[name] = int(value.split()[0]) / 1024
        return figures

    def screenshot(self, path):
        subprocess.run(["import", "-window", str(self.window), path], env=self.environment, check=True)

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()


def main():
    parser = argparse.ArgumentParser()
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("binary", nargs="?", default=os.path.join(here, "..", "build-test", "dravenix"))
    parser.add_argument("--seconds", type=float, default=10.0)
    parser.add_argument("--shots", default="/tmp/dravenix-window-shots")
    arguments = parser.parse_args()
    binary = os.path.abspath(arguments.binary)
    if not os.access(binary, os.X_OK):
        sys.exit("no game binary at %s (build it, or give its path)" % binary)
    os.makedirs(arguments.shots, exist_ok=True)

    server, display = start_server()
    try:
        x = X(display)
        startups = []
        for _ in range(5):
            game = Game(binary, display, x)
            startups.append(game.wait_until_drawn() - game.started)
            game.close()
        print("start to the first frame:  median %.1f ms, worst %.1f ms (5 runs)"
              % (1000 * statistics.median(startups), 1000 * max(startups)))

        game = Game(binary, display, x)
        game.wait_until_drawn()
        time.sleep(0.5)
        print("window: %dx%d, scale %d" % (game.width, game.height, game.scale))
        shot = lambda name: game.screenshot(os.path.join(arguments.shots, name))

        shot("title.png")
        print("title, blinking prompt:    %.2f%% of one core" % game.cpu_percent(arguments.seconds))

        game.key("x")
        shot("car-selection.png")
        print("car selection (no blink):  %.2f%% of one core" % game.cpu_percent(arguments.seconds))

        # Auto advance on and off: its line (row 21) changes at each press.
        # Only that row is read back, so that reading is quick beside the wait.
        latencies = []
        for _ in range(20):
            before = game.cell_rows(21, 21)
            sent = x.press("a")
            latencies.append(game.wait_for_change(21, 21, before) - sent)
            time.sleep(0.05)
        print("key to changed frame:      median %.1f ms, worst %.1f ms (20 presses)"
              % (1000 * statistics.median(latencies), 1000 * max(latencies)))

        game.key("0")
        shot("race.png")
        print("race command prompt:       %.2f%% of one core" % game.cpu_percent(arguments.seconds))
        figures = game.memory()
        print("memory at the race:        %.1f MB resident, %.1f MB at most"
              % (figures["VmRSS"], figures["VmHWM"]))

        game.key("Escape")
        shot("ending.png")
        print("closing text, waiting:     %.2f%% of one core" % game.cpu_percent(arguments.seconds / 2))
        x.press("q")
        game.process.wait(timeout=10)
        print("exit status after a key:   %d" % game.process.returncode)
        print("screenshots in %s: title.png car-selection.png race.png ending.png" % arguments.shots)
    finally:
        server.terminate()
        server.wait()


if __name__ == "__main__":
    main()
