"""Generates the style folder gfx/classic/: block tops and sides, the craft
atlas, the title-menu top, the castle wall, the editor item atlas and the
checkpoint gate."""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vt_image import (Img, clamp, mix, mixc, smoothstep, fbm, sd_circle, sd_box,  # noqa: E402
                      sd_segment, sd_polygon, sd_union, poly_box, fill, fill_outline,
                      glow, seg_dist)

S = 256  # size of the block textures


def panel(base, edge_dark, edge_light, seed, noise_amp=0.08, border=10, size=S):
    """A square plate with a bevelled rim, so tiled tops show their tiles."""
    img = Img(size, size)
    n = size

    def fn(x, y):
        v = fbm(x / n * 8, y / n * 8, 8, 3, seed)
        c = tuple(clamp(base[i] * (1 - noise_amp + 2 * noise_amp * v)) for i in range(3))
        e = min(x, y, n - x, n - y)
        if e < 2.0:
            # the outermost texels are what rounded edges and chamfers show
            c = edge_light
        elif e < border * 0.4:
            c = edge_dark
        elif e < border:
            t = (e - border * 0.4) / (border * 0.6)
            # light on the top and left rim, dark on the bottom and right
            hl = edge_light if e in (x, y) else edge_dark
            c = mixc(hl, c, smoothstep(0, 1, t))
        return c + (1.0,)
    img.shade(fn)
    return img


def rim(img, colour_light, colour_dark, border=10):
    """Draws a bevel over the edges of an existing tile."""
    n = img.w
    for y in range(n):
        for x in range(n):
            e = min(x + 0.5, y + 0.5, n - x - 0.5, n - y - 0.5)
            if e >= border:
                continue
            i = y * n + x
            if e < 2.0:
                img.blend(i, colour_light, 0.9)
            elif e < border * 0.35:
                img.blend(i, (0.05, 0.05, 0.07), 0.9)
            else:
                top_left = e in (x + 0.5, y + 0.5)
                c = colour_light if top_left else colour_dark
                img.blend(i, c, 0.75 * (1 - (e - border * 0.35) / (border * 0.65)))


def chevron_sdf(cx, cy, w, h, t, direction):
    """Rounded chevron; direction 'up', 'down', 'left' or 'right' is where it points."""
    if direction == 'up':
        a, tip, b = (cx - w / 2, cy + h / 2), (cx, cy - h / 2), (cx + w / 2, cy + h / 2)
    elif direction == 'down':
        a, tip, b = (cx - w / 2, cy - h / 2), (cx, cy + h / 2), (cx + w / 2, cy - h / 2)
    elif direction == 'left':
        a, tip, b = (cx + h / 2, cy - w / 2), (cx - h / 2, cy), (cx + h / 2, cy + w / 2)
    else:
        a, tip, b = (cx - h / 2, cy - w / 2), (cx + h / 2, cy), (cx - h / 2, cy + w / 2)
    return sd_union(sd_segment(a[0], a[1], tip[0], tip[1], t), sd_segment(b[0], b[1], tip[0], tip[1], t))


def arrow_pts(cx, cy, length, shaft, head_w, head_l, direction):
    """Polygon of a straight arrow pointing left or right (or up/down)."""
    hl = length / 2
    pts = [(-hl, -shaft / 2), (hl - head_l, -shaft / 2), (hl - head_l, -head_w / 2), (hl, 0),
           (hl - head_l, head_w / 2), (hl - head_l, shaft / 2), (-hl, shaft / 2)]
    rot = {'right': (1, 0), 'left': (-1, 0), 'down': (0, 1), 'up': (0, -1)}[direction]
    out = []
    for (px, py) in pts:
        if rot[1] == 0:
            out.append((cx + px * rot[0], cy + py))
        else:
            out.append((cx - py, cy + px * rot[1]))
    return out


def draw_sdf(img, sdf, box, colour, outline=None, width=3.0, glow_c=None, glow_r=6.0):
    if glow_c is not None:
        img.paint_sdf(sdf, (box[0] - 20, box[1] - 20, box[2] + 20, box[3] + 20), glow(glow_c, glow_r, 0.6))
    if outline is not None:
        img.paint_sdf(sdf, (box[0] - 6, box[1] - 6, box[2] + 6, box[3] + 6), fill_outline(colour, outline, width))
    else:
        img.paint_sdf(sdf, box, fill(colour))


