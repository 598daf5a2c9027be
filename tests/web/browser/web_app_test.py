"""The page as a web app: each failure said in one sentence over the
picture's place, the site kept by its service worker for offline play and
handed over to a newer site's worker, the calm setting remembered, and the
site served as the project serves it (precompressed, on 127.0.0.1 alone).

    web_app_test.py SITE_FOLDER TEST_NAME
"""

import gzip
import http.client
import os
import re
import shutil
import sys
import tempfile
import threading
import time

# Run from the source tree: no __pycache__ folders left in it.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_session import PageSession, serve_site  # noqa: E402
from web_page_test import ESCAPE, SPACE, check, digit, to_the_prompt  # noqa: E402

# The notice: shown or not, its text, and whether it lies over the picture's place.
NOTICE = """(() => {
  const shown = [...document.querySelectorAll('.notice')].find(n => n.offsetParent !== null);
  if (!shown) return [false, '', false];
  const n = shown.getBoundingClientRect(), s = document.getElementById('stage').getBoundingClientRect();
  return [true, shown.textContent, n.left >= s.left && n.right <= s.right && n.top >= s.top && n.bottom <= s.bottom];
})()"""


def failures(site):
    """No WebAssembly, scripts off, a page opened from a file, the game's
    code missing, a damaged recording: each says so over the picture's
    place, in a sentence that names what to do (and the player's file)."""
    def no_webassembly(page):
        page.command("Page.addScriptToEvaluateOnNewDocument", {"source": "delete window.WebAssembly"})
        page.command("Page.navigate", {"url": page.base + "index.html"})

    def scripts_off(page):
        page.command("Emulation.setScriptExecutionDisabled", {"value": True})
        page.command("Page.navigate", {"url": page.base + "index.html"})

    def from_a_file(page):
        page.command("Page.navigate", {"url": "file://" + os.path.join(page.served, "index.html")})

    def without(name):
        def remove(page):
            for file in (name, name + ".gz"):
                os.remove(os.path.join(page.served, file))
            page.command("Page.navigate", {"url": page.base + "index.html"})
        return remove

    def damaged_recording(page):
        page.open("?seed=2")
        path = os.path.join(page.scratch, "my race.rec")
        with open(path, "w") as f:
            f.write("dravenix-journal 2 dravenix 1.0.0\nseed 5\nk x 3\n")
        root = page.command("DOM.getDocument")["root"]["nodeId"]
        picker = page.command("DOM.querySelector", {"nodeId": root, "selector": "#picker"})["nodeId"]
        page.command("DOM.setFileInputFiles", {"files": [path], "nodeId": picker})

    cases = [
        ("no WebAssembly", no_webassembly, ["WebAssembly", "current"]),
        ("scripts off", scripts_off, ["scripts are off", "allow them"]),
        ("opened from a file", from_a_file, ["web server", "python3 -m http.server --bind 127.0.0.1"]),
        ("no dravenix.js", without("dravenix.js"), ["dravenix.js", "reload"]),
        ("no dravenix.wasm", without("dravenix.wasm"), ["dravenix.wasm", "reload"]),
        ("a damaged recording", damaged_recording, ["my race.rec cannot be replayed", "Choose another recording"]),
    ]
    for name, make, words in cases:
        with PageSession(site) as page:
            make(page)
            deadline = time.monotonic() + 20
            while True:
                shown, text, over = page.evaluate(NOTICE)
                if shown:
                    break
                check(time.monotonic() < deadline, "%s: nothing said on the page" % name)
                time.sleep(0.05)
            check(all(word in text for word in words), "%s: the page said %r, without %s" % (name, text, words))
            check("/replay.rec" not in text, "%s: the page names an inner path: %r" % (name, text))
            check(over, "%s: the sentence is not over the picture's place" % name)
            print("%s: %s" % (name, text))


def caches(page):
    return page.evaluate("caches.keys()")


def kept_files(page):
    return page.evaluate("caches.keys().then(k => Promise.all(k.map(n => caches.open(n).then(c => c.keys()))))"
                         ".then(all => all.flat().map(r => new URL(r.url).pathname.slice(1)).sort())")


