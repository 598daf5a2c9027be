"""Every game kept by the page, in headless Chromium: the hall of fame after
two games, a game as a link both ways between the page and the terminal
game, damaged links, a storage the browser refuses, and a game cut off by a
reload then continued.

    kept_games_test.py SITE_FOLDER NATIVE_GAME TEST_NAME

The tests that cross with the terminal game are skipped (status 77) when it
is missing, unless DRAVENIX_WEB_NATIVE_REQUIRED=1 makes that a failure.
"""

import json
import os
import re
import subprocess
import sys
import tempfile
import shutil

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_session import PageSession  # noqa: E402
from web_page_test import (ESCAPE, RACE_AND_QUIT, SPACE, WHOLE_RECORDING, check, closing_lines, digit,  # noqa: E402
                           need_native, play_to_the_end, to_the_prompt)

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..")
# A released three-lap race: a score of 4,050, and 244 turns.
RELEASED = os.path.join(SOURCE, "tests", "journal", "released", "1.0.0", "three_laps.rec")

KEPT = "dravenixPage.kept"
HALL_ROWS = ("Array.from(document.querySelectorAll('#hall tr[data-id]'))"
             ".map(r => [r.dataset.id, ...Array.from(r.cells).slice(0, 7).map(c => c.textContent)])")


def native_run(native, *args):
    return subprocess.run([native, *args], capture_output=True, text=True, timeout=60)


def verified(native, recording):
    """What the terminal game's --verify --json proves of a recording."""
    scratch = tempfile.mkdtemp(prefix="dravenix-verify-")
    try:
        path = os.path.join(scratch, "game.rec")
        with open(path, "w") as f:
            f.write(recording)
        done = native_run(native, "--verify", "--json", path)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    check(done.returncode == 0, "the terminal game does not verify the page's recording: " + done.stdout + done.stderr)
    return json.loads(done.stdout)


def kept_text(page, game_id):
    return page.evaluate("new Promise(r => { const o = indexedDB.open('dravenix'); o.onsuccess = () => {"
                         " const q = o.result.transaction('games').objectStore('games').get(%s);"
                         " q.onsuccess = () => r(q.result && q.result.text); }; })" % json.dumps(game_id))


def open_link(page, fragment):
    """The page loaded afresh with the link (not only its fragment changed)."""
    page.command("Page.navigate", {"url": "about:blank"})
    page.wait_for("location.href === 'about:blank'")
    page.command("Page.navigate", {"url": page.base + "index.html?speed=0" + fragment})


# A kept game's end raised by 1,000 points, and its summary by more.
EDIT_KEPT = """new Promise(done => { const o = indexedDB.open('dravenix'); o.onsuccess = () => {
  const games = o.result.transaction('games', 'readwrite').objectStore('games');
  const q = games.get(%s);
  q.onsuccess = () => {
    const game = q.result;
    const edited = game.text.replace(/^end (\\d+)/m, (line, score) => 'end ' + (Number(score) + 1000));
    const changed = edited !== game.text;
    game.text = edited;
    game.summary.score = 99999;
    games.put(game).onsuccess = () => done(changed);
  };
}; })"""


def game_ended(page, count):
    page.wait_for("dravenixPage.state === 'ended' && %s.endedGames === %d" % (KEPT, count), timeout=60)


