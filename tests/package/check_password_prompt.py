#!/usr/bin/env python3
"""Types a password into `tools/sign-release sign --password-file -` at a terminal (a
pseudo-terminal) and checks that the terminal shows a prompt but not the password. The key
lies in a folder of its own outside the repository, as sign-release requires; the zip named
does not exist, so the run ends right after the password is read.

    check_password_prompt.py SIGN_RELEASE"""

import os
import pty
import select
import sys
import tempfile
import time
from pathlib import Path

PASSWORD = "typed-not-shown-7351"


def main():
    with tempfile.TemporaryDirectory(prefix="qb-password-") as work:
        check(sys.argv[1], Path(work))


def check(sign_release, work):
    key = work / "key.p12"
    key.write_bytes(b"not read before the password")
    key.chmod(0o600)
    pid, terminal = pty.fork()
    if pid == 0:
        os.execv(sys.executable, [sys.executable, sign_release, "sign", "--key", str(key),
                                  "--password-file", "-", "--timestamp-url",
                                  "http://127.0.0.1:9/", str(work / "missing.zip")])
    shown = b""
    typed = False
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        ready, _, _ = select.select([terminal], [], [], 0.2)
        if ready:
            try:
                chunk = os.read(terminal, 4096)
            except OSError:  # the program ended and closed the terminal
                break
            if not chunk:
                break
            shown += chunk
        # Typed once asked, or after a while if never asked (as into a silent read).
        if not typed and (b"assword" in shown or time.monotonic() > deadline - 55):
            os.write(terminal, PASSWORD.encode() + b"\n")
            typed = True
    os.waitpid(pid, 0)
    text = shown.decode(errors="replace")
    if PASSWORD in text:
        sys.exit(f"the terminal showed the password as it was typed:\n{text}")
    if not typed or "assword" not in text:
        sys.exit(f"sign-release asked for no password at the terminal; it showed:\n{text}")
    print(f"asked without echo; the terminal showed:\n{text}")


if __name__ == "__main__":
    main()
