#!/usr/bin/env python3
"""A whole bank edited in a real spreadsheet: LibreOffice Calc, headless, run by a macro.

    calc_bank_move.py QBANK SOFFICE WORK_DIR

export --all writes the bank as one workbook; Calc opens it, cuts the third question of the
sheet dane500.dat, pastes it below the last question of dane1000.dat (as a maintainer
recalibrates a question) and saves it as .xlsx. Then diff --all shows the question moved
between the levels, import --all commits both levels, each byte for byte as expected, and
undo puts each level back as it was.
"""

import random
import shutil
import subprocess
import sys
import time
from pathlib import Path

from calc_round_trip import RECORD, record

# Calc's own Basic, run from the profile's Standard library: a person's cut and paste.
MACRO = """<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE script:module PUBLIC "-//OpenOffice.org//DTD OfficeDocument 1.0//EN" "module.dtd">
<script:module xmlns:script="http://openoffice.org/2000/script" script:name="Module1" script:language="StarBasic">
Sub MoveQuestion(source As String, target As String)
    Dim hidden(0) As New com.sun.star.beans.PropertyValue
    hidden(0).Name = "Hidden"
    hidden(0).Value = True
    doc = StarDesktop.loadComponentFromURL(ConvertToURL(source), "_blank", 0, hidden())
    fromSheet = doc.Sheets.getByName("dane500.dat")
    toSheet = doc.Sheets.getByName("dane1000.dat")
    cursor = toSheet.createCursor()
    cursor.gotoEndOfUsedArea(False)
    Dim destination As New com.sun.star.table.CellAddress
    destination.Sheet = cursor.RangeAddress.Sheet
    destination.Column = 0
    destination.Row = cursor.RangeAddress.EndRow + 1
    toSheet.copyRange(destination, fromSheet.getCellRangeByName("A4:J4").RangeAddress)
    fromSheet.Rows.removeByIndex(3, 1)
    Dim filter(0) As New com.sun.star.beans.PropertyValue
    filter(0).Name = "FilterName"
    filter(0).Value = "Calc Office Open XML"
    doc.storeToURL(ConvertToURL(target), filter())
    doc.close(True)
End Sub
</script:module>
"""

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAILED: " + message)


def run(arguments, **kwargs):
    return subprocess.run(arguments, capture_output=True, timeout=240, **kwargs)


def level(first, count, rng):
    return b"".join(record(first + i, "Pytanie %d" % (first + i), ["tak", "nie", "", "?"], rng)
                    for i in range(count))


def main():
    qbank, soffice, work = sys.argv[1], Path(sys.argv[2]), Path(sys.argv[3])
    shutil.rmtree(work, ignore_errors=True)
    bank = work / "bank"
    bank.mkdir(parents=True)
    rng = random.Random(27)
    levels = {"100": level(100, 3, rng), "500": level(500, 4, rng), "1000": level(1000, 2, rng)}
    for name, content in levels.items():
        (bank / ("dane%s.dat" % name)).write_bytes(content)
    qb = [qbank, "--"]

    exported = work / "bank.xlsx"
    result = run(qb + ["export", "--all", "-o", str(exported), "--dir", str(bank)])
    check(result.returncode == 0, "export --all: %r" % result.stderr)

    profile = work / "profile"
    start = time.monotonic()
    calc = [str(soffice), "-env:UserInstallation=" + profile.as_uri(), "--headless", "--norestore"]
    run(calc + ["--terminate_after_init"])
    module = profile / "user" / "basic" / "Standard" / "Module1.xba"
    if not module.exists():
        sys.exit("Calc made no Basic library in its profile: %s" % module)
    module.write_text(MACRO, encoding="utf-8")
    moved = work / "moved.xlsx"
    result = run(calc + ['macro:///Standard.Module1.MoveQuestion("%s","%s")' % (exported, moved)])
    print("Calc ran for %.1f s" % (time.monotonic() - start), flush=True)
    if not moved.exists():
        sys.exit("Calc saved no workbook (exit %d): %s" % (result.returncode,
                                                           result.stderr.decode(errors="replace")))

    result = run(qb + ["diff", "--all", str(moved), "--dir", str(bank)])
    shown = result.stdout.decode()
    print(shown, end="")
    check(result.returncode == 1, "diff --all: exit %d, %s" % (result.returncode, result.stderr))
    check("between levels: 1 question moved" in shown, "diff --all shows no move between levels")
    check("moved  number 502  dane500.dat record 3 \u2192 dane1000.dat record 3" in shown,
          "diff --all does not say which question moved where")
    check("2 levels would change, 1 unchanged" in shown, "diff --all counts other levels")

    result = run(qb + ["import", "--all", str(moved), "--dir", str(bank)])
    check(result.returncode == 0, "import --all: %r" % result.stderr)
    question = levels["500"][2 * RECORD:3 * RECORD]
    check((bank / "dane500.dat").read_bytes() ==
          levels["500"][:2 * RECORD] + levels["500"][3 * RECORD:],
          "dane500.dat is not the old level without its third question")
    check((bank / "dane1000.dat").read_bytes() == levels["1000"] + question,
          "dane1000.dat is not the old level with the moved question after its own")
    check((bank / "dane100.dat").read_bytes() == levels["100"], "dane100.dat changed")
    left = sorted(p.name for p in bank.iterdir() if p.name != ".qbank-history")
    check(left == ["dane100.dat", "dane1000.dat", "dane500.dat"], "files left: %s" % left)

    for name in ("500", "1000"):
        result = run(qb + ["undo", name, "--dir", str(bank)])
        check(result.returncode == 0, "undo %s: %r" % (name, result.stderr))
    for name, content in levels.items():
        check((bank / ("dane%s.dat" % name)).read_bytes() == content,
              "dane%s.dat is not back as it was after undo" % name)

    if failures:
        sys.exit("%d checks failed" % len(failures))
    print("all checks passed")


if __name__ == "__main__":
    main()
