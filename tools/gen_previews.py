"""Generates the map previews of the two-player mode selection: for every
two-player map description in tools/maps/ ("ra-*.txt", "ca-*.txt") a picture
of its blocks, textured as in the game, seen from above behind the start,
written as data/maps/<name>.png; and data/maps/nopic.png for maps without one.
A castle map's description is one half of the map: its preview shows the
whole map, the half and its copy turned round as the game builds it, with
each player's start on its castle.

    python3 tools/gen_previews.py [DATA_DIR]

Previews are 24-bit RGB, 256 x 256: the game shows them on a 4:3 quad, so
they are drawn squeezed to three quarters of their width. The block textures
are read from DATA_DIR/gfx/classic/, so the style images must exist first.
"""
import copy
import glob
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import levelbuilder  # noqa: E402
from gen_shared import space  # noqa: E402
from vt_font import draw_text  # noqa: E402
from vt_image import Img, clamp, fill, mixc, read_png  # noqa: E402

SIZE = 256          # the preview's width and height
SUPER = 2           # samples per pixel along each axis
SQUEEZE = 0.75      # the picture is shown stretched to 4:3
# Courses are long and narrow: across and up they are drawn this much larger
# than along, so that lanes and steps show.
WIDEN = 2.5

# Texture index -> file of the classic style (single images, or the first
# frame of an animated one).
TEXTURE_FILES = {0: 'tex0', 1: 'tex100', 2: 'tex2', 3: 'tex3', 4: 'tex4', 5: 'tex5', 6: 'tex6', 8: 'tex8', 30: 'wall',
                 15: 'tex9', 20: 'tex10', 21: 'tex11', 26: 'tex1200', 37: 'tex13'}

# Light on each face, by its outward normal.
FACE_LIGHT = {('y', 1): 1.0, ('z', -1): 0.78, ('x', 1): 0.66, ('x', -1): 0.52, ('z', 1): 0.45, ('y', -1): 0.3}

DIRECTION = (0.3, -0.5, 1.0)
PLAYER_COLOURS = ((0.2, 1.0, 1.0), (1.0, 0.3, 1.0))  # "Player 1" (+x side), "Player 2"


class Texture:
    """A texture with its smaller levels, for sampling at any distance."""

    def __init__(self, img):
        self.levels = []
        w = img.w
        pixels = [(img.ch[0][i], img.ch[1][i], img.ch[2][i]) for i in range(w * img.h)]
        while True:
            self.levels.append((w, pixels))
            if w <= 2:
                break
            half = w // 2
            smaller = []
            for y in range(half):
                for x in range(half):
                    quad = [pixels[(2 * y + dy) * w + 2 * x + dx] for dy in (0, 1) for dx in (0, 1)]
                    smaller.append(tuple(sum(q[c] for q in quad) / 4 for c in range(3)))
            w, pixels = half, smaller

    def sample(self, u, v, footprint):
        """Colour at (u, v) in texture repeats, where one pixel spans
        footprint texels of the full-size image."""
        level = 0
        while footprint > 1.5 and level < len(self.levels) - 1:
            footprint /= 2
            level += 1
        w, pixels = self.levels[level]
        x = int(u * w) % w
        y = int(v * w) % w
        return pixels[y * w + x]


def load_textures(data_dir):
    out = {}
    for index, name in TEXTURE_FILES.items():
        out[index] = Texture(read_png(os.path.join(data_dir, 'gfx', 'classic', name + '.png')))
    return out


def normalise(v):
    n = math.sqrt(sum(c * c for c in v))
    return tuple(c / n for c in v)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


