"""The site in headless Chromium, driven over the DevTools protocol on a pipe.

A PageSession serves the site folder (and a folder of extra files beside it)
on a local port, starts the browser in its own process group with a fresh
profile, and stops the group, the server and the profile when done. Nothing
here needs anything beyond Python's standard library.
"""

import base64
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "web"))
import serve_site  # noqa: E402

CHROMIUM = "/usr/lib/chromium/chromium-headless-shell"
PALETTE = [
    (0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
    (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
    (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
    (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF),
]


class PageSession:
    def __init__(self, site, width=1600, height=1000):
        self.scratch = tempfile.mkdtemp(prefix="dravenix-browser-")
        self.served = os.path.join(self.scratch, "site")
        shutil.copytree(site, self.served)
        # Served as the project serves it, the precompressed files with it.
        self.server = serve_site.server(self.served, quiet=True)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.base = "http://127.0.0.1:%d/" % self.server.server_address[1]
        self.browser = None
        self.session = None
        self.next_id = 0
        self.buffer = b""
        try:
            self._start_browser(width, height)
        except BaseException:
            self.close()
            raise

    def stop_serving(self):
        """The server goes away (the browser is offline to the site from now)."""
        if self.server is not None:
            self.server.stop()
            self.server = None

    def screen_size(self, width, height, ratio=1, mobile=False):
        """The browser's viewport in CSS pixels at a device pixel ratio; a
        mobile one also takes touches (and the page sees a coarse pointer)."""
        self.command("Emulation.setDeviceMetricsOverride", {"width": width, "height": height,
                                                             "deviceScaleFactor": ratio, "mobile": mobile})
        self.command("Emulation.setTouchEmulationEnabled", {"enabled": mobile, "maxTouchPoints": 5 if mobile else 1})
        self.command("Emulation.setEmitTouchEventsForMouse", {"enabled": mobile})

    def tap(self, x, y):
        """A finger's tap at (x, y), in CSS pixels."""
        for kind, points in (("touchStart", [{"x": x, "y": y}]), ("touchEnd", [])):
            self.command("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def centre_of(self, selector):
        """The centre of the first element the CSS selector finds, in CSS pixels."""
        return self.evaluate("(() => { const r = document.querySelector(%s).getBoundingClientRect();"
                             " return [r.x + r.width / 2, r.y + r.height / 2]; })()" % json.dumps(selector))

    def put(self, name, data):
        """A file served beside the page."""
        with open(os.path.join(self.served, name), "wb") as out:
            out.write(data)

    def _start_browser(self, width, height):
        to_browser_read, to_browser_write = os.pipe()
        from_browser_read, from_browser_write = os.pipe()
        args = [CHROMIUM, "--headless", "--remote-debugging-pipe", "--disable-gpu", "--disable-quic",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--no-first-run", "--user-data-dir=" + os.path.join(self.scratch, "profile"),
                "--window-size=%d,%d" % (width, height), "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")

        def pipes():
            os.dup2(to_browser_read, 3)
            os.dup2(from_browser_write, 4)

        self.browser = subprocess.Popen(args, preexec_fn=pipes, pass_fds=(3, 4), start_new_session=True,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self.write_fd = to_browser_write
        self.read_fd = from_browser_read
        target = self.command("Target.createTarget", {"url": "about:blank"}, session=False)["targetId"]
        self.session = self.command("Target.attachToTarget", {"targetId": target, "flatten": True},
                                    session=False)["sessionId"]
        self.command("Page.enable")
        self.command("Runtime.enable")

    def command(self, method, params=None, session=True, timeout=30):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = self.session
        os.write(self.write_fd, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            while b"\0" not in self.buffer:
                if time.monotonic() > deadline:
                    raise TimeoutError(method)
                chunk = os.read(self.read_fd, 1 << 20)
                if not chunk:
                    raise RuntimeError("the browser went away")
                self.buffer += chunk
            raw, self.buffer = self.buffer.split(b"\0", 1)
            reply = json.loads(raw)
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError("%s: %s" % (method, reply["error"]))
                return reply.get("result", {})

    def evaluate(self, expression):
        result = self.command("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                   "awaitPromise": True})
        if "exceptionDetails" in result:
            raise RuntimeError("in the page: %s" % result["exceptionDetails"])
        return result["result"].get("value")

    def open(self, query=""):
        self.command("Page.navigate", {"url": self.base + "index.html" + query})
        self.wait_for("window.dravenixPage && dravenixPage.state === 'playing' && dravenixPage.paints > 0")

    def wait_for(self, condition, timeout=30):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.evaluate("!!(%s)" % condition):
                return
            time.sleep(0.02)
        raise TimeoutError("the page never got to: " + condition)

    def press(self, key, code, text=None):
        """A key typed on the focused canvas; waits until the game has read it."""
        params = {"type": "keyDown", "key": key, "code": code}
        if text is not None:
            params["text"] = text
        self.command("Input.dispatchKeyEvent", params)
        self.command("Input.dispatchKeyEvent", {"type": "keyUp", "key": key, "code": code})
        self.settle()

    def settle(self):
        """Waits until the game has read every key handed to it."""
        self.wait_for("dravenixPage.state === 'ended' || dravenixPage.keysWaiting() === 0")

    def rows(self):
        """The screen the game shows now, as 25 rows of text (glyph bytes as latin-1)."""
        cells = self.cells()
        return ["".join(chr(cells[r * 80 + c] & 0xFF) for c in range(80)) for r in range(25)]

    def cells(self):
        """The game's cells: the glyph, then foreground and background in four bits each."""
        return self.evaluate("dravenixPage.cells()")

    def canvas(self):
        """The canvas's pixels: (width, height, RGBA bytes)."""
        value = self.evaluate(
            "(() => { const c = document.getElementById('screen');"
            " const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;"
            " let s = ''; for (let i = 0; i < d.length; i += 32768) "
            "s += String.fromCharCode.apply(null, d.subarray(i, i + 32768));"
            " return [c.width, c.height, btoa(s)]; })()")
        return value[0], value[1], base64.b64decode(value[2])

    def close(self):
        if self.browser is not None and self.browser.poll() is None:
            try:
                os.killpg(self.browser.pid, signal.SIGTERM)
                self.browser.wait(timeout=10)
            except (subprocess.TimeoutExpired, ProcessLookupError):
                os.killpg(self.browser.pid, signal.SIGKILL)
                self.browser.wait()
        if self.browser is not None:
            # Helpers the browser left in its group go with it.
            try:
                os.killpg(self.browser.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        for fd in ("write_fd", "read_fd"):
            if hasattr(self, fd):
                os.close(getattr(self, fd))
        self.stop_serving()
        # A helper of the browser's that was still ending may have written
        # into the profile while it was being removed: try again until it is
        # gone.
        for _ in range(50):
            shutil.rmtree(self.scratch, ignore_errors=True)
            if not os.path.exists(self.scratch):
                break
            time.sleep(0.1)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
