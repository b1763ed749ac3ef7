#!/usr/bin/python3
"""Draws the first level's pictures.

  draw.py OUTPUT_FOLDER    writes lvl00_background.png (the 1366 x 768 field
                           painted cell by cell from the level's map,
                           content/levels/lvl00.map: grass, sand, mud, water
                           with foam at its shore and boulder cliffs, lit from
                           the top-left), lvl00_glow.png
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

# content/, which holds the level maps, and the tools beside it
CONTENT_ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.realpath(__file__))))

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.realpath(__file__))))
from drawing import SS, s  # noqa: E402
import drawing  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(CONTENT_ROOT), "tools"))
from artkit import levelmap  # noqa: E402

FIELD = (1366, 768)
TILE = (88, 50)
CORNER = (28, 0)
COLUMN = (60, 15)
ROW = (-28, 35)
SAND = (205, 176, 120, 255)
SAND_LIGHT = (226, 200, 146, 255)
SAND_DARK = (172, 140, 90, 255)
GRASS = (96, 150, 70, 255)
GRASS_LIGHT = (132, 184, 92, 255)
GRASS_DARK = (70, 118, 56, 255)
MUD = (110, 84, 58, 255)
MUD_DARK = (84, 62, 44, 255)
MUD_WET = (90, 96, 90, 255)
WATER = (54, 112, 160, 255)
WATER_DEEP = (40, 88, 140, 255)
WATER_LIGHT = (96, 160, 200, 255)
CLIFF = (128, 120, 112, 255)
CLIFF_LIGHT = (176, 168, 156, 255)
CLIFF_DARK = (88, 80, 76, 255)
FLOWERS = ((236, 214, 92, 255), (240, 240, 232, 255), (214, 120, 170, 255))
LOOKS = ("grass", "sand", "mud", "water", "cliff")
# The level's map: its terrain is what this script paints.
MAP = os.path.join(CONTENT_ROOT, "levels", "lvl00.map")
DATA = os.path.join(CONTENT_ROOT, "data")


def terrain_masks(level):
    """A soft mask per terrain look over the field. Cells beyond the grid take the
    look of the nearest cell inside it, so the sea and the cliffs run on past the
    edges of the grid."""
    masks = {}
    for look in LOOKS:
        masks[look] = Image.new("L", FIELD, 0)
    draws = {look: ImageDraw.Draw(mask) for look, mask in masks.items()}
    for row in range(-4, levelmap.ROW_COUNT + 6):
        for column in range(-6, 36):
            r = min(max(row, 0), levelmap.ROW_COUNT - 1)
            first, cells = levelmap.ROWS[r][3], levelmap.ROWS[r][2]
            c = min(max(column, first), first + cells - 1)
            look = level.terrain[levelmap.cell_index(c, r)]
            if look == "road":
                look = "grass"  # the road tiles are drawn over grass by the level
            corner = (264 + 60 * column - 28 * row, -243 + 15 * column + 35 * row)
            cx, cy = corner
            draws[look].polygon([(cx, cy), (cx - 60, cy - 15), (cx - 32, cy - 50),
                                 (cx + 28, cy - 35)], fill=255)
    return {look: mask.filter(ImageFilter.GaussianBlur(3)) for look, mask in masks.items()}


def lit(x, y):
    """The light over the field: brighter towards the top-left."""
    return 1.08 - 0.22 * (x / FIELD[0] + y / FIELD[1])


def shaded(colour, factor):
    return tuple(min(255, max(0, int(v * factor))) for v in colour[:3]) + (255,)


def textured(base, rng, specks, speck_colours, size=(2, 3)):
    image = Image.new("RGBA", FIELD, (0, 0, 0, 255))
    d = ImageDraw.Draw(image)
    for y in range(0, FIELD[1], 4):
        for x in range(0, FIELD[0], 4):
            d.rectangle((x, y, x + 3, y + 3), fill=shaded(base, lit(x, y)))
    for _ in range(specks):
        x, y = rng.randrange(FIELD[0]), rng.randrange(FIELD[1])
        colour = rng.choice(speck_colours)
        w, h = rng.randint(1, size[0]), rng.randint(1, size[1])
        d.ellipse((x, y, x + w, y + h), fill=shaded(colour, lit(x, y)))
    return image.filter(ImageFilter.GaussianBlur(0.8))


def grass(rng):
    image = textured(GRASS, rng, 9000, (GRASS_DARK, GRASS_LIGHT))
    d = ImageDraw.Draw(image)
    for _ in range(2200):  # tufts, lit on their upper-left blade
        x, y = rng.randrange(FIELD[0]), rng.randrange(FIELD[1])
        d.line((x, y, x - 2, y - 5), fill=shaded(GRASS_LIGHT, lit(x, y)), width=1)
        d.line((x + 1, y, x + 3, y - 4), fill=shaded(GRASS_DARK, lit(x, y)), width=1)
    # flowers in small clusters, lit from the top-left like everything else
    for _ in range(160):
        cx, cy = rng.randrange(FIELD[0]), rng.randrange(FIELD[1])
        petal = rng.choice(FLOWERS)
        for _ in range(rng.randint(3, 7)):
            x, y = cx + rng.uniform(-10, 10), cy + rng.uniform(-6, 6)
            d.ellipse((x - 1.5, y - 1.2, x + 1.5, y + 1.2), fill=shaded(petal, lit(x, y)))
            d.point((x - 0.5, y - 0.5), fill=(255, 240, 200, 255))
    return image


def water(rng, mask):
    image = textured(WATER, rng, 1500, (WATER_DEEP, WATER_LIGHT), size=(14, 2))
    d = ImageDraw.Draw(image)
    for _ in range(500):  # ripples
        x, y = rng.randrange(FIELD[0]), rng.randrange(FIELD[1])
        d.arc((x, y, x + 18, y + 6), 200, 340, fill=(170, 210, 230, 255), width=1)
    # foam where the water meets the land
    edge = mask.filter(ImageFilter.GaussianBlur(5)).point(lambda v: 255 if 40 < v < 150 else 0)
    foam = Image.new("RGBA", FIELD, (225, 240, 245, 255))
    return Image.composite(foam, image, edge.filter(ImageFilter.GaussianBlur(1.5)))


def cliff(rng, level):
    """Boulders cell by cell: a lit top-left face, a dark lower-right one."""
    image = textured(CLIFF_DARK, rng, 600, (CLIFF,))
    d = ImageDraw.Draw(image)
    cells = [levelmap.cell_coords(i) for i, look in enumerate(level.terrain) if look == "cliff"]
    for row in range(-4, 0):  # the cliffs run on above the grid
        cells += [(c, row) for c in range(10, 36)]
    cells += [(c, r) for r in range(0, 12) for c in (-1, -2, -3) if r >= 7]
    for column, row in cells:
        cx, cy = 264 + 60 * column - 28 * row - 16, -243 + 15 * column + 35 * row - 25
        for _ in range(3):
            x, y = cx + rng.uniform(-22, 22), cy + rng.uniform(-14, 14)
            r = rng.uniform(11, 19)
            points = [(x + r * math.cos(a) * rng.uniform(0.8, 1.1),
                       y + 0.7 * r * math.sin(a) * rng.uniform(0.8, 1.1))
                      for a in (k * math.pi / 4 for k in range(8))]
            d.polygon([(p[0] + 4, p[1] + 4) for p in points], fill=(40, 36, 34, 255))
            d.polygon(points, fill=shaded(CLIFF, lit(x, y)))
            d.polygon([points[4], points[5], points[6], (x, y)],
                      fill=shaded(CLIFF_LIGHT, lit(x, y)))
            d.line([points[0], points[1], points[2]], fill=shaded(CLIFF_DARK, 0.8), width=2)
    return image.filter(ImageFilter.GaussianBlur(0.6))


def background():
    level = levelmap.read(MAP, DATA)
    rng = random.Random(2400)
    masks = terrain_masks(level)
    image = grass(rng)
    layers = [("sand", lambda: textured(SAND, rng, 5000, (SAND_LIGHT, SAND_DARK))),
              ("mud", lambda: textured(MUD, rng, 3000, (MUD_DARK, MUD_WET), size=(5, 3))),
              ("water", lambda: water(rng, masks["water"])),
              ("cliff", lambda: cliff(rng, level))]
    for look, layer in layers:
        image = Image.composite(layer(), image, masks[look])
    # the land casts a soft shadow into the water's upper-left edge
    shade = masks["water"].filter(ImageFilter.GaussianBlur(6)).point(lambda v: 0 if v > 250 else v // 3)
    image = Image.composite(Image.new("RGBA", FIELD, (20, 40, 60, 255)), image, shade)
    return image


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
