#!/usr/bin/env python3
"""Level builder: writes ".slv" level files from a readable text description.

Usage
    python3 tools/levelbuilder.py DESCRIPTION.txt OUTPUT.slv
    python3 tools/levelbuilder.py --dir FOLDER      (every FOLDER/*.txt -> FOLDER/*.slv)
    python3 tools/levelbuilder.py --dump FILE.slv   (prints the records of a level file)

As a module (standard library only):
    import sys; sys.path.insert(0, "tools"); import levelbuilder as lb
    level = lb.Level(medals=(65000, 70000, 80000))
    level.block("speed", 1000, 0, 0, 2000, 500, 4000, tiles=(2, 1, 4))
    level.block("plain", 1000, 0, 5000, 2000, 500, 1000, name="a", link="b", flags=["link", "touch"])
    level.write("maps/mine.slv")          # or level.to_bytes()
    level = lb.parse_text(open("x.txt").read())

The file written
    Always the header form, little-endian 32-bit values: -1, gold, silver,
    bronze (ms, 0 = unset), count, then count records of 16 values: kind, x, y,
    z, sizeX, sizeY, sizeZ, tilesX, tilesY, tilesZ, sideTexture, topTexture,
    endX, endY, endZ, flags. Records are sorted by ascending z (blocks of equal
    z keep the order of the description); links given by name are resolved
    after the sort. A level without blocks is refused (the game writes no
    empty level).

Description format (one statement per line, '#' starts a comment)
    medals GOLD SILVER BRONZE
        Medal time limits in ms (default 0 0 0).
    block KIND X Y Z SIZEX SIZEY SIZEZ [key=value | word] ...
        KIND: a number 0..11 or a name: plain speed slow left right hurt ice
        crazy heal jump goal nojump. A block spans X - SIZEX .. X,
        Y - SIZEY .. Y (Y is its top) and Z .. Z + SIZEZ.
        Words (flag bits): moveonce changetype move link touch start launcher
        checkpoint rival bonus powerup.
        Keys:
          name=ID          a name other blocks' link= can use
          tiles=TX,TY,TZ   texture repeats (default: each size / 1000, at least 1)
          side=N top=N     stored texture indices (default: the kind's own)
          end=EX,EY,EZ     a mover's second position (with the word move)
          period=N         move period 1..31 (one way takes N x 50 steps)
          link=ID|INDEX    the slot a switch chain goes on to (sets link)
          target=KIND|N    the kind a switched change turns into, speed..heal
                           or change target 0..7 (sets changetype)
          marker=MX,MZ     the marker point of a marker block: endX = MX,
                           endY = MZ. Without it a marker block gets the centre
                           of its top (x - sizeX / 2, z + sizeZ / 2). A marker
                           counts in the game only where endX is not 0, so
                           the builder refuses a marker whose x is 0.
          difficulty=N     endZ of launcher, rival and bonus markers (0..2)
          flags=N          raw flag bits OR-ed in (decimal or 0x hex)
          raw_end=EX,EY,EZ the end fields verbatim (no checks)
"""

import struct
import sys

KINDS = ["plain", "speed", "slow", "left", "right", "hurt", "ice", "crazy", "heal", "jump", "goal", "nojump"]
KIND_TEXTURES = [(8, 0), (8, 1), (8, 2), (8, 3), (8, 4), (8, 5), (6, 6), (8, 15), (8, 20), (8, 21), (26, 26), (8, 37)]

FLAG_BITS = {
    "moveonce": 0x1,
    "changetype": 0x2,
    "move": 0x4,
    "link": 0x8,
    "touch": 0x10,
    "start": 0x20,
    "launcher": 0x8000000,
    "checkpoint": 0x10000000,
    "rival": 0x20000000,
    "bonus": 0x40000000,
    "powerup": 0x80000000,
}
MARKER_BITS = 0x8000000 | 0x10000000 | 0x20000000 | 0x40000000 | 0x80000000


class LevelError(Exception):
    pass


