"""Small RGBA image toolkit for the content generators (standard library only).

Images hold float channels in 0..1. Shapes are drawn through signed distance
functions, which gives anti-aliased edges, outlines and glows from one value.
"""
import math
import struct
import zlib
from array import array


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def mix(a, b, t):
    return a + (b - a) * t


def mixc(c1, c2, t):
    return tuple(c1[i] + (c2[i] - c1[i]) * t for i in range(len(c1)))


def smoothstep(e0, e1, x):
    if e0 == e1:
        return 0.0 if x < e0 else 1.0
    t = clamp((x - e0) / (e1 - e0))
    return t * t * (3 - 2 * t)


class Img:
    def __init__(self, w, h, fill=(0.0, 0.0, 0.0, 0.0)):
        self.w, self.h = w, h
        n = w * h
        self.ch = [array('f', [fill[i]]) * n for i in range(4)]

    def get(self, x, y):
        i = y * self.w + x
        return (self.ch[0][i], self.ch[1][i], self.ch[2][i], self.ch[3][i])

    def set(self, x, y, c):
        i = y * self.w + x
        r, g, b, a = self.ch
        r[i], g[i], b[i], a[i] = c[0], c[1], c[2], (c[3] if len(c) > 3 else 1.0)

    def shade(self, fn, box=None):
        """Sets every pixel (centre at x+0.5, y+0.5) to fn(x, y) -> (r, g, b, a)."""
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        r, g, b, a = self.ch
        w = self.w
        for y in range(y0, y1):
            row = y * w
            for x in range(x0, x1):
                c = fn(x + 0.5, y + 0.5)
                i = row + x
                r[i], g[i], b[i] = c[0], c[1], c[2]
                a[i] = c[3] if len(c) > 3 else 1.0

    def blend(self, i, c, k):
        """Alpha-composites colour c (rgb or rgba) over pixel i with coverage k."""
        if k <= 0.0:
            return
        ca = (c[3] if len(c) > 3 else 1.0) * k
        if ca > 1.0:
            ca = 1.0
        r, g, b, a = self.ch
        da = a[i]
        oa = ca + da * (1.0 - ca)
        if oa <= 0.0:
            return
        for ch, v in ((r, c[0]), (g, c[1]), (b, c[2])):
            ch[i] = (v * ca + ch[i] * da * (1.0 - ca)) / oa
        a[i] = oa

    def addlight(self, i, c, k):
        """Adds light (premultiplied by k); alpha grows to the brightest channel."""
        if k <= 0.0:
            return
        r, g, b, a = self.ch
        r[i] = min(1.0, r[i] + c[0] * k)
        g[i] = min(1.0, g[i] + c[1] * k)
        b[i] = min(1.0, b[i] + c[2] * k)
        a[i] = max(a[i], min(1.0, max(r[i], g[i], b[i])))

    def paint_sdf(self, sdf, box, painter, mode='over'):
        """For pixels in box, d = sdf(px, py); painter(d) -> (colour, k) or None."""
        x0, y0, x1, y1 = [int(v) for v in box]
        x0, y0 = max(0, x0), max(0, y0)
        x1, y1 = min(self.w, x1), min(self.h, y1)
        fn = self.blend if mode == 'over' else self.addlight
        for y in range(y0, y1):
            py = y + 0.5
            row = y * self.w
            for x in range(x0, x1):
                res = painter(sdf(x + 0.5, py))
                if res is not None:
                    fn(row + x, res[0], res[1])

    def paint_dist(self, dist, box, painter, mode='over'):
        """Like paint_sdf, with a precomputed distance grid covering box."""
        x0, y0, x1, y1 = box
        fn = self.blend if mode == 'over' else self.addlight
        bw = x1 - x0
        for y in range(y0, y1):
            row = y * self.w
            drow = (y - y0) * bw
            for x in range(x0, x1):
                res = painter(dist[drow + x - x0])
                if res is not None:
                    fn(row + x, res[0], res[1])

    def blit(self, src, dx, dy):
        for y in range(src.h):
            for x in range(src.w):
                tx, ty = dx + x, dy + y
                if 0 <= tx < self.w and 0 <= ty < self.h:
                    c = src.get(x, y)
                    self.blend(ty * self.w + tx, c[:3], c[3])

    def to_bytes(self, channels=4):
        """8-bit samples, RGBA (channels 4) or RGB (channels 3) per pixel."""
        out = bytearray(self.w * self.h * channels)
        r, g, b, a = self.ch
        for i in range(self.w * self.h):
            j = i * channels
            out[j] = int(clamp(r[i]) * 255 + 0.5)
            out[j + 1] = int(clamp(g[i]) * 255 + 0.5)
            out[j + 2] = int(clamp(b[i]) * 255 + 0.5)
            if channels == 4:
                out[j + 3] = int(clamp(a[i]) * 255 + 0.5)
        return out

    def save(self, path, channels=4):
        """Writes the image as an 8-bit PNG: RGBA, or RGB without alpha
        (channels 3)."""
        write_png(path, self.w, self.h, self.to_bytes(channels), channels)


def _chunk(kind, data):
    c = struct.pack('>I', len(data)) + kind + data
    return c + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)


