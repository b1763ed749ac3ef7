#!/usr/bin/python3
"""Draws the first level's pictures.

  draw.py OUTPUT_FOLDER    writes lvl00_background.png (the 1366 x 768 field: a
                           grassy shore with sand to the bottom-right and a
                           strip of sea, lit from the top-left), lvl00_glow.png
                           (the warm glow of a lantern, drawn pulsing by the
                           level) and road_00.png .. road_25.png (the sandy road
                           tiles, one frame per neighbour mask: 0-4, six straight
                           north-south variants, 6-9, six straight east-west
                           variants, 11-15)

Road tiles fill one grid cell: the parallelogram spanned by the column step
(60, 15) and the row step (-28, 35), in an 88 x 50 frame whose point (28, 0) is
the cell's top corner.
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

FIELD = (1366, 768)
TILE = (88, 50)
CORNER = (28, 0)
COLUMN = (60, 15)
ROW = (-28, 35)
SAND = (205, 176, 120, 255)
SAND_LIGHT = (226, 200, 146, 255)
SAND_DARK = (172, 140, 90, 255)


def background():
    rng = random.Random(2400)
    image = Image.new("RGBA", FIELD, (0, 0, 0, 255))
    d = ImageDraw.Draw(image)
    # grass, lighter towards the top-left
    for y in range(FIELD[1]):
        for x in range(0, FIELD[0], 2):
            light = 1.0 - 0.25 * (x / FIELD[0] + y / FIELD[1])
            d.line((x, y, x + 1, y), fill=(int(92 * light), int(150 * light), int(70 * light), 255))
    # tufts
    for _ in range(1400):
        x, y = rng.randrange(FIELD[0]), rng.randrange(FIELD[1])
        shade = rng.randrange(-18, 18)
        d.line((x, y, x + rng.choice((-2, 2)), y - 5), fill=(70 + shade, 128 + shade, 56, 255), width=1)
    # the shore and the sea along the bottom-right
    sea = [(FIELD[0], 380), (FIELD[0], FIELD[1]), (760, FIELD[1])]
    d.polygon([(FIELD[0], 300), (FIELD[0], FIELD[1]), (640, FIELD[1])], fill=SAND)
    d.polygon(sea, fill=(54, 112, 160, 255))
    for k in range(10):
        t = k / 10
        x0 = 760 + (FIELD[0] - 760) * t
        y0 = FIELD[1] - (FIELD[1] - 380) * t
        d.line((x0 + 8, y0 - 4, x0 + 40, y0 - 12), fill=(150, 196, 224, 255), width=2)
    return image.filter(ImageFilter.GaussianBlur(0.6))


def glow():
    image = Image.new("RGBA", (96 * SS, 96 * SS), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    for k in range(12, 0, -1):
        r = 4 * k
        alpha = int(200 * (1 - k / 12) + 20)
        d.ellipse(s(48 - r, 48 - r, 48 + r, 48 + r), fill=(255, 214, 120, alpha))
    image = image.filter(ImageFilter.GaussianBlur(6 * SS))
    return image.resize((96, 96), Image.LANCZOS)


def cell_point(u, v):
    """A point of the cell at fractions u (along the column step) and v (row)."""
    return (CORNER[0] + COLUMN[0] * u + ROW[0] * v, CORNER[1] + COLUMN[1] * u + ROW[1] * v)


def road(mask, variant):
    image = Image.new("RGBA", (TILE[0] * SS, TILE[1] * SS), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)

    def poly(points, fill):
        d.polygon([tuple(v * SS for v in cell_point(u, w)) for u, w in points], fill=fill)

    half = 0.22
    poly([(0.5 - half, 0.5 - half), (0.5 + half, 0.5 - half), (0.5 + half, 0.5 + half),
          (0.5 - half, 0.5 + half)], SAND)
    # up (row - 1), right (column + 1), down (row + 1), left (column - 1)
    arms = {1: [(0.5 - half, 0), (0.5 + half, 0), (0.5 + half, 0.5), (0.5 - half, 0.5)],
            2: [(0.5, 0.5 - half), (1, 0.5 - half), (1, 0.5 + half), (0.5, 0.5 + half)],
            4: [(0.5 - half, 0.5), (0.5 + half, 0.5), (0.5 + half, 1), (0.5 - half, 1)],
            8: [(0, 0.5 - half), (0.5, 0.5 - half), (0.5, 0.5 + half), (0, 0.5 + half)]}
    for bit, points in arms.items():
        if mask & bit:
            poly(points, SAND)
    # pebbles and wheel marks, placed by the variant so that straight roads vary
    rng = random.Random(mask * 31 + variant)
    for _ in range(6):
        u, w = 0.5 + rng.uniform(-half, half), 0.5 + rng.uniform(-half, half)
        x, y = cell_point(u, w)
        colour = SAND_LIGHT if rng.random() < 0.5 else SAND_DARK
        d.ellipse(s(x - 1.2, y - 0.8, x + 1.2, y + 0.8), fill=colour)
    image = image.filter(ImageFilter.GaussianBlur(0.5 * SS))
    return image.resize(TILE, Image.LANCZOS)


def road_frames():
    frames = []
    for mask in range(16):
        variants = 6 if mask in (5, 10) else 1
        for variant in range(variants):
            frames.append(road(mask, variant))
    assert len(frames) == 26
    return {"road_%02d" % i: frame for i, frame in enumerate(frames)}


def draw_images():
    images = {"lvl00_background": background(), "lvl00_glow": glow()}
    images.update(road_frames())
    return images


if __name__ == "__main__":
    sys.exit(drawing.main(draw_images))
