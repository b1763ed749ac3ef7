#!/usr/bin/python3
"""Draws the backgrounds of the campaign's levels that have a picture of their own.

  draw.py OUTPUT_FOLDER    writes lvlNN_background.png for each level of LEVELS:
                           the 1366 x 768 field painted cell by cell from
                           content/levels/lvlNN.map with the first level's painter,
                           in the colours of the level's chapter (its region on
                           the world map's chart)
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches
ART = os.path.dirname(os.path.dirname(os.path.realpath(__file__)))
sys.path.insert(0, ART)
import drawing  # noqa: E402

# The grey heartland: grass and water dulled under the mist, the same light.
HEARTLAND = {
    "GRASS": (104, 138, 82, 255), "GRASS_LIGHT": (136, 166, 104, 255),
    "GRASS_DARK": (78, 108, 66, 255), "WATER": (70, 112, 140, 255),
    "WATER_DEEP": (56, 92, 122, 255), "WATER_LIGHT": (110, 150, 176, 255),
    "FLOWERS": ((214, 204, 120, 255), (226, 226, 218, 255), (176, 138, 168, 255)),
}
# level index: the chapter's colours
LEVELS = {index: HEARTLAND for index in range(10, 19)}

# The storm isles: dark wet grass and slate-grey water under the storm, the same light.
STORM = {
    "GRASS": (68, 104, 64, 255), "GRASS_LIGHT": (94, 132, 82, 255),
    "GRASS_DARK": (48, 78, 50, 255), "WATER": (82, 96, 108, 255),
    "WATER_DEEP": (62, 74, 88, 255), "WATER_LIGHT": (124, 138, 150, 255),
    "FLOWERS": ((186, 178, 118, 255), (204, 210, 214, 255), (146, 118, 146, 255)),
}
LEVELS.update({index: STORM for index in range(30, 39)})


def storm_floods():
    """The water layer of each storm level that has flooded cells, as the flood level's."""
    first = drawing.script("level00")
    flooded = drawing.script("level05")
    out = {}
    for index in range(30, 39):
        first.MAP = os.path.join(first.CONTENT_ROOT, "levels", "lvl%02d.map" % index)
        level = first.levelmap.read(first.MAP, first.DATA)
        if any(level.flood):
            out["lvl%02d_flood" % index] = flooded.flood(first, level)
    return out


def draw_images():
    painter = drawing.script("level00")
    defaults = {name: getattr(painter, name) for name in HEARTLAND}
    out = {}
    for index, colours in LEVELS.items():
        for name, value in defaults.items():
            setattr(painter, name, colours.get(name, value))
        painter.MAP = os.path.join(painter.CONTENT_ROOT, "levels", "lvl%02d.map" % index)
        out["lvl%02d_background" % index] = painter.background()
    out.update(storm_floods())
    return out


if __name__ == "__main__":
    sys.exit(drawing.main(draw_images))
