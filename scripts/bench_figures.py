#!/usr/bin/env python3
"""Figures of several runs of one benchmark: each output line with every number replaced by the
minimum / median / maximum of that number over the runs (lines matched by their text without the
numbers, in the order of the first run). A number that is the same in every run stays as it is."""
import re
import statistics
import sys

NUMBER = re.compile(r"(?<![\w.])-?\d+(?:\.\d+)?")


def key(line):
    # A figure over its target is marked in that run only: the line is the same line.
    return re.sub(r"\s+", " ", NUMBER.sub("#", line).replace(" (over)", ""))


def lines(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return [l.rstrip("\n") for l in f]


def figure(values, text):
    if all(v == values[0] for v in values):
        return text
    decimals = len(text.split(".")[1]) if "." in text else 0
    fmt = "{:.%df}" % decimals
    return " / ".join(fmt.format(x) for x in (min(values), statistics.median(values), max(values)))


def main(paths):
    runs = [lines(p) for p in paths]
    keyed = []
    for run in runs:
        seen = {}
        for line in run:
            seen.setdefault(key(line), []).append([float(n) for n in NUMBER.findall(line)])
        keyed.append(seen)
    done = {}
    for line in runs[0]:
        k = done.get(key(line), 0)
        done[key(line)] = k + 1
        numbers = NUMBER.findall(line)
        if not numbers:
            print(line)
            continue
        columns = [[] for _ in numbers]
        for seen in keyed:
            rows = seen.get(key(line), [])
            if k < len(rows) and len(rows[k]) == len(numbers):
                for i, v in enumerate(rows[k]):
                    columns[i].append(v)
        parts = NUMBER.split(line)
        out = parts[0]
        for i, text in enumerate(numbers):
            out += figure(columns[i], text) + parts[i + 1]
        print(out)


if __name__ == "__main__":
    main(sys.argv[1:])
