#!/usr/bin/env python3
"""Each file of src/ that the unity build compiles in a batch after another, compiled alone.

Usage: units_alone.py BUILD [-j JOBS]
  BUILD: a build folder configured in batches (-DSARVEL_UNITY=ON) and generated. In a batch a file
  sees what the files before it include and declare: a file that uses a name of a header it does
  not include compiles there and fails alone (-DSARVEL_UNITY=OFF). Each such file is checked with
  its batch's command, syntax only (nothing written); the first file of a batch and a file compiled
  alone are compiled alone by the build itself. Prints the compiler's messages of each file that
  fails; exit 1 when one fails or when the build holds no batch of src/ (nothing could be looked at).
"""
import json
import os
import re
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

INCLUDE = re.compile(r'^#include "(.+)"$')


def members(unity):
    """The files a batch includes, in order."""
    with open(unity, encoding="utf-8") as f:
        return [m.group(1) for m in map(INCLUDE.match, f.read().splitlines()) if m]


def alone(entry, unity, member):
    """The batch's command for one of its files, syntax only."""
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    out = []
    skip = False
    for a in args:
        if skip:
            skip = False
            continue
        if a in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if a in ("-c", "-MD", "-MMD"):
            continue
        out.append(member if os.path.normpath(os.path.join(entry["directory"], a)) == unity else a)
    return out + ["-fsyntax-only"]


def main():
    args = sys.argv[1:]
    jobs = os.cpu_count() or 1
    if "-j" in args:
        i = args.index("-j")
        jobs = int(args[i + 1])
        del args[i : i + 2]
    if len(args) != 1:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    build = os.path.abspath(args[0])
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as f:
        root = next((line.split("=", 1)[1] for line in f.read().splitlines()
                     if line.startswith("CMAKE_HOME_DIRECTORY:")), "")
    checks = {}
    for e in entries:
        unity = os.path.normpath(os.path.join(e["directory"], e["file"]))
        if not re.search(r"/Unity/unity_[^/]+\.cxx$", unity):
            continue
        files = members(unity)
        if not files or not os.path.relpath(files[0], root).startswith("src" + os.sep):
            continue
        for member in files[1:]:
            checks[os.path.relpath(member, root)] = (alone(e, unity, member), e["directory"])
    if not checks:
        print(f"units_alone: {build} holds no batch of src/ to look at", file=sys.stderr)
        return 1

    def check(rel):
        command, folder = checks[rel]
        r = subprocess.run(command, cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                           check=False)
        return rel, r.returncode, r.stdout

    failed = []
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        for rel, rc, text in pool.map(check, sorted(checks)):
            if rc != 0:
                failed.append(rel)
                sys.stdout.write(text)
    for rel in failed:
        print(f"units_alone: {rel} does not compile alone (it uses what another file of its batch includes)",
              file=sys.stderr)
    print(f"units_alone: {len(checks)} files of a batch compiled alone, {len(failed)} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
