"""Generates the images shared by every style in gfx/: menu faces, editor
buttons, smoke and spark strip, space backgrounds, panel frame pieces,
power-up icons and the shield bubble."""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vt_image import (Img, clamp, mix, mixc, smoothstep, fbm, value_noise, sd_circle,  # noqa: E402
                      sd_box, sd_segment, sd_polygon, sd_union, poly_box, fill, fill_outline, glow)
from vt_font import draw_text, text_width  # noqa: E402


# ------------------------------------------------------------------ menu faces

MENU_FACES = [
    ('menu01', 'TIME ATTACK', (0.2, 0.6, 1.0)),
    ('menu02', 'CAMPAIGNS', (1.0, 0.75, 0.1)),
    ('menu03', 'TWO PLAYERS', (0.2, 1.0, 0.8)),
    ('menu04', 'OPTIONS', (0.7, 0.5, 1.0)),
    ('menu05', 'EDITOR', (0.4, 1.0, 0.3)),
    ('menu06', 'QUIT', (1.0, 0.3, 0.25)),
]


def fit_height(text, max_w, max_h, squash, spacing):
    # width = px * ((n - 1) * (4 + spacing) + 4), px = height / 6 * squash
    n = len(text)
    units = (n - 1) * (4 + spacing) + 4
    return min(max_h, max_w / units * 6 / squash)


def menu_face(text, accent, seed):
    w, h = 512, 128
    img = Img(w, h)

    def bg(x, y):
        v = fbm(x / 64, y / 32, (8, 4), 3, seed)
        t = y / h
        c = mixc((0.1, 0.13, 0.22), (0.03, 0.04, 0.08), t)
        c = tuple(ci * (0.8 + 0.4 * v) for ci in c)
        # accent band at the top and bottom of the shown part (v 0.1..0.9)
        for edge in (0.14, 0.86):
            d = abs(t - edge)
            if d < 0.02:
                c = mixc(c, accent, 0.9)
            elif d < 0.06:
                c = mixc(c, accent, 0.35 * (1 - (d - 0.02) / 0.04))
        return c + (1.0,)
    img.shade(bg)
    squash = 1.12   # the face is shown a little narrower than the image
    hgt = fit_height(text, 440, 46, squash, 1.3)
    reach = 16
    draw_text(img, text, w / 2, h / 2 - hgt * 0.08, hgt, glow(accent, 5.0, 0.9), reach, squash,
              mode='add', spacing=1.3)
    stroke = hgt / 6 * 0.42

    def letters(d):
        d -= stroke
        if d > 2.5:
            return None
        if d < 0:
            return ((1.0, 1.0, 1.0), 1.0)
        return (mixc((1.0, 1.0, 1.0), mixc(accent, (0, 0, 0), 0.5), clamp(d / 1.2)), clamp(1.5 - d / 1.5))
    draw_text(img, text, w / 2, h / 2 - hgt * 0.08, hgt, letters, stroke + 3, squash, spacing=1.3)
    return img


# ------------------------------------------------------------------ editor buttons

def button_base(accent):
    n = 128
    img = Img(n, n)
    box = sd_box(64, 64, 58, 58, 16)

    def fn(x, y):
        d = box(x, y)
        if d > 0.5:
            return (0.0, 0.0, 0.0, 1.0)
        c = mixc((0.28, 0.3, 0.38), (0.12, 0.13, 0.18), y / n)
        if d > -5:
            c = mixc(c, accent, 0.8)
        return c + (1.0,)
    img.shade(fn)
    return img


def lev_save():
    img = button_base((0.3, 0.6, 1.0))
    disk = [(30, 26), (90, 26), (100, 36), (100, 100), (28, 100), (28, 28)]
    img.paint_sdf(sd_polygon(disk), poly_box(disk, 4), fill_outline((0.2, 0.35, 0.8), (0.9, 0.95, 1.0), 3))
    img.paint_sdf(sd_box(62, 42, 22, 14, 2), (36, 24, 90, 60), fill((0.85, 0.88, 0.92)))
    img.paint_sdf(sd_box(72, 42, 5, 10, 1), (64, 30, 80, 54), fill((0.2, 0.35, 0.8)))
    img.paint_sdf(sd_box(64, 80, 26, 14, 3), (36, 64, 92, 98), fill((0.95, 0.95, 0.95)))
    return img


