#!/usr/bin/python3
"""Draws the building problems' pieces of "interface/ingame_new": the three
problem icons (flood, drought, freezing), the blocked icon, and the fix
animations' parts (the rain cloud and its drop, the sun and its ray, the water
pump). The in-level interface's drawing script packs them with its own pieces.

  draw.py OUTPUT_FOLDER    writes problem_flood, problem_drought,
                           problem_freezing, blocked, problem_cloud,
                           problem_drop, sun_ray, sun_shine_0 .. sun_shine_3 and
                           problem_waterpump_0 .. problem_waterpump_3 (.png)

Light comes from the top-left; outlines are the interface's dark brown.
"""

import math
import os
import sys

from PIL import Image, ImageDraw, ImageFilter

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.realpath(__file__))))
from drawing import SS, s  # noqa: E402
import drawing  # noqa: E402

OUTLINE = (40, 24, 10, 255)
WATER = (70, 140, 230, 255)
WATER_LIGHT = (170, 210, 255, 255)
ICE = (200, 236, 255, 255)
SUN = (255, 205, 60, 255)
SUN_LIGHT = (255, 240, 160, 255)
EARTH = (200, 130, 60, 255)
ICON = 42


def canvas(w, h):
    image = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    return image, ImageDraw.Draw(image)


def shrink(image, w, h):
    return image.resize((w, h), Image.LANCZOS)


def badge(fill):
    """The round plate every problem icon sits on."""
    image, d = canvas(ICON, ICON)
    d.ellipse(s(1, 1, ICON - 1, ICON - 1), fill=(250, 240, 215, 255), outline=OUTLINE, width=2 * SS)
    d.ellipse(s(4, 4, ICON - 4, ICON - 4), fill=fill)
    d.arc(s(5, 5, ICON - 5, ICON - 5), 150, 250, fill=(255, 255, 255, 200), width=2 * SS)
    return image, d


def drop_shape(d, x, y, r, fill):
    d.polygon(s(x, y - 2.2 * r, x - r, y, x + r, y), fill=fill)
    d.ellipse(s(x - r, y - r, x + r, y + r), fill=fill)


def problem_flood():
    image, d = badge((120, 170, 230, 255))
    for y in (24, 30):
        for x in range(8, 34, 8):
            d.arc(s(x, y - 4, x + 8, y + 4), 180, 360, fill=(30, 70, 150, 255), width=2 * SS)
    drop_shape(d, 21, 17, 5, WATER_LIGHT)
    return shrink(image, ICON, ICON)


def problem_drought():
    image, d = badge((240, 190, 110, 255))
    d.rectangle(s(8, 24, 34, 32), fill=EARTH)
    for a, b in (((12, 24), (15, 32)), ((20, 24), (18, 28)), ((18, 28), (23, 32)), ((28, 24), (30, 32))):
        d.line(s(*a, *b), fill=OUTLINE, width=1 * SS)
    d.ellipse(s(15, 8, 27, 20), fill=SUN, outline=OUTLINE, width=1 * SS)
    return shrink(image, ICON, ICON)


def problem_freezing():
    image, d = badge((150, 200, 240, 255))
    cx, cy = 21, 21
    for k in range(6):
        a = k * math.pi / 3
        ex, ey = cx + 13 * math.cos(a), cy + 13 * math.sin(a)
        d.line(s(cx, cy, ex, ey), fill=(255, 255, 255, 255), width=2 * SS)
        for side in (-1, 1):
            bx, by = cx + 8 * math.cos(a), cy + 8 * math.sin(a)
            d.line(s(bx, by, bx + 4 * math.cos(a + side * 0.8), by + 4 * math.sin(a + side * 0.8)),
                   fill=(255, 255, 255, 255), width=1 * SS)
    return shrink(image, ICON, ICON)


def blocked():
    """No way there: a red ring crossed by a bar."""
    size = 32
    image, d = canvas(size, size)
    d.ellipse(s(1, 1, size - 1, size - 1), fill=(255, 255, 255, 230), outline=OUTLINE, width=2 * SS)
    d.ellipse(s(4, 4, size - 4, size - 4), outline=(200, 40, 30, 255), width=4 * SS)
    d.line(s(9, 9, size - 9, size - 9), fill=(200, 40, 30, 255), width=4 * SS)
    return shrink(image, size, size)


