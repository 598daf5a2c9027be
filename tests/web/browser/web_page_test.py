"""The page in headless Chromium: pixels, keys, a whole game, recordings both
ways between the page and the terminal game, and the touch pad.

    web_page_test.py SITE_FOLDER NATIVE_GAME TEST_NAME

NATIVE_GAME is the terminal game of a native build (the recording tests
replay and record with it under tmux); they are skipped (status 77) when it
is missing, unless DRAVENIX_WEB_NATIVE_REQUIRED=1 (as in CI) makes that a
failure.
"""

import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time

# Run from the source tree: no __pycache__ folders left in it.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_session import PALETTE, PageSession  # noqa: E402

SKIPPED = 77


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


def read_font(site):
    with open(os.path.join(site, "font.bin"), "rb") as f:
        data = f.read()
    check(data[:4] == b"DRVF", "font.bin has no DRVF mark")
    width, height = data[4], data[5]
    rows = struct.unpack("<%dI" % (256 * height), data[6:6 + 4 * 256 * height])
    return width, height, rows


def text_of(rows):
    return "\n".join(row.rstrip() for row in rows).strip("\n")


# Keys as a keyboard types them: (key, code, text).
def digit(d):
    return (d, "Digit" + d, d)


ESCAPE = ("Escape", "Escape", None)
SPACE = (" ", "Space", " ")