def wait_until(what, test, timeout=30):
    deadline = time.monotonic() + timeout
    while not test():
        check(time.monotonic() < deadline, "never: " + what)
        time.sleep(0.1)


def worker_files(site):
    with open(os.path.join(site, "sw.js")) as f:
        text = f.read()
    return sorted(re.findall(r"'([^']+)'", re.search(r"const FILES = \[(.*)\];", text).group(1)))


def offline(site):
    """Visited once, the page starts with its server gone: the title comes up
    from the worker's cache, and a race plays to the closing text."""
    with PageSession(site) as page:
        page.open("?seed=8")
        wait_until("the worker controls the page",
                   lambda: page.evaluate("navigator.serviceWorker.controller !== null"))
        wait_until("the site is kept", lambda: kept_files(page) == worker_files(site))
        # What installs it: the manifest, and the icons it and the page name, all kept.
        manifest = page.evaluate("fetch(document.querySelector('link[rel=manifest]').href).then(r => r.json())")
        check(manifest["display"] in ("fullscreen", "standalone") and manifest["orientation"].startswith("landscape")
              and manifest["name"] == "Dravenix", "the manifest: %s" % manifest)
        icons = [icon["src"] for icon in manifest["icons"]] + page.evaluate(
            "[...document.querySelectorAll('link[rel~=icon]')].map(l => l.getAttribute('href'))")
        check("icon.svg" in icons and any(icon["sizes"] == "512x512" for icon in manifest["icons"]),
              "no SVG icon or none of 512 pixels: %s" % icons)
        check(all(icon in worker_files(site) for icon in icons), "icons the worker does not keep: %s" % icons)
        page.stop_serving()
        check(page.evaluate("fetch('not-kept.txt').then(() => 'fetched', () => 'offline')") == "offline",
              "the server still answers")
        page.open("?seed=8")
        title = page.rows()
        check("Press any key to begin" in "".join(title), "no title offline:\n" + "\n".join(title))
        page.press("x", "KeyX", "x")
        page.press(*digit("0"))
        for move in ("6", "5"):
            to_the_prompt(page, lambda: page.press(*SPACE))
            page.press(*digit(move))
        to_the_prompt(page, lambda: page.press(*SPACE))
        page.press(*ESCAPE)
        page.wait_for("dravenixPage.state === 'ended'")
        check(page.evaluate("dravenixPage.status") == 0, "the offline game failed")
        check("\nend " in page.evaluate("dravenixPage.recording"), "the offline game's recording has no end")
    print("offline: %d files kept, the title and a race with the server gone" % len(worker_files(site)))


def worker_handover(site):
    """A newer site's worker takes over from the older one: its cache alone
    is left, and the page it keeps (read with the server gone) is the new one."""
    with PageSession(site) as page:
        page.open("?seed=9")
        wait_until("the older worker controls the page",
                   lambda: page.evaluate("navigator.serviceWorker.controller !== null"))
        wait_until("the older site is kept", lambda: kept_files(page) == worker_files(site))
        older = caches(page)
        check(len(older) == 1, "caches at start: %s" % older)
        # The newer site: another page, and the worker of another version.
        worker = os.path.join(page.served, "sw.js")
        with open(worker) as f:
            text = f.read()
        newer = "dravenix-newer-site-0001"
        with open(worker, "w") as f:
            f.write(text.replace(older[0], newer))
        index = os.path.join(page.served, "index.html")
        with open(index) as f:
            text = f.read()
        with open(index, "w") as f:
            f.write(text.replace("</body>", '<p id="newer" hidden></p>\n</body>'))
        page.open("?seed=9")
        wait_until("the newer cache alone is left", lambda: caches(page) == [newer])
        wait_until("the newer worker controls the page", lambda: page.evaluate(
            "navigator.serviceWorker.controller !== null && navigator.serviceWorker.controller.state === 'activated'"))
        page.stop_serving()
        page.open("?seed=9")
        check(page.evaluate("document.getElementById('newer') !== null"),
              "with the server gone the page is the older one")
    print("handover: %s gave way to %s, whose page starts offline" % (older[0], newer))


