#!/usr/bin/env python3
"""qbank's spreadsheet files through a real spreadsheet: LibreOffice Calc, headless.

    calc_round_trip.py QBANK SOFFICE WORK_DIR

1. export --format xlsx, Calc opens the file and saves it as .xlsx, import: the same level
   file, byte for byte (texts a CSV would lose, random leftover bytes everywhere);
2. the same with two cells edited in the exported file before Calc opens it (a question made
   longer, an answer set to "3/4"): the level file differs from the first by exactly those
   two texts (the text that is now longer covers leftover bytes; what is left of a shorter
   one's old text is 0);
3. export --format csv of the same level, Calc opens it as it opens a CSV file (UTF-8, its
   special numbers detected) and saves it as CSV: the records that the export's warning names
   are exactly the records whose texts Calc changed;
4. a date, a percentage and a plain number typed into answers (a CSV that Calc opens as it
   opens one, so that it takes them as it takes typed ones, saved as .xlsx): import refuses
   the date and the percentage by their cells and what they show;
5. the texts of typed_texts.tsv (the table the unit test holds the CSV warning's rule to), one
   a record, exported as CSV and opened and saved by Calc in en-US and in pl-PL (one start
   each; the import filter's language and the process's locale say which): every text that
   Calc changed in a locale is one that the export's warning names for that locale; a text
   the warning passes over comes back as it was.
Each Calc run gets a fresh profile in WORK_DIR. Prints how long the Calc runs took.
"""

import csv
import io
import os
import random
import re
import shutil
import subprocess
import sys
import time
import zipfile
from pathlib import Path

RECORD = 280
QUESTION = (8, 150)
ANSWERS = [(159 + 26 * i, 25) for i in range(4)]

# Texts that Calc changes when it opens a CSV file (and a warning must name), and texts it
# keeps; the level holds each once, among random bytes.
CHANGED_BY_CSV = ["1/2", "0012", "=2+2 to ile?", "+48", "12345678901234567", "3/4", "1.50",
                  "1e5", "12:30", "nul\0w środku"]
KEPT = ["zwykły tekst", "12", "-5", "0.5", " spacja z przodu", "na końcu ", "Ile to 1/2?",
        "#N/A to skrót", "_x0041_ i _x005F_", "tab\tw środku", "dwa\nwiersze",
        "sterujące \x01\x02\x1b\x1f", "Zażółć gęślą jaźń", "\u0081\u0083\u0088\u0090\u0098",
        "a&b<c>\"d'"]

failures = []
calc_seconds = 0.0


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAILED: " + message)


def cp1250(text):
    # The five bytes that Windows-1250 leaves undefined stand for the C1 controls of their value.
    return b"".join(bytes([ord(c)]) if c in "\u0081\u0083\u0088\u0090\u0098" else c.encode("cp1250")
                    for c in text)


def record(number, question, answers, rng):
    data = bytearray(rng.getrandbits(8) for _ in range(RECORD))
    data[0:2] = (1).to_bytes(2, "little")
    data[4:8] = number.to_bytes(4, "little")
    for (offset, capacity), text in zip([QUESTION] + ANSWERS, [question] + answers):
        encoded = cp1250(text)
        assert len(encoded) <= capacity
        data[offset] = len(encoded)
        data[offset + 1:offset + 1 + len(encoded)] = encoded
    return bytes(data)


def level_bytes():
    rng = random.Random(20261213)
    records = []
    texts = CHANGED_BY_CSV + KEPT
    for i, text in enumerate(texts):
        # The text in one field, plain words in the others.
        fields = ["Pytanie %d" % (i + 1), "a", "b", "c", "d"]
        fields[i % 5] = text
        records.append(record(100 + i, fields[0], fields[1:], rng))
    return b"".join(records), texts


def run(arguments, **kwargs):
    return subprocess.run(arguments, capture_output=True, **kwargs)


def calc_convert(soffice, work, source, target_format, out_dir, infilter=None, env=None):
    global calc_seconds
    profile = work / ("profile-" + out_dir.name)
    arguments = [str(soffice), "-env:UserInstallation=" + profile.as_uri(), "--headless",
                 "--norestore"]
    if infilter:
        arguments.append("--infilter=" + infilter)
    arguments += ["--convert-to", target_format, "--outdir", str(out_dir), str(source)]
    start = time.monotonic()
    result = run(arguments, timeout=240, env=env)
    calc_seconds += time.monotonic() - start
    converted = out_dir / (source.stem + "." + target_format.split(":")[0])
    if not converted.exists():
        sys.exit("Calc did not convert %s (exit %d): %s %s" % (
            source, result.returncode, result.stdout.decode(errors="replace"),
            result.stderr.decode(errors="replace")))
    return converted


def import_level(qbank, bank, file):
    (bank / "dane500.dat").write_bytes(b"")
    result = run([str(qbank), "import", "500", str(file), "--dir", str(bank)])
    check(result.returncode == 0, "import of %s: %s" % (file.name, result.stderr.decode()))
    return (bank / "dane500.dat").read_bytes()


