#!/usr/bin/python3
"""Runs the layer check over small trees, one include a case."""

import pathlib
import subprocess
import sys
import tempfile

CHECK = sys.argv[1]
MAPS = (".=app|tool;lib;base\n"
        "lib=front;core|disk;.\n")

# (includer, its include, error expected, words the error must hold)
CASES = [
    ("app/main.cpp", "lib/front/a.h", False, ""),
    ("app/main.cpp", "base/b.h", False, ""),
    ("lib/core/c.cpp", "lib/c.h", False, ""),
    ("lib/core/c.cpp", "lib/core/d.h", False, ""),
    ("lib/front/a.cpp", "lib/disk/e.h", False, ""),
    ("app/main.cpp", "\"../base/b.h\"", False, ""),
    ("app/main.cpp", "<vector>", False, ""),
    ("app/main.cpp", "gtest/gtest.h", False, ""),
    ("tests/t.cpp", "app/main.h", False, ""),
    ("base/b.cpp", "lib/c.h", True, "base includes lib, a layer above it"),
    ("lib/c.cpp", "lib/front/a.h", True, ". includes front, a layer above it in lib/"),
    ("lib/disk/e.cpp", "lib/core/d.h", True, "are peers in lib/"),
    ("app/main.cpp", "tool/t.h", True, "app and tool are peers"),
    ("lib/core/c.cpp", "app/main.h", True, "core"),
    ("lib/misc/m.cpp", "lib/c.h", True, "misc is not a layer of lib/"),
    ("base/deep/x.cpp", "base/y/z.h", True, "base/ holds layers but has no layer map"),
    ("lib/core/c.cpp", "\"../front/a.h\"", True, "core includes front"),
    ("lib/core/c.cpp", "tests/t.h", True, "tests is not a layer of the source root"),
]

FILES = ["app/main.h", "base/b.h", "base/y/z.h", "lib/c.h", "lib/core/d.h", "lib/front/a.h",
         "lib/disk/e.h", "tool/t.h", "tests/t.h"]


def run(root, includer, include):
    for name in FILES + [includer]:
        (root / name).parent.mkdir(parents=True, exist_ok=True)
        (root / name).write_text("#pragma once\n")
    spelled = include if include[0] in "\"<" else f"\"{include}\""
    (root / includer).write_text(f"// a file\n#include {spelled}\n")
    (root / "maps.txt").write_text(MAPS)
    return subprocess.run([sys.executable, CHECK, str(root), str(root / "maps.txt"),
                           str(root / "stamp")], capture_output=True, text=True)


failures = 0
for includer, include, refused, words in CASES:
    with tempfile.TemporaryDirectory() as folder:
        result = run(pathlib.Path(folder), includer, include)
        stamped = (pathlib.Path(folder) / "stamp").exists()
    wrong = (result.returncode != 0) != refused or stamped == refused
    if refused and words not in result.stderr:
        wrong = True
    if refused and f"{includer}:2: error:" not in result.stderr:
        wrong = True
    if wrong:
        failures += 1
        print(f"FAIL {includer} -> {include}: exit {result.returncode}, stamp {stamped}, "
              f"stderr {result.stderr!r}")
print(f"{len(CASES) - failures} of {len(CASES)} cases as expected")
sys.exit(1 if failures else 0)
