#!/usr/bin/env python3
"""Tells which mappings of a process grew between two copies of its smaps.

    bench/soak/smaps_growth.py BEFORE.smaps AFTER.smaps [--top N]

x_soak --smaps DIR keeps a copy at every report. Mappings are grouped by what
they map: a file's name (all of its mappings together), [heap], [stack], or
"anonymous" for the rest; Wine's own heaps and the program's are anonymous
mappings too. Prints, largest change first, the resident kB before and after
and the change, then the totals of file pages and of anonymous memory.
"""
import argparse
import re
import sys
from collections import defaultdict

HEADER = re.compile(r"^[0-9a-f]+-[0-9a-f]+ \S{4} [0-9a-f]+ \S+ \d+\s*(.*)$")
FIELD = re.compile(r"^(\w+):\s+(\d+) kB$")


def read(path):
    """Resident and anonymous kB per group, from one smaps copy."""
    groups = defaultdict(lambda: [0, 0])
    group = None
    try:
        with open(path, encoding="utf-8", errors="replace") as smaps:
            for number, line in enumerate(smaps, 1):
                line = line.rstrip("\n")
                header = HEADER.match(line)
                if header:
                    name = header.group(1).strip()
                    group = name if name else "anonymous"
                    continue
                field = FIELD.match(line)
                if field and group is not None:
                    if field.group(1) == "Rss":
                        groups[group][0] += int(field.group(2))
                    elif field.group(1) == "Anonymous":
                        groups[group][1] += int(field.group(2))
                elif group is None and line:
                    sys.exit(f"{path}:{number}: not a line of smaps: {line[:60]!r}")
    except OSError as error:
        sys.exit(f"smaps_growth.py: {error}")
    if not groups:
        sys.exit(f"{path}: no mappings in it")
    return groups


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("before")
    parser.add_argument("after")
    parser.add_argument("--top", type=int, default=15, help="how many groups to list (15)")
    options = parser.parse_args()
    before, after = read(options.before), read(options.after)
    names = set(before) | set(after)
    rows = sorted(names, key=lambda n: abs(after[n][0] - before[n][0]), reverse=True)
    print(f"{'rss before':>10} {'after':>8} {'change':>8}  mapping")
    for name in rows[: options.top]:
        b, a = before[name][0], after[name][0]
        if a != b:
            print(f"{b:10} {a:8} {a - b:+8}  {name}")
    for label, index in (("resident", 0), ("anonymous", 1)):
        b = sum(v[index] for v in before.values())
        a = sum(v[index] for v in after.values())
        print(f"{label}: {b} -> {a} kB ({a - b:+} kB)")
    file_b = sum(v[0] - v[1] for v in before.values())
    file_a = sum(v[0] - v[1] for v in after.values())
    print(f"file pages: {file_b} -> {file_a} kB ({file_a - file_b:+} kB)")


if __name__ == "__main__":
    main()
