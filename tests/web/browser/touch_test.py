"""The page on phones and small windows: the picture as large as the screen
allows and never cut off, the pad beside it or below it, its buttons large
and named, a game played by touch alone.

    touch_test.py SITE_FOLDER TEST_NAME
"""

import json
import os
import sys
import time

# Run from the source tree: no __pycache__ folders left in it.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_session import PageSession  # noqa: E402
from web_page_test import check, text_of  # noqa: E402

SCREEN_TEXT = "dravenixPage.cells().map(c => String.fromCharCode(c & 255)).join('')"

# Where each box is, the page's scroll size, and the pad's buttons.
GEOMETRY = """(() => {
  const box = id => { const r = document.getElementById(id).getBoundingClientRect();
    return {left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height}; };
  const buttons = [...document.querySelectorAll('#pad button:not([hidden])')].map(b => {
    const r = b.getBoundingClientRect();
    return {label: b.getAttribute('aria-label') || '', width: r.width, height: r.height}; });
  return {canvas: box('screen'), pad: box('pad'), stage: box('stage'), help: box('help'), buttons,
          padShown: !document.getElementById('pad').hidden,
          scrollWidth: document.documentElement.scrollWidth, scrollHeight: document.documentElement.scrollHeight,
          width: innerWidth, height: innerHeight, layout: dravenixPage.layout};
})()"""


def inside(inner, outer):
    return (inner["left"] >= outer["left"] - 0.01 and inner["top"] >= outer["top"] - 0.01 and
            inner["right"] <= outer["right"] + 0.01 and inner["bottom"] <= outer["bottom"] + 0.01)


def screen_fits(site):
    """Phones in both orientations and windows too small for the picture at
    its own size: the picture as large as the space allows in the cells'
    proportions, wholly on screen, the pad beside it (landscape) or below it
    (portrait) and never over it, nothing to scroll; in the line mode too,
    its log beside the pad and its own two keys on it."""
    cases = [
        # width, height, ratio, phone, least canvas width, where the pad is, lines
        (390, 844, 3, True, 380, "below", False),
        (844, 390, 3, True, 600, "beside", False),
        (360, 740, 2, True, 350, "below", False),
        (360, 740, 2, True, 350, "below", True),
        (844, 390, 3, True, 600, "beside", True),
        (600, 350, 1, False, 370, None, False),
        (700, 1000, 1.5, False, 650, None, False),
    ]
    with PageSession(site) as page:
        for width, height, ratio, phone, least, pad_at, lines in cases:
            name = "%dx%d at %s%s%s" % (width, height, ratio, " (phone)" if phone else "", " in lines" if lines else "")
            page.screen_size(width, height, ratio, phone)
            page.open("?seed=3" + ("&lines" if lines else ""))
            page.wait_for("dravenixPage.layout && dravenixPage.layout.ratio === %s" % ratio)
            g = page.evaluate(GEOMETRY)
            canvas = g["canvas"]
            check(canvas["width"] >= least, "%s: the picture is %.1f CSS pixels wide, not >= %d"
                  % (name, canvas["width"], least))
            check(abs(canvas["width"] / canvas["height"] - 720 / 400) < 0.01,
                  "%s: the picture is %.1fx%.1f, not in the cells' proportions" % (name, canvas["width"], canvas["height"]))
            view = {"left": 0, "top": 0, "right": g["width"], "bottom": g["height"]}
            check(inside(canvas, g["stage"]) and inside(canvas, view), "%s: the picture is cut off: %s in %s"
                  % (name, canvas, g["stage"]))
            check(g["scrollWidth"] <= g["width"] and g["scrollHeight"] <= g["height"],
                  "%s: the page scrolls (%dx%d)" % (name, g["scrollWidth"], g["scrollHeight"]))
            # How to play: beside or below the picture, never over it.
            helpBox = g["help"]
            check(helpBox["height"] > 0 and (helpBox["left"] >= canvas["right"] or helpBox["top"] >= canvas["bottom"]),
                  "%s: the help is not beside or below the picture: %s, %s" % (name, helpBox, canvas))
            check(g["padShown"] == phone, "%s: the pad is %s" % (name, "shown" if g["padShown"] else "hidden"))
            if pad_at is None:
                continue
            pad = g["pad"]
            check(inside(pad, view), "%s: the pad is partly off the screen: %s" % (name, pad))
            if pad_at == "beside":
                check(pad["left"] >= canvas["right"], "%s: the pad is not beside the picture: %s, %s" % (name, pad, canvas))
            else:
                check(pad["top"] >= canvas["bottom"], "%s: the pad is not below the picture: %s, %s" % (name, pad, canvas))
            line_keys = [b for b in g["buttons"] if b["label"][:2] in ("R:", "D:")]
            check(len(line_keys) == (2 if lines else 0), "%s: the pad offers %s of the line mode's keys"
                  % (name, [b["label"] for b in line_keys]))
            small = [b for b in g["buttons"] if b["width"] < 44 or b["height"] < 44]
            check(not small, "%s: buttons under 44 CSS pixels: %s" % (name, small))
            unnamed = [b for b in g["buttons"] if len(b["label"]) < 3]
            check(not unnamed, "%s: buttons a screen reader cannot name: %s" % (name, unnamed))
            print("%s: picture %.0fx%.0f CSS pixels (%s), pad %s it" % (
                name, canvas["width"], canvas["height"], "filling" if g["layout"]["filling"] else "whole scale", pad_at))