# ------------------------------------------------------------------ block tops

def tex_plain():
    img = panel((0.55, 0.58, 0.63), (0.15, 0.16, 0.2), (0.85, 0.87, 0.9), 11, 0.1)
    # cross seams into four plates, and rivets
    for y in range(S):
        for x in range(S):
            d = min(abs(x + 0.5 - S / 2), abs(y + 0.5 - S / 2))
            if d < 2.5:
                img.blend(y * S + x, (0.25, 0.27, 0.3), clamp(2.5 - d))
    for cx in (24, S / 2 - 16, S / 2 + 16, S - 24):
        for cy in (24, S / 2 - 16, S / 2 + 16, S - 24):
            img.paint_sdf(sd_circle(cx, cy, 4.5), (cx - 8, cy - 8, cx + 9, cy + 9),
                          fill_outline((0.8, 0.82, 0.86), (0.2, 0.2, 0.25), 1.5))
    return img


def tex_speed(frame):
    """Green plate with bright chevrons pointing forward (up), scrolling."""
    img = panel((0.05, 0.45, 0.15), (0.0, 0.12, 0.03), (0.4, 0.95, 0.5), 21, 0.12)
    shift = frame * 32
    for k in range(-1, 3):
        cy = 64 + k * 128 - shift + 128
        cy = (cy % 256)
        for off in (-256, 0, 256):
            yy = cy + off
            if yy < -80 or yy > 336:
                continue
            sdf = chevron_sdf(128, yy, 150, 60, 14, 'up')
            draw_sdf(img, sdf, (40, int(yy - 50), 216, int(yy + 50)), (0.75, 1.0, 0.35),
                     outline=(0.0, 0.2, 0.0), width=3, glow_c=(0.4, 1.0, 0.3), glow_r=8)
    rim(img, (0.6, 1.0, 0.6), (0.0, 0.15, 0.0))
    return img


def tex_slow():
    """Amber plate with chevrons pointing back (down) and brake bars."""
    img = panel((0.6, 0.35, 0.02), (0.2, 0.08, 0.0), (1.0, 0.8, 0.4), 31, 0.12)
    for cy in (70, 186):
        sdf = chevron_sdf(128, cy, 150, 60, 14, 'down')
        draw_sdf(img, sdf, (40, cy - 50, 216, cy + 50), (1.0, 0.85, 0.2), outline=(0.3, 0.1, 0.0),
                 glow_c=(1.0, 0.5, 0.0), glow_r=8)
    bar = sd_box(128, 128, 90, 5, 4)
    draw_sdf(img, bar, (30, 118, 226, 138), (0.3, 0.1, 0.0))
    return img


def tex_push(direction):
    if direction == 'left':
        img = panel((0.45, 0.1, 0.55), (0.12, 0.0, 0.18), (0.85, 0.5, 1.0), 41, 0.12)
        c, o, g = (1.0, 0.6, 1.0), (0.2, 0.0, 0.25), (0.9, 0.3, 1.0)
    else:
        img = panel((0.05, 0.35, 0.6), (0.0, 0.08, 0.2), (0.5, 0.85, 1.0), 51, 0.12)
        c, o, g = (0.55, 0.95, 1.0), (0.0, 0.1, 0.25), (0.2, 0.8, 1.0)
    for cy in (70, 186):
        pts = arrow_pts(128, cy, 180, 28, 74, 58, direction)
        draw_sdf(img, sd_polygon(pts), poly_box(pts, 4), c, outline=o, glow_c=g, glow_r=8)
    return img


