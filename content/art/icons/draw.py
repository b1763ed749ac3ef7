#!/usr/bin/python3
"""Draws the resource icons the interface fonts show as characters.

  draw.py OUTPUT_FOLDER    writes food.png, wood.png, rocks.png, oil.png,
                           mana.png and workers.png (96 x 96, transparent), and
                           kind_07.png to kind_11.png (the boosters) and
                           kind_16.png to kind_39.png (the artefacts) as their
                           drops show them, and kind_43.png to kind_63.png
                           (the quest items the main bar counts)

Shapes are drawn four times larger and scaled down, for smooth edges.
"""

import os
import sys

from PIL import Image, ImageDraw

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.realpath(__file__))))
from drawing import SS, s  # noqa: E402
import drawing  # noqa: E402

SIZE = 96
OUTLINE = (40, 24, 10, 255)


def canvas():
    image = Image.new("RGBA", (SIZE * SS, SIZE * SS), (0, 0, 0, 0))
    return image, ImageDraw.Draw(image)


def food(d):
    # a ripe apple with a leaf
    d.ellipse(s(14, 26, 82, 90), fill=(200, 30, 30, 255), outline=OUTLINE, width=3 * SS)
    d.ellipse(s(26, 36, 42, 52), fill=(245, 130, 120, 255))
    d.line(s(48, 30, 52, 12), fill=(90, 55, 20, 255), width=5 * SS)
    d.ellipse(s(54, 8, 78, 24), fill=(70, 160, 50, 255), outline=OUTLINE, width=2 * SS)


def wood(d):
    # two logs lying on each other
    for top in (20, 50):
        d.rounded_rectangle(s(12, top, 80, top + 26), radius=12 * SS, fill=(150, 95, 45, 255),
                            outline=OUTLINE, width=3 * SS)
        d.line(s(22, top + 9, 62, top + 9), fill=(110, 65, 30, 255), width=2 * SS)
        d.ellipse(s(64, top, 88, top + 26), fill=(225, 185, 120, 255), outline=OUTLINE, width=3 * SS)
        d.ellipse(s(71, top + 7, 81, top + 19), outline=(170, 120, 60, 255), width=2 * SS)


def rocks(d):
    # a heap of three stones
    stones = [
        ([10, 80, 16, 52, 36, 40, 52, 56, 50, 82], (120, 120, 125, 255)),
        ([44, 84, 46, 58, 64, 46, 84, 56, 88, 84], (150, 150, 155, 255)),
        ([28, 58, 34, 26, 54, 16, 70, 32, 62, 60, 40, 64], (175, 175, 180, 255)),
    ]
    for points, colour in stones:
        d.polygon(s(*points), fill=colour, outline=OUTLINE, width=3 * SS)
    d.line(s(44, 24, 54, 22), fill=(225, 225, 230, 255), width=3 * SS)


def oil(d):
    # a dark drop with a shine
    d.ellipse(s(20, 36, 76, 92), fill=(30, 30, 36, 255), outline=OUTLINE, width=3 * SS)
    d.polygon(s(48, 6, 22, 56, 74, 56), fill=(30, 30, 36, 255))
    d.line(s(48, 6, 21, 56), fill=OUTLINE, width=3 * SS)
    d.line(s(48, 6, 75, 56), fill=OUTLINE, width=3 * SS)
    d.ellipse(s(32, 54, 44, 74), fill=(150, 150, 175, 255))


def mana(d):
    # a glowing crystal
    d.ellipse(s(8, 8, 88, 88), fill=(120, 90, 255, 70))
    d.polygon(s(48, 6, 76, 40, 48, 90, 20, 40), fill=(90, 110, 245, 255), outline=OUTLINE, width=3 * SS)
    d.polygon(s(48, 6, 60, 40, 48, 90, 36, 40), fill=(150, 175, 255, 255))
    d.line(s(20, 40, 76, 40), fill=OUTLINE, width=2 * SS)