class Camera:
    """A perspective camera; +x of the world is the left of a craft facing +z,
    so it is on the left of the picture too."""

    def __init__(self, eye, target, width, height, focal):
        self.eye = eye
        self.f = normalise(tuple(target[i] - eye[i] for i in range(3)))
        self.r = normalise(cross(self.f, (0.0, 1.0, 0.0)))
        self.u = cross(self.r, self.f)
        self.cx, self.cy = width / 2.0, height / 2.0
        self.fx, self.fy = focal * SQUEEZE, focal

    def project(self, p):
        d = tuple(p[i] - self.eye[i] for i in range(3))
        depth = dot(d, self.f)
        if depth <= 1.0:
            return None
        return (self.cx + self.fx * dot(d, self.r) / depth, self.cy - self.fy * dot(d, self.u) / depth, depth)

    def ray(self, px, py):
        a, b = (px - self.cx) / self.fx, -(py - self.cy) / self.fy
        return tuple(self.f[i] + a * self.r[i] + b * self.u[i] for i in range(3))


def boxes(level):
    """(x0, x1, y0, y1, z0, z1, block, ghost) for each block at its stored
    place, and a ghost box at the far end of each mover; widened."""
    out = []
    for b in level.sorted_blocks():
        k = WIDEN
        out.append(((b.x - b.sx) * k, b.x * k, (b.y - b.sy) * k, b.y * k, b.z, b.z + b.sz, b, False))
        if b.flags & levelbuilder.FLAG_BITS['move'] and b.end[0] != 0:
            ex, ey, ez = b.end
            out.append(((ex - b.sx) * k, ex * k, (ey - b.sy) * k, ey * k, ez, ez + b.sz, b, True))
    return out


