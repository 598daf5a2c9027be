#!/usr/bin/env python3
"""Serves the browser build's site on this machine only (127.0.0.1), the way
it is meant to be served: the precompressed FILE.gz beside FILE to a browser
that takes gzip, the .wasm as application/wasm, and every answer to be
checked again before it is used from a cache (the service worker keeps the
site for offline play; the browser must still see a new one).

    python3 web/serve_site.py [SITE_FOLDER [PORT]]    (build-web/site, 8000)

Nothing but Python's standard library. A real web server does the same with
its own settings (nginx: gzip_static on; Apache: mod_rewrite to the .gz, or
mod_brotli/mod_deflate) and a no-cache header on sw.js at least.
"""

import email.utils
import functools
import http.server
import os
import socket
import sys
import threading

TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".css": "text/css",
         ".wasm": "application/wasm", ".bin": "application/octet-stream", ".svg": "image/svg+xml",
         ".png": "image/png", ".txt": "text/plain; charset=utf-8", ".rec": "text/plain; charset=utf-8",
         ".webmanifest": "application/manifest+json"}


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    # HTTP/1.1: connections kept open, and answers a browser keeps in its
    # cache and checks again (with HTTP/1.0 Chromium keeps none).
    protocol_version = "HTTP/1.1"
    # An idle kept connection is closed after this many seconds.
    timeout = 30
    # The headers and the body go in two writes: without this, a kept
    # connection waits for the browser's delayed acknowledgement in between.
    disable_nagle_algorithm = True

    def do_GET(self):
        self._answer(with_body=True)

    def do_HEAD(self):
        self._answer(with_body=False)

    def _answer(self, with_body):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            self.send_error(404)
            return
        packed = path + ".gz"
        # A .gz older than its file is stale (the file was changed after it).
        use_packed = ("gzip" in self.headers.get("Accept-Encoding", "") and os.path.isfile(packed)
                      and os.path.getmtime(packed) >= os.path.getmtime(path))
        sent = packed if use_packed else path
        stat = os.stat(sent)
        tag = '"%x-%x%s"' % (stat.st_mtime_ns, stat.st_size, "-gz" if use_packed else "")
        self.send_response(304 if self.headers.get("If-None-Match") == tag else 200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1], "application/octet-stream"))
        self.send_header("Cache-Control", "no-cache")
        self.send_header("ETag", tag)
        self.send_header("Last-Modified", email.utils.formatdate(stat.st_mtime, usegmt=True))
        self.send_header("Vary", "Accept-Encoding")
        if use_packed:
            self.send_header("Content-Encoding", "gzip")
        if self.headers.get("If-None-Match") == tag:
            self.end_headers()
            return
        self.send_header("Content-Length", str(stat.st_size))
        self.end_headers()
        if with_body:
            with open(sent, "rb") as f:
                self.wfile.write(f.read())


class QuietSiteHandler(SiteHandler):
    def log_message(self, *args):
        pass


class SiteServer(http.server.ThreadingHTTPServer):
    """Knows its open connections, so that stopping it ends the kept ones too."""

    def __init__(self, *args):
        self.connections = set()
        self.lock = threading.Lock()
        super().__init__(*args)

    def process_request(self, request, client_address):
        with self.lock:
            self.connections.add(request)
        super().process_request(request, client_address)

    def shutdown_request(self, request):
        with self.lock:
            self.connections.discard(request)
        super().shutdown_request(request)

    def stop(self):
        """Stops serving and closes every connection still open."""
        self.shutdown()
        self.server_close()
        with self.lock:
            open_ones = list(self.connections)
        for connection in open_ones:
            try:
                connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass


def server(site, port=0, quiet=False):
    """A threading server for `site` on 127.0.0.1 (port 0: any free one)."""
    handler = functools.partial(QuietSiteHandler if quiet else SiteHandler, directory=site)
    return SiteServer(("127.0.0.1", port), handler)


def main():
    site = sys.argv[1] if len(sys.argv) > 1 else "build-web/site"
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8000
    if not os.path.isfile(os.path.join(site, "index.html")):
        sys.exit("serve_site.py: no site in %s (build it: cmake --workflow --preset web)" % site)
    with server(site, port) as httpd:
        print("Dravenix on http://127.0.0.1:%d/ (Ctrl-C stops it)" % httpd.server_address[1], flush=True)
        try:
            httpd.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
