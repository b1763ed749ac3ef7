#!/usr/bin/python3
"""Draws the pieces of the achievements screen ("interface/achievements_menu") and
the artefacts screen's figure ("interface/artefacts_figure").

  draw.py OUTPUT_FOLDER    writes, for the achievements screen, corner_top and
                           corner_bottom (the right-hand corner brackets),
                           amulet_0 .. amulet_3 (one per chapter won within the
                           gold time), slider and bar (the scroll bar), row_done
                           and row_open (a row's plate: a dark title band over a
                           light band for the rule), ring and ring_grey (around an
                           icon, 113 x 113) and panel (the left margin's plate);
                           for the artefacts screen, figure (the captain whose
                           six body slots the screen rings) and plate (the
                           inventory's board)

Light from the top-left, the interface's palette: dark wood and gold for the done,
slate for the open.
"""

import math
import os
import sys

from PIL import Image, ImageDraw

sys.dont_write_bytecode = True  # keep the source tree free of caches
ART = os.path.dirname(os.path.dirname(os.path.realpath(__file__)))
sys.path.insert(0, ART)
from drawing import SS, s  # noqa: E402
import drawing  # noqa: E402

OUTLINE = (40, 24, 10, 255)
GOLD = (215, 170, 70, 255)
GOLD_LIGHT = (250, 220, 140, 255)
WOOD_DARK = (60, 35, 15, 255)
WOOD = (110, 66, 30, 255)
PARCHMENT = (245, 232, 200, 255)
SLATE_DARK = (55, 55, 58, 255)
SLATE = (120, 120, 124, 255)
MIST = (208, 208, 210, 255)
ROW_W, ROW_H = 427, 140
ICON = 113
FIGURE_W, FIGURE_H = 290, 500  # between the two columns of body slots
# The title band of a row laid out on the left (the screen flips the plate for the
# right column): from just right of the icon to the plate's edge.
BAND_X0, BAND_X1, BAND_Y1 = 118, 420, 42


def canvas(w, h):
    image = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    return image, ImageDraw.Draw(image)


def done(image, w, h):
    return image.resize((w, h), Image.LANCZOS)


def row(band, body, rim):
    image, d = canvas(ROW_W, ROW_H)
    d.rounded_rectangle(s(2, 2, ROW_W - 2, ROW_H - 2), radius=14 * SS, fill=body, outline=OUTLINE,
                        width=3 * SS)
    d.rounded_rectangle(s(BAND_X0, 6, BAND_X1, BAND_Y1), radius=8 * SS, fill=band, outline=rim,
                        width=2 * SS)
    # The light's edge along the top-left.
    d.arc(s(6, 6, 40, 40), 180, 270, fill=(255, 255, 255, 120), width=2 * SS)
    d.line(s(22, 5, ROW_W - 24, 5), fill=(255, 255, 255, 90), width=SS)
    return done(image, ROW_W, ROW_H)


def ring(colour, light):
    image, d = canvas(ICON, ICON)
    d.ellipse(s(2, 2, ICON - 2, ICON - 2), outline=OUTLINE, width=9 * SS)
    d.ellipse(s(4, 4, ICON - 4, ICON - 4), outline=colour, width=5 * SS)
    d.arc(s(4, 4, ICON - 4, ICON - 4), 190, 260, fill=light, width=3 * SS)
    return done(image, ICON, ICON)


def corner(flip):
    size = 96
    image, d = canvas(size, size)
    # An L bracket in the right-hand corner: along the top (or bottom) and the right edge.
    d.polygon(s(0, 4, size - 4, 4, size - 4, size, size - 26, size, size - 26, 26, 0, 26),
              fill=WOOD, outline=OUTLINE, width=3 * SS)
    d.line(s(4, 10, size - 10, 10, size - 10, size - 4), fill=GOLD, width=3 * SS)
    d.ellipse(s(size - 30, 8, size - 8, 30), fill=GOLD, outline=OUTLINE, width=2 * SS)
    d.ellipse(s(size - 25, 12, size - 17, 20), fill=GOLD_LIGHT)
    image = done(image, size, size)
    return image.transpose(Image.FLIP_TOP_BOTTOM) if flip else image


def amulet(index):
    size = 72
    stones = [(70, 150, 215, 255), (80, 170, 60, 255), (200, 50, 40, 255), (160, 90, 200, 255)]
    image, d = canvas(size, size)
    d.line(s(16, 4, 36, 16, 56, 4), fill=GOLD, width=3 * SS)
    points = []
    for k in range(6):
        a = math.pi / 6 + k * math.pi / 3
        points += [36 + 26 * math.cos(a), 42 + 26 * math.sin(a)]
    d.polygon(s(*points), fill=GOLD, outline=OUTLINE, width=3 * SS)
    d.ellipse(s(22, 28, 50, 56), fill=stones[index], outline=OUTLINE, width=2 * SS)
    d.ellipse(s(27, 32, 35, 40), fill=(255, 255, 255, 170))
    return done(image, size, size)


