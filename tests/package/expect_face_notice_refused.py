#!/usr/bin/python3
"""Runs the face notice check (check_face_notice.py) on the project's face, notice and a
program with one thing changed, and passes only when the check refuses with the expected
finding; with nothing changed it must pass.

    expect_face_notice_refused.py <face.ttf> <notice.txt> <carrying.exe> <other.exe> <change> <finding>

change: none, without-arev (the notice without the Arev fonts' licence), changed-face (a
copyright line added to the face's name table), other-program (a program that does not
carry the face)."""

import io
import re
import sys
from pathlib import Path

from fontTools.ttLib import TTFont

sys.path.insert(0, str(Path(__file__).resolve().parent))
from check_face_notice import findings  # noqa: E402


def main():
    if len(sys.argv) != 7:
        sys.exit(__doc__)
    face_path, notice_path, carrying, other, change, finding = sys.argv[1:]
    face = Path(face_path).read_bytes()
    notice = Path(notice_path).read_text(encoding="utf-8")
    program = carrying
    if change == "without-arev":
        start = notice.index("Arev Fonts Copyright")
        end = notice.index("tavmjong @ free", start)
        notice = notice[:start] + notice[notice.index("\n", end):]
    elif change == "changed-face":
        font = TTFont(io.BytesIO(face))
        for record in font["name"].names:
            if record.nameID == 0:
                record.string = record.toUnicode() + "Copyright (c) 2030 by a later change.\n"
        changed = io.BytesIO()
        font.save(changed)
        face = changed.getvalue()
        program = None
    elif change == "other-program":
        program = other
    elif change != "none":
        sys.exit(f"unknown change {change}")
    found = findings(face, notice, Path(notice_path).name, [program] if program else [])
    text = "\n  ".join(found)
    if change == "none":
        if found:
            sys.exit(f"the project's face and notice are refused:\n  {text}")
        print("the notice holds every copyright and licence text of the face's name table")
    elif not found:
        sys.exit(f"a notice checked with {change} was accepted")
    elif not re.search(finding, text):
        sys.exit(f"refused with {change}, but not with '{finding}':\n  {text}")
    else:
        print(f"refused as expected:\n  {text}")


if __name__ == "__main__":
    main()
