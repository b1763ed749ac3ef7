#!/usr/bin/python3
"""Draws the water caustics: 16 frames of a light pattern that tiles in both
directions and loops in time.

  draw.py OUTPUT_FOLDER    writes caustics_00.png ... caustics_15.png (128 x 96)

Every wave has whole periods across the tile and whole turns over the 16 frames,
so tile edges meet and frame 15 runs on into frame 0. Bright thin lines appear
where two wave sums cross zero; the colour is a pale sea-green light (the game
adds it over the water).
"""

import math
import os
import sys

from PIL import Image

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.realpath(__file__))))
import drawing  # noqa: E402

WIDTH, HEIGHT = 128, 96  # 4:3, as the tiles on the water
FRAMES = 16
LIGHT = (190, 240, 235)

# (periods across x, periods down y, turns per loop, phase) of each wave; two sets
# whose zero lines cross make the net of the pattern.
WAVES = [
    [(2, 1, 1, 0.3), (-1, 2, -1, 1.7), (1, -3, 2, 4.1)],
    [(3, 0, -1, 2.2), (0, 3, 1, 0.9), (-2, -2, 1, 5.3)],
]


def frame(t):
    image = Image.new("RGBA", (WIDTH, HEIGHT))
    pixels = image.load()
    turn = 2 * math.pi * t / FRAMES
    for y in range(HEIGHT):
        for x in range(WIDTH):
            u, v = 2 * math.pi * x / WIDTH, 2 * math.pi * y / HEIGHT
            light = 0.0
            for waves in WAVES:
                total = sum(math.sin(kx * u + ky * v + w * turn + p) for kx, ky, w, p in waves)
                light += max(0.0, 1.0 - abs(total) / 1.1) ** 3
            i = min(1.0, light * 0.8)
            pixels[x, y] = (round(LIGHT[0] * i), round(LIGHT[1] * i), round(LIGHT[2] * i), 255)
    return image


def caustics():
    return {"caustics_%02d" % t: frame(t) for t in range(FRAMES)}


if __name__ == "__main__":
    sys.exit(drawing.main(caustics))
