#!/usr/bin/python3
"""Draws the flood level's pictures.

  draw.py OUTPUT_FOLDER    writes lvl05_background.png (the 1366 x 768 field
                           painted cell by cell from content/levels/lvl05.map in
                           the first level's looks, flooded grass as grass) and
                           lvl05_flood.png (the flood water over the same field:
                           murky water on the map's flooded cells, with a soft
                           foamy edge, clear elsewhere)
"""

import os
import random
import sys

from PIL import Image, ImageDraw, ImageFilter

sys.dont_write_bytecode = True  # keep the source tree free of caches
ART = os.path.dirname(os.path.dirname(os.path.realpath(__file__)))
sys.path.insert(0, ART)
import drawing  # noqa: E402

FLOOD = (76, 110, 120, 235)
FLOOD_LIGHT = (128, 160, 168, 235)
FOAM = (220, 232, 232, 220)


def flood(first, level):
    """The water layer: its cells' polygons, textured, with a foamy rim."""
    levelmap = first.levelmap
    mask = Image.new("L", first.FIELD, 0)
    d = ImageDraw.Draw(mask)
    for index, wet in enumerate(level.flood):
        if wet:
            d.polygon(levelmap.cell_polygon(*levelmap.cell_coords(index)), fill=255)
    mask = mask.filter(ImageFilter.GaussianBlur(3))
    rng = random.Random(505)
    water = Image.new("RGBA", first.FIELD, FLOOD)
    w = ImageDraw.Draw(water)
    for _ in range(700):
        x, y = rng.randrange(first.FIELD[0]), rng.randrange(first.FIELD[1])
        w.arc((x, y, x + 16, y + 5), 200, 340, fill=FLOOD_LIGHT, width=1)
    edge = mask.point(lambda v: 255 if 30 < v < 160 else 0).filter(ImageFilter.GaussianBlur(1.5))
    water = Image.composite(Image.new("RGBA", first.FIELD, FOAM), water, edge)
    out = Image.new("RGBA", first.FIELD, (0, 0, 0, 0))
    out.paste(water, (0, 0), mask)
    return out


def draw_images():
    first = drawing.script("level00")
    first.MAP = os.path.join(first.CONTENT_ROOT, "levels", "lvl05.map")
    level = first.levelmap.read(first.MAP, first.DATA)
    return {"lvl05_background": first.background(), "lvl05_flood": flood(first, level)}


if __name__ == "__main__":
    sys.exit(drawing.main(draw_images))