def hall_after_two_games(site, native):
    """Two games in the page stand in the hall of fame as their recordings
    prove them, the earlier first at the same score, and are still there
    after a reload."""
    need_native(native)
    # The first quits at car selection on car 1; the second races car 2 and
    # quits at the prompt: both score nothing, so the earlier goes first.
    games = [[("x", "KeyX", "x"), ESCAPE], [("x", "KeyX", "x"), digit("2")] + RACE_AND_QUIT[1:]]
    with PageSession(site) as page:
        page.open("?seed=501")
        page.wait_for(KEPT + ".storage")
        check(page.evaluate(KEPT + ".storage") == "IndexedDB", "the page keeps nothing in IndexedDB")
        check(page.evaluate("document.getElementById('seed-line').textContent").startswith("Seed 501"),
              "the seed is not shown on the page")
        page.evaluate("document.getElementById('copy-seed').click()")
        page.wait_for(KEPT + ".shared")
        check(page.evaluate(KEPT + ".shared") == page.base + "index.html?seed=501",
              "the seed's link is " + page.evaluate(KEPT + ".shared"))
        play_to_the_end(page, games[0])
        game_ended(page, 1)
        page.evaluate("document.getElementById('again').click()")
        page.wait_for("dravenixPage.games === 2 && dravenixPage.state === 'playing'")
        play_to_the_end(page, games[1])
        game_ended(page, 2)
        second_closing = closing_lines(page.rows())
        rows = page.evaluate(HALL_ROWS)
        check(len(rows) == 2, "the hall of fame does not hold both games: %s" % rows)
        expected = []
        for game_id, *cells in rows:
            recording = kept_text(page, game_id)
            check(WHOLE_RECORDING.match(recording or ""), "the kept game %s is no whole recording" % game_id)
            proof = verified(native, recording)
            expected.append([proof["score"], proof["turns"], proof["trackName"], proof["car"]])
            check(cells[1] == "{:,}".format(proof["score"]) and cells[3] == proof["trackName"]
                  and cells[4] == proof["car"] and cells[6] == "501",
                  "the panel's row %s is not what the recording proves: %s" % (cells, proof))
        check([cells[2] for _, *cells in rows] == ["quit with Escape", "quit with Escape"],
              "the endings are not both a quit: %s" % rows)
        # The earlier game (no turn raced) before the later one.
        check(expected[0][1] == 0 and expected[1][1] > 0, "not the earlier game first: %s" % expected)
        check(rows[0][5] != rows[1][5], "car 1 and car 2 read the same in the panel: %s" % rows)
        # Download gives the kept recording; Watch replays it on the canvas.
        second = "document.querySelector('#hall tr[data-id=\"%s\"]')" % rows[1][0]
        check(page.evaluate("fetch(%s.querySelector('a.download').href).then(r => r.text())" % second)
              == kept_text(page, rows[1][0]), "Download gives another recording than the one kept")
        page.evaluate("document.getElementById('speed').value = '0'; %s.querySelector('.watch').click()" % second)
        page.wait_for("dravenixPage.games === 3 && dravenixPage.state === 'ended'", timeout=60)
        check(page.evaluate("dravenixPage.status") == 0 and closing_lines(page.rows()) == second_closing,
              "Watch does not replay the second game to its closing text")
        check(len(page.evaluate(HALL_ROWS)) == 2, "watching a game kept another one")
        page.open("?seed=501")
        page.wait_for(KEPT + ".state === 'ready'")
        check(page.evaluate(HALL_ROWS) == rows, "the hall of fame changed with a reload")
        # The second game edited in the storage, its recording and what was
        # said of it: on the next visit it stands nowhere.
        check(page.evaluate(EDIT_KEPT % json.dumps(rows[1][0])), "the kept recording has no end to edit")
        page.open("?seed=501")
        page.wait_for(KEPT + ".state === 'ready'")
        check(page.evaluate(HALL_ROWS) == rows[:1], "an edited game stands in the hall of fame: %s"
              % page.evaluate(HALL_ROWS))
        check("1 kept game did not prove itself" in page.evaluate("document.getElementById('kept-note').textContent"),
              "the edited game is not said to be damaged")
        # ?daily plays the seed the terminal game gives today's daily games
        # (a UTC day turning over between the two is not worth guarding).
        data = tempfile.mkdtemp(prefix="dravenix-daily-")
        try:
            told = subprocess.run([native, "--scores", "--daily"], capture_output=True, text=True, timeout=60,
                                  env=dict(os.environ, XDG_DATA_HOME=data)).stdout
        finally:
            shutil.rmtree(data, ignore_errors=True)
        daily = re.search(r"\((\d+)\)", told).group(1)
        page.open("?daily")
        page.press("x", "KeyX", "x")
        page.wait_for(KEPT + ".saves > 0")
        check(page.evaluate("document.getElementById('seed-line').textContent")
              .startswith("Seed %s (today's daily seed)" % daily), "?daily does not play seed " + daily)
        check(page.evaluate("dravenixPage.arguments").count("--seed") == 1, "not one seed for the daily game")
    for place, (game_id, *cells) in enumerate(rows, 1):
        print("  ".join(cells))


