#!/usr/bin/python3
"""Draws the level drops: one 32 x 32 picture per resource kind.

  draw.py OUTPUT_FOLDER    writes drop_00.png ... drop_39.png; drop_NN shows
                           resource kind NN

Kinds 0 food, 1 wood, 2 rocks, 4 oil, 5 mana and 6 workers reuse the interface
icons, so a drop looks like the counter it flies to; 3 is a coin, 7 to 11 are
the five boosters, 12 to 15 harbour goods and 16 to 39 the 24 artefacts, each a
gold medallion with a symbol of its own. Light comes from the top-left.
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

SIZE = 32
BIG = 96  # drawn at the icons' size, then scaled down
OUTLINE = (40, 24, 10, 255)
KINDS = 40


def canvas():
    image = Image.new("RGBA", (BIG * SS, BIG * SS), (0, 0, 0, 0))
    return image, ImageDraw.Draw(image)


def coin(d):
    d.ellipse(s(14, 14, 82, 82), fill=(225, 175, 50, 255), outline=OUTLINE, width=3 * SS)
    d.ellipse(s(26, 26, 70, 70), outline=(170, 120, 30, 255), width=3 * SS)
    d.arc(s(20, 20, 60, 60), 150, 260, fill=(255, 235, 160, 255), width=4 * SS)


def hourglass(d):
    d.rectangle(s(24, 10, 72, 18), fill=(120, 75, 35, 255), outline=OUTLINE, width=2 * SS)
    d.rectangle(s(24, 78, 72, 86), fill=(120, 75, 35, 255), outline=OUTLINE, width=2 * SS)
    d.polygon(s(30, 18, 66, 18, 50, 48, 66, 78, 30, 78, 46, 48), fill=(200, 230, 245, 255),
              outline=OUTLINE, width=2 * SS)
    d.polygon(s(36, 78, 60, 78, 48, 62), fill=(230, 190, 90, 255))


def lightning(d):
    d.polygon(s(56, 6, 22, 52, 44, 52, 34, 90, 74, 40, 52, 40, 64, 6), fill=(250, 215, 40, 255),
              outline=OUTLINE, width=3 * SS)


def star(d):
    points = []
    for i in range(10):
        r = 40 if i % 2 == 0 else 17
        a = -math.pi / 2 + i * math.pi / 5
        points += [48 + r * math.cos(a), 50 + r * math.sin(a)]
    d.polygon(s(*points), fill=(255, 205, 60, 255), outline=OUTLINE, width=3 * SS)


def heart(d):
    d.ellipse(s(12, 18, 50, 56), fill=(215, 45, 70, 255))
    d.ellipse(s(46, 18, 84, 56), fill=(215, 45, 70, 255))
    d.polygon(s(14, 44, 82, 44, 48, 86), fill=(215, 45, 70, 255))
    d.arc(s(12, 18, 50, 56), 140, 360, fill=OUTLINE, width=3 * SS)
    d.arc(s(46, 18, 84, 56), 180, 40, fill=OUTLINE, width=3 * SS)
    d.line(s(15, 46, 48, 86, 81, 46), fill=OUTLINE, width=3 * SS)
    d.ellipse(s(22, 26, 34, 38), fill=(250, 160, 170, 255))


def horseshoe(d):
    d.arc(s(16, 14, 80, 78), 160, 380, fill=OUTLINE, width=18 * SS)
    d.arc(s(19, 17, 77, 75), 162, 378, fill=(150, 155, 165, 255), width=12 * SS)
    for x, y in ((26, 40), (70, 40), (36, 22), (60, 22)):
        d.ellipse(s(x - 3, y - 3, x + 3, y + 3), fill=OUTLINE)


def pearl(d):
    d.ellipse(s(20, 20, 76, 76), fill=(235, 230, 240, 255), outline=OUTLINE, width=3 * SS)
    d.ellipse(s(32, 30, 46, 44), fill=(255, 255, 255, 255))


def shell(d):
    d.pieslice(s(12, 16, 84, 88), 180, 360, fill=(240, 170, 140, 255), outline=OUTLINE, width=3 * SS)
    d.rectangle(s(40, 52, 56, 70), fill=(240, 170, 140, 255), outline=OUTLINE, width=3 * SS)
    for x in (24, 36, 48, 60, 72):
        d.line(s(48, 52, x, 22), fill=(190, 110, 90, 255), width=2 * SS)


def lantern(d):
    d.arc(s(34, 4, 62, 28), 180, 360, fill=OUTLINE, width=4 * SS)
    d.rectangle(s(28, 18, 68, 26), fill=(110, 70, 35, 255), outline=OUTLINE, width=2 * SS)
    d.rounded_rectangle(s(30, 26, 66, 78), radius=8 * SS, fill=(255, 210, 90, 255), outline=OUTLINE,
                        width=3 * SS)
    d.ellipse(s(40, 38, 56, 62), fill=(255, 245, 200, 255))
    d.rectangle(s(28, 78, 68, 86), fill=(110, 70, 35, 255), outline=OUTLINE, width=2 * SS)


def rope(d):
    for r, colour in ((38, (175, 135, 80, 255)), (26, (200, 160, 100, 255)), (14, (175, 135, 80, 255))):
        d.ellipse(s(48 - r, 50 - r, 48 + r, 50 + r), outline=OUTLINE, width=9 * SS)
        d.ellipse(s(48 - r, 50 - r, 48 + r, 50 + r), outline=colour, width=6 * SS)


SYMBOL_SHAPES = 6
SYMBOL_COLOURS = [(185, 40, 45, 255), (40, 110, 185, 255), (50, 150, 70, 255), (120, 60, 160, 255)]


def medallion(index):
    """Artefact index 0..23: a gold medallion with shape index % 6 in colour index // 6."""
    colour = SYMBOL_COLOURS[index // SYMBOL_SHAPES]
    shape = index % SYMBOL_SHAPES

    def draw(d):
        d.ellipse(s(6, 6, 90, 90), fill=(150, 105, 30, 255), outline=OUTLINE, width=3 * SS)
        d.ellipse(s(14, 14, 82, 82), fill=(230, 185, 70, 255))
        d.arc(s(14, 14, 82, 82), 150, 260, fill=(255, 240, 180, 255), width=4 * SS)
        c, r = 48, 22
        if shape == 0:
            d.ellipse(s(c - r, c - r, c + r, c + r), fill=colour, outline=OUTLINE, width=2 * SS)
        elif shape in (1, 2, 3, 4):
            sides = shape + 2  # triangle, square, pentagon, hexagon
            points = []
            for i in range(sides):
                a = -math.pi / 2 + i * 2 * math.pi / sides
                points += [c + r * math.cos(a), c + r * math.sin(a)]
            d.polygon(s(*points), fill=colour, outline=OUTLINE, width=2 * SS)
        else:
            d.polygon(s(c, c - r, c + 9, c - 9, c + r, c, c + 9, c + 9, c, c + r, c - 9, c + 9,
                        c - r, c, c - 9, c - 9), fill=colour, outline=OUTLINE, width=2 * SS)
        d.ellipse(s(c - 5, c - 5, c + 5, c + 5), fill=(255, 245, 215, 255))

    return draw


def drawers():
    icons = drawing.script("icons").ICONS
    table = {0: icons["food"], 1: icons["wood"], 2: icons["rocks"], 3: coin, 4: icons["oil"],
             5: icons["mana"], 6: icons["workers"], 7: hourglass, 8: lightning, 9: star, 10: heart,
             11: horseshoe, 12: pearl, 13: shell, 14: lantern, 15: rope}
    for i in range(24):
        table[16 + i] = medallion(i)
    assert sorted(table) == list(range(KINDS))
    return table


def drops():
    out = {}
    for kind, draw in drawers().items():
        image, d = canvas()
        draw(d)
        out["drop_%02d" % kind] = image.resize((SIZE, SIZE), Image.LANCZOS)
    return out


if __name__ == "__main__":
    sys.exit(drawing.main(drops))
