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
import signal
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web", "browser"))
from page_session import PageSession  # noqa: E402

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
    {key: '%s', code: 'Digit%s', cancelable: true}));
})"""


def main():
    # Stopped from outside (timeout), it still closes the browser and its
    # scratch folder on the way out.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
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
    for _ in range(9):
        with PageSession(site) as page:
            page.open("?seed=1")
            starts.append(page.evaluate("dravenixPage.firstScreen"))
    print("page script start to first screen: median %.1f ms, of %s (goal <= 50 ms; served from "
          "localhost, a fresh browser profile each time)" % (statistics.median(starts),
                                                             ", ".join("%.1f" % s for s in sorted(starts))))

    shares = []
    for _ in range(3):
        with PageSession(site) as page:
            page.open("?seed=1")
            time.sleep(1.0)
            before, began = group_cpu_seconds(page.browser.pid), time.monotonic()
            paints = page.evaluate("dravenixPage.paints")
            time.sleep(10.0)
            after, elapsed = group_cpu_seconds(page.browser.pid), time.monotonic() - began
            paints = page.evaluate("dravenixPage.paints") - paints
            share = {kind: 100 * (after[kind] - before.get(kind, 0)) / elapsed for kind in after}
            shares.append(sum(share.values()))
            print("  blinking title over %.0f s: %.2f%% of a core (%s), %.1f paints a second"
                  % (elapsed, shares[-1], ", ".join("%s %.2f%%" % (k, v) for k, v in sorted(share.items()) if v),
                     paints / elapsed))
    print("processor at the blinking title: median %.2f%% of a core of %d runs (all of the browser's "
          "processes, user + system; goal <= 2%%)" % (statistics.median(shares), len(shares)))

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


if __name__ == "__main__":
    main()
