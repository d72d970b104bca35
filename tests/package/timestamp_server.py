#!/usr/bin/env python3
"""A throwaway RFC 3161 time-stamping server on the loopback address, for the signing test:
each query is answered by `openssl ts -reply` with the test's own time-stamping key, as a
release's signing step would be answered by a public server, but without any network.

    timestamp_server.py start --openssl OPENSSL --cert CERT --key KEY --folder DIR
    timestamp_server.py stop --folder DIR

"start" listens on 127.0.0.1 on a free port, writes its URL to DIR/url and its process id to
DIR/pid, and returns at once while the server goes on in the background (its output closed,
so that whoever started it does not wait on it). "stop" ends that server. A server left
behind by a test that ended early ends itself after some minutes without a query."""

import argparse
import http.server
import os
import signal
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

IDLE_SECONDS = 600

CONFIG = """\
[ tsa ]
default_tsa = throwaway
[ throwaway ]
serial = {folder}/serial
crypto_device = builtin
signer_cert = {cert}
signer_key = {key}
signer_digest = sha256
default_policy = 1.3.6.1.4.1.55555.1
digests = sha1, sha256, sha384, sha512
accuracy = secs:1
ordering = yes
tsa_name = yes
ess_cert_id_chain = no
ess_cert_id_alg = sha256
"""


def make_handler(openssl, config, folder, activity):
    class Handler(http.server.BaseHTTPRequestHandler):
        def do_POST(self):
            activity.set()
            length = int(self.headers.get("Content-Length", "0"))
            query = self.rfile.read(length)
            with tempfile.TemporaryDirectory(dir=folder) as work:
                query_file = Path(work) / "query.tsq"
                reply_file = Path(work) / "reply.tsr"
                query_file.write_bytes(query)
                run = subprocess.run(
                    [openssl, "ts", "-reply", "-config", str(config), "-queryfile",
                     str(query_file), "-out", str(reply_file)],
                    capture_output=True, stdin=subprocess.DEVNULL)
                reply = reply_file.read_bytes() if run.returncode == 0 else None
            if reply is None:
                self.send_error(500, "openssl ts -reply failed")
                return
            self.send_response(200)
            self.send_header("Content-Type", "application/timestamp-reply")
            self.send_header("Content-Length", str(len(reply)))
            self.end_headers()
            self.wfile.write(reply)

        def log_message(self, *_):
            pass

    return Handler


def start(arguments):
    folder = Path(arguments.folder).resolve()
    folder.mkdir(parents=True, exist_ok=True)
    config = folder / "tsa.cnf"
    config.write_text(CONFIG.format(folder=folder, cert=Path(arguments.cert).resolve(),
                                    key=Path(arguments.key).resolve()))
    (folder / "serial").write_text("01\n")
    activity = threading.Event()
    server = http.server.HTTPServer(
        ("127.0.0.1", 0), make_handler(arguments.openssl, config, folder, activity))
    port = server.server_address[1]

    child = os.fork()
    if child:
        (folder / "pid").write_text(f"{child}\n")
        (folder / "url").write_text(f"http://127.0.0.1:{port}/\n")
        print(f"http://127.0.0.1:{port}/")
        return
    # The server: in a session of its own, with nothing of its starter's output held open.
    os.setsid()
    null = os.open(os.devnull, os.O_RDWR)
    for descriptor in (0, 1, 2):
        os.dup2(null, descriptor)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    while activity.wait(IDLE_SECONDS):
        activity.clear()
    server.shutdown()
    os._exit(0)


def stop(arguments):
    pid_file = Path(arguments.folder) / "pid"
    if not pid_file.is_file():
        return
    pid = int(pid_file.read_text())
    try:
        os.kill(pid, signal.SIGTERM)
        # Gone before this returns: a server still ending on a loaded machine holds its port
        # open and takes a connection it never answers, where the caller expects a refusal.
        for _ in range(200):
            time.sleep(0.05)
            os.kill(pid, 0)
    except ProcessLookupError:
        pass
    pid_file.unlink()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    commands = parser.add_subparsers(dest="command", required=True)
    starting = commands.add_parser("start")
    starting.add_argument("--openssl", default="openssl")
    starting.add_argument("--cert", required=True)
    starting.add_argument("--key", required=True)
    starting.add_argument("--folder", required=True)
    stopping = commands.add_parser("stop")
    stopping.add_argument("--folder", required=True)
    arguments = parser.parse_args()
    start(arguments) if arguments.command == "start" else stop(arguments)


if __name__ == "__main__":
    sys.exit(main())
