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


def mirror(build, library, out, copy):
    """The include tree of LIBRARY laid anew under OUT with its links into COPY/src."""
    tree = os.path.join(build, "include", library)
    new = os.path.join(out, "include", library)
    for folder, dirs, files in os.walk(tree):
        for name in dirs + files:
            link = os.path.join(folder, name)
            if not os.path.islink(link):
                continue
            target = os.readlink(link)
            at = target.rfind("/src/")
            made = os.path.join(new, os.path.relpath(link, tree))
            os.makedirs(os.path.dirname(made), exist_ok=True)
            os.symlink(os.path.join(copy, "src", target[at + 5 :]), made)
    # The tree links file by file: a file the copy adds to a folder of the tree (a plant) is
    # linked too, as the next configure would; a folder it adds is not (a folder the library does
    # not reach stays out).
    for folder, dirs, files in os.walk(new):
        source = os.path.join(copy, "src", os.path.relpath(folder, new))
        if folder == new or not os.path.isdir(source):
            continue
        for name in os.listdir(source):
            made = os.path.join(folder, name)
            if os.path.isfile(os.path.join(source, name)) and not os.path.lexists(made):
                os.symlink(os.path.join(source, name), made)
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
