#!/usr/bin/env python3
"""Summarises callgrind dumps made by bench/profile.sh: for each part, its
instruction count, the share of each library, and the game's own largest
functions (self cost)."""
import re
import subprocess
import sys

LINE = re.compile(r"\s*([\d,]+) \([ \d.]+%\)\s+(.*?):(.*) \[(.*)\]\s*$")
GAME = "vantrel_bench"


def summarise(path):
    text = subprocess.run(["callgrind_annotate", "--inclusive=no", "--threshold=100", path],
                          capture_output=True, text=True).stdout
    part = re.search(r"dump-after=.*?(profiled[A-Za-z]+)", open(path, errors="replace").read())
    total = 0
    m = re.search(r"([\d,]+) \(100.0%\)\s+PROGRAM TOTALS", text)
    if m:
        total = int(m.group(1).replace(",", ""))
    by_object, own = {}, []
    for line in text.splitlines():
        m = LINE.match(line)
        if not m:
            continue
        n = int(m.group(1).replace(",", ""))
        # A dump taken inside a call leaves the stack's bottom frames with the
        # whole part as their "self" cost: not real.
        if total and n >= 0.99 * total:
            continue
        obj = m.group(4).split("/")[-1]
        if obj == "???":
            obj = "generated code (the driver's shaders)"
        by_object[obj] = by_object.get(obj, 0) + n
        if obj == GAME:
            own.append((n, m.group(3)))
    counted = sum(by_object.values()) or 1
    name = part.group(1) if part else path
    print("%s: %.0f M instructions; the game's own code %.1f%%" % (name, counted / 1e6,
                                                                  100.0 * by_object.get(GAME, 0) / counted))
    for obj, n in sorted(by_object.items(), key=lambda kv: -kv[1])[:7]:
        print("   %5.1f%%  %s" % (100.0 * n / counted, obj))
    print("   the game's own, largest:")
    for n, fn in sorted(own, reverse=True)[:6]:
        print("   %5.1f%%  %s" % (100.0 * n / counted, fn[:100]))


for p in sys.argv[1:]:
    summarise(p)