def edit_cells(source, target, edits):
    """Our own export with the inline strings of some cells replaced (text as XML)."""
    with zipfile.ZipFile(source) as zin, zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as zout:
        for item in zin.infolist():
            data = zin.read(item.filename)
            if item.filename == "xl/worksheets/sheet1.xml":
                sheet = data.decode("utf-8")
                for cell, text in edits.items():
                    pattern = re.compile(r'(<c r="%s"[^>]*?)(/>|>.*?</c>)' % cell)
                    match = pattern.search(sheet)
                    assert match, cell
                    attributes = re.sub(r' t="[^"]*"', "", match.group(1))
                    sheet = sheet[:match.start()] + attributes + \
                        ' t="inlineStr"><is><t xml:space="preserve">' + text + \
                        "</t></is></c>" + sheet[match.end():]
                data = sheet.encode("utf-8")
            zout.writestr(item, data)


# Calc's language for a CSV file (the import filter's sixth field) and the locale of the
# process that formats what it saves, by our names for the locales.
LOCALES = {"en-US": ("1033", "en_US.UTF-8"), "pl-PL": ("1045", "pl_PL.UTF-8")}
WARNING = re.compile(r"^qbank: warning: \d+ texts? (.*?)(?: in ((?:en-US|pl-PL)(?: and "
                     r"(?:en-US|pl-PL))?))?: record ", re.M)


def plain_record(number, question):
    data = bytearray(RECORD)
    data[0:2] = (1).to_bytes(2, "little")
    data[4:8] = number.to_bytes(4, "little")
    encoded = cp1250(question)
    data[QUESTION[0]] = len(encoded)
    data[QUESTION[0] + 1:QUESTION[0] + 1 + len(encoded)] = encoded
    return bytes(data)


def warned_locales(qbank, bank, text):
    """The locales in which the CSV export's warning names the text, alone in a level."""
    (bank / "dane500.dat").write_bytes(plain_record(1, text))
    result = run([str(qbank), "export", "500", "-o", "-", "--dir", str(bank)])
    check(result.returncode == 0, "export of %r: %r" % (text, result.stderr))
    locales = set()
    for match in WARNING.finditer(result.stderr.decode()):
        # A kind that does not depend on the locale names none.
        locales |= set(match.group(2).split(" and ")) if match.group(2) else set(LOCALES)
    return locales


def check_typed_texts(qbank, soffice, work):
    table = Path(__file__).with_name("typed_texts.tsv")
    texts = [line.split("\t")[0] for line in table.read_text(encoding="utf-8").splitlines()]
    bank = work / "typed-bank"
    bank.mkdir()
    warned = {text: warned_locales(qbank, bank, text) for text in texts}
    (bank / "dane500.dat").write_bytes(
        b"".join(plain_record(i + 1, text) for i, text in enumerate(texts)))
    typed = work / "typed-texts.csv"
    result = run([str(qbank), "export", "500", "-o", str(typed), "--dir", str(bank)])
    check(result.returncode == 0, "export of the typed texts")
    ours = list(csv.reader(io.StringIO(typed.read_text(encoding="utf-8-sig"), newline="")))
    changed = {}
    for locale, (language, posix) in LOCALES.items():
        env = dict(os.environ, LC_ALL=posix, LANG=posix, LANGUAGE="")
        saved = calc_convert(soffice, work, typed,
                             "csv:Text - txt - csv (StarCalc):44,34,76,1",
                             work / ("calc-typed-" + locale),
                             infilter="CSV:44,34,76,1,,%s,false,true" % language, env=env)
        calcs = list(csv.reader(io.StringIO(saved.read_text(encoding="utf-8-sig"), newline="")))
        check(len(calcs) == len(ours), "%s: Calc's CSV has %d rows, ours %d" % (
            locale, len(calcs), len(ours)))
        changed[locale] = set(ours[i][2] for i in range(1, min(len(ours), len(calcs)))
                              if calcs[i][2] != ours[i][2])
        missed = sorted(text for text in changed[locale] if locale not in warned[text])
        check(not missed, "%s: Calc changed texts that the warning passes over: %r" % (
            locale, missed))
        over = sorted(text for text in texts if locale in warned[text]
                      and text not in changed[locale])
        print("%s: Calc changed %d of %d texts; the warning also names %d that this Calc keeps "
              "(other spreadsheets or versions do not): %r" % (
                  locale, len(changed[locale]), len(texts), len(over), over))
    # Each locale was the one asked for: the texts that only one of them reads otherwise.
    for text, locale in [("1/2", "en-US"), ("Jan 5", "en-US"), ("$5", "en-US"),
                         ("1.5", "pl-PL"), ("5 z\u0142", "pl-PL"), ("1 000", "pl-PL")]:
        other = "pl-PL" if locale == "en-US" else "en-US"
        check(text in changed[locale] and text not in changed[other],
              "%r is not changed by Calc in %s alone" % (text, locale))


