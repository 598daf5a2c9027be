"""The page's line mode in headless Chromium, seen as a screen reader sees
it: through the browser's accessibility tree (the DevTools Accessibility
domain), not the page's own script.

    lines_test.py SITE_FOLDER NATIVE_GAME TEST_NAME

The recording test replays with the terminal game of a native build under
tmux; it is skipped (status 77) when that is missing, unless
DRAVENIX_WEB_NATIVE_REQUIRED=1 makes that a failure.
"""

import os
import re
import shutil
import sys
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_session import PageSession  # noqa: E402
from web_page_test import (ESCAPE, SPACE, check, closing_lines, digit, fail, in_tmux, need_native,  # noqa: E402
                           text_of, to_the_prompt)

CANVAS_LABEL = ("The game's screen: type the game's keys here, or tap it where any key goes on. "
                "With a screen reader, turn on the line mode beside it")
FOCUS = "(document.activeElement.id || document.activeElement.tagName)"


class Reader:
    """What assistive technology is given: the page's accessibility tree."""

    def __init__(self, page):
        self.page = page
        page.command("Accessibility.enable")

    def backend_id(self, selector):
        root = self.page.command("DOM.getDocument")["root"]["nodeId"]
        node = self.page.command("DOM.querySelector", {"nodeId": root, "selector": selector})["nodeId"]
        return self.page.command("DOM.describeNode", {"nodeId": node})["node"]["backendNodeId"]

    def tree(self):
        return self.page.command("Accessibility.getFullAXTree")["nodes"]

    def canvas(self):
        """The canvas as the tree holds it: (ignored, reasons, role, name)."""
        node = self.page.command("Accessibility.getPartialAXTree",
                                 {"backendNodeId": self.backend_id("#screen"), "fetchRelatives": False})["nodes"][0]
        reasons = [reason["name"] for reason in node.get("ignoredReasons", [])]
        return node.get("ignored", False), reasons, node.get("role", {}).get("value"), \
            node.get("name", {}).get("value")

    def live_logs(self):
        """Every live region with the role log that the tree exposes: for each,
        its politeness and its lines (one a paragraph, as the tree's text)."""
        nodes = self.tree()
        by_id = {node["nodeId"]: node for node in nodes}

        def text(node):
            if node.get("role", {}).get("value") == "StaticText":
                return node.get("name", {}).get("value", "")
            return "".join(text(by_id[child]) for child in node.get("childIds", []) if child in by_id)

        logs = []
        for node in nodes:
            if node.get("ignored") or node.get("role", {}).get("value") != "log":
                continue
            live = {p["name"]: p["value"].get("value") for p in node.get("properties", [])}.get("live")
            lines = [text(by_id[child]) for child in node.get("childIds", []) if child in by_id]
            logs.append((live, [line for line in lines if line]))
        return logs

    def lines(self):
        """The one polite log's lines; fails unless there is exactly one."""
        logs = self.live_logs()
        check(len(logs) == 1, "the tree holds %d live logs, not one: %s" % (len(logs), logs))
        live, lines = logs[0]
        check(live == "polite", "the log's live region is %r, not polite" % live)
        return lines

    def lines_after(self, count, condition, what, timeout=10):
        """Waits until the log, past its first `count` lines, satisfies
        `condition` (given the new lines); gives those new lines."""
        deadline = time.monotonic() + timeout
        while True:
            new = self.lines()[count:]
            if condition(new):
                return new
            if time.monotonic() > deadline:
                fail("the live region never said %s; it said after line %d:\n%s" % (what, count, "\n".join(new)))
            time.sleep(0.05)


def check_canvas_hidden(reader):
    ignored, reasons, _, _ = reader.canvas()
    check(ignored and "ariaHiddenElement" in reasons,
          "with the lines on the canvas is not hidden from the tree (ignored %s, %s)" % (ignored, reasons))
    exposed = [n for n in reader.tree() if n.get("backendDOMNodeId") == reader.backend_id("#screen")
               and not n.get("ignored")]
    check(not exposed, "the full tree exposes the canvas: %s" % exposed)


def check_canvas_labelled(reader):
    ignored, reasons, role, name = reader.canvas()
    check(not ignored, "with the lines off the canvas is hidden from the tree (%s)" % reasons)
    check(role == "Canvas" and name == CANVAS_LABEL, "the canvas is %r named %r" % (role, name))
    check(reader.live_logs() == [], "with the lines off the tree holds a log: %s" % reader.live_logs())


