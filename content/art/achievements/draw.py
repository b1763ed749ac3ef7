#!/usr/bin/python3
"""Draws the achievements' icons of "interface/achievements".

  draw.py OUTPUT_FOLDER    writes "achievement_00" .. "achievement_53" (113 x 113,
                           the achievements screen's size; the pop-ups draw them at
                           0.7522124, 85 pixels) and "achievement_00_off" ..
                           "achievement_53_off" (102 x 102, the same medallion
                           greyed; the screen scales them by 1.1078432 to 113)

Each icon is a medallion showing its row's rule: the resource, building or deed the
row counts, with gold pips for its tier (the score rows, the chapters of levels and
the tiers of one counter) and a gold star for the rows won within the gold time.
Light from the top-left, the interface's palette.
"""

import math
import os
import sys

from PIL import Image, ImageDraw, ImageOps

sys.dont_write_bytecode = True  # keep the source tree free of caches
ART = os.path.dirname(os.path.dirname(os.path.realpath(__file__)))
sys.path.insert(0, ART)
from drawing import SS, s  # noqa: E402
import drawing  # noqa: E402

ICON = 113
GREY = 102
DESIGN = 96
OUTLINE = (40, 24, 10, 255)
GOLD = (215, 170, 70, 255)
GOLD_LIGHT = (250, 220, 140, 255)
PARCHMENT = (245, 232, 200, 255)
WOOD = (130, 80, 40, 255)
WOOD_LIGHT = (175, 120, 65, 255)
STONE = (150, 150, 155, 255)
STONE_LIGHT = (210, 210, 215, 255)
WATER = (70, 150, 215, 255)
WATER_LIGHT = (170, 220, 250, 255)
GREEN = (80, 170, 60, 255)
RED = (200, 50, 40, 255)


def canvas(size=DESIGN):
    image = Image.new("RGBA", (size * SS, size * SS), (0, 0, 0, 0))
    return image, ImageDraw.Draw(image)


# The symbols this folder draws itself, on the 96-unit canvas the other scripts use.

def flag(d):
    d.line(s(30, 10, 30, 86), fill=OUTLINE, width=6 * SS)
    d.line(s(30, 10, 30, 86), fill=WOOD_LIGHT, width=3 * SS)
    d.polygon(s(32, 12, 78, 24, 32, 42), fill=RED, outline=OUTLINE, width=3 * SS)
    d.line(s(36, 18, 58, 24), fill=(245, 140, 120, 255), width=2 * SS)
    d.ellipse(s(18, 80, 44, 90), fill=(120, 90, 50, 255), outline=OUTLINE, width=2 * SS)


def coins(d):
    for i, y in enumerate((70, 58, 46, 34)):
        x = 24 + (i % 2) * 4
        d.ellipse(s(x, y, x + 48, y + 18), fill=(225, 175, 50, 255), outline=OUTLINE, width=3 * SS)
        d.arc(s(x + 6, y + 3, x + 30, y + 12), 180, 260, fill=(255, 235, 160, 255), width=2 * SS)


def crown(d):
    d.polygon(s(14, 72, 10, 28, 32, 50, 48, 18, 64, 50, 86, 28, 82, 72), fill=GOLD, outline=OUTLINE,
              width=3 * SS)
    d.rectangle(s(14, 70, 82, 82), fill=GOLD, outline=OUTLINE, width=3 * SS)
    for x, c in ((30, RED), (48, (70, 120, 210, 255)), (66, GREEN)):
        d.ellipse(s(x - 5, 71, x + 5, 81), fill=c, outline=OUTLINE, width=SS)
    d.line(s(18, 34, 28, 60), fill=GOLD_LIGHT, width=3 * SS)


def temple(d):
    d.polygon(s(8, 38, 48, 10, 88, 38), fill=STONE_LIGHT, outline=OUTLINE, width=3 * SS)
    for x in (18, 38, 58, 78):
        d.rectangle(s(x - 6, 40, x + 6, 78), fill=STONE_LIGHT, outline=OUTLINE, width=2 * SS)
    d.rectangle(s(6, 78, 90, 88), fill=STONE, outline=OUTLINE, width=3 * SS)
    d.line(s(20, 34, 46, 16), fill=(250, 250, 250, 255), width=3 * SS)


def ghost(d):
    d.chord(s(18, 10, 78, 70), 180, 360, fill=(235, 240, 250, 255), outline=OUTLINE, width=3 * SS)
    d.polygon(s(18, 40, 78, 40, 78, 84, 68, 76, 58, 86, 48, 76, 38, 86, 28, 76, 18, 84),
              fill=(235, 240, 250, 255), outline=OUTLINE, width=3 * SS)
    d.rectangle(s(20, 38, 76, 44), fill=(235, 240, 250, 255))
    for x in (36, 60):
        d.ellipse(s(x - 6, 30, x + 6, 46), fill=OUTLINE)
    d.arc(s(24, 16, 56, 48), 190, 250, fill=(255, 255, 255, 255), width=3 * SS)


