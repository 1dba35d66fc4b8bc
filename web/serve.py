#!/usr/bin/env python3
"""Serves the browser build on loopback with the headers its threads need (cross-origin isolation).

--fail PATH=404|truncate|stall answers one path badly, for the bad-network test: not found, half
the bytes of a full length, or half the bytes and then nothing for a minute."""
import argparse
import functools
import http.server
import os
import sys
import time


class Handler(http.server.SimpleHTTPRequestHandler):
    failures = {}
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".js": "text/javascript", ".data": "application/octet-stream"}

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def do_GET(self):
        path = self.path.split("?", 1)[0]
        how = self.failures.get(path)
        if how == "404":
            self.send_error(404)
            return
        if how in ("truncate", "stall"):
            local = self.translate_path(path)
            with open(local, "rb") as f:
                body = f.read()
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(len(body) // 2 if how == "truncate" else len(body)))
            self.end_headers()
            self.wfile.write(body[: len(body) // 2])
            self.wfile.flush()
            if how == "stall":
                time.sleep(60)
            return
        super().do_GET()

    def log_message(self, fmt, *args):
        if os.environ.get("SUSHI_SERVE_QUIET") != "1":
            super().log_message(fmt, *args)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--dir", default=os.path.join(os.path.dirname(__file__), "..", "build", "web"))
    p.add_argument("--port", type=int, default=8038)
    p.add_argument("--fail", action="append", default=[], help="PATH=404|truncate|stall")
    a = p.parse_args()
    for f in a.fail:
        path, _, how = f.partition("=")
        Handler.failures[path] = how
    handler = functools.partial(Handler, directory=os.path.abspath(a.dir))
    with http.server.ThreadingHTTPServer(("127.0.0.1", a.port), handler) as httpd:
        print(f"serving {os.path.abspath(a.dir)} on http://127.0.0.1:{httpd.server_address[1]}/", flush=True)
        try:
            httpd.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    sys.exit(main())
