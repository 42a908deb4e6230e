"""Regenerates the game's images (data/gfx), sounds (data/sounds) and the
two-player map previews (data/maps/*.png, drawn with the style's textures).

    python3 tools/gen_content.py            # everything, into data/
    python3 tools/gen_content.py --only sounds

The output depends only on these scripts: every random value has a fixed seed.
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import gen_font  # noqa: E402
import gen_previews  # noqa: E402
import gen_shared  # noqa: E402
import gen_sounds  # noqa: E402
import gen_style  # noqa: E402
import gen_titles  # noqa: E402

PARTS = ('style', 'shared', 'titles', 'font', 'sounds', 'previews')


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('--data', default=os.path.join(os.path.dirname(HERE), 'data'),
                    help='the data folder to write into (default: data/ beside tools/)')
    ap.add_argument('--only', choices=PARTS, action='append', help='generate only this part')
    args = ap.parse_args()
    gfx = os.path.join(args.data, 'gfx')
    sounds = os.path.join(args.data, 'sounds')
    os.makedirs(gfx, exist_ok=True)
    parts = args.only or PARTS
    if 'style' in parts:
        gen_style.main(gfx)
    if 'shared' in parts:
        gen_shared.main(gfx)
    if 'titles' in parts:
        gen_titles.main(gfx)
    if 'font' in parts:
        gen_font.main(gfx)
    if 'sounds' in parts:
        gen_sounds.main(sounds)
    if 'previews' in parts:
        gen_previews.main(args.data)
    return 0


if __name__ == '__main__':
    sys.exit(main())
