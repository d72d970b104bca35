#!/usr/bin/python3
"""Fails when a source file includes a header of a layer above its own.

The maps come from qb_layer_map() calls (cmake/layers.cmake), one line each:
    FOLDER=LAYER;LAYER;...        top to bottom; "a|b" are peers; "." the folder's own files
Two files are judged in the map of the deepest folder that holds both: the includer's layer
there must lie above the included file's layer, or be the same layer. Files outside the
top map's layers (tests, benchmarks) may include anything; a file in a layer may include
nothing outside the map. Includes are read from the text as the compiler reads them: a
quoted name is looked for beside the includer first, then from the source root; a name
whose first folder is not one of the root's is a system or outside header and not judged.
"""

import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
SOURCES = (".h", ".hpp", ".cpp", ".c", ".rc", ".inc")


def read_maps(path):
    maps = {}
    for line in pathlib.Path(path).read_text(encoding="utf-8").splitlines():
        if not line.strip():
            continue
        folder, _, layers = line.partition("=")
        rows = [layer.split("|") for layer in layers.split(";") if layer]
        maps[pathlib.PurePosixPath(folder).as_posix()] = rows
    return maps


def layer_index(rows, name):
    for index, row in enumerate(rows):
        if name in row:
            return index
    return None


def parts_of(path):
    parent = pathlib.PurePosixPath(path).parent.as_posix()
    return [] if parent == "." else parent.split("/")


def judge(maps, includer, included):
    """None when the include is allowed, else why not."""
    a, b = parts_of(includer), parts_of(included)
    common = 0
    while common < len(a) and common < len(b) and a[common] == b[common]:
        common += 1
    folder = "/".join(a[:common]) or "."
    place = "the source root" if folder == "." else folder + "/"
    layer_a = a[common] if common < len(a) else "."
    layer_b = b[common] if common < len(b) else "."
    if layer_a == layer_b:
        return None
    rows = maps.get(folder)
    if rows is None:
        return f"{place} holds layers but has no layer map (qb_layer_map)"
    index_a, index_b = layer_index(rows, layer_a), layer_index(rows, layer_b)
    order = " > ".join("|".join(row) for row in rows)
    if index_a is None or index_b is None:
        missing = layer_a if index_a is None else layer_b
        return f"{missing} is not a layer of {place} ({order})"
    if index_b < index_a:
        return f"{layer_a} includes {layer_b}, a layer above it in {place} ({order})"
    if index_b == index_a:
        return f"{layer_a} and {layer_b} are peers in {place} and include neither other ({order})"
    return None


def resolve(root, includer, name):
    beside = (root / includer).parent / name
    if beside.is_file():
        return beside.resolve().relative_to(root).as_posix()
    first = pathlib.PurePosixPath(name).parts[0]
    if (root / first).is_dir():
        # Found in the source tree, or generated into the build tree under the same folder.
        return pathlib.PurePosixPath(name).as_posix()
    return None


def main():
    if len(sys.argv) != 4:
        print("usage: check_layers.py SOURCE_ROOT MAP_FILE STAMP", file=sys.stderr)
        return 2
    root = pathlib.Path(sys.argv[1]).resolve()
    maps = read_maps(sys.argv[2])
    top = maps.get(".", [])
    checked = [name for row in top for name in row]
    faults = []
    for folder in checked:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in SOURCES or not path.is_file():
                continue
            includer = path.relative_to(root).as_posix()
            text = path.read_text(encoding="utf-8", errors="replace")
            for match in INCLUDE.finditer(text):
                included = resolve(root, includer, match.group(1))
                if included is None:
                    continue
                why = judge(maps, includer, included)
                if why:
                    line = text.count("\n", 0, match.start()) + 1
                    faults.append(f"{root / includer}:{line}: error: #include "
                                  f"\"{match.group(1)}\": {why}")
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        return 1
    pathlib.Path(sys.argv[3]).write_text("layers checked\n", encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