def fit_camera(corners, width, height):
    """A camera from behind the start, above and to the right, that shows
    every corner inside the picture."""
    xs, ys, zs = zip(*corners)
    target = ((min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2 - 0.05 * (max(zs) - min(zs)), (min(zs) + max(zs)) / 2)
    direction = normalise((DIRECTION))  # toward the target: from the right, above, behind
    length = max(zs) - min(zs)
    focal = width * 1.1
    lo, hi = length * 0.2, length * 6
    for _ in range(40):
        dist = (lo + hi) / 2
        eye = tuple(target[i] - direction[i] * dist for i in range(3))
        cam = Camera(eye, target, width, height, focal)
        ok = True
        for c in corners:
            p = cam.project(c)
            if p is None or not (0.05 * width < p[0] < 0.95 * width and 0.06 * height < p[1] < 0.94 * height):
                ok = False
                break
        if ok:
            hi = dist
        else:
            lo = dist
    eye = tuple(target[i] - direction[i] * hi for i in range(3))
    return Camera(eye, target, width, height, focal)


def render_blocks(level, textures, width, height):
    """Colour and coverage buffers of the blocks (ghosts of movers blended in)."""
    items = boxes(level)
    corners = [(x, y, z) for (x0, x1, y0, y1, z0, z1, _, _) in items
               for x in (x0, x1) for y in (y0, y1) for z in (z0, z1)]
    cam = fit_camera(corners, width, height)
    n = width * height
    depth = [float('inf')] * n
    colour = [(0.0, 0.0, 0.0)] * n
    ghost = [None] * n

    for (x0, x1, y0, y1, z0, z1, block, is_ghost) in items:
        bounds = {'x': (x0, x1), 'y': (y0, y1), 'z': (z0, z1)}
        centre = ((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2)
        for (axis, sign), light in FACE_LIGHT.items():
            a = 'xyz'.index(axis)
            plane = bounds[axis][1 if sign > 0 else 0]
            normal = tuple(float(sign) if i == a else 0.0 for i in range(3))
            face_point = tuple(plane if i == a else centre[i] for i in range(3))
            if dot(normal, tuple(face_point[i] - cam.eye[i] for i in range(3))) >= 0:
                continue  # faces away
            others = [i for i in range(3) if i != a]
            ranges = [bounds['xyz'[i]] for i in others]
            pts = []
            for p in ((ranges[0][0], ranges[1][0]), (ranges[0][0], ranges[1][1]),
                      (ranges[0][1], ranges[1][0]), (ranges[0][1], ranges[1][1])):
                q = [0.0, 0.0, 0.0]
                q[a] = plane
                q[others[0]], q[others[1]] = p
                pts.append(cam.project(q))
            if any(p is None for p in pts):
                bx0, by0, bx1, by1 = 0, 0, width, height
            else:
                bx0 = max(0, int(min(p[0] for p in pts)))
                bx1 = min(width, int(max(p[0] for p in pts)) + 2)
                by0 = max(0, int(min(p[1] for p in pts)))
                by1 = min(height, int(max(p[1] for p in pts)) + 2)
            if bx0 >= bx1 or by0 >= by1:
                continue
            top = axis == 'y'
            tex = textures.get(block.top if top else block.side, textures[8])
            tiles = block.tiles
            # texture repeats along the two other axes
            rep = [tiles[others[0]], tiles[others[1]]]
            extent = [max(1.0, ranges[0][1] - ranges[0][0]), max(1.0, ranges[1][1] - ranges[1][0])]
            scale = max(rep[0] * 256 / extent[0], rep[1] * 256 / extent[1])
            for py in range(by0, by1):
                row = py * width
                for px in range(bx0, bx1):
                    d = cam.ray(px + 0.5, py + 0.5)
                    if d[a] == 0:
                        continue
                    t = (plane - cam.eye[a]) / d[a]
                    if t <= 0:
                        continue
                    h0 = cam.eye[others[0]] + t * d[others[0]]
                    h1 = cam.eye[others[1]] + t * d[others[1]]
                    if not (ranges[0][0] <= h0 <= ranges[0][1] and ranges[1][0] <= h1 <= ranges[1][1]):
                        continue
                    i = row + px
                    if is_ghost:
                        if t < depth[i]:
                            ghost[i] = (0.35, 0.75, 1.0)
                        continue
                    if t >= depth[i]:
                        continue
                    cosine = abs(d[a]) / math.sqrt(dot(d, d))
                    footprint = scale * t / cam.fy / max(cosine, 0.15)
                    u = (h0 - ranges[0][0]) / extent[0] * rep[0]
                    v = (h1 - ranges[1][0]) / extent[1] * rep[1]
                    c = tex.sample(u, v, footprint)
                    fog = clamp((t - 40000) / 400000.0, 0.0, 0.45)
                    shade = light * (1.0 - fog)
                    depth[i] = t
                    colour[i] = (c[0] * shade, c[1] * shade, c[2] * shade)
    for i in range(n):
        if ghost[i] is not None:
            base = colour[i] if depth[i] < float('inf') else (0.0, 0.0, 0.0)
            colour[i] = mixc(base, ghost[i], 0.35)
            if depth[i] == float('inf'):
                depth[i] = 0.0  # covered by the ghost alone
    starts = start_points(level)
    return colour, [d < float('inf') for d in depth], [cam.project(p) for p in starts]


def start_points(level):
    """Where the two crafts start: in a race 250 to either side of the middle
    of the first block, 500 into it; in a castle map (level.castle_ends) in
    the middle of the first block, 500 into it, and of the farthest block,
    500 before its far edge. Both hover 150 above their block."""
    b = level.sorted_blocks()[0]
    mid = b.x - int(b.sx / 2)
    if getattr(level, 'castle_ends', False):
        far = max(level.sorted_blocks(), key=lambda k: k.z + k.sz)
        far_mid = far.x - int(far.sx / 2)
        return [(far_mid * WIDEN, (far.y + 150) * WIDEN, far.z + far.sz - 500), (mid * WIDEN, (b.y + 150) * WIDEN, b.z + 500)]
    return [((mid + 250) * WIDEN, (b.y + 150) * WIDEN, b.z + 500), ((mid - 250) * WIDEN, (b.y + 150) * WIDEN, b.z + 500)]


def whole_castle_map(half):
    """The castle map as the game builds it from its half: every block again,
    turned by 180 degrees about the vertical line through the middle of the
    first block (x = m) at the half's far end (z = a), movers' ends too."""
    blocks = half.sorted_blocks()
    m = int(blocks[0].x - int(blocks[0].sx / 2))
    a = max(b.z + b.sz for b in blocks)
    whole = levelbuilder.Level()
    whole.castle_ends = True
    whole.blocks = list(blocks)
    for b in blocks:
        c = copy.copy(b)
        c.x = b.sx + 2 * m - b.x
        c.z = 2 * a - b.sz - b.z
        if b.flags & levelbuilder.FLAG_BITS['move'] and b.end[0] != 0:
            c.end = (b.sx + 2 * m - b.end[0], b.end[1], 2 * a - b.sz - b.end[2])
        whole.blocks.append(c)
    return whole


def preview(level, textures, seed):
    img = space(SIZE, SIZE, seed, (0.25, 0.1, 0.45), (0.05, 0.25, 0.5), (0.1, 0.1, 0.3), density=0.5, stars=90)
    w = h = SIZE * SUPER
    colour, covered, starts = render_blocks(level, textures, w, h)
    r, g, b, a = img.ch
    k = SUPER * SUPER
    for y in range(SIZE):
        for x in range(SIZE):
            cov, sr, sg, sb = 0, 0.0, 0.0, 0.0
            for dy in range(SUPER):
                row = (y * SUPER + dy) * w
                for dx in range(SUPER):
                    j = row + x * SUPER + dx
                    if covered[j]:
                        cov += 1
                        c = colour[j]
                        sr += c[0]
                        sg += c[1]
                        sb += c[2]
            if cov:
                i = y * SIZE + x
                f = cov / k
                r[i] = r[i] * (1 - f) + sr / k
                g[i] = g[i] * (1 - f) + sg / k
                b[i] = b[i] * (1 - f) + sb / k
    # the two start points, in the players' colours
    for p, c in zip(starts, PLAYER_COLOURS):
        if p is None:
            continue
        px, py = p[0] / SUPER, p[1] / SUPER
        rad = 2.2
        img.paint_sdf(lambda x, y: math.hypot((x - px) / SQUEEZE, y - py) - rad,
                      (px - 8, py - 8, px + 9, py + 9), lambda d: (c, clamp(0.5 - d) + 0.6 * math.exp(-max(d, 0) / 2.0)))
    return img


def nopic(seed=77):
    """The picture of a map without a preview of its own."""
    img = space(SIZE, SIZE, seed, (0.2, 0.2, 0.35), (0.1, 0.2, 0.3), (0.08, 0.08, 0.2), density=0.45, stars=80)
    # a dashed frame and the words, squeezed like every preview
    for line, cy in (("NO", 102), ("PREVIEW", 154)):
        paint = fill((0.75, 0.85, 1.0))
        draw_text(img, line, SIZE / 2, cy, 34, lambda d: paint(d - 3.0), 5.0, squash=SQUEEZE)
    r, g, b, a = img.ch
    for i in range(SIZE):
        for (x, y) in ((i, 20), (i, SIZE - 21), (20, i), (SIZE - 21, i)):
            if 20 <= x <= SIZE - 21 and 20 <= y <= SIZE - 21 and (i // 8) % 2 == 0:
                j = y * SIZE + x
                r[j], g[j], b[j] = 0.45, 0.6, 0.8
    return img


def main(data_dir):
    maps_dir = os.path.join(data_dir, 'maps')
    os.makedirs(maps_dir, exist_ok=True)
    textures = load_textures(data_dir)
    # Race maps first: each map keeps its picture's seed when others are added.
    sources = sorted(glob.glob(os.path.join(HERE, 'maps', 'ra-*.txt'))) + sorted(glob.glob(os.path.join(HERE, 'maps', 'ca-*.txt')))
    for k, source in enumerate(sources):
        name = os.path.basename(source)[:-4]
        with open(source) as f:
            level = levelbuilder.parse_text(f.read())
        if name.startswith('ca-'):
            level = whole_castle_map(level)
        preview(level, textures, 300 + k).save(os.path.join(maps_dir, name + '.png'), channels=3)
        print('maps/%s.png' % name)
    nopic().save(os.path.join(maps_dir, 'nopic.png'), channels=3)
    print('maps/nopic.png')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(HERE), 'data')))