STATE = re.compile(r"Lap \d of 3, lane (\d), score -?\d+, speed (\d+), armour \d+ of \d+")


def is_state(line):
    return STATE.match(line) is not None


def lane_and_speed(state):
    return tuple(int(n) for n in STATE.match(state).groups())


def commands_said(lines):
    return [line for line in lines if line.startswith("Command?")]


def live_region_follows_turns(site, native):
    """With ?lines the tree holds one polite log, the canvas hidden from it,
    and the focus on the log; each race turn adds its report (its state line
    and a new prompt) without a key beyond the turn's; R says the last
    report again and D the whole view, neither moving the game on."""
    with PageSession(site) as page:
        page.open("?seed=4141&lines")
        reader = Reader(page)
        check_canvas_hidden(reader)
        check(page.evaluate(FOCUS) == "lines-log", "the focus is on %s, not the log" % page.evaluate(FOCUS))
        title = reader.lines_after(0, lambda new: any("Press any key" in line for line in new), "the title")
        check(title[0].startswith("Line mode: R says the last report again"), "the keys are not said first: %s"
              % title[:2])
        page.press("x", "KeyX", "x")
        count = len(reader.lines())
        page.press(*digit("0"))
        start = reader.lines_after(count, commands_said, "the first turn's prompt")
        check(any(line.startswith("Race on track 1,") for line in start) and any(map(is_state, start)),
              "the race's first report lacks its start or its state:\n" + "\n".join(start))
        states = [next(filter(is_state, start))]
        # Each move as the lane and the speed it changes by.
        moves = [("6", (0, 1)), ("5", (0, 0)), ("8", (-1, 0))]
        for key, _ in moves:
            count = len(reader.lines())
            page.press(*digit(key))
            to_the_prompt(page, lambda: page.press(*SPACE))
            report = reader.lines_after(count, lambda new: len(commands_said(new)) == 1 and new[-1].startswith(
                "Command?"), "the report of the turn after %s" % key)
            said = [line for line in report if is_state(line)]
            check(len(said) == 1, "the turn after %s says %d states:\n%s" % (key, len(said), "\n".join(report)))
            states.append(said[0])
            check(page.evaluate(FOCUS) == "lines-log", "the focus left the log for " + page.evaluate(FOCUS))
        # The state said follows each move.
        for (key, (lane, speed)), before, after in zip(moves, states, states[1:]):
            (lane0, speed0), (lane1, speed1) = lane_and_speed(before), lane_and_speed(after)
            check((lane1 - lane0, speed1 - speed0) == (lane, speed),
                  "after %s the lines said\n%s\nthen\n%s" % (key, before, after))
        shown = page.rows()
        last = report
        count = len(reader.lines())
        page.press("r", "KeyR", "r")
        again = reader.lines_after(count, commands_said, "the repeated report")
        # The report proper: the race page's messages before it were said as their own.
        check(again == last[-len(again):] and states[-1] in again,
              "R said:\n%s\nnot the last report:\n%s" % ("\n".join(again), "\n".join(last)))
        count = len(reader.lines())
        page.press("D", "KeyD", "D")
        view = reader.lines_after(count, lambda new: len(new) > 0, "the whole view")
        check(any(line.startswith("Lane ") for line in view), "D said no lane:\n" + "\n".join(view))
        time.sleep(0.3)
        check(page.rows() == shown, "R or D moved the game on:\n" + text_of(page.rows()))
        check(not commands_said(reader.lines()[count + len(view):]), "D said a new turn")
    print("the live region said %d turns:\n%s" % (len(states), "\n".join(states)))


