#!/usr/bin/env python3
"""The compile command of each library named: its first unit's in BUILD/compile_commands.json,
its output, input and dependency files left out, written NUL-separated to OUT/LIBRARY.cmd (no file
for a library without a unit). With --tree COPY, the library's include tree (BUILD/include/LIBRARY,
links into the configured tree's src/) is laid anew under OUT/include/LIBRARY with its links into
COPY/src, and the command takes it: a copy's files compile under the library's own wall.
Usage: comandi.py BUILD OUT [--tree COPY] LIBRARY...
"""

import json
import os
import shlex
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import include_tree  # noqa: E402


def mirror(build, library, out, copy):
    """The include tree of LIBRARY laid anew under OUT with its links into COPY/src."""
    tree = os.path.join(build, "include", library)
    new = os.path.join(out, "include", library)
    include_tree.mirror(tree, new, os.path.join(copy, "src"))
    return tree, new


def main(argv):
    build, out = os.path.abspath(argv[1]), argv[2]
    rest = argv[3:]
    copy = None
    if rest[:1] == ["--tree"]:
        copy, rest = os.path.abspath(rest[1]), rest[2:]
    with open(os.path.join(build, "compile_commands.json")) as f:
        units = json.load(f)
    for library in rest:
        mark = "CMakeFiles/%s.dir/" % library
        for u in units:
            args = u.get("arguments") or shlex.split(u["command"])
            if not any(mark in a for a in args):
                continue
            tree = new = None
            if copy:
                tree, new = mirror(build, library, out, copy)
            command, skip = [], False
            for a in args:
                if skip:
                    skip = False
                    continue
                if a in ("-o", "-c", "-MF", "-MT"):
                    skip = True
                    continue
                if a in ("-MD", "-MMD") or a == u["file"]:
                    continue
                command.append("-I" + new if tree and a == "-I" + tree else a)
            with open(os.path.join(out, library + ".cmd"), "w") as f:
                f.write("\0".join(command) + "\0")
            break
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