def check_pixels(page, glyph_rows, width, height):
    """Every pixel of the canvas is one of the 16 colours, at a whole scale,
    and each cell reads back as the glyph and colours the game put there.
    Gives the scale and the cells."""
    # Cells and pixels in one go, so that the blinking prompt cannot change
    # between them.
    value = page.evaluate(
        "(() => { const c = document.getElementById('screen');"
        " const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;"
        " let s = ''; for (let i = 0; i < d.length; i += 32768) "
        "s += String.fromCharCode.apply(null, d.subarray(i, i + 32768));"
        " return [c.width, c.height, btoa(s), dravenixPage.cells()]; })()")
    import base64
    canvas_width, canvas_height, pixels, cells = value[0], value[1], base64.b64decode(value[2]), value[3]
    scale = canvas_width // (80 * width)
    check(scale >= 1 and canvas_width == 80 * width * scale and canvas_height == 25 * height * scale,
          "canvas %dx%d is not a whole scale of 720x400" % (canvas_width, canvas_height))
    palette = {bytes(c) + b"\xff": i for i, c in enumerate(PALETTE)}
    colour_at = []
    for i in range(0, len(pixels), 4):
        colour = palette.get(pixels[i:i + 4])
        if colour is None:
            fail("pixel %d is %s, none of the 16 colours" % (i // 4, pixels[i:i + 4].hex()))
        colour_at.append(colour)
    patterns = {}
    for glyph in range(256):
        patterns.setdefault(tuple(glyph_rows[glyph * height:(glyph + 1) * height]), glyph)
    wrong = []
    for index, cell in enumerate(cells):
        glyph, fore, back = cell & 0xFF, (cell >> 8) & 15, (cell >> 12) & 15
        x0, y0 = (index % 80) * width * scale, (index // 80) * height * scale
        bits = []
        for y in range(height):
            row = 0
            for x in range(width):
                # Every device pixel of the dot, not only its corner.
                dots = {colour_at[(y0 + y * scale + dy) * canvas_width + x0 + x * scale + dx]
                        for dy in range(scale) for dx in range(scale)}
                if len(dots) != 1:
                    wrong.append("cell %d: a blurred dot" % index)
                dot = dots.pop()
                if dot == fore and (fore != back):
                    row |= 1 << x
                elif dot != back and dot != fore:
                    wrong.append("cell %d: colour %d is neither %d nor %d" % (index, dot, fore, back))
            bits.append(row)
        expected = tuple(glyph_rows[glyph * height:(glyph + 1) * height])
        if fore != back and tuple(bits) != expected:
            wrong.append("cell %d: glyph %d read back as %s" % (index, glyph, patterns.get(tuple(bits), "nothing")))
    check(not wrong, "at scale %d: %s" % (scale, "; ".join(wrong[:5])))
    return scale, cells


def title_pixels(site, native):
    """The title's pixels, once the prompt has blinked (each blink paints its
    own cells), and again at another scale after the window has grown (the
    whole canvas drawn afresh, the blinks with it)."""
    width, height, glyph_rows = read_font(site)
    check((width, height) == (9, 16), "cells of %dx%d, not 9x16" % (width, height))
    # Wide enough beside the help for whole-number scales.
    with PageSession(site, 1800, 1000) as page:
        page.open("?seed=5")
        page.wait_for("dravenixPage.paints >= 3")
        scale, cells = check_pixels(page, glyph_rows, width, height)
        check(scale >= 2, "scale %d, not >= 2 in a 1800x1000 window" % scale)
        page.command("Emulation.setDeviceMetricsOverride", {"width": 2400, "height": 1500,
                                                             "deviceScaleFactor": 1, "mobile": False})
        page.wait_for("document.getElementById('screen').width === 720 * %d" % (scale + 1))
        larger, _ = check_pixels(page, glyph_rows, width, height)
    rows = ["".join(chr(c & 0xFF) for c in cells[r * 80:(r + 1) * 80]) for r in range(25)]
    lit = sum(1 for c in cells if c & 0xFF not in (32, 0))
    check(lit > 200, "the title shows only %d glyphs" % lit)
    # The line glyphs fill the ninth column; the others leave it blank.
    check(all((glyph_rows[g * 16 + y] >> 8) & 1 == (glyph_rows[g * 16 + y] >> 7) & 1
              for g in range(192, 224) for y in range(16)), "a line glyph's ninth column differs from its eighth")
    check(all((glyph_rows[g * 16 + y] >> 8) & 1 == 0 for g in list(range(0, 192)) + list(range(224, 256))
              for y in range(16)), "a glyph outside 192..223 has its ninth column lit")
    print("title: %d glyphs at scale %d, then %d, every pixel in the palette" % (lit, scale, larger))
    print(text_of(rows))


LOWER_ROWS = "dravenixPage.cells().slice(20 * 80).map(c => String.fromCharCode(c & 255)).join('')"


def to_the_prompt(page, space):
    """Goes on through the race's messages (`space` types Space) until the
    command prompt is back: keys typed while the cars move go to them."""
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        lower = page.evaluate("dravenixPage.state === 'ended' ? 'ENTER COMMAND' : " + LOWER_ROWS)
        if "ENTER COMMAND" in lower:
            return
        if "Spacebar" in lower:
            space()
        time.sleep(0.05)
    fail("the command prompt never came back")


def play_to_the_end(page, keys):
    raced = False
    for key, code, text in keys:
        if raced:
            to_the_prompt(page, lambda: page.press(*SPACE))
        page.press(key, code, text)
        raced = raced or key == "0"
    page.wait_for("dravenixPage.state === 'ended'")


# From the title: any key, begin the race with the selected car, three turns
# (faster, the same lane and speed, lane up), then Escape at the prompt.
RACE_AND_QUIT = [("x", "KeyX", "x"), digit("0"), digit("6"), digit("5"), digit("8"), ESCAPE]


def keys_reach_the_game(site, native):
    """Typed keys drive the game (the keypad with Num Lock off too), and the
    keys a browser would use for itself stay on the page."""
    with PageSession(site) as page:
        page.open("?seed=9")
        page.evaluate("window.kept = []; document.addEventListener('keydown', e => kept.push([e.key, e.defaultPrevented]));"
                      "history.pushState({}, '', location.href + '&second=1'); window.startUrl = location.href; 0")
        title = page.rows()
        page.press("q", "KeyQ", "q")
        selection = page.rows()
        check(selection != title, "a key on the title did not lead on")
        # Backspace and Space: taken by the game, not the browser's.
        page.press("Backspace", "Backspace")
        page.press(" ", "Space", " ")
        time.sleep(0.2)
        kept = page.evaluate("kept")
        check(["Backspace", True] in kept and [" ", True] in kept, "the page let the browser have %s" % kept)
        check(page.evaluate("location.href === startUrl"), "Backspace took the page back")
        # Num Lock off: the keypad's 0 types "Insert"; it still begins the race.
        page.press("Insert", "Numpad0")
        page.wait_for("dravenixPage.cells().some((c, i) => i >= 24 * 80 && (c & 255) === 62)", timeout=10)
        race = page.rows()
        check(race != selection, "the keypad's 0 with Num Lock off did not begin the race")
        check("ENTER COMMAND" in "".join(race), "no command prompt after the keypad's 0:\n" + text_of(race))
        print(text_of(race))


def whole_game(site, native):
    """A scripted game to its closing text, which stays; then another game."""
    with PageSession(site) as page:
        page.open("?seed=31")
        play_to_the_end(page, RACE_AND_QUIT)
        closing = page.rows()
        time.sleep(0.3)
        check(page.rows() == closing, "the closing text did not stay")
        check(len(text_of(closing)) > 40, "no closing text:\n" + text_of(closing))
        check(page.evaluate("!document.getElementById('again').hidden"), "no play-again button")
        check(page.evaluate("!document.getElementById('download').hidden"), "no recording to download")
        page.evaluate("document.getElementById('again').click()")
        page.wait_for("dravenixPage.games === 2 && dravenixPage.state === 'playing'")
        page.wait_for("dravenixPage.cells().filter(c => (c & 255) !== 32).length > 200")
        check(page.rows() != closing, "play again left the closing text")
        print(text_of(closing))


def tmux(socket, *args):
    return subprocess.run(["tmux", "-S", socket, "-f", "/dev/null", *args], capture_output=True, text=True)


def in_tmux(command, keys=(), timeout=60):
    """Runs the terminal game in an 80x25 tmux pane; returns (status, pane text)."""
    scratch = tempfile.mkdtemp(prefix="dravenix-tmux-")
    # In the scratch folder, so that its removal takes the socket too (a
    # killed server leaves its socket file behind).
    socket = os.path.join(scratch, "tmux")
    status_file = os.path.join(scratch, "status")
    try:
        shell = "%s; echo $? > %s; sleep 600" % (command, status_file)
        started = tmux(socket, "new-session", "-d", "-x", "80", "-y", "25", "env", "TERM=xterm-256color",
                       "LANG=C.UTF-8", "sh", "-c", shell)
        check(started.returncode == 0, "tmux: " + started.stderr)
        time.sleep(0.5)
        for key in keys:
            tmux(socket, "send-keys", "-t", "0", key)
            time.sleep(0.3)
        deadline = time.monotonic() + timeout
        while not os.path.exists(status_file) or os.path.getsize(status_file) == 0:
            check(time.monotonic() < deadline, "the terminal game never ended:\n" +
                  tmux(socket, "capture-pane", "-p", "-t", "0").stdout)
            time.sleep(0.1)
        time.sleep(0.2)
        pane = tmux(socket, "capture-pane", "-p", "-t", "0").stdout
        with open(status_file) as f:
            return int(f.read().strip()), pane
    finally:
        tmux(socket, "kill-server")
        shutil.rmtree(scratch, ignore_errors=True)


def closing_lines(rows):
    return [row.strip() for row in rows if row.strip()]


def need_native(native):
    if os.access(native, os.X_OK):
        return
    if os.environ.get("DRAVENIX_WEB_NATIVE_REQUIRED") == "1":
        fail("no native game at %s (build the test preset first)" % native)
    print("skipped: no native game at %s (build the test preset first)" % native)
    sys.exit(SKIPPED)


# A whole recording of this journal format: its header, and the game's end
# with the score and the closing screen's digest as its last line.
WHOLE_RECORDING = re.compile(r"dravenix-journal 2 dravenix \S+\n(.*\n)*end -?\d+ [0-9a-f]{8}\n\Z")


def page_recording_in_the_terminal(site, native):
    """A game recorded in the page replays in the terminal game, held to
    every checkpoint the page wrote."""
    need_native(native)
    with PageSession(site) as page:
        page.open("?seed=4242")
        play_to_the_end(page, RACE_AND_QUIT)
        closing = closing_lines(page.rows())
        # The file the download link gives.
        recording = page.evaluate("fetch(document.getElementById('download').href).then(r => r.text())")
        check(page.evaluate("dravenixPage.recording") == recording, "the download differs from the recording")
    check(WHOLE_RECORDING.match(recording), "not a whole recording:\n" + recording[:200] + "\n...\n" + recording[-80:])
    check(re.search(r"^p [0-9a-f]{8}$", recording, re.M) and re.search(r"^r ", recording, re.M),
          "no checkpoint at a prompt or at the race's end:\n" + recording)
    scratch = tempfile.mkdtemp(prefix="dravenix-rec-")
    try:
        path = os.path.join(scratch, "page.rec")
        with open(path, "w") as f:
            f.write(recording)
        status, pane = in_tmux("%s --replay %s --speed 0" % (native, path))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    check(status == 0, "the terminal replay ended with status %d:\n%s" % (status, pane))
    for line in closing:
        check(line in pane, "the terminal's replay lacks the page's closing line %r:\n%s" % (line, pane))
    print("%d bytes recorded in the page, replayed by the terminal game to the same closing text" % len(recording))


def terminal_recording_in_the_page(site, native):
    """A game recorded by the terminal game replays in the page."""
    need_native(native)
    scratch = tempfile.mkdtemp(prefix="dravenix-rec-")
    try:
        path = os.path.join(scratch, "terminal.rec")
        status, pane = in_tmux("%s --seed 777 --record %s" % (native, path),
                               keys=["x", "0", "6"] + ["Space"] * 4 + ["5"] + ["Space"] * 4 + ["8"] + ["Space"] * 4 + ["Escape"])
        check(status == 0, "the terminal game ended with status %d:\n%s" % (status, pane))
        with open(path, "rb") as f:
            recording = f.read()
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    with PageSession(site) as page:
        page.put("terminal.rec", recording)
        page.command("Page.navigate", {"url": page.base + "index.html?replay=terminal.rec&speed=0"})
        page.wait_for("window.dravenixPage && dravenixPage.state === 'ended'", timeout=60)
        check(page.evaluate("dravenixPage.status") == 0, "the page's replay failed: " +
              page.evaluate("document.getElementById('status').textContent"))
        check(page.evaluate("document.getElementById('status').textContent") == "",
              "the page said: " + page.evaluate("document.getElementById('status').textContent"))
        closing = closing_lines(page.rows())
    check(len(closing) >= 2, "no closing text in the page")
    for line in closing:
        check(line in pane, "the page's replay shows %r, which the terminal game did not:\n%s" % (line, pane))
    print("%d bytes recorded by the terminal game, replayed in the page to the same closing text" % len(recording))


def replay_pause(site, native):
    """The page replays its own recording at the speed asked for; Pause holds
    the replay on its screen until Go on, and it ends on the game's closing
    text."""
    with PageSession(site) as page:
        page.open("?seed=808")
        play_to_the_end(page, RACE_AND_QUIT)
        closing = page.rows()
        recording = page.evaluate("dravenixPage.recording").encode()
        page.put("own.rec", recording)
        page.command("Page.navigate", {"url": page.base + "index.html?replay=own.rec&speed=1"})
        page.wait_for("window.dravenixPage && dravenixPage.state === 'playing' && dravenixPage.paints > 0")
        check(page.evaluate("document.getElementById('speed').value") == "1", "the speed asked for is not shown")
        # Into the race, where the recorded waits hold the replay back.
        page.wait_for("dravenixPage.cells().some((c, i) => i >= 24 * 80 && (c & 255) === 62)", timeout=30)
        page.evaluate("document.getElementById('pause').click()")
        check(page.evaluate("document.getElementById('pause').textContent") == "Go on", "Pause did not say Go on")
        page.settle()
        held = page.rows()
        time.sleep(1.5)
        check(page.evaluate("dravenixPage.state") == "playing" and page.rows() == held,
              "the paused replay went on:\n" + text_of(held) + "\n----\n" + text_of(page.rows()))
        page.evaluate("document.getElementById('pause').click()")
        page.wait_for("dravenixPage.state === 'ended'", timeout=60)
        check(page.evaluate("dravenixPage.status") == 0, "the replay failed: " +
              page.evaluate("document.getElementById('status').textContent"))
        check(page.rows() == closing, "the replay ended elsewhere:\n" + text_of(page.rows()))
        check(page.evaluate("document.getElementById('pause').hidden"), "Pause is still offered after the replay")
    print("replayed %d bytes at 1x, held while paused, to the same closing text" % len(recording))


def touch_pad(site, native):
    """The pad's buttons give the same game as the same keys typed."""
    buttons = [("Space", None), ("0", digit("0")), ("6", digit("6")), ("G", ("g", "KeyG", "g")),
               ("5", digit("5")), ("8", digit("8")), ("Esc", ESCAPE)]
    screens = {}
    for way in ("keys", "pad"):
        with PageSession(site) as page:
            page.open("?seed=55&pad=1")
            check(page.evaluate("!document.getElementById('pad').hidden"), "no pad with ?pad=1")
            def give(label, key):
                if way == "keys":
                    page.press(*(key or SPACE))
                    return
                box = page.evaluate(
                    "(() => { const b = [...document.querySelectorAll('#pad button')]"
                    ".find(b => b.textContent === %s); const r = b.getBoundingClientRect();"
                    " return [r.x + r.width / 2, r.y + r.height / 2]; })()" % json.dumps(label))
                for kind in ("mousePressed", "mouseReleased"):
                    page.command("Input.dispatchMouseEvent", {"type": kind, "x": box[0], "y": box[1],
                                                              "button": "left", "clickCount": 1})
                page.settle()

            for label, key in buttons:
                if label not in ("Space", "0"):
                    to_the_prompt(page, lambda: give("Space", None))
                give(label, key)
            page.wait_for("dravenixPage.state === 'ended'")
            # The keys the game read, as its recording holds them.
            keys = [line.split(" ")[1] for line in page.evaluate("dravenixPage.recording").splitlines()
                    if line.startswith("k ")]
            screens[way] = (page.rows(), keys)
    check(screens["keys"][1] == screens["pad"][1],
          "the pad gave the keys %s, the keyboard %s" % (screens["pad"][1], screens["keys"][1]))
    check("g" in screens["pad"][1] and "\\x1b" in screens["pad"][1], "the pad's G or Esc never reached the game")
    check(screens["keys"][0] == screens["pad"][0],
          "the pad's game ended elsewhere:\n%s\n----\n%s" % (text_of(screens["keys"][0]), text_of(screens["pad"][0])))
    print(text_of(screens["pad"][0]))


# The screenshot's pixels (a PNG, decoded by the browser itself) that are
# none of the 16 colours: how many, and the first few with where they are.
OFF_PALETTE = """(async png => {
  const image = await createImageBitmap(await (await fetch('data:image/png;base64,' + png)).blob(),
                                        {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
  const canvas = new OffscreenCanvas(image.width, image.height);
  const context = canvas.getContext('2d');
  context.drawImage(image, 0, 0);
  const d = context.getImageData(0, 0, image.width, image.height).data;
  const palette = new Set(%s.map(([r, g, b]) => (r << 16) | (g << 8) | b));
  let off = 0; const first = [];
  for (let i = 0; i < d.length; i += 4) {
    if (palette.has((d[i] << 16) | (d[i + 1] << 8) | d[i + 2])) continue;
    if (off++ < 3) first.push([(i / 4) %% image.width, Math.floor(i / 4 / image.width), d[i], d[i + 1], d[i + 2]]);
  }
  return [image.width, image.height, off, first];
})(%s)"""


def pixels_at_ratios(site, native):
    """What the screen shows (the page's screenshot, not the canvas's own
    pixels) holds only the 16 colours at device pixel ratios from 1 to 3, at
    whole scales and at filling ones, with the picture placed where its edge
    would fall between device pixels if centred plainly."""
    cases = [(1001, 601, 1), (1001, 601, 1.25), (1001, 601, 1.5), (1001, 601, 2), (1001, 601, 3),
             (1801, 1001, 1), (1333, 777, 1.5), (391, 845, 3)]
    with PageSession(site) as page:
        for width, height, ratio in cases:
            page.screen_size(width, height, ratio)
            page.open("?seed=12")
            page.press("x", "KeyX", "x")
            page.wait_for("dravenixPage.layout && dravenixPage.layout.ratio === %s" % ratio)
            time.sleep(0.2)
            box = page.evaluate("(() => { const r = document.getElementById('screen').getBoundingClientRect();"
                                " return [r.x, r.y, r.width, r.height]; })()")
            shot = page.command("Page.captureScreenshot", {"format": "png", "clip": {
                "x": box[0], "y": box[1], "width": box[2], "height": box[3], "scale": 1}})["data"]
            shot_width, shot_height, off, first = page.evaluate(OFF_PALETTE % (json.dumps(PALETTE), json.dumps(shot)))
            layout = page.evaluate("dravenixPage.layout")
            name = "%dx%d at %s (%s)" % (width, height, ratio, "filling" if layout["filling"] else "whole scale")
            check(off == 0, "%s: %d of %dx%d pixels on screen are none of the 16 colours, first %s"
                  % (name, off, shot_width, shot_height, first))
            print("%s: %dx%d device pixels, every one in the palette" % (name, shot_width, shot_height))


def keys_from_anywhere(site, native):
    """Keys typed with the focus elsewhere on the page still reach the game:
    after Tab moves it to the page's controls, and on a control clicked; a
    text field keeps its own keys; Shift+Tab comes back to the picture, and a
    ring shows the picture has the keys."""
    def tab(page, shift=False):
        params = {"key": "Tab", "code": "Tab", "windowsVirtualKeyCode": 9, "modifiers": 8 if shift else 0}
        page.command("Input.dispatchKeyEvent", {"type": "keyDown", **params})
        page.command("Input.dispatchKeyEvent", {"type": "keyUp", **params})

    focus = "(document.activeElement.id || document.activeElement.tagName)"
    ring = "getComputedStyle(document.getElementById('screen')).outlineStyle"
    with PageSession(site) as page:
        page.open("?seed=21&pad=1")
        check(page.evaluate(focus) == "screen", "the picture does not have the focus at start")
        check(page.evaluate(ring) != "none", "no ring round the picture that has the keys")
        tab(page)
        moved_to = page.evaluate(focus)
        check(moved_to != "screen", "Tab did not move the focus")
        check(page.evaluate(ring) == "none", "the ring stays on the picture with the focus on " + moved_to)
        title = page.rows()
        page.press("q", "KeyQ", "q")
        check(page.rows() != title, "with the focus on %s the key did not reach the game" % moved_to)
        # Tab on through the controls: a key at the calm toggle reaches it too.
        while page.evaluate(focus) != "calm":
            tab(page)
        selection = page.rows()
        page.press("2", "Digit2", "2")
        check(page.rows() != selection, "with the focus on the calm toggle the key 2 did not reach the game")
        # A text field of the page keeps what is typed in it.
        page.evaluate("(() => { const f = document.createElement('input'); f.id = 'field';"
                      " document.getElementById('games').append(f); f.focus(); })()")
        chosen = page.rows()
        page.press("1", "Digit1", "1")
        check(page.rows() == chosen and page.evaluate("document.getElementById('field').value") == "1",
              "a key typed in a text field went to the game")
        while page.evaluate(focus) != "screen":
            tab(page, shift=True)
        check(page.evaluate(ring) != "none", "no ring round the picture after Shift+Tab")
        page.press("1", "Digit1", "1")
        check(page.rows() != chosen, "after Shift+Tab back the key did not reach the game")
    print("keys reached the game from %s and from the calm toggle, not from a text field" % moved_to)


TESTS = {f.__name__: f for f in (title_pixels, keys_reach_the_game, whole_game, page_recording_in_the_terminal,
                                 terminal_recording_in_the_page, replay_pause, touch_pad, pixels_at_ratios,
                                 keys_from_anywhere)}

if __name__ == "__main__":
    site, native, name = sys.argv[1:4]
    TESTS[name](site, native)
