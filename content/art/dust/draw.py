#!/usr/bin/python3
"""Draws the building dust of "interface/dust".

  draw.py OUTPUT_FOLDER    writes dust1_0 .. dust1_7 (.png): a puff of sandy
                           dust that rises from the ground, swells and thins out

Each frame keeps its full rectangle, so the puff stands on its bottom middle in
every frame. Light comes from the top-left: the upper-left of every ball is paler.
"""

import math
import os
import sys

from PIL import Image, ImageDraw, ImageFilter

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.realpath(__file__))))
from drawing import SS, s  # noqa: E402
import drawing  # noqa: E402

W, H = 56, 48
FRAMES = 8
DUST = (196, 164, 118)
DUST_LIGHT = (232, 210, 172)
# The balls of the puff: offset from the bottom middle, radius, the frame it starts in.
BALLS = [(-12, -8, 7, 0), (10, -7, 6, 0), (0, -12, 9, 1), (-6, -20, 7, 2), (8, -19, 6, 2),
         (2, -27, 6, 3)]


def frame(i):
    t = i / (FRAMES - 1)
    image = Image.new("RGBA", (W * SS, H * SS), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    fade = 1.0 - t * t
    for dx, dy, r, start in BALLS:
        if i < start:
            continue
        grow = 0.55 + 0.6 * math.sqrt((i - start + 1) / (FRAMES - start))
        rise = -4.0 * t
        x, y, radius = W / 2 + dx * (1 + 0.3 * t), H - 4 + dy + rise, r * grow
        alpha = int(190 * fade)
        d.ellipse(s(x - radius, y - radius, x + radius, y + radius), fill=DUST + (alpha,))
        hl = radius * 0.55
        d.ellipse(s(x - radius * 0.7, y - radius * 0.75, x - radius * 0.7 + hl * 1.4,
                    y - radius * 0.75 + hl * 1.2), fill=DUST_LIGHT + (int(alpha * 0.8),))
    image = image.filter(ImageFilter.GaussianBlur(SS * 1.2))
    return image.resize((W, H), Image.LANCZOS)


def pieces():
    return {"dust1_%d" % i: frame(i) for i in range(FRAMES)}


if __name__ == "__main__":
    sys.exit(drawing.main(pieces))