def tex_hurt():
    """Red and black hazard stripes around a warning sign."""
    img = Img(S, S)

    def fn(x, y):
        band = ((x + y) / 32.0) % 2.0
        k = smoothstep(0.0, 0.06, band) * (1 - smoothstep(1.0, 1.06, band))
        v = fbm(x / 32, y / 32, 8, 3, 61)
        c = mixc((0.12, 0.02, 0.02), (0.85, 0.08, 0.05), k)
        return tuple(clamp(ci * (0.85 + 0.3 * v)) for ci in c) + (1.0,)
    img.shade(fn)
    # warning triangle in the middle
    tri = [(128, 48), (212, 196), (44, 196)]
    img.paint_sdf(sd_polygon(tri), poly_box(tri, 14), fill_outline((1.0, 0.85, 0.1), (0.1, 0.0, 0.0), 10))
    ex = sd_union(sd_segment(128, 92, 128, 150, 9), sd_circle(128, 172, 9))
    img.paint_sdf(ex, (110, 80, 146, 186), fill((0.1, 0.0, 0.0)))
    rim(img, (1.0, 0.5, 0.4), (0.2, 0.0, 0.0))
    return img


def snowflake_sdf(cx, cy, r, t):
    parts = []
    for k in range(6):
        a = k * math.pi / 3
        ex, ey = cx + r * math.cos(a), cy + r * math.sin(a)
        parts.append(sd_segment(cx, cy, ex, ey, t))
        for f in (0.55, 0.8):
            bx, by = cx + r * f * math.cos(a), cy + r * f * math.sin(a)
            bl = r * (0.3 if f < 0.7 else 0.2)
            for s in (-1, 1):
                b2 = a + s * math.pi / 4
                parts.append(sd_segment(bx, by, bx + bl * math.cos(b2), by + bl * math.sin(b2), t * 0.8))
    return sd_union(*parts)


