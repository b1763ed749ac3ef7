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
# The frozen shore: grass pale and blue-white under the snow, the sea grey-blue
# ice, the same light; its flood levels get their water layer from the same rows.
FROZEN = {
    "GRASS": (176, 194, 198, 255), "GRASS_LIGHT": (214, 226, 230, 255),
    "GRASS_DARK": (140, 160, 170, 255), "WATER": (112, 140, 160, 255),
    "WATER_DEEP": (90, 116, 138, 255), "WATER_LIGHT": (168, 192, 206, 255),
    "FLOWERS": ((236, 242, 246, 255), (196, 214, 226, 255), (170, 186, 214, 255)),
    "SAND": (196, 200, 198, 255), "SAND_LIGHT": (222, 226, 226, 255),
    "SAND_DARK": (160, 166, 168, 255), "MUD": (154, 162, 170, 255),
    "MUD_DARK": (132, 140, 150, 255), "MUD_WET": (140, 152, 164, 255),
    "CLIFF": (132, 138, 146, 255), "CLIFF_LIGHT": (196, 204, 212, 255),
    "CLIFF_DARK": (90, 96, 106, 255),
}
LEVELS.update({index: FROZEN for index in (20, 21, 22, 23, 24, 26, 27, 28)})
FLOODED = (28,)

# The storm isles: dark wet grass and slate-grey water under the storm, the same light.
STORM = {
    "GRASS": (68, 104, 64, 255), "GRASS_LIGHT": (94, 132, 82, 255),
    "GRASS_DARK": (48, 78, 50, 255), "WATER": (82, 96, 108, 255),
    "WATER_DEEP": (62, 74, 88, 255), "WATER_LIGHT": (124, 138, 150, 255),
    "FLOWERS": ((186, 178, 118, 255), (204, 210, 214, 255), (146, 118, 146, 255)),
}
LEVELS.update({index: STORM for index in range(30, 39)})
FLOODED += (30, 38)


def draw_images():
    painter = drawing.script("level00")
    defaults = {name: getattr(painter, name) for name in {**HEARTLAND, **FROZEN}}
    out = {}
    for index, colours in LEVELS.items():
        for name, value in defaults.items():
            setattr(painter, name, colours.get(name, value))
        painter.MAP = os.path.join(painter.CONTENT_ROOT, "levels", "lvl%02d.map" % index)
        out["lvl%02d_background" % index] = painter.background()
        if index in FLOODED:
            level = painter.levelmap.read(painter.MAP, painter.DATA)
            out["lvl%02d_flood" % index] = drawing.script("level05").flood(painter, level)
    return out


if __name__ == "__main__":
    sys.exit(drawing.main(draw_images))
