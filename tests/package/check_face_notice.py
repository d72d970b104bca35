#!/usr/bin/python3
"""The release checks that the notice of the face the windows carry is the face's own: every
copyright, trademark and licence text in the face's name table (names 0, 7, 13 and 14), and
its family name and version (names 1 and 5), must stand in the notice as they stand there,
wherever the lines break. A face changed later cannot drift from its notice unseen. Each
program named after the notice must carry the face byte for byte, so that the face checked is
the face shipped. Prints one line per finding and ends with status 1 when there is any.

    check_face_notice.py <face.ttf> <notice.txt> [<program.exe> ...]"""

import io
import re
import sys
from pathlib import Path

from fontTools.ttLib import TTFont

NAMES = {0: "copyright", 1: "family name", 5: "version", 7: "trademark", 13: "licence",
         14: "licence's address"}


def words(text):
    return " ".join(text.split())


def findings(face_bytes, notice_text, notice_name, programs):
    found = []
    notice = words(notice_text)
    table = TTFont(io.BytesIO(face_bytes))["name"]
    for record in table.names:
        if record.nameID not in NAMES:
            continue
        text = words(record.toUnicode())
        if text in notice:
            continue
        # The first line of the name that the notice does not hold, to say where they part.
        missing = next((line for line in record.toUnicode().splitlines()
                        if words(line) and words(line) not in notice), "")
        found.append(f"{notice_name} does not hold the face's {NAMES[record.nameID]} "
                     f"(name {record.nameID}) as its name table does"
                     + (f": '{missing.strip()}'" if missing else ""))
    for program in programs:
        if face_bytes not in Path(program).read_bytes():
            found.append(f"{Path(program).name} does not carry the face checked against "
                         f"{notice_name}")
    return found


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    face, notice = Path(sys.argv[1]), Path(sys.argv[2])
    text = notice.read_bytes().decode("utf-8")
    found = findings(face.read_bytes(), text, notice.name, sys.argv[3:])
    for line in found:
        print(line)
    sys.exit(1 if found else 0)


if __name__ == "__main__":
    main()
