#!/usr/bin/env python3
"""Packs a folder into the release zip so that the same files always give the same bytes:
entries in name order, each dated SOURCE_DATE_EPOCH (the commit's time), fixed permissions
(0755 for programs, 0644 for the rest), no owner, no extra fields.

    SOURCE_DATE_EPOCH=<seconds> release_zip.py <output.zip> <folder>

The zip holds one top folder named like <folder>'s last part, then its files."""

import os
import sys
import time
import zipfile


def entry(name, epoch, mode):
    # Zip times are calendar times without a zone, two-second steps, 1980 at the earliest.
    when = time.gmtime(max(epoch, 315532800))[:6]
    info = zipfile.ZipInfo(name, date_time=when)
    info.create_system = 3  # Unix, so that the permissions below are read
    info.external_attr = mode << 16
    return info


def main():
    if len(sys.argv) != 3 or "SOURCE_DATE_EPOCH" not in os.environ:
        sys.exit(__doc__)
    output, folder = sys.argv[1], sys.argv[2]
    epoch = int(os.environ["SOURCE_DATE_EPOCH"])
    top = os.path.basename(os.path.normpath(folder))
    names = sorted(os.listdir(folder))
    if any(os.path.isdir(os.path.join(folder, n)) for n in names):
        sys.exit(f"{folder}: only files are packed")

    partial = output + ".partial"
    with zipfile.ZipFile(partial, "w") as archive:
        directory = entry(top + "/", epoch, 0o40755)
        directory.external_attr |= 0x10  # MS-DOS directory flag
        archive.writestr(directory, b"")
        for name in names:
            with open(os.path.join(folder, name), "rb") as source:
                data = source.read()
            mode = 0o100755 if name.lower().endswith(".exe") else 0o100644
            archive.writestr(entry(f"{top}/{name}", epoch, mode), data,
                             compress_type=zipfile.ZIP_DEFLATED, compresslevel=9)
    os.replace(partial, output)


if __name__ == "__main__":
    main()
