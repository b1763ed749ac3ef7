#!/usr/bin/python3
"""Draws the fog of war: one soft cloud texture that tiles in both directions.

  draw.py OUTPUT_FOLDER    writes fog.png (128 x 128)

The level stretches it over a grid of vertices whose alpha thins the fog near the
fog fighters and scrolls it sideways; the texture gives the clouds their body:
a pale blue-grey, lit a little from the top-left, never fully clear or opaque.
Every wave has whole periods across the tile, so the edges meet.
"""

import math
import os
import sys

from PIL import Image

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.realpath(__file__))))
import drawing  # noqa: E402

SIZE = 128
SHADE = (214, 220, 228)  # the cloud's shadowed side
LIT = (246, 248, 250)    # its side toward the light
# (periods across x, periods down y, weight, phase) of the cloud's waves.
WAVES = [(1, 1, 1.0, 0.4), (2, -1, 0.7, 2.1), (-1, 3, 0.5, 4.4), (3, 2, 0.35, 1.3),
         (5, -4, 0.2, 5.0), (-6, 5, 0.12, 3.2)]
WEIGHT = sum(w for _, _, w, _ in WAVES)


def density(x, y):
    u, v = 2 * math.pi * x / SIZE, 2 * math.pi * y / SIZE
    total = sum(w * math.sin(kx * u + ky * v + p) for kx, ky, w, p in WAVES)
    return 0.5 + 0.5 * total / WEIGHT


def fog():
    image = Image.new("RGBA", (SIZE, SIZE))
    pixels = image.load()
    for y in range(SIZE):
        for x in range(SIZE):
            d = density(x, y)
            # Lit where the cloud rises toward the top-left neighbour.
            slope = d - density((x - 1) % SIZE, (y - 1) % SIZE)
            k = min(1.0, max(0.0, 0.5 + slope * 12.0))
            colour = tuple(round(s + (l - s) * k) for s, l in zip(SHADE, LIT))
            pixels[x, y] = colour + (round(170 + 70 * d),)
    return {"fog": image}


if __name__ == "__main__":
    sys.exit(drawing.main(fog))