def link_both_ways(site, native):
    """A link the page makes replays in a fresh browser to the same closing
    text and is read by the terminal game's --from-link; a link the terminal
    game makes replays in the page."""
    need_native(native)
    with PageSession(site) as page:
        page.open("?seed=4242")
        play_to_the_end(page, RACE_AND_QUIT)
        game_ended(page, 1)
        closing = closing_lines(page.rows())
        recording = page.evaluate("dravenixPage.recording")
        page.evaluate("document.querySelector('#hall .copy-link').click()")
        page.wait_for(KEPT + ".shared")
        link = page.evaluate(KEPT + ".shared")
        check(page.evaluate("document.getElementById('shared').value") == link, "the link is not shown to copy")
    fragment = link[link.index("#"):]
    check(fragment.startswith("#dvx1."), "not a game link: " + link)
    back = native_run(native, "--from-link", link)
    check(back.returncode == 0, "the terminal game cannot read the page's link: " + back.stderr)
    check(back.stdout == recording, "the terminal game reads another recording out of the page's link")
    with PageSession(site) as fresh:
        open_link(fresh, fragment)
        fresh.wait_for("window.dravenixPage && dravenixPage.state === 'ended'", timeout=60)
        check(fresh.evaluate("dravenixPage.status") == 0, "the link's replay failed")
        check(closing_lines(fresh.rows()) == closing, "the link replays to another closing text:\n%s\n%s"
              % (closing, closing_lines(fresh.rows())))
        check(fresh.evaluate(KEPT + ".linkRecording") == recording, "the page rebuilt another recording")
        # The terminal game's link of a released three-lap race.
        with open(RELEASED) as f:
            released = f.read()
        made = native_run(native, "--link", RELEASED)
        check(made.returncode == 0, made.stderr)
        open_link(fresh, made.stdout.strip())
        fresh.wait_for("window.dravenixPage && dravenixPage.kept.linkRecording !== undefined"
                       " && dravenixPage.state === 'ended'", timeout=90)
        check(fresh.evaluate("dravenixPage.status") == 0, "the terminal game's link did not replay")
        check(fresh.evaluate(KEPT + ".linkRecording") == released,
              "the page rebuilt the terminal game's link into another recording")
        same = fresh.evaluate("DravenixLink.linkFor(%s)" % json.dumps(
            "".join(line for line in released.splitlines(True) if not line.startswith("p "))))
    print("page link %d characters, %s; native link of three_laps.rec %d characters, the page's for it %d (%s)"
          % (len(fragment), "read back by --from-link", len(made.stdout.strip()), len(same),
             "the same text" if same == made.stdout.strip() else "another deflate, the same recording"))


def damaged_links(site, native):
    """A link cut short, damaged, of an edited game or of no game at all says
    so over the picture, and no game starts."""
    with PageSession(site) as page:
        page.open("?seed=77")
        play_to_the_end(page, [("x", "KeyX", "x"), digit("0"), digit("5"), ESCAPE])
        game_ended(page, 1)
        page.evaluate("document.querySelector('#hall .copy-link').click()")
        page.wait_for(KEPT + ".shared")
        fragment = page.evaluate(KEPT + ".shared.slice(" + KEPT + ".shared.indexOf('#'))")
        recording = page.evaluate("dravenixPage.recording")
        stripped = "".join(line for line in recording.splitlines(True) if not line.startswith("p "))
        # The score at the end raised by one: the recording no longer proves itself.
        end = stripped.rstrip("\n").rsplit("\n", 1)[1].split(" ")
        edited = stripped[:stripped.rindex("\nend ") + 1] + " ".join([end[0], str(int(end[1]) + 1), end[2]]) + "\n"
        edited_link = page.evaluate("DravenixLink.linkFor(%s)" % json.dumps(edited))
        middle = len(fragment) // 2
        swapped = fragment[:middle] + ("A" if fragment[middle] != "A" else "B") + fragment[middle + 1:]
        cases = [
            ("cut in half", fragment[:middle], "cut"),
            ("its last characters lost", fragment[:-3], "cut"),
            ("a character changed", swapped, ""),
            ("a character no link holds", fragment[:middle] + "!" + fragment[middle + 1:], "characters"),
            ("an edited game", edited_link, ""),
            ("of no game", "#dvx1.", "cut"),
        ]
        for name, link, words in cases:
            open_link(page, link)
            page.wait_for("window.dravenixPage && dravenixPage.state === 'link-failed'", timeout=30)
            said = page.evaluate("document.getElementById('notice').hidden ? '' : "
                                 "document.getElementById('notice').textContent")
            check(said.startswith("This link to a game cannot be replayed: ") and words in said,
                  "%s: the page said %r" % (name, said))
            check(page.evaluate("dravenixPage.paints") == 0, "%s: a game started" % name)
            check(page.evaluate("!document.getElementById('again').hidden"), "%s: no new game offered" % name)
            print("%s: %s" % (name, said))


