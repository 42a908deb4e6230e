#!/usr/bin/env python3
"""Builds the shipped campaigns: every folder of tools/maps/ whose name holds
"camp" becomes the same folder in data/maps/, with each level description
s-*.txt built into its .slv level file (tools/levelbuilder.py) and the
campaign's description.txt, where it has one, copied as it is.

    python3 tools/build_campaigns.py [SOURCE [TARGET]]

SOURCE defaults to tools/maps, TARGET to data/maps. A target folder keeps
only what the source gives it (and a progress file single.stat is never
shipped).
"""
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import levelbuilder  # noqa: E402


def campaign_folders(source):
    return sorted(n for n in os.listdir(source)
                  if "camp" in n and "." not in n and os.path.isdir(os.path.join(source, n)))


def build(source, target):
    for folder in campaign_folders(source):
        src = os.path.join(source, folder)
        dst = os.path.join(target, folder)
        if os.path.isdir(dst):
            shutil.rmtree(dst)
        os.makedirs(dst)
        for name in sorted(os.listdir(src)):
            if name.startswith("s-") and name.endswith(".txt"):
                out = os.path.join(dst, name[:-4] + ".slv")
                size = levelbuilder.build_file(os.path.join(src, name), out)
                print("%s: %d bytes" % (out, size))
        if os.path.exists(os.path.join(src, "description.txt")):
            shutil.copyfile(os.path.join(src, "description.txt"), os.path.join(dst, "description.txt"))


def main(argv):
    source = argv[1] if len(argv) > 1 else os.path.join(HERE, "maps")
    target = argv[2] if len(argv) > 2 else os.path.join(os.path.dirname(HERE), "data", "maps")
    build(source, target)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except levelbuilder.LevelError as error:
        sys.stderr.write("build_campaigns: %s\n" % error)
        sys.exit(1)