def main():
    qbank, soffice, work = Path(sys.argv[1]), Path(sys.argv[2]), Path(sys.argv[3])
    shutil.rmtree(work, ignore_errors=True)
    bank = work / "bank"
    bank.mkdir(parents=True)
    original, texts = level_bytes()
    (bank / "dane500.dat").write_bytes(original)

    # 1. Through Calc and back, unchanged.
    exported = work / "level.xlsx"
    result = run([str(qbank), "export", "500", "-o", str(exported), "--dir", str(bank)])
    check(result.returncode == 0 and result.stderr == b"", "xlsx export: %r" % result.stderr)
    saved = calc_convert(soffice, work, exported, "xlsx", work / "calc-saved")
    check(import_level(qbank, bank, saved) == original,
          "the level came back from Calc's .xlsx changed")

    # 2. Two cells edited: record 2's question (C3) longer, record 3's answer2 (E4) "3/4".
    longer = "Pytanie drugie, teraz o wiele dłuższe niż było"
    edited = work / "edited.xlsx"
    edit_cells(exported, edited, {"C3": longer, "E4": "3/4"})
    saved = calc_convert(soffice, work, edited, "xlsx", work / "calc-edited")
    expected = bytearray(original)
    for index, (offset, capacity), text in [(1, QUESTION, longer), (2, ANSWERS[1], "3/4")]:
        encoded = cp1250(text)
        start = index * RECORD + offset
        # What was left of a longer old text is no leftover: it becomes 0.
        old_end = start + 1 + expected[start]
        expected[start + 1:old_end] = bytes(old_end - start - 1)
        expected[start] = len(encoded)
        expected[start + 1:start + 1 + len(encoded)] = encoded
    check(bytes(expected) != original, "the edits change nothing")
    check(import_level(qbank, bank, saved) == bytes(expected),
          "the edited level from Calc differs from the level with exactly the two edits")

    # 3. The CSV of the same level, and what Calc does to it.
    (bank / "dane500.dat").write_bytes(original)
    csv_file = work / "level.csv"
    result = run([str(qbank), "export", "500", "-o", str(csv_file), "--dir", str(bank)])
    check(result.returncode == 0, "csv export")
    # A line per kind names its first three places, which are all of them here.
    warned = set(int(n) for line in result.stderr.decode().splitlines()
                 if re.match(r"qbank: warning: \d+ texts? ", line) and " more" not in line
                 for n in re.findall(r"record (\d+), ", line))
    # As Calc opens a CSV file: UTF-8, commas, formulas evaluated, special numbers detected.
    saved = calc_convert(soffice, work, csv_file, "csv:Text - txt - csv (StarCalc):44,34,76,1",
                         work / "calc-csv", infilter="CSV:44,34,76,1,,1033,false,true")
    ours = list(csv.reader(io.StringIO(csv_file.read_text(encoding="utf-8-sig"), newline="")))
    calcs = list(csv.reader(io.StringIO(saved.read_text(encoding="utf-8-sig"), newline="")))
    check(len(ours) == len(calcs), "Calc's CSV has %d rows, ours %d" % (len(calcs), len(ours)))
    changed = set(i for i in range(1, len(ours)) if ours[i] != calcs[i])
    expected_changed = set(i + 1 for i, text in enumerate(texts) if text in CHANGED_BY_CSV)
    print("Calc changed records %s; the warning named %s" % (sorted(changed), sorted(warned)))
    check(changed == expected_changed, "Calc changed other records than the fixture expects")
    check(warned == changed, "the warning names other records than Calc changed")

    # 4. Typed into answers and saved by Calc as .xlsx: numbers with a date and a percent style.
    typed = work / "typed.csv"
    typed.write_text(",".join(ours[0]) + "\r\n1,1,q,2026-01-02,50%,12,d,0,0,\r\n",
                     encoding="utf-8")
    saved = calc_convert(soffice, work, typed, "xlsx", work / "calc-typed",
                         infilter="CSV:44,34,76,1,,1033,false,true")
    result = run([str(qbank), "import", "500", str(saved), "--dir", str(bank)])
    errors = result.stderr.decode()
    check(result.returncode == 1, "import of typed dates: exit %d" % result.returncode)
    check(":D2: record 1, answer1: a date (2026-01-02), stored as the number 46024" in errors,
          "a date typed in Calc is not refused as one: " + errors)
    check(":E2: record 1, answer2: a percentage (50%), stored as the number 0.5" in errors,
          "a percentage typed in Calc is not refused as one: " + errors)
    check("answer3" not in errors, "a plain number typed in Calc is refused: " + errors)

    # 5. What each locale's Calc makes of typed texts, and what the warning says of them.
    check_typed_texts(qbank, soffice, work)

    print("Calc ran for %.1f s in all" % calc_seconds, flush=True)
    if failures:
        sys.exit("%d checks failed" % len(failures))
    print("all checks passed")


if __name__ == "__main__":
    main()
