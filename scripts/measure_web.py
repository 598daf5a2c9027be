#!/usr/bin/env python3
"""Figures of the page (a report, not a test): what a page load fetches
(compressed, as the project's server sends it, and uncompressed), the time
from the navigation to the first screen on a first visit and on a second
one served by the service worker, the processor the browser uses at the
blinking title and at a race's command prompt on a desktop and on a phone
size, and the time from a key to the changed canvas. Needs a built site
(cmake --workflow --preset web) and chromium-headless-shell.

    scripts/measure_web.py [build-web/site]
"""

import functools
import os
import signal
import statistics
import sys
import time

# Run from the source tree: no __pycache__ folders left in it.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web", "browser"))
from page_session import PageSession, serve_site  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")


def group_cpu_seconds(group):
    """User + system seconds of each kind of the browser's processes (its
    --type: renderer, gpu-process...; "browser" for the first)."""
    kinds = {}
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            with open("/proc/%s/cmdline" % pid) as f:
                # Chromium's helpers rewrite their command line as one string.
                words = f.read().replace("\0", " ").split()
        except OSError:
            continue
        if int(fields[2]) == group:
            kind = next((w.split("=", 1)[1] for w in words if w.startswith("--type=")), "browser")
            kinds[kind] = kinds.get(kind, 0) + (int(fields[11]) + int(fields[12])) / TICKS
    return kinds


# Hands the game a key as the canvas's keydown, and waits for the first paint
# after the game has read it (the paint at the poll that reads a key still
# holds what the screen showed before it); gives the milliseconds from the
# keydown to that paint, and whether the screen changed. (null after 5 s.)
KEY_TO_PAINT = """new Promise(done => {
  const before = dravenixPage.cells().join();
  const timer = setTimeout(() => { dravenixPage.onPaint = null; done([null, false]); }, 5000);
  const began = performance.now();
  dravenixPage.onPaint = () => {
    if (dravenixPage.keysWaiting() !== 0) return;
    const took = performance.now() - began;
    dravenixPage.onPaint = null;
    clearTimeout(timer);
    done([took, dravenixPage.cells().join() !== before]);
  };
  document.getElementById('screen').dispatchEvent(new KeyboardEvent('keydown',
    {key: '%s', code: 'Digit%s', cancelable: true, bubbles: true}));
})"""


class CountingHandler(serve_site.QuietSiteHandler):
    """Notes every answer: the path, the bytes of its body on the wire, and
    the bytes of the file it stands for."""
    sent = []

    def _answer(self, with_body):
        written = [0]
        write = self.wfile.write

        def counting(data):
            written[0] += len(data)
            return write(data)
        self.wfile.write = counting
        try:
            super()._answer(with_body)
        finally:
            self.wfile.write = write
        path = self.translate_path(self.path)
        plain = os.path.getsize(path) if os.path.isfile(path) else 0
        CountingHandler.sent.append((self.path, written[0], plain))


def counted_session(site, width, height, ratio, mobile):
    page = PageSession(site, width, height)
    page.server.RequestHandlerClass = functools.partial(CountingHandler, directory=page.served)
    if (width, height, ratio) != (1600, 1000, 1) or mobile:
        page.screen_size(width, height, ratio, mobile)
    return page


def sent_since(mark):
    answers = CountingHandler.sent[mark:]
    return answers, sum(a[1] for a in answers), sum(a[2] for a in answers)


def visits(site):
    firsts, seconds = [], []
    for run in range(7):
        with counted_session(site, 1800, 1000, 1, False) as page:
            mark = len(CountingHandler.sent)
            page.open("?seed=1")
            firsts.append(page.evaluate("dravenixPage.firstScreen"))
            page.wait_for("navigator.serviceWorker.controller !== null")
            # The worker's own fetches of the site, done by now.
            time.sleep(1.0)
            first = sent_since(mark)
            mark = len(CountingHandler.sent)
            page.open("?seed=1")
            seconds.append(page.evaluate("dravenixPage.firstScreen"))
            time.sleep(0.5)
            second = sent_since(mark)
        if run == 0:
            print("first visit: %d answers, %.1f kB on the wire, %.1f kB uncompressed (the page's own load and "
                  "the worker keeping the site)" % (len(first[0]), first[1] / 1000, first[2] / 1000))
            for path, wire, plain in first[0]:
                print("  %-26s %7d bytes sent, %7d uncompressed" % (path, wire, plain))
            print("second visit: %d answers, %d bytes on the wire%s (goal: nothing but the page itself)"
                  % (len(second[0]), second[1], ": " + ", ".join(p for p, _, _ in second[0]) if second[0] else ""))
    print("navigation to first screen, first visit: median %.1f ms, of %s (goal <= 100 ms; fresh profile, "
          "served from 127.0.0.1)" % (statistics.median(firsts), ", ".join("%.1f" % t for t in sorted(firsts))))
    print("navigation to first screen, second visit: median %.1f ms, of %s (goal <= 50 ms; served by the worker)"
          % (statistics.median(seconds), ", ".join("%.1f" % t for t in sorted(seconds))))


def processor(site):
    for size, (width, height, ratio, mobile) in (("desktop 1800x1000", (1800, 1000, 1, False)),
                                                 ("phone 390x844 at 3", (390, 844, 3, True))):
        for where in ("title", "command prompt"):
            shares = []
            for _ in range(2):
                with counted_session(site, width, height, ratio, mobile) as page:
                    page.open("?seed=1")
                    if where == "command prompt":
                        page.press("x", "KeyX", "x")
                        page.press("0", "Digit0", "0")
                        page.wait_for("dravenixPage.screenKeys === 4", timeout=20)
                    time.sleep(1.0)
                    before, began = group_cpu_seconds(page.browser.pid), time.monotonic()
                    time.sleep(8.0)
                    after, elapsed = group_cpu_seconds(page.browser.pid), time.monotonic() - began
                    shares.append(sum(100 * (after[k] - before.get(k, 0)) / elapsed for k in after))
            print("processor, %s, at the %s: median %.2f%% of a core of %s (all of the browser's processes, user + "
                  "system, over 8 s; goal <= %s)" % (size, where, statistics.median(shares),
                                                     ", ".join("%.2f%%" % v for v in shares),
                                                     "2%" if where == "title" else "0.5%"))


def key_to_canvas(site):
    with PageSession(site) as page:
        page.open("?seed=1")
        page.press("x", "KeyX", "x")
        times, unchanged = [], 0
        # Car selection: 2 and 1 select a car, which redraws its panel.
        for key in ("2", "1") * 10:
            took, changed = page.evaluate(KEY_TO_PAINT % (key, key))
            if took is None:
                print("FAIL: no paint within 5 s of the key %s" % key)
                sys.exit(1)
            times.append(took)
            unchanged += not changed
            time.sleep(0.1)
        print("key to changed canvas: median %.2f ms, worst %.2f ms, of %d keys at car selection%s "
              "(keydown dispatched in the page to the paint after the game read it; goal <= one frame, "
              "16.7 ms)" % (statistics.median(times), max(times), len(times),
                            ", %d of them changed nothing" % unchanged if unchanged else ""))


def main():
    # Stopped from outside (timeout), it still closes the browser and its
    # scratch folder on the way out.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    site = sys.argv[1] if len(sys.argv) > 1 else "build-web/site"
    visits(site)
    processor(site)
    key_to_canvas(site)


if __name__ == "__main__":
    main()
