#!/usr/bin/env python3
"""Web server of the Wine bench: serves a folder on 127.0.0.1 as
`python3 -m http.server` does, and misbehaves the way real networks do for a
path whose file has a companion NAME.misbehave holding one rule:

    status N          answer with status N (the file, if any, as the body)
    cut N             announce the file's whole length, send N bytes, close
    long N            announce N bytes fewer than the file holds, send it all
    nolength          no Content-Length; the end of the body is the close
    silent            accept the request and never answer
    stall N           send the headers and N bytes, then say nothing more
    drip N MS         send the body N bytes at a time, MS milliseconds apart

A silent or stalled connection is held until the client closes it.
"""
import argparse
import http.server
import os
import sys
import time


def read_rule(path):
    try:
        with open(path, encoding="ascii") as rule:
            return rule.read().split()
    except OSError:
        return None


class Handler(http.server.SimpleHTTPRequestHandler):
    def do_GET(self):
        path = self.translate_path(self.path)
        rule = read_rule(path + ".misbehave")
        if not rule:
            return super().do_GET()
        self.close_connection = True
        try:
            with open(path, "rb") as served:
                body = served.read()
        except OSError:
            body = b"no such file\n"
        kind, args = rule[0], [int(a) for a in rule[1:]]
        if kind == "silent":
            return self.hold()
        status = args[0] if kind == "status" else 200
        length = {"long": len(body) - (args[0] if args else 0), "nolength": None}.get(kind, len(body))
        self.send_response(status)
        self.send_header("Content-Type", "application/octet-stream")
        if length is not None:
            self.send_header("Content-Length", str(length))
        self.end_headers()
        if kind in ("cut", "stall"):
            self.wfile.write(body[: args[0]])
            self.wfile.flush()
            if kind == "stall":
                self.hold()
        elif kind == "drip":
            step, pause = args
            for start in range(0, len(body), step):
                self.wfile.write(body[start : start + step])
                self.wfile.flush()
                time.sleep(pause / 1000.0)
        else:
            self.wfile.write(body)

    def hold(self):
        """Says nothing until the client gives up and closes."""
        self.wfile.flush()
        self.connection.settimeout(600)
        try:
            while self.connection.recv(4096):
                pass
        except OSError:
            pass


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--directory", default=os.getcwd())
    parser.add_argument("port", type=int, nargs="?", default=80)
    options = parser.parse_args()
    os.chdir(options.directory)
    with Server((options.bind, options.port), Handler) as server:
        print(f"serving {options.directory} on {options.bind}:{options.port}", file=sys.stderr, flush=True)
        server.serve_forever()


if __name__ == "__main__":
    main()