def lev_load():
    img = button_base((1.0, 0.75, 0.2))
    back = [(22, 34), (50, 34), (58, 42), (104, 42), (104, 98), (22, 98)]
    img.paint_sdf(sd_polygon(back), poly_box(back, 4), fill_outline((0.85, 0.6, 0.1), (1.0, 0.95, 0.7), 2.5))
    front = [(30, 56), (112, 56), (100, 98), (20, 98)]
    img.paint_sdf(sd_polygon(front), poly_box(front, 4), fill_outline((1.0, 0.8, 0.25), (1.0, 1.0, 0.85), 2.5))
    return img


def lev_view():
    img = button_base((0.3, 1.0, 0.6))
    eye = sd_union(sd_circle(64, 104, 62), sd_circle(64, 24, 62))

    def lens(x, y):
        return max(sd_circle(64, 104, 62)(x, y), sd_circle(64, 24, 62)(x, y))
    img.paint_sdf(lens, (10, 30, 118, 98), fill_outline((0.95, 0.97, 1.0), (0.1, 0.4, 0.2), 3))
    img.paint_sdf(sd_circle(64, 64, 18), (40, 40, 90, 90), fill((0.15, 0.7, 0.4)))
    img.paint_sdf(sd_circle(64, 64, 8), (50, 50, 80, 80), fill((0.02, 0.05, 0.03)))
    img.paint_sdf(sd_circle(70, 58, 4), (62, 50, 78, 66), fill((1.0, 1.0, 1.0)))
    del eye
    return img


def star_pts(cx, cy, r0, r1, n=5, rot=-math.pi / 2, sy=1.0):
    pts = []
    for k in range(2 * n):
        a = rot + k * math.pi / n
        r = r0 if k % 2 == 0 else r1
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a) * sy))
    return pts


def lev_powerup():
    img = button_base((1.0, 0.4, 0.9))
    img.paint_sdf(sd_box(64, 64, 40, 40, 8), (16, 16, 112, 112), fill_outline((0.45, 0.1, 0.5), (1.0, 0.7, 1.0), 3))
    st = star_pts(64, 66, 32, 13)
    img.paint_sdf(sd_polygon(st), poly_box(st, 3), fill_outline((1.0, 0.9, 0.2), (0.4, 0.2, 0.0), 2))
    return img


def lev_new():
    img = button_base((0.9, 0.9, 0.9))
    page = [(32, 20), (78, 20), (96, 38), (96, 108), (32, 108)]
    img.paint_sdf(sd_polygon(page), poly_box(page, 4), fill_outline((0.96, 0.96, 0.98), (0.3, 0.3, 0.35), 2.5))
    fold = [(78, 20), (96, 38), (78, 38)]
    img.paint_sdf(sd_polygon(fold), poly_box(fold, 3), fill((0.7, 0.72, 0.78)))
    plus = sd_union(sd_box(64, 72, 20, 6, 2), sd_box(64, 72, 6, 20, 2))
    img.paint_sdf(plus, (36, 44, 92, 100), fill((0.1, 0.7, 0.2)))
    return img


# ------------------------------------------------------------------ puffs