def calm_remembered(site):
    """The calm toggle is kept across visits and the game is started calm."""
    with PageSession(site) as page:
        page.open("?seed=4")
        check(not page.evaluate("document.getElementById('calm').checked"), "calm is on at a first visit")
        check("--calm" not in page.evaluate("dravenixPage.arguments"), "the game was started calm")
        page.evaluate("document.getElementById('calm').click()")
        page.open("?seed=4")
        check(page.evaluate("document.getElementById('calm').checked"), "calm was forgotten at the next visit")
        check("--calm" in page.evaluate("dravenixPage.arguments"), "the game was not started calm")
    print("calm: remembered, and handed to the game")


def get(port, path, headers=None):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
    connection.request("GET", path, headers=headers or {})
    response = connection.getresponse()
    body = response.read()
    connection.close()
    return response.status, {k.lower(): v for k, v in response.getheaders()}, body


def site_served(site):
    """The project's server: on 127.0.0.1 alone, the precompressed file to a
    browser that takes gzip (never a stale one), the plain file otherwise,
    types the browser needs, and answers it checks again; and the built site
    carries a .gz for every file it keeps but the PNGs."""
    for name in worker_files(site) + ["sw.js"]:
        if name.endswith(".png"):
            continue
        packed = os.path.join(site, name + ".gz")
        check(os.path.isfile(packed), "no %s.gz in the site" % name)
        with open(os.path.join(site, name), "rb") as plain, gzip.open(packed) as unpacked:
            check(plain.read() == unpacked.read(), "%s.gz is not %s" % (name, name))
    scratch = tempfile.mkdtemp(prefix="dravenix-serve-")
    try:
        plain = b"the page itself " * 100
        for name, data in (("index.html", plain), ("old.txt", b"changed after it was packed")):
            with open(os.path.join(scratch, name), "wb") as f:
                f.write(data)
            with open(os.path.join(scratch, name + ".gz"), "wb") as f:
                f.write(gzip.compress(plain if name == "index.html" else b"what it was"))
        # The .gz of old.txt is older than old.txt.
        os.utime(os.path.join(scratch, "old.txt.gz"), (time.time() - 60, time.time() - 60))
        server = serve_site.server(scratch, quiet=True)
        check(server.server_address[0] == "127.0.0.1", "served on %s" % (server.server_address,))
        threading.Thread(target=server.serve_forever, daemon=True).start()
        port = server.server_address[1]
        try:
            status, headers, body = get(port, "/", {"Accept-Encoding": "gzip, br"})
            check(status == 200 and headers.get("content-encoding") == "gzip" and gzip.decompress(body) == plain,
                  "gzip asked for: %s %s" % (status, headers))
            check(headers["content-type"].startswith("text/html") and headers["cache-control"] == "no-cache",
                  "headers of the page: %s" % headers)
            status, again_headers, body = get(port, "/index.html?seed=3", {"Accept-Encoding": "gzip",
                                                                           "If-None-Match": headers["etag"]})
            check(status == 304 and body == b"", "the same page asked again: %s" % status)
            status, headers, body = get(port, "/index.html")
            check(status == 200 and "content-encoding" not in headers and body == plain,
                  "no gzip asked for: %s %s" % (status, headers))
            status, headers, body = get(port, "/old.txt", {"Accept-Encoding": "gzip"})
            check(body == b"changed after it was packed" and "content-encoding" not in headers,
                  "a stale .gz was sent: %r" % body)
            check(get(port, "/nothing.txt")[0] == 404, "a missing file was found")
        finally:
            server.stop()
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    print("served: .gz for %d files, on 127.0.0.1 only" % len(worker_files(site)))


TESTS = {f.__name__: f for f in (failures, offline, worker_handover, calm_remembered, site_served)}

if __name__ == "__main__":
    site, name = sys.argv[1:3]
    TESTS[name](site)