def toggle_remembered(site, native):
    """Without the lines the canvas is labelled and no log is in the tree.
    Turned on at a race's prompt, the lines say that turn's report at once
    (no key typed), R is theirs; turned off, the canvas is back and R is the
    game's key again (its recording has the one R typed then). The toggle is
    kept for the next visit, and ?lines=0 overrides it for one visit."""
    toggle = "document.getElementById('lines').click()"
    with PageSession(site) as page:
        page.open("?seed=77")
        reader = Reader(page)
        check(not page.evaluate("document.getElementById('lines').checked"), "the lines are on at a first visit")
        check("--lines" not in page.evaluate("dravenixPage.arguments"), "the game was started in lines")
        check_canvas_labelled(reader)
        page.press("x", "KeyX", "x")
        page.press(*digit("0"))
        to_the_prompt(page, lambda: page.press(*SPACE))
        page.evaluate(toggle)
        said = reader.lines_after(0, commands_said, "the race's report when the lines were turned on")
        check(said[0].startswith("Line mode:"), "the line mode's keys were not said first: %s" % said[:2])
        check(any(map(is_state, said)), "the report of the race joined has no state:\n" + "\n".join(said))
        check_canvas_hidden(reader)
        page.press("r", "KeyR", "r")
        reader.lines_after(len(said), commands_said, "the report again")
        page.evaluate(toggle)
        check_canvas_labelled(reader)
        page.press("r", "KeyR", "r")
        page.press(*ESCAPE)
        page.wait_for("dravenixPage.state === 'ended'")
        recorded = [line.split(" ")[1] for line in page.evaluate("dravenixPage.recording").splitlines()
                    if line.startswith("k ")]
        check(recorded == ["x", "0", "r", "\\x1b"], "the game read the keys %s" % recorded)
        page.evaluate("location.reload()")
        page.wait_for("window.dravenixPage && dravenixPage.state === 'playing' && dravenixPage.paints > 0")
        check(page.evaluate("!document.getElementById('lines').checked"), "turned off, the lines came back")
        page.evaluate(toggle)
        page.open("?seed=77")
        check(page.evaluate("document.getElementById('lines').checked"), "the lines were forgotten at the next visit")
        check("--lines" in page.evaluate("dravenixPage.arguments"), "the game was not started in lines")
        reader = Reader(page)
        check_canvas_hidden(reader)
        reader.lines_after(0, lambda new: any("Press any key" in line for line in new), "the title")
        page.open("?seed=77&lines=0")
        check("--lines" not in page.evaluate("dravenixPage.arguments"), "?lines=0 started the game in lines")
        check_canvas_labelled(Reader(page))
    print("lines off: canvas labelled; on at a race prompt: its report at once; off: R the game's; kept; "
          "?lines=0 for one visit")


def lines_recording_in_the_terminal(site, native):
    """A game played in the page's lines, R and D typed between its turns,
    records none of them and replays in the terminal game's full screen to
    the page's closing text."""
    need_native(native)
    keys = [("x", "KeyX", "x"), ("r", "KeyR", "r"), digit("0"), ("d", "KeyD", "d"), digit("6"), ("R", "KeyR", "R"),
            digit("5"), digit("8"), ESCAPE]
    with PageSession(site) as page:
        page.open("?seed=2468&lines")
        raced = False
        for key, code, text in keys:
            if raced:
                to_the_prompt(page, lambda: page.press(*SPACE))
            page.press(key, code, text)
            raced = raced or key == "0"
        page.wait_for("dravenixPage.state === 'ended'")
        closing = closing_lines(page.rows())
        recording = page.evaluate("dravenixPage.recording")
        said = page.evaluate("dravenixPage.linesSaid")
    recorded = [line.split(" ")[1] for line in recording.splitlines() if line.startswith("k ")]
    check(recorded[:1] == ["x"] and "0" in recorded and "\\x1b" in recorded,
          "the recording lacks the game's keys: %s" % recorded)
    check(not {"r", "R", "d", "D"} & set(recorded), "the line mode's keys were recorded: %s" % recorded)
    scratch = tempfile.mkdtemp(prefix="dravenix-rec-")
    try:
        path = os.path.join(scratch, "lines.rec")
        with open(path, "w") as f:
            f.write(recording)
        status, pane = in_tmux("%s --replay %s --speed 0" % (native, path))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    check(status == 0, "the terminal replay ended with status %d:\n%s" % (status, pane))
    check(len(closing) >= 2, "no closing text in the page")
    for line in closing:
        check(line in pane, "the terminal's replay lacks the page's closing line %r:\n%s" % (line, pane))
    print("%d lines said, keys recorded %s, replayed in the full screen to the same closing text" % (said, recorded))


TESTS = {f.__name__: f for f in (live_region_follows_turns, toggle_remembered, lines_recording_in_the_terminal)}

if __name__ == "__main__":
    site, native, name = sys.argv[1:4]
    TESTS[name](site, native)
