#!/usr/bin/env python3
"""A test-only RFC 3161 time-stamping server on 127.0.0.1: answers every
POSTed time-stamp query with openssl's reply, signed by the test-only
time-stamping key. Prints the port it listens on, then serves until killed;
its serial number and the files of each query live in STATE_FOLDER.

    timestamp_server.py KEYS_FOLDER STATE_FOLDER
"""
import http.server
import os
import subprocess
import sys

KEYS, STATE = sys.argv[1], sys.argv[2]
CONFIG = os.path.join(STATE, "tsa.cnf")
with open(CONFIG, "w") as config:
    config.write("[tsa]\ndefault_tsa = test\n[test]\nserial = %s\nsigner_digest = sha256\n"
                 "default_policy = 1.2.3.4.1\ndigests = sha256, sha1\ness_cert_id_alg = sha256\n"
                 "accuracy = secs:1\nordering = no\ntsa_name = no\ness_cert_id_chain = no\n"
                 % os.path.join(STATE, "serial"))
with open(os.path.join(STATE, "serial"), "w") as serial:
    serial.write("01\n")


class TimeStamps(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        query = os.path.join(STATE, "query")
        reply = os.path.join(STATE, "reply")
        with open(query, "wb") as f:
            f.write(self.rfile.read(int(self.headers.get("Content-Length", 0))))
        result = subprocess.run(["openssl", "ts", "-reply", "-config", CONFIG, "-queryfile", query,
                                 "-signer", os.path.join(KEYS, "test-only-timestamping.crt.pem"),
                                 "-inkey", os.path.join(KEYS, "test-only-timestamping.key.pem"), "-out", reply],
                                capture_output=True)
        if result.returncode != 0:
            self.send_error(500, result.stderr.decode(errors="replace")[:200])
            return
        with open(reply, "rb") as f:
            body = f.read()
        self.send_response(200)
        self.send_header("Content-Type", "application/timestamp-reply")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


server = http.server.HTTPServer(("127.0.0.1", 0), TimeStamps)
print(server.server_address[1], flush=True)
server.serve_forever()
