#!/usr/bin/python3
"""Draws the huts: the strategy sample's level object with its interface pieces,
and the level's hut in its grades and ruins.

  draw.py OUTPUT_FOLDER    writes hut_ground.png (a trodden patch of earth),
                           hut_shadow.png (the hut's shadow, cast to the
                           bottom-right), hut.png (a round hut with a thatched
                           roof, lit from the top-left), action_button.png (a
                           round gold-rimmed button with a basket), bar_back.png
                           and bar_fill.png (the progress bar)

All three level pictures share one 160 x 150 frame, so drawn at the same point
they stand together.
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


def canvas(size=FRAME):
    image = Image.new("RGBA", (size[0] * SS, size[1] * SS), (0, 0, 0, 0))
    return image, ImageDraw.Draw(image)


def down(image, size=FRAME):
    return image.resize(size, Image.LANCZOS)


def ground():
    image, d = canvas()
    d.ellipse(s(8, 96, 152, 146), fill=(150, 118, 76, 255))
    d.ellipse(s(24, 104, 136, 140), fill=(168, 134, 88, 255))
    return down(image)


def shadow():
    image, d = canvas()
    d.ellipse(s(50, 104, 150, 140), fill=(0, 0, 0, 110))  # its blur fades inside the frame
    return down(image.filter(ImageFilter.GaussianBlur(4 * SS)))


def hut():
    image, d = canvas()
    # walls: lit on the left, shaded on the right
    d.rounded_rectangle(s(34, 70, 126, 126), radius=10 * SS, fill=(196, 150, 96, 255), outline=OUTLINE,
                        width=3 * SS)
    d.rectangle(s(92, 73, 123, 123), fill=(160, 118, 72, 255))
    d.rounded_rectangle(s(68, 92, 92, 126), radius=10 * SS, fill=(80, 50, 26, 255), outline=OUTLINE,
                        width=2 * SS)
    # thatched roof
    d.polygon(s(18, 80, 80, 16, 142, 80), fill=(214, 176, 70, 255), outline=OUTLINE, width=3 * SS)
    d.polygon(s(80, 16, 142, 80, 100, 80), fill=(178, 140, 48, 255))
    for x in range(30, 136, 12):
        d.line(s(80, 20, x, 78), fill=(150, 115, 40, 255), width=1 * SS)
    d.line(s(18, 80, 142, 80), fill=OUTLINE, width=3 * SS)
    return down(image)


ROOFS = (((214, 176, 70, 255), (178, 140, 48, 255), (150, 115, 40, 255)),
         ((190, 120, 70, 255), (156, 92, 50, 255), (128, 74, 40, 255)))


def village_hut(grade, roof, ruined):
    """The level's hut: a site of poles at grade 0, then a hut that grows a
    lean-to (grade 2) and a loft (grade 3); a ruin keeps the walls of its grade
    under a fallen, charred roof."""
    image, d = canvas()
    if grade == 0:
        for x, y in ((40, 118), (72, 104), (104, 112), (124, 126), (56, 132)):
            d.line(s(x, y, x + 4, y - 46), fill=OUTLINE, width=6 * SS)
            d.line(s(x, y, x + 4, y - 46), fill=(170, 124, 76, 255), width=4 * SS)
        d.line(s(40, 80, 108, 68), fill=(150, 106, 60, 255), width=4 * SS)
        return down(image)
    light, dark, straw = ROOFS[roof]
    if ruined:
        light, dark, straw = (96, 80, 60, 255), (60, 48, 36, 255), (40, 32, 26, 255)
    if grade >= 2:  # the lean-to on the right, behind the hut
        d.rectangle(s(112, 86, 150, 126), fill=(160, 118, 72, 255), outline=OUTLINE, width=2 * SS)
        d.polygon(s(104, 90, 132, 60, 156, 90), fill=dark, outline=OUTLINE, width=2 * SS)
    top = 16 if grade < 3 else 6
    d.rounded_rectangle(s(34, 70, 126, 126), radius=10 * SS, fill=(196, 150, 96, 255),
                        outline=OUTLINE, width=3 * SS)
    d.rectangle(s(92, 73, 123, 123), fill=(160, 118, 72, 255))
    d.rounded_rectangle(s(68, 92, 92, 126), radius=10 * SS, fill=(80, 50, 26, 255),
                        outline=OUTLINE, width=2 * SS)
    if ruined:
        d.polygon(s(22, 84, 60, 50, 118, 74, 138, 90), fill=light, outline=OUTLINE, width=3 * SS)
        d.polygon(s(60, 50, 118, 74, 96, 84), fill=dark)
        for x in range(40, 130, 14):
            d.line(s(x, 60 + (x - 40) // 6, x + 6, 86), fill=straw, width=2 * SS)
        return down(image)
    d.polygon(s(18, 80, 80, top, 142, 80), fill=light, outline=OUTLINE, width=3 * SS)
    d.polygon(s(80, top, 142, 80, 100, 80), fill=dark)
    for x in range(30, 136, 12):
        d.line(s(80, top + 4, x, 78), fill=straw, width=1 * SS)
    if grade >= 3:  # the loft's window under the ridge
        d.rectangle(s(72, 40, 88, 54), fill=(80, 50, 26, 255), outline=OUTLINE, width=2 * SS)
    d.line(s(18, 80, 142, 80), fill=OUTLINE, width=3 * SS)
    return down(image)


def village_hut_frames():
    """buildings/hut and its shadow and ground: per look (the two roofs), grades
    0 to 3, then the ruins of grades 1 to 3."""
    out = {}
    for roof in range(2):
        looks = [(g, False) for g in range(4)] + [(g, True) for g in range(1, 4)]
        for k, (grade, ruined) in enumerate(looks):
            n = roof * len(looks) + k
            out["village_hut_%d" % n] = village_hut(grade, roof, ruined)
            out["village_hut_shadow_%d" % n] = shadow()
            out["village_hut_ground_%d" % n] = ground()
    return out


def action_button():
    size = (44, 44)
    image, d = canvas(size)
    d.ellipse(s(1, 1, 43, 43), fill=(150, 105, 30, 255), outline=OUTLINE, width=2 * SS)
    d.ellipse(s(5, 5, 39, 39), fill=(70, 120, 180, 255))
    d.arc(s(5, 5, 39, 39), 150, 260, fill=(150, 190, 235, 255), width=2 * SS)
    # a basket
    d.pieslice(s(11, 12, 33, 34), 0, 180, fill=(190, 140, 70, 255), outline=OUTLINE, width=1 * SS)
    d.arc(s(14, 10, 30, 28), 180, 360, fill=OUTLINE, width=2 * SS)
    d.line(s(11, 23, 33, 23), fill=OUTLINE, width=1 * SS)
    return down(image, size)


def bar(fill, edge):
    size = (84, 14)
    image, d = canvas(size)
    d.rounded_rectangle(s(0, 0, 83, 13), radius=6 * SS, fill=fill, outline=edge, width=2 * SS)
    return down(image, size)


def pieces():
    return {"hut_ground": ground(), "hut_shadow": shadow(), "hut": hut(),
            "action_button": action_button(),
            "bar_back": bar((40, 30, 20, 200), OUTLINE),
            "bar_fill": bar((110, 200, 90, 255), (50, 110, 40, 255)), **village_hut_frames()}


if __name__ == "__main__":
    sys.exit(drawing.main(pieces))