def workers(d):
    # a worker with a round cap
    d.rounded_rectangle(s(16, 56, 80, 92), radius=20 * SS, fill=(60, 110, 190, 255), outline=OUTLINE,
                        width=3 * SS)
    d.ellipse(s(30, 18, 66, 54), fill=(240, 200, 160, 255), outline=OUTLINE, width=3 * SS)
    d.chord(s(28, 10, 68, 44), 180, 360, fill=(230, 180, 30, 255), outline=OUTLINE, width=3 * SS)
    d.rectangle(s(24, 26, 72, 30), fill=(230, 180, 30, 255))


QUEST_KINDS = range(43, 64)
QUEST_COLOURS = [(200, 60, 50, 255), (60, 120, 200, 255), (70, 160, 80, 255), (150, 80, 180, 255),
                 (230, 170, 40, 255), (60, 170, 170, 255), (200, 110, 60, 255)]


def key(d, colour):
    d.ellipse(s(12, 14, 46, 48), fill=colour, outline=OUTLINE, width=3 * SS)
    d.ellipse(s(22, 24, 36, 38), fill=(0, 0, 0, 0), outline=OUTLINE, width=3 * SS)
    d.polygon(s(40, 38, 48, 30, 86, 68, 78, 76), fill=colour, outline=OUTLINE, width=3 * SS)
    d.polygon(s(64, 62, 72, 54, 80, 62, 72, 70), fill=colour, outline=OUTLINE, width=2 * SS)
    d.line(s(18, 20, 26, 16), fill=(255, 245, 215, 255), width=3 * SS)


def scroll(d, colour):
    d.rounded_rectangle(s(20, 16, 76, 80), radius=4 * SS, fill=(240, 220, 170, 255), outline=OUTLINE,
                        width=3 * SS)
    for top in (10, 74):
        d.rounded_rectangle(s(14, top, 82, top + 12), radius=6 * SS, fill=(210, 180, 120, 255),
                            outline=OUTLINE, width=3 * SS)
    for y in (32, 42, 52):
        d.line(s(30, y, 66, y), fill=(150, 120, 80, 255), width=2 * SS)
    d.ellipse(s(52, 52, 74, 74), fill=colour, outline=OUTLINE, width=2 * SS)


def gem(d, colour):
    light = tuple(min(255, c + 70) for c in colour[:3]) + (255,)
    d.polygon(s(48, 8, 84, 36, 48, 90, 12, 36), fill=colour, outline=OUTLINE, width=3 * SS)
    d.polygon(s(48, 8, 62, 36, 48, 90, 34, 36), fill=light)
    d.line(s(12, 36, 84, 36), fill=OUTLINE, width=2 * SS)
    d.ellipse(s(38, 20, 46, 28), fill=(255, 255, 255, 255))


QUEST_SHAPES = [key, scroll, gem]


def quest_item(index):
    """Quest item index 0..20: shape index % 3 in colour index // 3."""
    shape = QUEST_SHAPES[index % len(QUEST_SHAPES)]
    colour = QUEST_COLOURS[index // len(QUEST_SHAPES)]
    return lambda d: shape(d, colour)


ICONS = {"food": food, "wood": wood, "rocks": rocks, "oil": oil, "mana": mana, "workers": workers}


def icons():
    out = {}
    for name, draw in ICONS.items():
        image, d = canvas()
        draw(d)
        # the worker's body runs off the bottom edge on purpose: cut to the square
        out[name] = image.crop((0, 0, SIZE * SS, SIZE * SS)).resize((SIZE, SIZE), Image.LANCZOS)
    # Boosters and artefacts show in tooltips' incomes: the drops' pictures.
    drop_drawers = drawing.script("drops").drawers()
    for kind in list(range(7, 12)) + list(range(16, 40)):
        image, d = canvas()
        drop_drawers[kind](d)
        out["kind_%02d" % kind] = image.resize((SIZE, SIZE), Image.LANCZOS)
    # Quest items have no drop: the main bar's item plate shows them.
    for index, kind in enumerate(QUEST_KINDS):
        image, d = canvas()
        quest_item(index)(d)
        out["kind_%02d" % kind] = image.resize((SIZE, SIZE), Image.LANCZOS)
    return out


if __name__ == "__main__":
    sys.exit(drawing.main(icons))