def kind_number(kind):
    if isinstance(kind, int):
        value = kind
    elif str(kind).lstrip("-").isdigit():
        value = int(kind)
    elif str(kind).lower() in KINDS:
        value = KINDS.index(str(kind).lower())
    else:
        raise LevelError("unknown kind %r" % (kind,))
    if not 0 <= value <= 11:
        raise LevelError("kind %d outside 0..11" % value)
    return value


def to_int32(value):
    value &= 0xFFFFFFFF
    return value - 0x100000000 if value & 0x80000000 else value


class Block:
    def __init__(self, kind, x, y, z, sx, sy, sz, tiles=None, side=None, top=None, end=None, period=0,
                 link=None, target=None, marker=None, difficulty=None, flags=(), raw_flags=0, raw_end=None,
                 name=None):
        self.kind = kind_number(kind)
        self.x, self.y, self.z = int(x), int(y), int(z)
        self.sx, self.sy, self.sz = int(sx), int(sy), int(sz)
        if tiles is None:
            tiles = tuple(max(1, round(s / 1000)) for s in (self.sx, self.sy, self.sz))
        self.tiles = tuple(int(t) for t in tiles)
        self.side = KIND_TEXTURES[self.kind][0] if side is None else int(side)
        self.top = KIND_TEXTURES[self.kind][1] if top is None else int(top)
        self.name = name
        self.link = link
        bits = int(raw_flags)
        for word in flags:
            if word not in FLAG_BITS:
                raise LevelError("unknown flag %r" % (word,))
            bits |= FLAG_BITS[word]
        if period:
            if not 1 <= int(period) <= 31:
                raise LevelError("period %s outside 1..31" % period)
            bits = (bits & ~0x7C0) | (int(period) << 6)
        if target is not None:
            if isinstance(target, str) and not target.isdigit():
                t = kind_number(target) - 1
            else:
                t = int(target)
            if not 0 <= t <= 7:
                raise LevelError("change target %r is not speed..heal (0..7)" % (target,))
            bits = (bits & ~0x7000000) | (t << 24) | FLAG_BITS["changetype"]
        if link is not None:
            bits |= FLAG_BITS["link"]
        self.end = (0, 0, 0)
        if raw_end is not None:
            self.end = tuple(int(v) for v in raw_end)
        elif end is not None:
            self.end = tuple(int(v) for v in end)
        if bits & MARKER_BITS:
            if end is not None:
                raise LevelError("a marker block cannot be a mover too (both use the end fields)")
            if raw_end is None:
                mx, mz = marker if marker is not None else (self.x - self.sx // 2, self.z + self.sz // 2)
                if int(mx) == 0:
                    raise LevelError("a marker at x 0 never counts: give marker=MX,MZ with MX != 0")
                ez = int(difficulty) if difficulty is not None else 0
                self.end = (int(mx), int(mz), ez)
        elif marker is not None or difficulty is not None:
            raise LevelError("marker= and difficulty= need a marker flag")
        self.flags = bits

    def record(self, link_index):
        flags = self.flags
        if link_index is not None:
            if not 0 <= link_index <= 8191:
                raise LevelError("link index %d outside 0..8191" % link_index)
            flags = (flags & ~0xFFF800) | (link_index << 11)
        values = [self.kind, self.x, self.y, self.z, self.sx, self.sy, self.sz, self.tiles[0], self.tiles[1],
                  self.tiles[2], self.side, self.top, self.end[0], self.end[1], self.end[2], to_int32(flags)]
        return struct.pack("<16i", *[to_int32(v) for v in values])


class Level:
    def __init__(self, medals=(0, 0, 0)):
        self.medals = tuple(int(m) for m in medals)
        self.blocks = []

    def block(self, kind, x, y, z, sx, sy, sz, **options):
        b = Block(kind, x, y, z, sx, sy, sz, **options)
        self.blocks.append(b)
        return b

    def sorted_blocks(self):
        # Stable: equal z keep their order.
        return sorted(self.blocks, key=lambda b: b.z)

    def to_bytes(self):
        if not self.blocks:
            raise LevelError("a level needs at least one block")
        order = self.sorted_blocks()
        names = {}
        for i, b in enumerate(order):
            if b.name is not None:
                if b.name in names:
                    raise LevelError("name %r used twice" % b.name)
                names[b.name] = i
        original = {id(b): i for i, b in enumerate(self.blocks)}
        position = {original[id(b)]: i for i, b in enumerate(order)}
        out = [struct.pack("<5i", -1, self.medals[0], self.medals[1], self.medals[2], len(order))]
        for b in order:
            link_index = None
            if b.link is not None:
                if isinstance(b.link, int) or str(b.link).isdigit():
                    # A number names a block by its place in the description.
                    n = int(b.link)
                    if n not in position:
                        raise LevelError("link %d names no block" % n)
                    link_index = position[n]
                elif b.link in names:
                    link_index = names[b.link]
                else:
                    raise LevelError("link to unknown name %r" % b.link)
            out.append(b.record(link_index))
        return b"".join(out)

    def write(self, path):
        data = self.to_bytes()
        with open(path, "wb") as f:
            f.write(data)
        return len(data)


def _ints(text, count):
    parts = text.split(",")
    if len(parts) != count:
        raise LevelError("expected %d comma-separated values in %r" % (count, text))
    return tuple(int(p, 0) for p in parts)


def parse_text(text):
    level = Level()
    for number, raw in enumerate(text.splitlines(), 1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        words = line.split()
        try:
            if words[0] == "medals":
                if len(words) != 4:
                    raise LevelError("medals takes three values")
                level.medals = tuple(int(w) for w in words[1:])
            elif words[0] == "block":
                if len(words) < 8:
                    raise LevelError("block takes a kind and six numbers")
                kind = words[1]
                numbers = [int(w, 0) for w in words[2:8]]
                options = {"flags": []}
                for word in words[8:]:
                    if "=" not in word:
                        options["flags"].append(word.lower())
                        continue
                    key, value = word.split("=", 1)
                    if key == "tiles":
                        options["tiles"] = _ints(value, 3)
                    elif key in ("end", "raw_end"):
                        options[key] = _ints(value, 3)
                    elif key == "marker":
                        options["marker"] = _ints(value, 2)
                    elif key in ("side", "top", "period", "difficulty"):
                        options[key] = int(value, 0)
                    elif key == "flags":
                        options["raw_flags"] = int(value, 0)
                    elif key in ("name", "link", "target"):
                        options[key] = value
                    else:
                        raise LevelError("unknown key %r" % key)
                level.block(kind, *numbers, **options)
            else:
                raise LevelError("unknown statement %r" % words[0])
        except (LevelError, ValueError) as error:
            raise LevelError("line %d: %s" % (number, error))
    return level


def dump(path):
    with open(path, "rb") as f:
        data = f.read()
    first = struct.unpack_from("<i", data, 0)[0]
    if first == -1:
        gold, silver, bronze, count = struct.unpack_from("<4i", data, 4)
        start = 20
        print("medals %d %d %d" % (gold, silver, bronze))
    else:
        count, start = first, 4
    for i in range(count):
        v = struct.unpack_from("<16i", data, start + 64 * i)
        flags = v[15] & 0xFFFFFFFF
        words = [w for w, bit in FLAG_BITS.items() if flags & bit]
        print("%3d kind %2d pos %s size %s tiles %s tex %d/%d end %s flags 0x%08x %s period %d link %d target %d"
              % (i, v[0], v[1:4], v[4:7], v[7:10], v[10], v[11], v[12:15], flags, " ".join(words),
                 (flags >> 6) & 31, (flags >> 11) & 8191, (flags >> 24) & 7))


def build_file(source, target):
    with open(source) as f:
        level = parse_text(f.read())
    return level.write(target)


def main(argv):
    if len(argv) == 3 and argv[1] == "--dir":
        import glob
        import os
        for source in sorted(glob.glob(os.path.join(argv[2], "*.txt"))):
            target = source[:-4] + ".slv"
            size = build_file(source, target)
            print("%s: %d bytes" % (target, size))
        return 0
    if len(argv) == 3 and argv[1] == "--dump":
        dump(argv[2])
        return 0
    if len(argv) == 3:
        size = build_file(argv[1], argv[2])
        print("%s: %d bytes" % (argv[2], size))
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except LevelError as error:
        sys.stderr.write("levelbuilder: %s\n" % error)
        sys.exit(1)
