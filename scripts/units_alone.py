#!/usr/bin/env python3
"""Each source file of the tree compiled alone, syntax only, with the flags its target gives it.

Usage: units_alone.py BUILD [-j JOBS]
  BUILD: a build folder configured without batches (-DSARVEL_UNITY=OFF, -DSARVEL_PCH=OFF): its
  compile_commands.json holds one command a file. Every file of src/, tests/, bench/ and tools/
  it lists is checked (the moc files CMake makes are not the tree's); a file that uses a name
  declared in a header it does not include fails here, where a batch of the unity build, or a
  precompiled header, would have brought the header in. Prints the compiler's messages of each
  file that fails; exit 1 when one fails or when the folder lists no file of the tree.
"""
import json
import os
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

FOLDERS = ("src", "tests", "bench", "tools")


def syntax_only(entry):
    """The entry's command without its object file, syntax only (nothing written)."""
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
        if a in ("-c", "-MD", "-MMD") or a.startswith("-o"):
            continue
        out.append(a)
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
        cache = f.read().splitlines()
    root = next((line.split("=", 1)[1] for line in cache if line.startswith("CMAKE_HOME_DIRECTORY:")), "")
    if "SARVEL_UNITY:BOOL=OFF" not in cache or "SARVEL_PCH:BOOL=OFF" not in cache:
        print(f"units_alone: {build} is built in batches or with a precompiled header", file=sys.stderr)
        return 2
    units = {}
    for e in entries:
        path = os.path.normpath(os.path.join(e["directory"], e["file"]))
        rel = os.path.relpath(path, root)
        if rel.split(os.sep, 1)[0] in FOLDERS:
            units[rel] = e
    if not units:
        print(f"units_alone: {build} lists no file of the tree", file=sys.stderr)
        return 1

    def check(rel):
        e = units[rel]
        r = subprocess.run(syntax_only(e), cwd=e["directory"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                           text=True, check=False)
        return rel, r.returncode, r.stdout

    failed = []
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        for rel, rc, text in pool.map(check, sorted(units)):
            if rc != 0:
                failed.append(rel)
                sys.stdout.write(text)
    for rel in failed:
        print(f"units_alone: {rel} does not compile alone", file=sys.stderr)
    print(f"units_alone: {len(units)} files, {len(failed)} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