def tree(d):
    d.rectangle(s(42, 66, 54, 88), fill=WOOD, outline=OUTLINE, width=3 * SS)
    for top, bottom, half in ((8, 44, 22), (24, 60, 30), (40, 74, 36)):
        d.polygon(s(48, top, 48 + half, bottom, 48 - half, bottom), fill=(60, 140, 55, 255),
                  outline=OUTLINE, width=3 * SS)
    d.line(s(44, 16, 34, 34), fill=(140, 210, 110, 255), width=3 * SS)
    # the axe in the trunk
    d.line(s(56, 78, 84, 56), fill=OUTLINE, width=7 * SS)
    d.line(s(56, 78, 84, 56), fill=WOOD_LIGHT, width=4 * SS)
    d.polygon(s(76, 50, 90, 46, 88, 64), fill=STONE_LIGHT, outline=OUTLINE, width=2 * SS)


def dam(d):
    for row, y in enumerate((62, 44, 26)):
        for i in range(4 - row % 2):
            x = 10 + i * 20 + (row % 2) * 10
            d.rounded_rectangle(s(x, y, x + 19, y + 17), radius=4 * SS, fill=STONE, outline=OUTLINE,
                                width=2 * SS)
            d.line(s(x + 4, y + 4, x + 12, y + 4), fill=STONE_LIGHT, width=2 * SS)
    d.polygon(s(4, 84, 92, 84, 92, 92, 4, 92), fill=WATER)


def lake(d):
    d.ellipse(s(8, 34, 88, 86), fill=WATER, outline=OUTLINE, width=3 * SS)
    for y in (52, 66):
        d.arc(s(22, y - 8, 46, y + 8), 200, 340, fill=WATER_LIGHT, width=3 * SS)
        d.arc(s(48, y - 6, 72, y + 10), 200, 340, fill=WATER_LIGHT, width=3 * SS)
    # a bucket over it
    d.polygon(s(34, 10, 62, 10, 58, 34, 38, 34), fill=WOOD_LIGHT, outline=OUTLINE, width=3 * SS)
    d.arc(s(34, 0, 62, 22), 180, 360, fill=OUTLINE, width=2 * SS)


def chest(d):
    d.rectangle(s(12, 44, 84, 84), fill=WOOD, outline=OUTLINE, width=3 * SS)
    d.chord(s(12, 20, 84, 68), 180, 360, fill=WOOD_LIGHT, outline=OUTLINE, width=3 * SS)
    for x in (24, 72):
        d.line(s(x, 30, x, 84), fill=GOLD, width=4 * SS)
    d.rectangle(s(40, 46, 56, 62), fill=GOLD, outline=OUTLINE, width=2 * SS)
    d.line(s(20, 36, 40, 26), fill=(215, 160, 95, 255), width=3 * SS)


def bridge(d):
    d.arc(s(10, 40, 86, 110), 180, 360, fill=OUTLINE, width=10 * SS)
    d.arc(s(10, 40, 86, 110), 180, 360, fill=WOOD_LIGHT, width=6 * SS)
    for x in (20, 34, 48, 62, 76):
        top = 75 - math.sqrt(max(0.0, 38 ** 2 - (x - 48) ** 2)) * 0.92
        d.line(s(x, top - 14, x, top + 2), fill=OUTLINE, width=4 * SS)
    d.line(s(18, 52, 48, 38, 78, 52), fill=OUTLINE, width=3 * SS)
    d.rectangle(s(4, 84, 92, 92), fill=WATER)


def moon(d):
    d.ellipse(s(16, 16, 80, 80), fill=(245, 220, 120, 255), outline=OUTLINE, width=3 * SS)
    d.ellipse(s(36, 8, 92, 64), fill=(0, 0, 0, 0))
    d.arc(s(36, 8, 92, 64), 100, 250, fill=OUTLINE, width=3 * SS)
    for x, y, z in ((62, 58, 12), (76, 38, 9), (84, 22, 7)):
        d.line(s(x, y, x + z, y, x, y + z, x + z, y + z), fill=(70, 110, 190, 255), width=3 * SS)


def replay(d):
    d.arc(s(14, 14, 82, 82), 40, 320, fill=OUTLINE, width=13 * SS)
    d.arc(s(14, 14, 82, 82), 40, 320, fill=GREEN, width=8 * SS)
    d.polygon(s(62, 6, 90, 30, 58, 40), fill=GREEN, outline=OUTLINE, width=3 * SS)
    d.polygon(s(40, 64, 48, 42, 56, 64), fill=GOLD, outline=OUTLINE, width=2 * SS)


def no_booster(draw_booster):
    def drawn(d):
        draw_booster(d)
        d.ellipse(s(8, 8, 88, 88), outline=OUTLINE, width=9 * SS)
        d.ellipse(s(8, 8, 88, 88), outline=RED, width=5 * SS)
        d.line(s(22, 74, 74, 22), fill=OUTLINE, width=9 * SS)
        d.line(s(22, 74, 74, 22), fill=RED, width=5 * SS)
    return drawn


