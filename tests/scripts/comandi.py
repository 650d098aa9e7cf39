#!/usr/bin/env python3
"""The compile command of each library named: its first unit's in BUILD/compile_commands.json,
its output, input and dependency files left out, written NUL-separated to OUT/LIBRARY.cmd (no file
for a library without a unit). With --tree COPY, the library's include tree (BUILD/include/LIBRARY,
links into the configured tree's src/) is laid anew under OUT/include/LIBRARY with its links into
COPY/src, and the command takes it: a copy's files compile under the library's own wall.
With --kit, the Qt and standard headers the data layer's visible face reads first (KIT: what every
plant's first include of the project reads before any code of its own) are precompiled once for
each set of flags (the include path aside) that three libraries named or more share, and
OUT/LIBRARY.kit names the header to take with -include: the same code compiled, without reading
Qt's headers anew for each plant (a header the compiler finds stale it reads as text).
Usage: comandi.py BUILD OUT [--tree COPY] [--kit] LIBRARY...
"""

import hashlib
import json
import os
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

# The first includes of platform/dao_values/dao_values.h, which shared/accesso/DbAccess.h and the
# other headers a plant starts with include before any code of their own, in their order.
KIT = "#include <QByteArrayView>\n#include <QDate>\n#include <QString>\n#include <QVariant>\n#include <stdexcept>\n"


def kits(out, commands):
    """The precompiled header for each set of flags three of COMMANDS ({library: command}) or more
    share, OUT/LIBRARY.kit naming it; a library without one compiles as before. The headers are
    made side by side."""
    groups = {}
    for library, command in commands.items():
        flags = tuple(a for a in command if not a.startswith("-I"))
        groups.setdefault(flags, []).append(library)

    def make(flags):
        folder = os.path.join(out, "kit", hashlib.sha1("\0".join(flags).encode()).hexdigest()[:12])
        os.makedirs(folder, exist_ok=True)
        header = os.path.join(folder, "kit.h")
        with open(header, "w") as f:
            f.write(KIT)
        made = subprocess.run(list(flags) + ["-x", "c++-header", header, "-o", header + ".gch"], capture_output=True)
        return header if made.returncode == 0 else None

    shared = [flags for flags, libraries in groups.items() if len(libraries) >= 3]
    with ThreadPoolExecutor(max_workers=max(1, len(os.sched_getaffinity(0)))) as pool:
        for flags, header in zip(shared, pool.map(make, shared)):
            if header is None:
                continue
            for library in groups[flags]:
                with open(os.path.join(out, library + ".kit"), "w") as f:
                    f.write(header)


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
    kit = rest[:1] == ["--kit"]
    if kit:
        rest = rest[1:]
    commands = {}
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
            commands[library] = command
            break
    if kit:
        kits(out, commands)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