def write_png(path, w, h, pixels, channels=4):
    """Writes 8-bit RGBA (colour type 6) or RGB (colour type 2, channels 3),
    each row with the Sub or Up filter, whichever gives the smaller sum of
    magnitudes."""
    stride = w * channels
    raw = bytearray()
    prev = bytes(stride)
    for y in range(h):
        row = pixels[y * stride:(y + 1) * stride]
        sub = bytes((row[i] - (row[i - channels] if i >= channels else 0)) & 255 for i in range(stride))
        up = bytes((row[i] - prev[i]) & 255 for i in range(stride))
        cost_sub = sum(v if v < 128 else 256 - v for v in sub)
        cost_up = sum(v if v < 128 else 256 - v for v in up)
        if cost_up < cost_sub:
            raw.append(2)
            raw += up
        else:
            raw.append(1)
            raw += sub
        prev = row
    colour_type = 6 if channels == 4 else 2
    ihdr = struct.pack('>IIBBBBB', w, h, 8, colour_type, 0, 0, 0)
    data = b'\x89PNG\r\n\x1a\n' + _chunk(b'IHDR', ihdr) + \
        _chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + _chunk(b'IEND', b'')
    with open(path, 'wb') as f:
        f.write(data)


def read_png(path):
    """Reads an 8-bit, non-interlaced RGB or RGBA PNG (as write_png makes
    them) into an Img."""
    with open(path, 'rb') as f:
        data = f.read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('%s: not a PNG file' % path)
    pos, idat, header = 8, b'', None
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    w, h, depth, colour_type, _, _, interlace = header
    if depth != 8 or colour_type not in (2, 6) or interlace != 0:
        raise ValueError('%s: only 8-bit RGB or RGBA without interlacing is read' % path)
    n = 4 if colour_type == 6 else 3
    stride = w * n
    raw = zlib.decompress(idat)
    img = Img(w, h)
    r, g, b, a = img.ch
    prev = bytearray(stride)
    for y in range(h):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - n] if i >= n else 0
            up = prev[i]
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                ul = prev[i - n] if i >= n else 0
                p = left + up - ul
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - ul)
                pred = left if pa <= pb and pa <= pc else up if pb <= pc else ul
                line[i] = (line[i] + pred) & 255
        for x in range(w):
            j = y * w + x
            r[j] = line[x * n] / 255.0
            g[j] = line[x * n + 1] / 255.0
            b[j] = line[x * n + 2] / 255.0
            a[j] = line[x * n + 3] / 255.0 if n == 4 else 1.0
        prev = line
    return img


# ---------------------------------------------------------------- distances

def sd_circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def sd_box(cx, cy, hw, hh, rad=0.0):
    def f(x, y):
        qx = abs(x - cx) - hw + rad
        qy = abs(y - cy) - hh + rad
        out = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return out + min(max(qx, qy), 0.0) - rad
    return f


def seg_dist(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy
    t = 0.0 if ll == 0 else clamp(((x - ax) * dx + (y - ay) * dy) / ll)
    return math.hypot(x - ax - dx * t, y - ay - dy * t)


def sd_segment(ax, ay, bx, by, r):
    return lambda x, y: seg_dist(x, y, ax, ay, bx, by) - r


def sd_polygon(pts):
    n = len(pts)

    def f(x, y):
        d = 1e9
        inside = False
        j = n - 1
        for i in range(n):
            ax, ay = pts[j]
            bx, by = pts[i]
            d = min(d, seg_dist(x, y, ax, ay, bx, by))
            if (by > y) != (ay > y) and x < (ax - bx) * (y - by) / (ay - by) + bx:
                inside = not inside
            j = i
        return -d if inside else d
    return f


def sd_union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def poly_box(pts, pad=2):
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return (int(min(xs)) - pad, int(min(ys)) - pad, int(max(xs)) + pad + 1, int(max(ys)) + pad + 1)


def fill(colour, soft=0.7):
    """Painter: solid fill with an anti-aliased edge of width soft."""
    return lambda d: (colour, clamp(0.5 - d / soft)) if d < soft else None


def fill_outline(colour, outline, width, soft=0.7):
    def p(d):
        if d > width + soft:
            return None
        if d <= 0:
            return (colour, 1.0)
        return (mixc(colour, outline, clamp(d / soft + 0.5)), clamp(0.5 - (d - width) / soft))
    return p


def glow(colour, radius, power=1.0):
    return lambda d: (colour, power * math.exp(-max(d, 0.0) / radius)) if d < radius * 6 else None


def draw_polygon(img, pts, colour, soft=0.7, mode='over'):
    img.paint_sdf(sd_polygon(pts), poly_box(pts), fill(colour, soft), mode)


# ---------------------------------------------------------------- noise

def _hash(ix, iy, seed):
    h = (ix * 374761393 + iy * 668265263 + seed * 2147483647) & 0xffffffff
    h = ((h ^ (h >> 13)) * 1274126177) & 0xffffffff
    return ((h ^ (h >> 16)) & 0xffff) / 65535.0


def value_noise(x, y, period, seed=0):
    """Smooth noise that tiles with the given integer period in x and y."""
    ix, iy = math.floor(x), math.floor(y)
    fx, fy = x - ix, y - iy
    fx = fx * fx * (3 - 2 * fx)
    fy = fy * fy * (3 - 2 * fy)
    px, py = period if isinstance(period, tuple) else (period, period)
    x0, x1 = ix % px, (ix + 1) % px
    y0, y1 = iy % py, (iy + 1) % py
    a = _hash(x0, y0, seed)
    b = _hash(x1, y0, seed)
    c = _hash(x0, y1, seed)
    d = _hash(x1, y1, seed)
    return mix(mix(a, b, fx), mix(c, d, fx), fy)


def fbm(x, y, period, octaves=4, seed=0):
    """Fractal noise in 0..1; x, y in lattice units of the first octave."""
    px, py = period if isinstance(period, tuple) else (period, period)
    total, amp, norm = 0.0, 1.0, 0.0
    for o in range(octaves):
        total += amp * value_noise(x, y, (px, py), seed + o * 17)
        norm += amp
        amp *= 0.5
        x, y, px, py = x * 2, y * 2, px * 2, py * 2
    return total / norm