def with_letter_a(draw_symbol):
    """The added levels' scroll: a gold letter A across it."""
    def drawn(d):
        draw_symbol(d)
        d.line(s(28, 70, 48, 22, 68, 70), fill=OUTLINE, width=11 * SS, joint="curve")
        d.line(s(28, 70, 48, 22, 68, 70), fill=GOLD, width=6 * SS, joint="curve")
        d.line(s(37, 54, 59, 54), fill=OUTLINE, width=9 * SS)
        d.line(s(37, 54, 59, 54), fill=GOLD, width=5 * SS)
    return drawn


# The medallion and its marks.

def medallion(symbol, pips, gold_star):
    """An icon: parchment face, dark rim, gold ring lit top-left, the symbol inside,
    pips along the bottom of the ring and the gold-time star at the top right."""
    image, d = canvas(ICON)
    d.ellipse(s(2, 2, ICON - 2, ICON - 2), fill=WOOD, outline=OUTLINE, width=3 * SS)
    d.ellipse(s(8, 8, ICON - 8, ICON - 8), outline=GOLD, width=4 * SS)
    d.arc(s(8, 8, ICON - 8, ICON - 8), 150, 260, fill=GOLD_LIGHT, width=4 * SS)
    d.ellipse(s(13, 13, ICON - 13, ICON - 13), fill=PARCHMENT)
    inner, di = canvas()
    symbol(di)
    inner = inner.resize((70 * SS, 70 * SS), Image.LANCZOS)
    image.alpha_composite(inner, (round(21.5 * SS), round(17 * SS)))
    middle, radius = ICON / 2, ICON / 2 - 8
    for i in range(pips):
        # spread round the bottom of the ring, 14 degrees apart
        angle = math.radians(90 + (i - (pips - 1) / 2) * 14)
        x, y = middle + radius * math.cos(angle), middle + radius * math.sin(angle)
        d.ellipse(s(x - 4.5, y - 4.5, x + 4.5, y + 4.5), fill=GOLD_LIGHT, outline=OUTLINE, width=SS)
    if gold_star:
        points = []
        for i in range(10):
            r = 17 if i % 2 == 0 else 7
            a = -math.pi / 2 + i * math.pi / 5
            points += [ICON - 22 + r * math.cos(a), 22 + r * math.sin(a)]
        d.polygon(s(*points), fill=(250, 200, 40, 255), outline=OUTLINE, width=2 * SS)
    return image.resize((ICON, ICON), Image.LANCZOS)


def greyed(image):
    """The not-yet-won look: the same medallion in dull grey, smaller."""
    alpha = image.getchannel("A")
    grey = ImageOps.grayscale(image.convert("RGB"))
    tinted = ImageOps.colorize(grey, (45, 42, 40), (190, 186, 180))
    tinted.putalpha(alpha)
    return tinted.resize((GREY, GREY), Image.LANCZOS)


def rows():
    """Each row's (symbol, pips, gold star), in row order."""
    icons = drawing.script("icons")
    ingame = drawing.script("ingame")
    drops = drawing.script("drops")
    chapter = lambda d: icons.scroll(d, (70, 120, 210, 255))  # noqa: E731
    every_level = lambda d: icons.scroll(d, GOLD)  # noqa: E731
    out = [(flag, 0, False)]
    out += [(coins, tier, False) for tier in range(1, 10)]                 # 1-9 total score
    out += [(chapter, tier, False) for tier in range(1, 5)]                # 10-13 chapters
    out += [(every_level, 0, False)]                                       # 14 all main levels
    out += [(ingame.hut, 0, False)]                                        # 15 construction places
    out += [(icons.ICONS[k], 0, False) for k in ("food", "rocks", "oil", "mana", "wood")]  # 16-20
    out += [(ingame.arable, 0, False), (ingame.quarry, 0, False), (ingame.grove, 0, False),
            (ingame.scales, 0, False), (temple, 0, False), (icons.ICONS["workers"], 0, False)]  # 21-26
    for symbol in (ghost, tree, dam, lake):                                # 27-38 tiers
        out += [(symbol, tier, False) for tier in range(1, 4)]
    out += [(chest, 0, False), (bridge, 0, False), (ingame.hammer, 0, False)]  # 39-41
    out += [(drops.hourglass, 0, False), (no_booster(ingame.cup), 0, False), (moon, 0, False),
            (replay, 0, False), (with_letter_a(every_level), 0, False)]    # 42-46 hidden
    out += [(chapter, tier, True) for tier in range(1, 5)]                 # 47-50 gold chapters
    out += [(every_level, 0, True)]                                        # 51 all in gold time
    out += [(lambda d: icons.gem(d, (120, 60, 180, 255)), 0, False)]       # 52 every artefact
    out += [(crown, 0, False)]                                             # 53 every achievement
    return out


def pictures():
    out = {}
    for index, (symbol, pips, star) in enumerate(rows()):
        icon = medallion(symbol, pips, star)
        out["achievement_%02d" % index] = icon
        out["achievement_%02d_off" % index] = greyed(icon)
    return out


if __name__ == "__main__":
    sys.exit(drawing.main(pictures))
