#!/usr/bin/env python3
"""Serves the built page on this machine with the headers a release should have.

    serve_page.py DIR [PORT]

The page's own address, its worker and the worker's list are revalidated on every visit
(no-cache); every other address carries its version (?v=...), so it is kept for a year. Text is
sent compressed when the browser takes gzip; the .wasm goes as application/wasm, which streaming
compilation needs; the Content-Security-Policy is the page's own, with what only a header can say.
"""
import email.utils
import gzip
import http.server
import io
import os
import sys
from functools import lru_cache

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".webmanifest": "application/manifest+json",
    ".wasm": "application/wasm",
    ".woff2": "font/woff2",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".json": "application/json",
}
# woff2 and png are compressed already.
COMPRESSED = {".html", ".js", ".css", ".webmanifest", ".wasm", ".svg", ".json"}
POLICY = ("default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; "
          "img-src 'self' data:; font-src 'self'; connect-src 'self'; manifest-src 'self'; "
          "worker-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'")


@lru_cache(maxsize=64)
def gzipped(path, mtime_ns, size):
    with open(path, "rb") as f:
        return gzip.compress(f.read(), compresslevel=9, mtime=0)


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def end_headers(self):
        versioned = "?v=" in self.path
        self.send_header("Cache-Control",
                         "public, max-age=31536000, immutable" if versioned else "no-cache")
        self.send_header("Content-Security-Policy", POLICY)
        self.send_header("X-Content-Type-Options", "nosniff")
        self.send_header("Vary", "Accept-Encoding")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        ext = os.path.splitext(path)[1].lower()
        if (ext not in COMPRESSED or "gzip" not in self.headers.get("Accept-Encoding", "")
                or not os.path.isfile(path)):
            return super().send_head()
        st = os.stat(path)
        if self.not_modified_since(st.st_mtime):
            self.send_response(304)
            self.end_headers()
            return None
        body = gzipped(path, st.st_mtime_ns, st.st_size)
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Last-Modified", self.date_time_string(int(st.st_mtime)))
        self.end_headers()
        return io.BytesIO(body)

    def not_modified_since(self, mtime):
        since = self.headers.get("If-Modified-Since")
        if not since:
            return False
        try:
            return int(mtime) <= email.utils.parsedate_to_datetime(since).timestamp()
        except (TypeError, ValueError, OverflowError):
            return False


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: serve_page.py DIR [PORT]")
    root = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) == 3 else 8000
    handler = lambda *a, **k: Handler(*a, directory=root, **k)  # noqa: E731
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        print(f"Quorvel: http://127.0.0.1:{port}/  (Ctrl+C stops the server)", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