def pad_state(page):
    return page.evaluate("[dravenixPage.screenKeys, document.getElementById('now').textContent,"
                         " [...document.querySelectorAll('#pad button:not(.idle)')].map(b => b.textContent)]")


def touch_game(site):
    """A game by touch alone on a phone held upright: a tap on the picture
    leaves the title and the tips, A, T, the moves, G, Space and Esc come from
    the pad, which offers each screen's keys with the help beside; Y and N
    reach the game as keys too. The keys the game read (its recording) are
    those the fingers gave."""
    with PageSession(site) as page:
        page.screen_size(390, 844, 3, True)
        page.open("?seed=5")

        def tap_on(selector):
            x, y = page.centre_of(selector)
            page.tap(x, y)
            page.settle()

        def button(label):
            tap_on("#pad button[aria-label^=%s]" % json.dumps(label))

        def offers(what, keys, help_word):
            page.wait_for("dravenixPage.screenKeys !== 0")
            state = pad_state(page)
            check(all(k in state[2] for k in keys), "%s: the pad offers %s, not all of %s" % (what, state[2], keys))
            check(help_word in state[1], "%s: the help says %r" % (what, state[1]))
            return state

        offers("the title", ["Space", "A", "7"], "Any key")
        tap_on("#screen")
        page.wait_for("dravenixPage.screenKeys === 2")
        selection = offers("car selection", ["A", "T", "0", "1", "8", "Esc"], "Car selection")
        check(not any(k in selection[2] for k in ("G", "M", "Y", "N", "Space")),
              "car selection offers keys it does not take: %s" % selection[2])
        button("A:")
        page.wait_for(SCREEN_TEXT + ".includes('Auto Advance is OFF')")
        button("A:")
        page.wait_for(SCREEN_TEXT + ".includes('Auto Advance is ON')")
        # Y and N are ignored here, but reach the game.
        button("Y:")
        button("N:")
        button("T:")
        page.wait_for("dravenixPage.screenKeys === 1")
        tips = text_of(page.rows())
        tap_on("#screen")
        page.wait_for("dravenixPage.screenKeys === 2")
        button("2:")
        button("0:")
        page.wait_for("dravenixPage.screenKeys === 4", timeout=10)
        offers("the command prompt", ["G", "M", "1", "9", "Esc"], "Your command")
        def to_the_prompt():
            deadline = time.monotonic() + 30
            while page.evaluate("dravenixPage.screenKeys") != 4:
                check(time.monotonic() < deadline, "the command prompt never came back:\n" + text_of(page.rows()))
                if page.evaluate("dravenixPage.screenKeys") == 8:
                    offers("a message", ["Space"], "Space")
                    button("Space:")
                time.sleep(0.05)

        for label in ("9:", "G:", "6:", "5:"):
            to_the_prompt()
            button(label)
        to_the_prompt()
        button("Escape:")
        page.wait_for("dravenixPage.state === 'ended'")
        keys = [line.split(" ")[1] for line in page.evaluate("dravenixPage.recording").splitlines()
                if line.startswith("k ")]
    wanted = ["\\x20", "a", "a", "y", "n", "t", "\\x20", "2", "0", "9", "g", "6", "5", "\\x1b"]
    at = 0
    for key in keys:
        if at < len(wanted) and key == wanted[at]:
            at += 1
    check(at == len(wanted), "the game read %s, which lacks %s in order (from %r on)" % (keys, wanted, wanted[at:]))
    check("top speed" in tips, "T did not show the tips:\n" + tips)
    print("by touch alone: %d keys read, %s" % (len(keys), " ".join(keys)))


TESTS = {f.__name__: f for f in (screen_fits, touch_game)}

if __name__ == "__main__":
    site, name = sys.argv[1:3]
    TESTS[name](site)
