"""Generates gfx/titles.png: the logo and the screen headings, each in the
horizontal band of the image that its screen shows. The image is drawn
additively and tinted by the screens, so headings are white on black."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vt_image import Img, clamp, mixc, smoothstep, glow  # noqa: E402
from vt_font import draw_text  # noqa: E402

N = 1024

# (v top, v bottom, u left, u right, text, horizontal stretch on a 4:3 screen, align)
BANDS = [
    (0.14, 0.27, 0.0, 1.0, 'TIME ATTACK', 1.35, 'centre'),
    (0.27, 0.40, 0.0, 1.0, 'SINGLE PLAYER', 1.33, 'centre'),
    (0.405, 0.53, 0.0, 1.0, 'TWO PLAYERS', 1.30, 'centre'),
    (0.54, 0.66, 0.0, 1.0, 'OPTIONS', 1.35, 'centre'),
    (0.67, 0.76, 0.0, 1.0, 'RESULTS', 1.04, 'centre'),
    (0.77, 0.84, 0.0, 1.0, 'NEW RECORD!', 1.15, 'centre'),
    # the ball-game banner: "EASY" + "BALL GAME" in one quad (u 0..0.8), or
    # "BALL GAME" alone (u 0.2..0.8) after "MEDIUM" or "HARD" from the row below
    (0.84, 0.92, 0.0, 0.2, 'EASY', 1.25, 'right'),
    (0.84, 0.92, 0.2, 0.8, 'BALL GAME', 1.25, 'left'),
    (0.93, 1.0, 0.0, 0.3, 'MEDIUM', 1.57, 'centre'),
    (0.93, 1.0, 0.31, 0.48, 'HARD', 1.66, 'centre'),
    (0.93, 1.0, 0.5, 0.9, 'CHECKPOINT', 1.23, 'centre'),
]


def text_span(text, height, squash, spacing):
    py = height / 6.0
    px = py * squash
    return px * ((len(text) - 1) * (4 + spacing) + 4) + 2 * py * 0.45


def heading(img, v0, v1, u0, u1, text, stretch, align, spacing=1.4):
    top, bottom = v0 * N + 9, v1 * N - 9
    left, right = u0 * N + 8, u1 * N - 8
    squash = 1.0 / stretch
    height = (bottom - top) - (14 if v1 - v0 > 0.075 else 4)
    while text_span(text, height, squash, spacing) > right - left - (28 if align == 'left' else 0):
        height -= 1
    span = text_span(text, height, squash, spacing)
    if align == 'centre':
        cx = (left + right) / 2
    elif align == 'right':
        cx = right - span / 2
    else:
        cx = left + 28 + span / 2
    cy = (top + bottom) / 2
    stroke = height / 6 * 0.5
    draw_text(img, text, cx, cy, height, glow((0.35, 0.35, 0.35), 2.5, 0.8), stroke + 8, squash,
              mode='add', spacing=spacing)

    def body(d):
        d -= stroke
        if d > 1.0:
            return None
        return ((1.0, 1.0, 1.0), clamp(0.5 - d))
    draw_text(img, text, cx, cy, height, body, stroke + 2, squash, spacing=spacing)


def logo(img):
    text = 'VANTREL'
    top, bottom = 12, 0.13 * N - 10
    height = 84
    squash = 1 / 1.39 * 1.25
    cx, cy = N / 2, (top + bottom) / 2 - 2
    stroke = height / 6 * 0.45
    draw_text(img, text, cx, cy, height, glow((0.1, 0.45, 1.0), 6.0, 1.0), stroke + 26, squash,
              mode='add', spacing=1.8)
    y0, y1 = cy - height / 2 - stroke, cy + height / 2 + stroke
    gradient = []

    def body(d):
        d -= stroke
        if d > 3.5:
            return None
        return d
    # fill with a vertical gold gradient and a dark rim
    py = height / 6.0
    from vt_font import text_segments, distance_grid, text_width
    px = py * squash
    adv = px * (4 + 1.8)
    x = cx - text_width(text, px, adv) / 2
    y = cy - height / 2
    segs = text_segments(text, x, y, px, py, adv)
    box = (int(x - stroke - 6), int(y - stroke - 6), int(x + text_width(text, px, adv) + stroke + 7),
           int(y + height + stroke + 7))
    dist = distance_grid(segs, box, stroke + 6)
    bw = box[2] - box[0]
    for yy in range(box[1], box[3]):
        t = clamp((yy - y0) / (y1 - y0))
        fillc = mixc((1.0, 0.95, 0.55), (1.0, 0.5, 0.05), smoothstep(0.15, 0.85, t))
        if abs(t - 0.5) < 0.04:
            fillc = mixc(fillc, (1.0, 1.0, 1.0), 0.5)
        for xx in range(box[0], box[2]):
            d = dist[(yy - box[1]) * bw + xx - box[0]] - stroke
            if d > 3.5:
                continue
            i = yy * N + xx
            if d < -2.0:
                img.blend(i, fillc, 1.0)
            else:
                rimc = mixc(fillc, (0.35, 0.08, 0.0), clamp((d + 2.0) / 2.0))
                img.blend(i, rimc, clamp(0.5 - (d - 2.5)))
    del gradient
    # speed streaks left and right of the name
    span = text_width(text, px, adv)
    for s in (-1, 1):
        for k, (dy, ln) in enumerate(((-18, 150), (0, 200), (18, 150))):
            ex = cx + s * (span / 2 + stroke + 20)
            for xx in range(int(min(ex, ex + s * ln)), int(max(ex, ex + s * ln))):
                f = abs(xx - ex) / ln
                for yy in range(int(cy + dy - 3), int(cy + dy + 4)):
                    k2 = (1 - f) * clamp(1 - abs(yy + 0.5 - (cy + dy)) / 3.0)
                    img.addlight(yy * N + xx, (1.0, 0.7, 0.2), k2 * 0.9)


def make_titles():
    img = Img(N, N)
    logo(img)
    for (v0, v1, u0, u1, text, stretch, align) in BANDS:
        heading(img, v0, v1, u0, u1, text, stretch, align)
    # the outermost rows stay black: the banner's v 1.0 edge wraps to row 0
    r, g, b, a = img.ch
    for y in (0, 1, N - 2, N - 1):
        for x in range(N):
            i = y * N + x
            r[i] = g[i] = b[i] = a[i] = 0.0
    return img


def main(gfx_dir):
    make_titles().save(os.path.join(gfx_dir, 'titles.png'))


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'data/gfx')
