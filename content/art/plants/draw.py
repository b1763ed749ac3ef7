#!/usr/bin/python3
"""Draws the plain decorations of the villages: reed clumps by the water (three
kinds) and flowerbeds (two kinds).

  draw.py OUTPUT_FOLDER    writes every image the atlas declarations of this
                           folder name (.png)

Objects stand with their footprint's bottom corner on the pivot; one cell step is
(60, 15) along a column and (-28, 35) along a row. Light comes from the top-left;
shadows fall to the lower right. Outline and shading are the hazards' drawings',
so that the plants sit with the rest of the village.
"""

import math
import os
import random
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.realpath(__file__))))
from drawing import OUTLINE, SS, s  # noqa: E402
import drawing  # noqa: E402

H = drawing.script("hazards")
canvas, done, iso, diamond, poly, shade = H.canvas, H.done, H.iso, H.diamond, H.poly, H.shade
ground_shadow = H.ground_shadow

STALK = (96, 138, 64, 255)
STALK_LIT = (150, 184, 92, 255)
STALK_DARK = (62, 96, 48, 255)
HEAD = (112, 72, 44, 255)        # the reeds' brown heads
HEAD_LIT = (156, 110, 70, 255)
SOIL = (112, 84, 58, 255)
SOIL_DARK = (86, 62, 44, 255)
LEAF = (80, 128, 62, 255)
# Two beds: warm (red, yellow, white) and cool (blue, violet, white).
BLOOMS = (((222, 70, 60, 255), (240, 200, 70, 255), (240, 236, 224, 255)),
          ((90, 120, 214, 255), (168, 104, 200, 255), (240, 236, 224, 255)))

# --- the reeds: 1 x 1, 90 x 130, pivot (58, 120) -------------------------------------

RW, RH, RPX, RPY = 90, 130, 58, 120
# How many stalks, how tall, how many carry a head: a thin clump, a full one, a tall one.
REED_KINDS = ((7, 52, 2), (11, 60, 4), (9, 78, 3))


def reeds(kind):
    image, d = canvas(RW, RH)
    count, height, heads = REED_KINDS[kind]
    rng = random.Random(31 + kind)
    cx, cy = iso(RPX, RPY, -0.5, -0.5)
    stalks = []
    for k in range(count):
        x = cx - 20 + 40 * (k + rng.random() * 0.6) / count
        y = cy + rng.uniform(-6, 6)
        h = height * rng.uniform(0.7, 1.0)
        lean = rng.uniform(-9, 9)
        stalks.append((y, x, h, lean, k < heads))
    for y, x, h, lean, head in sorted(stalks):  # back to front
        tone = STALK_LIT if x < cx else STALK  # the left side catches the light
        top = (x + lean, y - h)
        d.line(s(x, y, x + lean * 0.5, y - h * 0.5, *top), fill=OUTLINE, width=4 * SS)
        d.line(s(x, y, x + lean * 0.5, y - h * 0.5, *top), fill=tone, width=2 * SS)
        if head:
            hx, hy = x + lean * 0.8, y - h * 0.8
            d.ellipse(s(hx - 3, hy - 9, hx + 3, hy + 3), fill=HEAD, outline=OUTLINE, width=SS)
            d.ellipse(s(hx - 2, hy - 7, hx, hy - 2), fill=HEAD_LIT)
    for k in range(5):  # blades at the foot
        a = math.pi * (0.2 + 0.6 * k / 4)
        x0 = cx - 14 + 7 * k
        d.line(s(x0, cy + 4, x0 - 16 * math.cos(a), cy + 4 - 18 * math.sin(a)),
               fill=STALK_DARK, width=2 * SS)
    return done(image, RW, RH)


def reeds_shadow(kind):
    _, height, _ = REED_KINDS[kind]
    return ground_shadow(RW, RH, (RPX - 46, RPY - 34, RPX + height // 6, RPY - 10), 2)


# --- the flowerbed: 2 x 1 ground, 200 x 110, pivot (140, 95) ------------------------

FW, FH, FPX, FPY = 200, 110, 140, 95


def flowers(kind):
    image, d = canvas(FW, FH)
    bed = diamond(FPX, FPY, 2, 1, 0.08)
    poly(d, bed, SOIL, SOIL_DARK)
    rng = random.Random(57 + kind)
    spots = []
    for k in range(26):
        u, v = -0.2 - 1.6 * rng.random(), -0.2 - 0.6 * rng.random()
        spots.append(iso(FPX, FPY, u, v) + (k,))
    for x, y, k in sorted(spots, key=lambda p: p[1]):
        d.ellipse(s(x - 5, y - 3, x + 5, y + 3), fill=LEAF)
        colour = BLOOMS[kind][k % 3]
        d.ellipse(s(x - 3, y - 5, x + 3, y), fill=colour, outline=shade(colour, 0.7), width=SS)
        d.ellipse(s(x - 2, y - 4, x, y - 2), fill=shade(colour, 1.2))
    return done(image, FW, FH)


def draw_images():
    images = {}
    for k in range(len(REED_KINDS)):
        images[f"reeds_{k}"] = reeds(k)
        images[f"reeds_shadow_{k}"] = reeds_shadow(k)
    for k in range(len(BLOOMS)):
        images[f"flowers_{k}"] = flowers(k)
    return images


if __name__ == "__main__":
    sys.exit(drawing.main(draw_images))
