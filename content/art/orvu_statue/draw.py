#!/usr/bin/python3
"""Draws the ghost-zapping statue: a lantern keeper of grey stone on a pedestal,
holding up a staff whose crystal glows pale blue; each grade raises the pedestal,
adds a gold ring and makes the crystal larger and brighter.

  draw.py OUTPUT_FOLDER    writes statue_0 .. statue_8 (the site, grades 1 to 4
                           and their ruins), statue_shadow_N and statue_ground_N

It shares the huts' 160 x 150 frame and foot point, so the statue stands on its
cell like a hut. Light comes from the top-left.
"""

import os
import sys

from PIL import Image, ImageDraw, ImageFilter

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.realpath(__file__))))
from drawing import SS, s  # noqa: E402
import drawing  # noqa: E402

FRAME = (160, 150)
OUTLINE = (36, 32, 40, 255)
STONE = (150, 150, 158, 255)
STONE_LIGHT = (190, 190, 198, 255)
STONE_DARK = (104, 104, 116, 255)
RUIN = (112, 106, 104, 255)
GOLD = (222, 180, 70, 255)
CRYSTAL = (150, 215, 255, 255)
GLOW = (160, 220, 255, 120)
EARTH = (150, 118, 76, 255)
EARTH_LIGHT = (176, 142, 96, 255)
GRADES = 4


def canvas():
    image = Image.new("RGBA", (FRAME[0] * SS, FRAME[1] * SS), (0, 0, 0, 0))
    return image, ImageDraw.Draw(image)


def down(image):
    return image.resize(FRAME, Image.LANCZOS)


def ground():
    image, d = canvas()
    d.ellipse(s(16, 100, 144, 146), fill=EARTH)
    d.ellipse(s(30, 106, 130, 140), fill=EARTH_LIGHT)
    # Flagstones in a ring around the foot.
    for x, y in ((40, 122), (62, 132), (98, 132), (120, 122), (80, 112)):
        d.ellipse(s(x - 9, y - 5, x + 9, y + 5), fill=STONE_DARK, outline=OUTLINE, width=SS)
    return down(image)


def shadow():
    image, d = canvas()
    d.ellipse(s(60, 104, 150, 138), fill=(0, 0, 0, 110))
    return down(image.filter(ImageFilter.GaussianBlur(4 * SS)))


def pedestal(d, top, colour, light, dark):
    d.rectangle(s(50, top, 110, 128), fill=colour, outline=OUTLINE, width=2 * SS)
    d.rectangle(s(90, top + 2, 108, 126), fill=dark)
    d.rectangle(s(52, top + 2, 62, 126), fill=light)
    d.rectangle(s(44, 124, 116, 134), fill=colour, outline=OUTLINE, width=2 * SS)


def statue(grade, ruined):
    """The site is a stone base and a block on rollers; a ruin keeps a broken
    pedestal with the keeper's legs and the fallen staff."""
    image, d = canvas()
    if grade == 0:
        d.rectangle(s(40, 116, 120, 134), fill=STONE_DARK, outline=OUTLINE, width=2 * SS)
        d.rectangle(s(60, 86, 100, 116), fill=STONE, outline=OUTLINE, width=2 * SS)
        d.rectangle(s(62, 88, 70, 114), fill=STONE_LIGHT)
        for x in (50, 80, 110):
            d.ellipse(s(x - 5, 130, x + 5, 140), fill=(134, 88, 48, 255), outline=OUTLINE,
                      width=SS)
        return down(image)
    top = 108 - 4 * grade
    colour, light, dark = (RUIN, STONE, STONE_DARK) if ruined else (STONE, STONE_LIGHT, STONE_DARK)
    pedestal(d, top, colour, light, dark)
    if not ruined:
        for k in range(grade - 1):
            y = top + 6 + 7 * k
            d.rectangle(s(50, y, 110, y + 3), fill=GOLD)
    body = top - 4
    # Legs, robe and head of the keeper.
    d.rectangle(s(70, body - 14, 90, body), fill=colour, outline=OUTLINE, width=2 * SS)
    if ruined:
        d.polygon(s(66, body - 14, 94, body - 14, 88, body - 22, 72, body - 18), fill=dark,
                  outline=OUTLINE, width=2 * SS)
        d.line(s(100, 128, 140, 118), fill=OUTLINE, width=5 * SS)
        d.line(s(100, 128, 140, 118), fill=dark, width=3 * SS)
        d.ellipse(s(136, 112, 146, 122), fill=(90, 120, 140, 255), outline=OUTLINE, width=SS)
        return down(image)
    d.polygon(s(64, body - 14, 96, body - 14, 88, body - 44, 72, body - 44), fill=colour,
              outline=OUTLINE, width=2 * SS)
    d.polygon(s(66, body - 16, 74, body - 42, 78, body - 42, 72, body - 16), fill=light)
    d.ellipse(s(70, body - 58, 90, body - 40), fill=colour, outline=OUTLINE, width=2 * SS)
    d.ellipse(s(73, body - 55, 80, body - 48), fill=light)
    # The raised arm and the staff with its crystal.
    sx, top_y = 102, body - 56 - 2 * grade
    d.line(s(88, body - 36, sx, body - 48), fill=OUTLINE, width=7 * SS)
    d.line(s(88, body - 36, sx, body - 48), fill=colour, width=5 * SS)
    d.line(s(sx, body - 10, sx, top_y), fill=OUTLINE, width=5 * SS)
    d.line(s(sx, body - 10, sx, top_y), fill=GOLD if grade >= 3 else dark, width=3 * SS)
    r = 3 + grade
    d.ellipse(s(sx - 2 * r, top_y - 3 * r, sx + 2 * r, top_y + r), fill=GLOW)
    d.polygon(s(sx, top_y - 2 * r, sx + r, top_y - r, sx, top_y, sx - r, top_y - r),
              fill=CRYSTAL, outline=OUTLINE, width=SS)
    d.polygon(s(sx, top_y - 2 * r, sx - r, top_y - r, sx, top_y - r), fill=(230, 248, 255, 255))
    return down(image)


def pieces():
    out = {}
    looks = [(g, False) for g in range(GRADES + 1)] + [(g, True) for g in range(1, GRADES + 1)]
    for n, (grade, ruined) in enumerate(looks):
        out["statue_%d" % n] = statue(grade, ruined)
        out["statue_shadow_%d" % n] = shadow()
        out["statue_ground_%d" % n] = ground()
    return out


if __name__ == "__main__":
    sys.exit(drawing.main(pieces))
