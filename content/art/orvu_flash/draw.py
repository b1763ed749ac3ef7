#!/usr/bin/python3
"""Draws the statue's lightning: three forked bolts of pale blue light with a
white core, striking down onto a ghost from above.

  draw.py OUTPUT_FOLDER    writes bolt_0 .. bolt_2 (96 x 160 PNG) and spare.png,
                           the one-pixel picture that fills the atlas places
                           before the bolts (the statue shows frames 169-171)

A bolt lands at (48, 124) of its picture; the atlas puts that point half a
ghost's height (32 pixels) over the sprite's position, the ghost's middle.
"""

import math
import os
import random
import sys

from PIL import Image, ImageDraw, ImageFilter

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.realpath(__file__))))
from drawing import SS, s  # noqa: E402
import drawing  # noqa: E402

W, H = 96, 160
GLOW = (120, 190, 255, 200)
CORE = (245, 250, 255, 255)


def bolt(seed):
    rng = random.Random(seed)  # the same bolts every build
    image = Image.new("RGBA", (W * SS, H * SS), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    points = [(W / 2 + rng.uniform(-10, 10), 16)]
    while points[-1][1] < H - 40:
        x, y = points[-1]
        points.append((min(max(x + rng.uniform(-12, 12), 14), W - 14), y + rng.uniform(12, 20)))
    points.append((W / 2, H - 36))
    branches = []
    for k in range(1, len(points) - 2, 2):
        x, y = points[k]
        side = rng.choice((-1, 1))
        branches.append([(x, y), (x + side * rng.uniform(8, 16), y + rng.uniform(10, 18))])
    for line in [points] + branches:
        flat = [v for p in line for v in p]
        d.line(s(*flat), fill=GLOW, width=7 * SS, joint="curve")
    glow = image.filter(ImageFilter.GaussianBlur(3 * SS))
    d = ImageDraw.Draw(glow)
    for line in [points] + branches:
        flat = [v for p in line for v in p]
        d.line(s(*flat), fill=CORE, width=2 * SS, joint="curve")
    # The flash where it lands, at the ghost's middle.
    d.ellipse(s(W / 2 - 12, H - 48, W / 2 + 12, H - 24), fill=(200, 230, 255, 150))
    return glow.resize((W, H), Image.LANCZOS)


def frames():
    out = {f"bolt_{i}": bolt(i) for i in range(3)}
    out["spare"] = Image.new("RGBA", (1, 1), (0, 0, 0, 0))
    return out


if __name__ == "__main__":
    sys.exit(drawing.main(frames))