REFUSE_INDEXED_DB = """
Object.defineProperty(window, 'indexedDB', { get() { throw new DOMException('blocked', 'SecurityError'); } });
"""
REFUSE_STORAGE = REFUSE_INDEXED_DB + """
Object.defineProperty(window, 'localStorage', { get() { throw new DOMException('blocked', 'SecurityError'); } });
"""
# A storage that opens, then has no room for a game.
FULL_STORAGE = """
const put = IDBObjectStore.prototype.put;
IDBObjectStore.prototype.put = function (value, ...rest) {
  if (value && value.id === 'probe') return put.call(this, value, ...rest);
  throw new DOMException('full', 'QuotaExceededError');
};
"""


def storage_refused(site, native):
    """With the browser's storage refused or full, the game plays to its
    closing text and the panel says that nothing was kept; with IndexedDB
    alone refused, the game is kept in localStorage."""
    def script(source):
        return lambda page: page.command("Page.addScriptToEvaluateOnNewDocument", {"source": source})

    cases = [
        ("refused", script(REFUSE_STORAGE), "none", "Nothing is kept: the browser refuses", 0),
        ("full", script(FULL_STORAGE), "IndexedDB", "This game is not kept: the browser's storage is full", 0),
        ("IndexedDB refused", script(REFUSE_INDEXED_DB), "localStorage", "", 1),
    ]
    for name, make, storage, said_first, rows in cases:
        with PageSession(site) as page:
            make(page)
            page.open("?seed=31")
            page.wait_for(KEPT + ".storage")
            check(page.evaluate(KEPT + ".storage") == storage,
                  "%s: the page keeps in %s" % (name, page.evaluate(KEPT + ".storage")))
            play_to_the_end(page, RACE_AND_QUIT)
            check(len(closing_lines(page.rows())) >= 2, "%s: no closing text" % name)
            check(page.evaluate("dravenixPage.status") == 0, "%s: the game did not end normally" % name)
            if storage != "none":
                game_ended(page, 1)
            said = page.evaluate("document.getElementById('kept-note').textContent")
            check(said.startswith(said_first), "%s: the panel said %r" % (name, said))
            check(len(page.evaluate(HALL_ROWS)) == rows, "%s: %d games in the hall of fame" % (name, rows))
            if rows:
                page.open("?seed=31")
                page.wait_for(KEPT + ".state === 'ready'")
                check(len(page.evaluate(HALL_ROWS)) == rows, "%s: the game kept is lost with a reload" % name)
            print("%s: %s" % (name, said or "kept in " + storage))


def reload_then_continue(site, native):
    """A reload in the middle of a race leaves the game unfinished; the page
    offers it, and continued it reaches the closing text the same keys reach
    in one go, and stands in the hall of fame."""
    keys = [("x", "KeyX", "x"), digit("3")] + RACE_AND_QUIT[1:]
    with PageSession(site) as page:
        page.open("?seed=4242")
        play_to_the_end(page, keys)
        game_ended(page, 1)
        whole = closing_lines(page.rows())
        page.open("?seed=4242")
        page.wait_for(KEPT + ".state === 'ready'")
        check(page.evaluate("document.getElementById('unfinished').hidden"), "a finished game offered to continue")
        for key in keys[:4]:
            page.press(*key)
        to_the_prompt(page, lambda: page.press(*SPACE))
        page.wait_for("%s.saves > 0" % KEPT)
        before = page.rows()
        page.open("?seed=4242")
        page.wait_for(KEPT + ".state === 'ready' && !document.getElementById('unfinished').hidden")
        offered = page.evaluate("document.getElementById('unfinished').textContent")
        check("seed 4242" in offered and "Harbor Raceline" in offered, "the offer says %r" % offered)
        page.evaluate("document.getElementById('continue').click()")
        page.wait_for("dravenixPage.games === 2 && dravenixPage.state === 'playing' && dravenixPage.paints > 0")
        page.settle()
        to_the_prompt(page, lambda: page.press(*SPACE))
        check(page.rows() == before, "the continued game does not stand where the reload left it")
        for key in keys[4:]:
            to_the_prompt(page, lambda: page.press(*SPACE))
            page.press(*key)
        game_ended(page, 1)
        check(closing_lines(page.rows()) == whole, "the continued game ends otherwise:\n%s\n%s"
              % (whole, closing_lines(page.rows())))
        check(len(page.evaluate(HALL_ROWS)) == 2, "the continued game is not in the hall of fame")
        check(page.evaluate("document.getElementById('unfinished').hidden"), "the continued game is still offered")
        print("continued after a reload to: " + " / ".join(whole))


TESTS = {f.__name__: f for f in (hall_after_two_games, link_both_ways, damaged_links, storage_refused,
                                 reload_then_continue)}

if __name__ == "__main__":
    site, native, name = sys.argv[1:4]
    TESTS[name](site, native)
