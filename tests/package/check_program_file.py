#!/usr/bin/env python3
"""The release checks read from a program's own bytes: its manifest (run as the invoker,
the supported systems listed, the project's version), the load configuration's
DependentLoadFlags (imports from the system folder only), its version information (English
strings under the English language, naming the copyright holder) and its size against a
ceiling.
Prints one line per finding and ends with status 1 when there is any.

    check_program_file.py <program.exe> <name> <version> [<most bytes>]"""

import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools"))
from pe_file import RT_MANIFEST, PeFile  # noqa: E402

sys.path.insert(0, str(Path(__file__).resolve().parent))
import version_info  # noqa: E402

RT_VERSION = 16
# The version strings are English: U.S. English (0x0409) in Unicode (1200), so that Windows'
# file properties do not show them as another language's.
ENGLISH_UNICODE = "040904B0"
COPYRIGHT = "Copyright (c) 2026-2027 the Quiz bank tools authors"

LOAD_LIBRARY_SEARCH_SYSTEM32 = 0x800
WINDOWS_10 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"


def findings(path, name, version, most):
    data = Path(path).read_bytes()
    try:
        pe = PeFile(data)
    except ValueError as error:
        return [f"{name}: {error}"]
    found = []
    manifests = pe.resources(RT_MANIFEST)
    if not manifests:
        found.append(f"{name} has no manifest")
    for manifest in manifests:
        text = manifest.decode("utf-8", errors="replace")
        if not re.search(r'<requestedExecutionLevel\s+level="asInvoker"', text):
            found.append(f"{name}: its manifest does not ask to run as the invoker")
        if WINDOWS_10 not in text:
            found.append(f"{name}: its manifest does not list the supported systems")
        if f'version="{version}.0"' not in text:
            found.append(f"{name}: its manifest does not carry the version {version}.0")
    found += version_findings(pe, name)
    flags = pe.dependent_load_flags()
    if flags is None:
        found.append(f"{name} has no load configuration (DependentLoadFlags)")
    elif flags != LOAD_LIBRARY_SEARCH_SYSTEM32:
        found.append(f"{name}: DependentLoadFlags is 0x{flags:x}, not the system folder (0x800)")
    if most is not None and len(data) > most:
        found.append(f"{name} is {len(data)} bytes, over its ceiling of {most} bytes")
    return found


def version_findings(pe, name):
    resources = pe.resources(RT_VERSION)
    if not resources:
        return [f"{name} has no version information"]
    try:
        tables, translations = version_info.read(resources[0])
    except (ValueError, UnicodeDecodeError, IndexError) as error:
        return [f"{name}: its version information is unreadable ({error})"]
    found = []
    if list(tables) != [ENGLISH_UNICODE] or translations != [(0x0409, 1200)]:
        found.append(f"{name}: its English version strings are marked {list(tables)} "
                     f"{[f'{lang:04X}/{page}' for lang, page in translations]}, not "
                     f"{ENGLISH_UNICODE} and 0409/1200")
    for strings in tables.values():
        if strings.get("LegalCopyright") != COPYRIGHT:
            found.append(f"{name}: its version information names no copyright holder "
                         f"(LegalCopyright {strings.get('LegalCopyright')!r}, not {COPYRIGHT!r})")
    return found


def main():
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__)
    most = int(sys.argv[4]) if len(sys.argv) == 5 and sys.argv[4] else None
    found = findings(sys.argv[1], sys.argv[2], sys.argv[3], most)
    for line in found:
        print(line)
    sys.exit(1 if found else 0)


if __name__ == "__main__":
    main()
