#!/usr/bin/env python3
"""Figures of the page (a report, not a test): the size of the game's .wasm
and .js gzipped, the time from the page script's start to the first screen,
the processor the browser uses at the blinking title, and the time from a
key to the changed canvas. Needs a built site (cmake --workflow --preset web)
and chromium-headless-shell.

    scripts/measure_web.py [build-web/site]
"""

import gzip
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web", "browser"))
from page_session import PageSession  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")


def group_cpu_seconds(group):
    total = 0
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[2]) == group:
            total += int(fields[11]) + int(fields[12])
    return total / TICKS


def main():
    site = sys.argv[1] if len(sys.argv) > 1 else "build-web/site"
    sizes = {}
    for name in ("dravenix.wasm", "dravenix.js"):
        with open(os.path.join(site, name), "rb") as f:
            data = f.read()
        sizes[name] = (len(data), len(gzip.compress(data, 9)))
    for name, (raw, packed) in sizes.items():
        print("%-14s %7d bytes, %6d gzipped" % (name, raw, packed))
    print("together gzipped: %.1f kB (goal <= 150 kB)" % (sum(p for _, p in sizes.values()) / 1000))

    starts = []
    for _ in range(5):
        with PageSession(site) as page:
            page.open("?seed=1")
            starts.append(page.evaluate("dravenixPage.firstScreen"))
    print("page script start to first screen: median %.1f ms, of %s (goal <= 50 ms; served from "
          "localhost, a fresh browser profile each time)" % (statistics.median(starts),
                                                             ", ".join("%.1f" % s for s in starts)))

    with PageSession(site) as page:
        page.open("?seed=1")
        time.sleep(1.0)
        before, began = group_cpu_seconds(page.browser.pid), time.monotonic()
        time.sleep(10.0)
        used = group_cpu_seconds(page.browser.pid) - before
        elapsed = time.monotonic() - began
        print("processor at the blinking title: %.2f%% of a core (all of the browser's processes, "
              "user + system, over %.0f s; goal <= 2%%)" % (100 * used / elapsed, elapsed))

        page.press("x", "KeyX", "x")
        times = []
        for key in ("1", "2", "1", "2", "1", "2", "1", "2", "1", "2"):
            # Car selection: 1 and 2 select a car, which redraws its panel.
            times.append(page.evaluate(
                "new Promise(done => { const t = performance.now();"
                " dravenixPage.onPaint = () => { dravenixPage.onPaint = null; done(performance.now() - t); };"
                " document.getElementById('screen').dispatchEvent(new KeyboardEvent('keydown',"
                " {key: '%s', code: 'Digit%s', cancelable: true})); })" % (key, key)))
            time.sleep(0.1)
        print("key to changed canvas: median %.2f ms, worst %.2f ms, of %d keys at car selection "
              "(keydown dispatched in the page to the game's paint; goal <= one frame, 16.7 ms)"
              % (statistics.median(times), max(times), len(times)))


if __name__ == "__main__":
    main()
