#!/usr/bin/python3
"""Draws the construction place and the storehouse.

  draw.py OUTPUT_FOLDER    writes place_ground (a levelled patch of earth),
                           place_main (four stakes and a cord around the plot),
                           place_overgrowth (bushes over the plot), place_shadow,
                           storehouse_0 .. storehouse_6 (the site, grades 1 to 3
                           and their ruins) with storehouse_shadow_N and
                           storehouse_ground_N, the bakery's oven mouths
                           (oven_baking_G, oven_idle_G, drawn by production/draw.py)
                           and "reserved" for the frames of "buildings/objects1"
                           that nothing shows yet (.png)

Everything shares the huts' 160 x 150 frame and foot point, so a place, a hut and a
storehouse on the same cell stand the same. Light comes from the top-left.
"""

import os
import sys

from PIL import Image, ImageDraw, ImageFilter

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.realpath(__file__))))
from drawing import SS, s  # noqa: E402
import drawing  # noqa: E402

FRAME = (160, 150)
OUTLINE = (40, 24, 10, 255)
EARTH = (150, 118, 76, 255)
EARTH_LIGHT = (176, 142, 96, 255)
PLANK = (176, 122, 70, 255)
PLANK_DARK = (134, 88, 48, 255)
ROOF = (150, 66, 44, 255)
ROOF_DARK = (112, 46, 32, 255)
LEAF = (70, 128, 52, 255)
LEAF_LIGHT = (112, 168, 76, 255)
LEAF_DARK = (44, 90, 36, 255)


def canvas(size=FRAME):
    image = Image.new("RGBA", (size[0] * SS, size[1] * SS), (0, 0, 0, 0))
    return image, ImageDraw.Draw(image)


def down(image, size=FRAME):
    return image.resize(size, Image.LANCZOS)


def ground():
    image, d = canvas()
    d.ellipse(s(6, 94, 154, 148), fill=EARTH)
    d.ellipse(s(22, 102, 138, 142), fill=EARTH_LIGHT)
    return down(image)


def shadow():
    image, d = canvas()
    d.ellipse(s(48, 102, 152, 142), fill=(0, 0, 0, 110))
    return down(image.filter(ImageFilter.GaussianBlur(4 * SS)))


def stake(d, x, y, height):
    d.line(s(x, y, x, y - height), fill=OUTLINE, width=5 * SS)
    d.line(s(x, y, x, y - height), fill=PLANK, width=3 * SS)


def place_main():
    """Four stakes at the plot's corners with a cord between them."""
    image, d = canvas()
    corners = [(30, 120), (80, 100), (130, 120), (80, 142)]
    for (ax, ay), (bx, by) in zip(corners, corners[1:] + corners[:1]):
        d.line(s(ax, ay - 14, bx, by - 14), fill=(230, 220, 190, 255), width=1 * SS)
    for x, y in corners:
        stake(d, x, y, 20)
    return down(image)


def bush(d, x, y, r):
    d.ellipse(s(x - r, y - r, x + r, y + r), fill=LEAF_DARK, outline=OUTLINE, width=2 * SS)
    d.ellipse(s(x - r * 0.8, y - r * 0.9, x + r * 0.6, y + r * 0.5), fill=LEAF)
    d.ellipse(s(x - r * 0.6, y - r * 0.8, x, y - r * 0.2), fill=LEAF_LIGHT)


def place_overgrowth():
    image, d = canvas()
    for x, y, r in ((44, 116, 16), (116, 114, 18), (80, 102, 15), (66, 128, 17), (102, 129, 16),
                    (80, 120, 19)):
        bush(d, x, y, r)
    return down(image)


def storehouse(grade, ruined):
    """A plank store on stilts: a site of stilts and a floor at grade 0, then a
    store that grows a second bay (grade 2) and a gable loft with a hoist beam
    (grade 3); a ruin keeps its walls under a broken, darkened roof."""
    image, d = canvas()
    for x in (36, 66, 96, 124):
        stake(d, x, 132, 22)
    if grade == 0:
        d.rectangle(s(30, 104, 130, 112), fill=PLANK_DARK, outline=OUTLINE, width=2 * SS)
        for x in (48, 80, 112):
            stake(d, x, 104, 30)
        return down(image)
    right = 130 if grade < 2 else 142
    roof, roof_dark = (ROOF, ROOF_DARK) if not ruined else ((90, 70, 56, 255), (60, 46, 38, 255))
    d.rectangle(s(28, 62, right, 114), fill=PLANK, outline=OUTLINE, width=3 * SS)
    d.rectangle(s(right - 26, 65, right - 3, 111), fill=PLANK_DARK)  # the side away from the light
    for y in range(72, 112, 10):
        d.line(s(30, y, right - 2, y), fill=PLANK_DARK, width=1 * SS)
    d.rectangle(s(58, 80, 86, 114), fill=(80, 50, 26, 255), outline=OUTLINE, width=2 * SS)
    top = 26 if grade < 3 else 12
    if ruined:
        d.polygon(s(18, 66, 64, 38, 112, 58, right + 6, 70), fill=roof, outline=OUTLINE, width=3 * SS)
        d.polygon(s(64, 38, 112, 58, 92, 66), fill=roof_dark)
        d.line(s(40, 56, 70, 70), fill=(40, 32, 26, 255), width=3 * SS)
        return down(image)
    d.polygon(s(16, 66, 79, top, right + 12, 66), fill=roof, outline=OUTLINE, width=3 * SS)
    d.polygon(s(79, top, right + 12, 66, 100, 66), fill=roof_dark)
    if grade >= 3:
        d.rectangle(s(70, 34, 88, 50), fill=(80, 50, 26, 255), outline=OUTLINE, width=2 * SS)
        d.line(s(79, 30, 79, 20), fill=OUTLINE, width=3 * SS)
        d.line(s(79, 22, 104, 22), fill=OUTLINE, width=3 * SS)
    return down(image)


def pieces():
    out = {"reserved": Image.new("RGBA", (2, 2), (0, 0, 0, 0)),
           "place_ground": ground(), "place_main": place_main(),
           "place_overgrowth": place_overgrowth(), "place_shadow": shadow(),
           "temple_glow": drawing.script("hazards").temple_glow(),
           "ceremonial_area_glow": drawing.script("questc").area_glow()}
    looks = [(g, False) for g in range(4)] + [(g, True) for g in range(1, 4)]
    production = drawing.script("production")
    for grade in range(1, 5):
        for state in ("baking", "idle"):
            out[f"oven_{state}_{grade}"] = production.oven(state, grade)
    for n, (grade, ruined) in enumerate(looks):
        out["storehouse_%d" % n] = storehouse(grade, ruined)
        out["storehouse_shadow_%d" % n] = shadow()
        out["storehouse_ground_%d" % n] = ground()
    return out


if __name__ == "__main__":
    sys.exit(drawing.main(pieces))
