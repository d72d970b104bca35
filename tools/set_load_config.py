#!/usr/bin/env python3
"""Points a linked program's PE header at its load configuration, the table named
_load_config_used (win32/load_config.cpp). GNU ld keeps the table but leaves the header's
entry empty; without it Windows never reads the table's DependentLoadFlags.

    set_load_config.py <program.exe> <link map of the program>

The address comes from the link map, since a stripped program names no symbols. The
checksum is computed again; the rest of the file is left as the linker wrote it."""

import re
import struct
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from pe_file import LOAD_CONFIG, PeFile  # noqa: E402


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    program, link_map = Path(sys.argv[1]), Path(sys.argv[2])
    found = re.search(r"^\s+0x([0-9a-f]+)\s+_load_config_used\s*$",
                      link_map.read_text(errors="replace"), re.MULTILINE)
    if not found:
        sys.exit(f"{link_map}: no _load_config_used in the link map")
    pe = PeFile(program.read_bytes())
    rva = int(found.group(1), 16) - pe.image_base
    size = struct.unpack_from("<I", pe.data, pe.offset(rva))[0]
    pe.set_directory(LOAD_CONFIG, rva, size)
    pe.update_checksum()
    program.write_bytes(pe.data)


if __name__ == "__main__":
    main()