def slider():
    image, d = canvas(22, 30)
    d.rounded_rectangle(s(1, 1, 21, 29), radius=6 * SS, fill=GOLD, outline=OUTLINE, width=2 * SS)
    for y in (10, 15, 20):
        d.line(s(6, y, 16, y), fill=WOOD, width=SS)
    d.line(s(4, 4, 17, 4), fill=GOLD_LIGHT, width=SS)
    return done(image, 22, 30)


def bar():
    image, d = canvas(32, 580)
    d.rounded_rectangle(s(2, 0, 30, 580), radius=12 * SS, fill=WOOD_DARK, outline=OUTLINE,
                        width=3 * SS)
    d.rounded_rectangle(s(9, 6, 23, 574), radius=6 * SS, fill=(30, 18, 8, 255))
    return done(image, 32, 580)


def panel(w, h):
    image, d = canvas(w, h)
    d.rounded_rectangle(s(2, 2, w - 2, h - 2), radius=18 * SS, fill=(40, 26, 14, 225),
                        outline=GOLD, width=3 * SS)
    d.rounded_rectangle(s(8, 8, w - 8, h - 8), radius=14 * SS, outline=(90, 60, 30, 255), width=SS)
    return done(image, w, h)


def figure():
    w, h = 360, 620
    image, d = canvas(w, h)
    cx = w / 2
    cloth, sash, boot = (46, 70, 110, 255), (150, 40, 35, 255), (70, 45, 25, 255)
    # Legs and boots, the coat, the arms reaching out to the hand slots, the head.
    for x in (cx - 40, cx + 12):
        d.rectangle(s(x, 380, x + 28, 560), fill=(200, 185, 150, 255), outline=OUTLINE, width=3 * SS)
        d.rounded_rectangle(s(x - 8, 540, x + 36, 590), radius=8 * SS, fill=boot, outline=OUTLINE,
                            width=3 * SS)
    d.polygon(s(cx - 70, 160, cx + 70, 160, cx + 90, 400, cx - 90, 400), fill=cloth, outline=OUTLINE,
              width=3 * SS)
    d.rectangle(s(cx - 86, 330, cx + 86, 362), fill=sash, outline=OUTLINE, width=3 * SS)
    drawing.limb(d, cx - 66, 175, math.radians(-45), 120, 26, cloth)
    drawing.limb(d, cx + 66, 175, math.radians(45), 120, 26, cloth)
    for x in (cx - 66 - 85, cx + 66 + 85):
        d.ellipse(s(x - 16, 245, x + 16, 277), fill=drawing.SKIN, outline=OUTLINE, width=3 * SS)
    d.rectangle(s(cx - 14, 130, cx + 14, 165), fill=drawing.SKIN, outline=OUTLINE, width=3 * SS)
    d.ellipse(s(cx - 45, 50, cx + 45, 140), fill=drawing.SKIN, outline=OUTLINE, width=3 * SS)
    d.pieslice(s(cx - 48, 40, cx + 48, 110), 180, 360, fill=(90, 55, 25, 255), outline=OUTLINE,
               width=3 * SS)
    for x in (cx - 18, cx + 12):
        d.ellipse(s(x, 88, x + 8, 96), fill=OUTLINE)
    d.arc(s(cx - 16, 100, cx + 16, 122), 20, 160, fill=OUTLINE, width=2 * SS)
    # Buttons down the coat and the light on its left side.
    for y in (200, 240, 280):
        d.ellipse(s(cx - 5, y, cx + 5, y + 10), fill=GOLD, outline=OUTLINE, width=SS)
    d.line(s(cx - 62, 175, cx - 80, 390), fill=(110, 140, 185, 255), width=3 * SS)
    return done(image, FIGURE_W, FIGURE_H)


def draw_images():
    return {
        "corner_top": corner(False),
        "corner_bottom": corner(True),
        **{"amulet_%d" % i: amulet(i) for i in range(4)},
        "slider": slider(),
        "bar": bar(),
        "row_done": row(WOOD_DARK, PARCHMENT, GOLD),
        "row_open": row(SLATE_DARK, MIST, SLATE),
        "ring": ring(GOLD, GOLD_LIGHT),
        "ring_grey": ring(SLATE, MIST),
        "panel": panel(340, 720),
        "figure": figure(),
        "plate": panel(836, 570),
    }


if __name__ == "__main__":
    sys.exit(drawing.main(draw_images))