def efx_strip():
    """Five frames of 102.4 x 128 texels, each shown on a square sprite; shapes
    are designed in frame-normalised coordinates. Grey levels: the puff's
    colour tints them."""
    w, h = 512, 128
    img = Img(w, h)
    fw = w / 5.0

    def fn(x, y):
        f = int(x // fw)
        u = (x - f * fw) / fw * 2 - 1     # -1..1 across the frame
        v = y / h * 2 - 1
        r = math.hypot(u, v)
        if f == 0:      # soft round smoke
            n = fbm(u * 3 + 10, v * 3 + 10, 64, 3, 201)
            k = clamp(1 - r / 0.92) ** 0.9 * (0.55 + 0.7 * n)
        elif f == 1:    # larger, clumpy smoke
            n = fbm(u * 4 + 20, v * 4 + 20, 64, 4, 202)
            k = clamp(1 - r / (0.7 + 0.3 * n)) ** 0.8 * (0.45 + 0.75 * n)
        elif f == 2:    # spark star
            a = math.atan2(v, u)
            rays = abs(math.cos(2 * a)) ** 30
            k = clamp(1 - r / 0.9) ** 2 * (0.3 + 1.7 * rays) + clamp(1 - r / 0.25) ** 2
        elif f == 3:    # shock ring
            k = math.exp(-((r - 0.6) / 0.12) ** 2) + 0.25 * clamp(1 - r / 0.6)
        else:           # fiery blob with hot core
            n = fbm(u * 5 + 30, v * 5 + 30, 64, 3, 204)
            k = clamp(1 - r / 0.8) ** 1.1 * (0.4 + 0.8 * n) + 0.8 * clamp(1 - r / 0.3)
        if r > 0.97:
            k = 0.0
        k = clamp(k)
        return (k, k, k, k)
    img.shade(fn)
    return img


# ------------------------------------------------------------------ space

def starfield(img, seed, count, tile_x=False, tint=(1.0, 1.0, 1.0)):
    rnd = random.Random(seed)
    w, h = img.w, img.h
    for _ in range(count):
        x, y = rnd.random() * w, rnd.random() * h
        b = rnd.random() ** 3
        size = 0.6 + 1.6 * b
        col = mixc(tint, (rnd.uniform(0.7, 1.0), rnd.uniform(0.8, 1.0), 1.0), 0.5)
        rad = int(size * 4) + 2
        for yy in range(int(y) - rad, int(y) + rad + 1):
            if not 0 <= yy < h:
                continue
            for xx in range(int(x) - rad, int(x) + rad + 1):
                tx = xx % w if tile_x else xx
                if not 0 <= tx < w:
                    continue
                d = math.hypot(xx + 0.5 - x, yy + 0.5 - y)
                k = (0.35 + b) * math.exp(-(d / size) ** 2 * 1.5)
                if b > 0.6:   # glare cross on bright stars
                    dx, dy = abs(xx + 0.5 - x), abs(yy + 0.5 - y)
                    k += 0.5 * b * math.exp(-min(dx, dy) * 1.5) * math.exp(-max(dx, dy) / (size * 3))
                img.addlight(yy * w + tx, col, k)


def space(w, h, seed, c1, c2, c3, density=0.55, tile_x=False, stars=700):
    img = Img(w, h)
    px = 4 if not tile_x else 8
    aspect = w / h

    def fn(x, y):
        u, v = x / w, y / h
        n = fbm(u * px, v * px / aspect * (2 if tile_x else 1), (px, 64), 5, seed)
        m = fbm(u * px * 0.7 + 5.3, v * px * 0.7 + 1.7, (px, 64), 3, seed + 7)
        dens = smoothstep(1 - density, 1.0, n)
        col = mixc(c1, c2, m)
        base = mixc((0.0, 0.0, 0.02), c3, 0.25 * (1 - v))
        c = tuple(base[i] + col[i] * dens * 1.2 for i in range(3))
        return (clamp(c[0]), clamp(c[1]), clamp(c[2]), 1.0)
    img.shade(fn)
    starfield(img, seed + 1, stars, tile_x)
    return img


def planet(img, cx, cy, r, c_light, c_dark, seed):
    def sd(x, y):
        return math.hypot(x - cx, y - cy) - r
    img.paint_sdf(sd, (cx - r * 1.5, cy - r * 1.5, cx + r * 1.5, cy + r * 1.5),
                  glow(mixc(c_light, (0.5, 0.7, 1.0), 0.5), r * 0.08, 0.7), mode='add')

    def body(x, y):
        d = sd(x, y)
        if d > 1:
            return None
        nx, ny = (x - cx) / r, (y - cy) / r
        lam = clamp(0.2 - 0.8 * nx * 0.7 - 0.8 * ny * 0.7 + 0.6 * math.sqrt(max(0.0, 1 - nx * nx - ny * ny)))
        band = fbm(nx * 1.5 + 3, ny * 8 + 3, 64, 3, seed)
        c = mixc(c_dark, c_light, lam * (0.6 + 0.5 * band))
        return (c, clamp(0.5 - d))
    img.paint_sdf(lambda x, y: (x, y), (int(cx - r - 2), int(cy - r - 2), int(cx + r + 3), int(cy + r + 3)),
                  lambda p: body(*p))


# ------------------------------------------------------------------ panel frame

def frame_profile(d):
    """Brightness across a frame edge, d in screen pixels from the outer edge."""
    if d < 0.0 or d > 7.0:
        return 0.0
    if d < 1.0:
        return 0.35 * d
    if d < 3.0:
        return 1.0
    if d < 4.0:
        return mix(1.0, 0.3, d - 3.0)
    if d < 5.0:
        return 0.12
    if d < 6.0:
        return 0.75
    return 0.75 * (7.0 - d) * 0.6


def gui():
    w, h = 256, 64
    img = Img(w, h)
    R = 5.0

    def fn(x, y):
        u = x / w
        v = y / h
        if u < 0.25:              # corner: 16 x 16 screen pixels
            sx, sy = u / 0.25 * 16, v * 16
            if sx < R and sy < R:
                d = R - math.hypot(R - sx, R - sy)
            else:
                d = min(sx, sy)
            k = frame_profile(d)
        elif u < 0.37:            # side piece, 7 screen pixels across u 0.25..0.34
            k = frame_profile((u - 0.25) / 0.09 * 7)
        elif 0.49 < u < 0.76:     # top piece, 16 screen pixels along v
            k = frame_profile(v * 16)
        else:
            k = 0.0
        return (k, k, k, k)
    img.shade(fn)
    # the scroll arrow: u 0.40..0.47, v 0.1 (tip) .. 0.7
    ax0, ax1 = 0.40 * w, 0.47 * w
    ay0, ay1 = 0.1 * h, 0.7 * h
    cx = (ax0 + ax1) / 2
    arrow = [(cx, ay0 + 1), (ax1 - 0.5, ay0 + 12), (cx + 3, ay0 + 12), (cx + 3, ay1 - 1),
             (cx - 3, ay1 - 1), (cx - 3, ay0 + 12), (ax0 + 0.5, ay0 + 12)]
    img.paint_sdf(sd_polygon(arrow), poly_box(arrow, 2), fill((1.0, 1.0, 1.0)))
    # the medal: u 0.755..0.995, v 0.005..0.995
    mx, my = 0.875 * w, 0.6 * h
    rib = [(mx - 17, 1), (mx - 6, 1), (mx + 4, my - 10), (mx - 6, my - 10)]
    rib2 = [(mx + 17, 1), (mx + 6, 1), (mx - 4, my - 10), (mx + 6, my - 10)]
    img.paint_sdf(sd_polygon(rib), poly_box(rib, 2), fill((0.55, 0.55, 0.6)))
    img.paint_sdf(sd_polygon(rib2), poly_box(rib2, 2), fill((0.45, 0.45, 0.5)))

    def medal(x, y):
        d = math.hypot(x - mx, y - my) - 22
        if d > 1:
            return None
        nx, ny = (x - mx) / 22, (y - my) / 22
        shade = clamp(0.75 - 0.35 * (nx + ny))
        if d > -4:
            shade = clamp(0.5 + 0.45 * (nx + ny) * -1)
        return ((shade, shade, shade), clamp(0.5 - d))
    img.paint_sdf(lambda x, y: (x, y), (int(mx - 24), int(my - 24), int(mx + 25), min(h, int(my + 25))),
                  lambda p: medal(*p))
    st = star_pts(mx, my + 1, 13, 5.5)
    img.paint_sdf(sd_polygon(st), poly_box(st, 2), fill((1.0, 1.0, 1.0)))
    # alpha follows the brightness: the panels are blended additively
    r, g, b, a = img.ch
    for i in range(w * h):
        a[i] = max(r[i], g[i], b[i])
    return img


# ------------------------------------------------------------------ power-ups

def powerups():
    """4 x 2 icons; each cell is shown narrower than high (0.04 W x 0.075 H),
    so the shapes are drawn squeezed vertically to look round on screen."""
    w, h = 256, 128
    img = Img(w, h)
    sy = 0.72   # vertical squeeze of the shapes

    def local(cx, cy, f):
        # f takes coordinates in "screen-like" units: 1 unit = 1 texel across
        return lambda x, y: f(x - cx, (y - cy) / sy) * sy

    def paint(cell, f, painter, mode='over', pad=0):
        col, row = cell % 4, cell // 4
        cx, cy = col * 64 + 32, row * 64 + 32
        img.paint_sdf(local(cx, cy, f), (col * 64, row * 64, col * 64 + 64, row * 64 + 64), painter, mode)

    def disk(cell, colour):
        paint(cell, lambda x, y: math.hypot(x, y) - 29, lambda d: (mixc(colour, (0, 0, 0), 0.8), clamp(0.5 - d))
              if d < 1 else None)
        ring = lambda x, y: abs(math.hypot(x, y) - 28) - 1.8  # noqa: E731
        paint(cell, ring, fill(colour))

    # 0: empty slot
    disk(0, (0.35, 0.35, 0.4))
    paint(0, lambda x, y: math.hypot(x, y) - 4, fill((0.4, 0.4, 0.45)))
    # 1: ice maker, a snowflake
    disk(1, (0.4, 0.8, 1.0))
    parts = []
    for k in range(6):
        a = k * math.pi / 3
        ex, ey = 20 * math.cos(a), 20 * math.sin(a)
        parts.append(sd_segment(0, 0, ex, ey, 2.6))
        bx, by = 12 * math.cos(a), 12 * math.sin(a)
        for s in (-1, 1):
            b2 = a + s * 0.8
            parts.append(sd_segment(bx, by, bx + 7 * math.cos(b2), by + 7 * math.sin(b2), 2.0))
    paint(1, sd_union(*parts), fill((0.8, 0.95, 1.0)))
    # 2: air jump, an arrow up with wings
    disk(2, (1.0, 0.9, 0.2))
    arr = [(0, -21), (13, -6), (5, -6), (5, 19), (-5, 19), (-5, -6), (-13, -6)]
    paint(2, sd_polygon(arr), fill((1.0, 1.0, 0.6)))
    for s in (-1, 1):
        wing = [(s * 8, 4), (s * 22, -4), (s * 20, 6), (s * 8, 14)]
        paint(2, sd_polygon(wing), fill((1.0, 0.8, 0.2)))
    # 3: mine, a spiked ball
    disk(3, (1.0, 0.3, 0.2))
    spikes = []
    for k in range(8):
        a = k * math.pi / 4
        spikes.append(sd_segment(0, 0, 22 * math.cos(a), 22 * math.sin(a), 2.4))
    paint(3, sd_union(sd_circle(0, 0, 13), *spikes), fill((0.75, 0.75, 0.8)))
    paint(3, sd_circle(-4, -4, 4), fill((1.0, 0.2, 0.1)))
    # 4: push, a blast of arcs
    disk(4, (1.0, 0.55, 0.1))
    for rr in (8, 15, 22):
        paint(4, lambda x, y, rr=rr: max(abs(math.hypot(x + 14, y) - rr) - 2.4, abs(math.atan2(y, x + 14)) * rr - rr * 0.7),
              fill((1.0, 0.8, 0.4)))
    paint(4, sd_circle(-14, 0, 4), fill((1.0, 0.9, 0.6)))
    # 5: shield, a crest
    disk(5, (0.2, 0.9, 1.0))
    crest = [(0, -21), (18, -14), (16, 6), (0, 21), (-16, 6), (-18, -14)]
    paint(5, sd_polygon(crest), fill_outline((0.1, 0.5, 0.9), (0.7, 1.0, 1.0), 2.5))
    paint(5, sd_segment(0, -12, 0, 12, 2.5), fill((0.8, 1.0, 1.0)))
    # 6: hurt maker, a warning sign
    disk(6, (1.0, 0.15, 0.15))
    tri = [(0, -20), (21, 17), (-21, 17)]
    paint(6, sd_polygon(tri), fill_outline((1.0, 0.25, 0.15), (1.0, 0.7, 0.6), 2))
    paint(6, sd_union(sd_segment(0, -7, 0, 5, 2.8), sd_circle(0, 11, 2.8)), fill((0.15, 0.0, 0.0)))
    # 7: spare cell, a question mark
    disk(7, (0.7, 0.7, 0.75))
    q = sd_union(
        sd_segment(-8, -10, -4, -16, 3), sd_segment(-4, -16, 4, -16, 3), sd_segment(4, -16, 8, -10, 3),
        sd_segment(8, -10, 0, -2, 3), sd_segment(0, -2, 0, 6, 3), sd_circle(0, 14, 3.2))
    paint(7, q, fill((0.9, 0.9, 0.95)))
    return img


def shield():
    n = 256
    img = Img(n, n)

    def fn(x, y):
        dx, dy = (x - 128) / 124, (y - 128) / 124
        r = math.hypot(dx, dy)
        if r > 1.0:
            return (0.0, 0.0, 0.0, 0.0)
        rim = math.exp(-((r - 0.93) / 0.05) ** 2)
        body = 0.12 + 0.35 * r ** 4
        # faint hexagonal cells
        q = (x / 18.0, y / 15.6)
        rr = round(q[1])
        qq = round(q[0] - (rr % 2) * 0.5)
        hx = (qq + (rr % 2) * 0.5) * 18.0
        hy = rr * 15.6
        hexl = 1.0 if math.hypot(x - hx, y - hy) > 8 else 0.0
        hi = math.exp(-(((dx + 0.35) ** 2 + (dy + 0.4) ** 2) / 0.03))
        k = clamp(rim + body + 0.12 * hexl * r + 0.6 * hi)
        c = (0.4 * k + 0.6 * hi, 0.85 * k + 0.3 * hi, 1.0 * k)
        return (clamp(c[0]), clamp(c[1]), clamp(c[2]), clamp(k * 0.9))
    img.shade(fn)
    return img


def main(gfx_dir):
    os.makedirs(gfx_dir, exist_ok=True)
    for i, (name, text, accent) in enumerate(MENU_FACES):
        menu_face(text, accent, 300 + i).save(os.path.join(gfx_dir, name + '.png'))
    lev_save().save(os.path.join(gfx_dir, 'lev01.png'))
    lev_load().save(os.path.join(gfx_dir, 'lev02.png'))
    lev_view().save(os.path.join(gfx_dir, 'lev03.png'))
    lev_powerup().save(os.path.join(gfx_dir, 'lev04.png'))
    lev_new().save(os.path.join(gfx_dir, 'lev05.png'))
    efx_strip().save(os.path.join(gfx_dir, 'efx01.png'))
    gui().save(os.path.join(gfx_dir, 'gui.png'))
    powerups().save(os.path.join(gfx_dir, 'powerups.png'))
    shield().save(os.path.join(gfx_dir, 'shield.png'))
    s1 = space(512, 512, 401, (0.15, 0.3, 0.9), (0.6, 0.2, 0.8), (0.05, 0.1, 0.3))
    s1.save(os.path.join(gfx_dir, 'space1.png'))
    s2 = space(512, 512, 402, (0.9, 0.15, 0.25), (0.9, 0.45, 0.6), (0.25, 0.02, 0.08), density=0.5)
    s2.save(os.path.join(gfx_dir, 'space2.png'))
    s3 = space(512, 512, 403, (0.05, 0.7, 0.55), (0.2, 0.4, 0.9), (0.0, 0.15, 0.12), density=0.5)
    planet(s3, 380, 150, 60, (0.55, 0.8, 0.75), (0.02, 0.08, 0.1), 413)
    s3.save(os.path.join(gfx_dir, 'space3.png'))
    s4 = space(512, 512, 404, (1.0, 0.55, 0.1), (0.9, 0.25, 0.05), (0.2, 0.1, 0.0), density=0.45)
    planet(s4, 140, 380, 95, (0.95, 0.7, 0.45), (0.1, 0.03, 0.0), 414)
    s4.save(os.path.join(gfx_dir, 'space4.png'))
    sm = space(1024, 512, 405, (0.2, 0.35, 1.0), (0.75, 0.2, 0.9), (0.05, 0.05, 0.25), density=0.6,
               tile_x=True, stars=1400)
    sm.save(os.path.join(gfx_dir, 'spacemenu.png'))


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'data/gfx')