def problem_cloud():
    w, h = 72, 44
    image, d = canvas(w, h)
    for x, y, r in ((20, 28, 13), (36, 20, 16), (54, 27, 13), (36, 31, 12)):
        d.ellipse(s(x - r, y - r, x + r, y + r), fill=(150, 160, 175, 255), outline=OUTLINE, width=2 * SS)
    for x, y, r in ((20, 27, 11), (36, 19, 14), (54, 26, 11), (36, 30, 10)):
        d.ellipse(s(x - r, y - r, x + r, y + r), fill=(220, 226, 235, 255))
    d.ellipse(s(26, 10, 40, 20), fill=(250, 252, 255, 255))
    return shrink(image, w, h)


def problem_drop():
    image, d = canvas(10, 14)
    drop_shape(d, 5, 9, 4, WATER)
    d.ellipse(s(3, 7, 5, 9), fill=WATER_LIGHT)
    return shrink(image, 10, 14)


def sun_ray():
    """A burst of light the sun sends out; the fixer tints it orange."""
    size = 96
    image, d = canvas(size, size)
    c = size / 2
    for k in range(12):
        a = k * math.pi / 6
        d.polygon(s(c + 46 * math.cos(a), c + 46 * math.sin(a), c + 10 * math.cos(a + 0.2),
                    c + 10 * math.sin(a + 0.2), c + 10 * math.cos(a - 0.2), c + 10 * math.sin(a - 0.2)),
                  fill=(255, 255, 255, 200))
    return shrink(image.filter(ImageFilter.GaussianBlur(2 * SS)), size, size)


def sun_shine(frame):
    size = 56
    image, d = canvas(size, size)
    c = size / 2
    for k in range(8):
        a = k * math.pi / 4 + frame * math.pi / 16
        d.polygon(s(c + 27 * math.cos(a), c + 27 * math.sin(a), c + 15 * math.cos(a + 0.25),
                    c + 15 * math.sin(a + 0.25), c + 15 * math.cos(a - 0.25), c + 15 * math.sin(a - 0.25)),
                  fill=SUN, outline=OUTLINE)
    d.ellipse(s(c - 15, c - 15, c + 15, c + 15), fill=SUN, outline=OUTLINE, width=2 * SS)
    d.ellipse(s(c - 11, c - 12, c + 3, c + 1), fill=SUN_LIGHT)
    return shrink(image, size, size)


def water_pump(frame):
    """A hand pump: the handle goes down and up, water pours at the bottom."""
    w, h = 48, 56
    image, d = canvas(w, h)
    d.rectangle(s(18, 14, 28, 50), fill=(120, 130, 140, 255), outline=OUTLINE, width=2 * SS)
    d.rectangle(s(19, 15, 22, 49), fill=(170, 180, 190, 255))
    d.line(s(28, 22, 38, 22), fill=OUTLINE, width=4 * SS)  # the spout
    lift = (0, 5, 10, 5)[frame]
    d.line(s(23, 14, 6, 6 + lift), fill=OUTLINE, width=4 * SS)  # the handle
    d.line(s(23, 14, 6, 6 + lift), fill=(150, 100, 60, 255), width=2 * SS)
    if frame in (1, 2):
        d.line(s(38, 24, 39, 44), fill=WATER, width=3 * SS)
        d.ellipse(s(34, 42, 44, 48), fill=WATER_LIGHT)
    d.rectangle(s(12, 48, 34, 54), fill=(110, 84, 60, 255), outline=OUTLINE, width=2 * SS)
    return shrink(image, w, h)


def margin(image, pad=2):
    """The picture inside a clear border, so no shape touches its frame."""
    framed = Image.new("RGBA", (image.width + 2 * pad, image.height + 2 * pad), (0, 0, 0, 0))
    framed.paste(image, (pad, pad))
    return framed


def pieces():
    out = {"problem_flood": problem_flood(), "problem_drought": problem_drought(),
           "problem_freezing": problem_freezing(), "blocked": blocked(),
           "problem_cloud": problem_cloud(), "problem_drop": problem_drop(), "sun_ray": sun_ray()}
    for k in range(4):
        out["sun_shine_%d" % k] = sun_shine(k)
        out["problem_waterpump_%d" % k] = water_pump(k)
    return {name: margin(image) for name, image in out.items()}


if __name__ == "__main__":
    sys.exit(drawing.main(pieces))
