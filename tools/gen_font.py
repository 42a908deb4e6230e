"""Generates gfx/font1.png: 16 x 8 cells from code 32, white glyphs on
transparent black in the left three quarters of each cell."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vt_image import Img, clamp  # noqa: E402
from vt_font import glyph_segments, distance_grid  # noqa: E402

CELL = 64


def make_font():
    img = Img(16 * CELL, 8 * CELL)
    px, py = 8.0, 6.1       # grid pitch inside a cell
    radius = 3.0            # stroke half width
    for code in range(32, 127):
        k = code - 32
        col, row = k % 16, k // 16
        ox = col * CELL + 8.0          # glyph spans about 5..43 of the 48 drawn
        oy = row * CELL + 6.5
        segs = [(ox + a * px, oy + b * py, ox + c * px, oy + d * py)
                for (a, b, c, d) in glyph_segments(chr(code))]
        if not segs:
            continue
        box = (col * CELL, row * CELL, col * CELL + 48, row * CELL + CELL)
        dist = distance_grid(segs, box, radius + 2)

        def painter(d):
            k2 = clamp(radius + 0.5 - d)
            return ((1.0, 1.0, 1.0), k2) if k2 > 0 else None
        img.paint_dist(dist, box, painter)
    return img


def main(out_dir):
    make_font().save(os.path.join(out_dir, 'font1.png'))


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'data/gfx')