def tex_ice():
    img = Img(S, S)

    def fn(x, y):
        v = fbm(x / 32, y / 32, 8, 4, 71)
        crack = abs(fbm(x / 40, y / 40, (256 // 40 + 1), 2, 72) - 0.5)
        c = mixc((0.55, 0.78, 0.95), (0.9, 0.97, 1.0), v)
        if crack < 0.02:
            c = mixc(c, (1.0, 1.0, 1.0), 0.6 * (1 - crack / 0.02))
        return c + (1.0,)
    img.shade(fn)
    img.paint_sdf(snowflake_sdf(128, 128, 80, 6), (30, 30, 226, 226),
                  fill_outline((1.0, 1.0, 1.0), (0.3, 0.55, 0.85), 3))
    for (cx, cy) in ((36, 36), (220, 36), (36, 220), (220, 220)):
        img.paint_sdf(snowflake_sdf(cx, cy, 18, 2.2), (cx - 26, cy - 26, cx + 27, cy + 27),
                      fill((0.95, 1.0, 1.0)))
    rim(img, (1.0, 1.0, 1.0), (0.3, 0.5, 0.75))
    return img


def tex_flip():
    """Camera flip: purple and yellow swirl with two curved arrows."""
    img = Img(S, S)

    def fn(x, y):
        dx, dy = x - 128, y - 128
        r = math.hypot(dx, dy)
        a = math.atan2(dy, dx)
        s = 0.5 + 0.5 * math.sin(a * 4 + r / 14)
        return mixc((0.35, 0.05, 0.5), (0.9, 0.75, 0.1), s * 0.8) + (1.0,)
    img.shade(fn)
    img.paint_sdf(sd_circle(128, 128, 92), (0, 0, S, S), fill_outline((0.12, 0.02, 0.2), (0.9, 0.8, 0.2), 5))
    # two arcs with arrow heads: a rotation sign
    for k in range(2):
        a0 = k * math.pi + 0.35
        a1 = a0 + math.pi - 0.7
        segs = []
        steps = 14
        for i in range(steps):
            t0 = a0 + (a1 - a0) * i / steps
            t1 = a0 + (a1 - a0) * (i + 1) / steps
            segs.append(sd_segment(128 + 60 * math.cos(t0), 128 + 60 * math.sin(t0),
                                   128 + 60 * math.cos(t1), 128 + 60 * math.sin(t1), 9))
        hx, hy = 128 + 60 * math.cos(a1), 128 + 60 * math.sin(a1)
        tx, ty = -math.sin(a1), math.cos(a1)    # tangent
        nx, ny = math.cos(a1), math.sin(a1)
        head = [(hx + tx * 30, hy + ty * 30), (hx + nx * 26, hy + ny * 26), (hx - nx * 26, hy - ny * 26)]
        sd = sd_union(sd_polygon(head), *segs)
        img.paint_sdf(sd, (20, 20, 236, 236), fill_outline((1.0, 0.95, 0.4), (0.2, 0.0, 0.3), 3))
    rim(img, (1.0, 0.9, 0.5), (0.15, 0.0, 0.2))
    return img


def tex_heal():
    img = panel((0.75, 0.95, 0.8), (0.1, 0.35, 0.15), (1.0, 1.0, 1.0), 81, 0.06)
    cross = sd_union(sd_box(128, 128, 76, 26, 8), sd_box(128, 128, 26, 76, 8))
    draw_sdf(img, cross, (30, 30, 226, 226), (0.1, 0.85, 0.25), outline=(0.0, 0.3, 0.05), width=5,
             glow_c=(0.2, 1.0, 0.4), glow_r=10)
    inner = sd_union(sd_box(128, 128, 60, 10, 5), sd_box(128, 128, 10, 60, 5))
    img.paint_sdf(inner, (60, 60, 196, 196), fill((0.6, 1.0, 0.6, 0.7)))
    return img


def tex_jump():
    """Yellow pad with rings and a double arrow up."""
    img = Img(S, S)

    def fn(x, y):
        r = math.hypot(x - 128, y - 128)
        ring = 0.5 + 0.5 * math.cos(r / 9.0)
        c = mixc((0.75, 0.5, 0.0), (1.0, 0.85, 0.1), ring)
        if r > 110:
            c = mixc(c, (0.25, 0.15, 0.0), smoothstep(110, 118, r))
        return c + (1.0,)
    img.shade(fn)
    for cy in (100, 150):
        sdf = chevron_sdf(128, cy, 120, 50, 12, 'up')
        draw_sdf(img, sdf, (50, cy - 45, 206, cy + 45), (1.0, 1.0, 0.9), outline=(0.35, 0.15, 0.0), width=4)
    rim(img, (1.0, 1.0, 0.6), (0.3, 0.15, 0.0))
    return img


def tex_goal(frame):
    """Finish checkers with a glow that runs across the four frames."""
    img = Img(S, S)
    phase = frame / 4.0

    def fn(x, y):
        cx, cy = int(x // 32), int(y // 32)
        white = (cx + cy) % 2 == 0
        base = (0.95, 0.95, 0.95) if white else (0.06, 0.06, 0.08)
        wave = 0.5 + 0.5 * math.cos(2 * math.pi * ((x + y) / 512.0 - phase))
        glowc = (1.0, 0.85, 0.2)
        c = mixc(base, glowc, 0.35 * wave ** 4)
        return c + (1.0,)
    img.shade(fn)
    rim(img, (1.0, 0.9, 0.4), (0.25, 0.2, 0.0), border=8)
    return img


def tex_nojump():
    img = panel((0.22, 0.22, 0.26), (0.05, 0.05, 0.06), (0.5, 0.5, 0.55), 91, 0.15)
    # up arrow crossed out by a red "no" sign
    pts = arrow_pts(128, 128, 130, 26, 70, 50, 'up')
    img.paint_sdf(sd_polygon(pts), poly_box(pts, 3), fill((0.85, 0.85, 0.9)))
    ring = sd_circle(128, 128, 84)
    img.paint_sdf(lambda x, y: abs(ring(x, y)) - 11, (20, 20, 236, 236), fill((0.95, 0.1, 0.1)))
    d = 84 / math.sqrt(2)
    slash = sd_segment(128 - d, 128 - d, 128 + d, 128 + d, 10)
    img.paint_sdf(slash, (60, 60, 196, 196), fill((0.95, 0.1, 0.1)))
    # warning stripes along the top and bottom edge
    for y in list(range(10, 26)) + list(range(230, 246)):
        for x in range(10, 246):
            if ((x + y) // 12) % 2 == 0:
                img.blend(y * S + x, (0.9, 0.55, 0.0), 0.9)
    return img


def tex_side():
    """Block sides: dark metal with grooves; the top and bottom rows are the
    bevel colour the chamfers sample."""
    img = Img(S, S)

    def fn(x, y):
        v = fbm(x / 64, y / 16, (4, 16), 3, 101)
        c = mix(0.28, 0.36, v)
        base = (c * 0.9, c * 0.95, c * 1.1)
        if y < 10 or y > S - 10:
            base = (0.62, 0.65, 0.72)
        elif y < 16 or y > S - 16:
            base = (0.12, 0.12, 0.15)
        else:
            g = (y - 16) % 56
            if g < 3:
                base = (0.12, 0.13, 0.16)
            elif g < 5:
                base = (0.5, 0.52, 0.58)
        return base + (1.0,)
    img.shade(fn)
    return img


# ------------------------------------------------------------------ craft atlas

def tex_craft():
    """Atlas of the craft model: hull (upper half, wraps twice around the
    body), fin (lower left), engine cone (u 0.5-0.75) and exhaust disk
    (ellipse around u 0.875, v 0.75)."""
    img = Img(S, S)

    def hull(x, y):
        v = y / S  # 0..0.5
        u = x / S
        base = (0.78, 0.8, 0.86)
        # panel lines every 1/8 turn
        pl = abs(((u * 8) % 1.0) - 0.5)
        if v < 0.2:          # upper outer surface
            c = mixc((0.9, 0.92, 0.96), (0.7, 0.73, 0.8), v / 0.2)
        elif v < 0.3:        # outer band: coloured stripe with lights
            c = (0.95, 0.45, 0.05)
            lp = math.hypot(((u * 16) % 1.0) - 0.5, (v - 0.25) / 0.05 * 0.5)
            if lp < 0.18:
                c = mixc((1.0, 1.0, 0.7), c, lp / 0.18)
        elif v < 0.33:
            c = (0.2, 0.2, 0.25)
        else:                # lower outer surface
            c = mixc((0.55, 0.58, 0.66), (0.35, 0.37, 0.44), (v - 0.33) / 0.17)
        if pl > 0.48 and v < 0.5:
            c = mixc(c, (0.15, 0.15, 0.2), 0.8)
        n = fbm(u * 16, v * 32, (16, 32), 2, 111)
        return tuple(clamp(ci * (0.92 + 0.16 * n)) for ci in c) + (1.0,)

    def rest(x, y):
        u, v = x / S, y / S
        if u < 0.5:
            # fin: u 0 and 0.5 are its two edges, v 0.51..0.885 its length
            e = min(u, 0.5 - u) / 0.25  # 0 at edges, 1 at the centre line
            c = mixc((0.95, 0.3, 0.1), (1.0, 0.95, 0.85), smoothstep(0.0, 0.6, e))
            if abs(u - 0.25) < 0.012:
                c = (0.2, 0.2, 0.25)
            stripe = (v - 0.51) / 0.375
            if 0.75 < stripe < 0.82:
                c = (0.15, 0.35, 0.9)
            return c + (1.0,)
        if u < 0.75:
            # engine cone: dark metal with rings toward the rim (u 0.5)
            t = (u - 0.5) / 0.25
            ring = 0.5 + 0.5 * math.cos(t * 30)
            c = mixc((0.25, 0.27, 0.32), (0.5, 0.52, 0.58), ring * (1 - t))
            return c + (1.0,)
        # exhaust disk: glowing nozzle, ellipse radius 0.125 in u and 0.25 in v
        du = (u - 0.875) / 0.125
        dv = (v - 0.75) / 0.25
        r = math.hypot(du, dv)
        if r < 0.45:
            c = mixc((1.0, 1.0, 0.8), (1.0, 0.55, 0.1), r / 0.45)
        elif r < 0.75:
            c = mixc((1.0, 0.45, 0.05), (0.4, 0.1, 0.05), (r - 0.45) / 0.3)
        else:
            c = mixc((0.45, 0.47, 0.52), (0.25, 0.26, 0.3), clamp((r - 0.75) / 0.25))
            if 0.85 < r < 0.9:
                c = (0.15, 0.15, 0.18)
        return c + (1.0,)
    img.shade(hull, (0, 0, S, S // 2))
    img.shade(rest, (0, S // 2, S, S))
    return img


# ------------------------------------------------------------------ others

def tex_menutop():
    img = Img(S, S)

    def fn(x, y):
        # hexagonal plates
        q = x / 32.0
        r = y / 27.7
        rr = round(r)
        qq = round(q - (rr % 2) * 0.5)
        cx = (qq + (rr % 2) * 0.5) * 32.0
        cy = rr * 27.7
        d = math.hypot(x - cx, y - cy)
        v = fbm(x / 32, y / 32, 8, 3, 121)
        c = mixc((0.15, 0.25, 0.5), (0.3, 0.45, 0.8), v)
        if d > 13:
            c = mixc(c, (0.05, 0.08, 0.15), smoothstep(13, 16, d))
        return c + (1.0,)
    img.shade(fn)
    rim(img, (0.6, 0.75, 1.0), (0.02, 0.05, 0.12), border=8)
    return img


def tex_wall():
    """Castle wall: rows of stone blocks with mortar, darker toward the foot."""
    img = Img(S, S)

    def fn(x, y):
        row = int(y // 32)
        off = 32 if row % 2 else 0
        bx = int((x + off) // 64)
        lx = (x + off) % 64
        ly = y % 32
        mortar = min(lx, 64 - lx, ly, 32 - ly)
        seed = (bx * 7 + row * 13) % 5
        v = fbm(x / 16, y / 16, 16, 3, 131 + seed)
        tone = 0.42 + 0.18 * v + 0.04 * seed
        c = (tone * 1.05, tone * 0.98, tone * 0.88)
        if mortar < 2.5:
            c = mixc((0.18, 0.17, 0.15), c, smoothstep(0.5, 2.5, mortar))
        elif mortar < 5:
            c = mixc(c, (min(1, c[0] * 1.25),) * 3, 0.3 * (1 - (mortar - 2.5) / 2.5)) if ly < 6 else c
        shade = 1.0 - 0.3 * (y / S)
        return tuple(ci * shade for ci in c) + (1.0,)
    img.shade(fn)
    return img


def tex_single():
    """Editor item atlas: launcher (upper left), bonus star (upper right),
    rival craft (lower left, shown mirrored) and checkpoint gate (lower right)."""
    img = Img(S, S)
    h = S // 2

    def bg(x, y):
        cx, cy = (x // h) * h + h / 2, (y // h) * h + h / 2
        r = math.hypot(x - cx, y - cy) / h
        return mixc((0.2, 0.22, 0.3), (0.05, 0.05, 0.08), clamp(r * 1.4)) + (1.0,)
    img.shade(bg)
    for (ox, oy) in ((0, 0), (h, 0), (0, h), (h, h)):
        box = sd_box(ox + h / 2, oy + h / 2, h / 2 - 6, h / 2 - 6, 10)
        img.paint_sdf(lambda x, y, b=box: abs(b(x, y)) - 1.5, (ox, oy, ox + h, oy + h), fill((0.7, 0.75, 0.9)))
    # launcher: paddle bar with a ball
    img.paint_sdf(sd_box(64, 88, 40, 9, 4), (10, 70, 118, 106), fill_outline((0.3, 0.5, 1.0), (0.8, 0.9, 1.0), 2))
    img.paint_sdf(sd_circle(64, 48, 16), (40, 24, 88, 72), fill_outline((1.0, 0.9, 0.3), (0.5, 0.3, 0.0), 2))
    img.paint_sdf(sd_segment(64, 66, 64, 76, 2), (58, 60, 70, 80), fill((0.9, 0.9, 0.9)))
    # bonus: a red star
    star = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        rr = 46 if k % 2 == 0 else 19
        star.append((h + 64 + rr * math.cos(a), 68 + rr * math.sin(a)))
    img.paint_sdf(sd_polygon(star), poly_box(star, 4), fill_outline((1.0, 0.15, 0.1), (1.0, 0.8, 0.6), 2.5))
    # rival: a ring craft seen from behind (symmetric, so mirroring keeps it)
    cx, cy = 64, h + 70
    body = sd_box(cx, cy, 44, 14, 12)
    img.paint_sdf(body, (10, cy - 20, 118, cy + 20), fill_outline((0.6, 0.62, 0.7), (0.95, 0.95, 1.0), 2))
    img.paint_sdf(sd_box(cx, cy - 18, 12, 14, 5), (46, cy - 36, 82, cy), fill((0.95, 0.4, 0.1)))
    for s in (-1, 1):
        img.paint_sdf(sd_circle(cx + s * 26, cy + 6, 8), (cx + s * 26 - 12, cy - 6, cx + s * 26 + 12, cy + 18),
                      fill((1.0, 0.6, 0.1)))
    img.paint_sdf(sd_polygon([(cx - 18, h + 20), (cx + 18, h + 20), (cx, h + 38)]), (40, h + 14, 90, h + 42),
                  fill((1.0, 0.1, 0.1)))
    # checkpoint: two gate doors and a flag
    gx, gy = h + 64, h + 64
    img.paint_sdf(sd_box(gx - 30, gy + 14, 14, 30, 3), (gx - 48, gy - 20, gx - 12, gy + 48),
                  fill_outline((0.95, 0.8, 0.1), (0.2, 0.2, 0.2), 2))
    img.paint_sdf(sd_box(gx + 30, gy + 14, 14, 30, 3), (gx + 12, gy - 20, gx + 48, gy + 48),
                  fill_outline((0.95, 0.8, 0.1), (0.2, 0.2, 0.2), 2))
    img.paint_sdf(sd_segment(gx, gy - 44, gx, gy + 44, 3), (gx - 5, gy - 48, gx + 5, gy + 48), fill((0.9, 0.9, 0.9)))
    flag = [(gx + 2, gy - 44), (gx + 34, gy - 34), (gx + 2, gy - 22)]
    img.paint_sdf(sd_polygon(flag), poly_box(flag, 2), fill((0.2, 1.0, 0.3)))
    return img


def tex_checkp():
    """Checkpoint doors: the upper half is the doors' top plate, the lower half
    their faces (wraps sideways)."""
    img = Img(S, S)

    def top(x, y):
        v = fbm(x / 32, y / 32, 8, 2, 141)
        c = (0.55 + 0.1 * v, 0.57 + 0.1 * v, 0.62 + 0.1 * v)
        if int(x // 16) % 4 == 0:
            c = (0.3, 0.32, 0.36)
        return c + (1.0,)

    def face(x, y):
        ly = y - S // 2  # 0..127
        if ly < 10 or ly > 117:
            return (0.25, 0.25, 0.28, 1.0)
        if 40 < ly < 88:
            cx, cy = int(x // 24), int((ly - 40) // 24)
            white = (cx + cy) % 2 == 0
            return ((0.95, 0.95, 0.95) if white else (0.05, 0.05, 0.05)) + (1.0,)
        band = ((x + ly) / 20.0) % 2.0
        return ((0.95, 0.78, 0.05) if band < 1.0 else (0.1, 0.1, 0.1)) + (1.0,)
    img.shade(top, (0, 0, S, S // 2))
    img.shade(face, (0, S // 2, S, S))
    # a green lamp row
    for x in range(16, S, 32):
        img.paint_sdf(sd_circle(x, S // 2 + 24, 6), (x - 10, S // 2 + 14, x + 11, S // 2 + 35),
                      fill_outline((0.4, 1.0, 0.4), (0.0, 0.2, 0.0), 2))
    return img


def main(gfx_dir, style='classic'):
    out = os.path.join(gfx_dir, style)
    os.makedirs(out, exist_ok=True)
    singles = {
        'tex0': tex_plain(),
        'tex2': tex_slow(),
        'tex3': tex_push('left'),
        'tex4': tex_push('right'),
        'tex5': tex_hurt(),
        'tex6': tex_ice(),
        'tex7': tex_craft(),
        'tex8': tex_side(),
        'menu00': tex_menutop(),
        'tex9': tex_flip(),
        'tex10': tex_heal(),
        'tex11': tex_jump(),
        'tex13': tex_nojump(),
        'wall': tex_wall(),
        'single': tex_single(),
        'checkp': tex_checkp(),
    }
    for name, img in singles.items():
        img.save(os.path.join(out, name + '.png'))
    for f in range(4):
        tex_speed(f).save(os.path.join(out, 'tex1%02d.png' % f))
        tex_goal(f).save(os.path.join(out, 'tex12%02d.png' % f))


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'data/gfx')
