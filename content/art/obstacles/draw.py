#!/usr/bin/python3
"""Draws what workers clear: dry trees, rock heaps, crystals, the stone and rock
dams, and the palms with their stumps.

  draw.py OUTPUT_FOLDER    writes the numbered frames the obstacle table and the
                           tree names (.png): <atlas>_<n> for every atlas of
                           obstacles.json, the shadows dark and soft

Each clearing step takes something away: a rock heap loses a layer of stones, a
dam a row of blocks. Palms come in three shapes (the tree types) and three
looks (the substates); a chopped palm is a stump. The light falls from the top
left: lit faces on the upper left, shadows cast to the lower right.
"""

import math
import os
import random
import sys

from PIL import Image, ImageDraw, ImageFilter

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.realpath(__file__))))
from drawing import OUTLINE, SS, s  # noqa: E402
import drawing  # noqa: E402

BARK = (120, 85, 55, 255)
BARK_LIT = (160, 120, 80, 255)
DRY = (140, 110, 75, 255)
STONE = (150, 145, 140, 255)
STONE_LIT = (195, 190, 180, 255)
STONE_DARK = (105, 100, 100, 255)
DIRT = (120, 95, 65, 200)
LEAF_LOOKS = [((70, 150, 60, 255), (120, 195, 90, 255)),
              ((150, 160, 50, 255), (200, 205, 90, 255)),
              ((45, 120, 80, 255), (90, 170, 120, 255))]
CRYSTAL = [((120, 170, 240, 255), (200, 230, 255, 255)), ((80, 200, 120, 255), (180, 250, 200, 255))]
SHADOW = (20, 15, 10, 120)
# Every frame is its design box with this margin all round, so stones, leaves
# and soft shadows that reach past the box stay whole; the declarations' pivots
# count it in.
MARGIN = 32


def canvas(w, h):
    image = Image.new("RGBA", ((w + 2 * MARGIN) * SS, (h + 2 * MARGIN) * SS), (0, 0, 0, 0))
    return image, drawing.Shifted(ImageDraw.Draw(image), MARGIN, MARGIN)


def done(image, w, h):
    return image.resize((w + 2 * MARGIN, h + 2 * MARGIN), Image.LANCZOS)


def shadow(w, h, blobs):
    """Soft dark ellipses, (x0, y0, x1, y1) each."""
    image, d = canvas(w, h)
    for box in blobs:
        d.ellipse(s(*box), fill=SHADOW)
    return done(image.filter(ImageFilter.GaussianBlur(3 * SS)), w, h)


def stone(d, x, y, r, rng):
    pts = []
    for k in range(7):
        a = 2 * math.pi * k / 7 + rng.uniform(-0.2, 0.2)
        pts += [x + r * math.cos(a) * rng.uniform(0.85, 1.1), y + r * 0.75 * math.sin(a) * rng.uniform(0.85, 1.1)]
    d.polygon(s(*pts), fill=STONE, outline=OUTLINE)
    d.ellipse(s(x - r * 0.6, y - r * 0.55, x - r * 0.05, y - r * 0.1), fill=STONE_LIT)
    d.arc(s(x - r, y - r * 0.7, x + r, y + r * 0.7), 10, 120, fill=STONE_DARK, width=SS)


def rock_heap(step, variant):
    """A 2 x 2 cell heap; each step removes a layer of stones."""
    w, h = 160, 140
    image, d = canvas(w, h)
    rng = random.Random(7 + variant)
    layers = [(118, 5, 22), (96, 4, 20), (74, 3, 18)]
    for k, (y, count, r) in enumerate(layers[: 3 - step]):
        for i in range(count):
            x = 80 + (i - (count - 1) / 2) * r * 1.6 + rng.uniform(-4, 4) + variant * 3
            stone(d, x, y + rng.uniform(-3, 3), r, rng)
    if step == 3:
        for i in range(4):
            stone(d, 50 + i * 20, 124, 6, rng)
    return done(image, w, h)


def rock_heap_shadow(step):
    return shadow(160, 140, [(40 + 8 * step, 100, 150 - 8 * step, 138)])


def ground_patch(w, h, spread):
    image, d = canvas(w, h)
    d.ellipse(s(w / 2 - spread, h - 34, w / 2 + spread, h - 6), fill=DIRT)
    return done(image.filter(ImageFilter.GaussianBlur(2 * SS)), w, h)


def dry_tree(kind):
    """kind 0, 1: lying along the row (two looks), 2: standing along the column."""
    w, h = 160, 180
    image, d = canvas(w, h)
    if kind < 2:
        d.line(s(20, 150, 140, 138 - kind * 8), fill=OUTLINE, width=14 * SS)
        d.line(s(20, 150, 140, 138 - kind * 8), fill=DRY, width=11 * SS)
        d.line(s(24, 146, 136, 134 - kind * 8), fill=BARK_LIT, width=3 * SS)
        for x in (50, 85, 115):
            d.line(s(x, 146 - (x - 20) * 0.1, x + 14, 120 - kind * 6), fill=OUTLINE, width=5 * SS)
            d.line(s(x, 146 - (x - 20) * 0.1, x + 14, 120 - kind * 6), fill=DRY, width=3 * SS)
    else:
        d.line(s(80, 170, 80, 40), fill=OUTLINE, width=14 * SS)
        d.line(s(80, 170, 80, 40), fill=DRY, width=11 * SS)
        d.line(s(76, 165, 76, 45), fill=BARK_LIT, width=3 * SS)
        for y, side in ((70, -1), (95, 1), (120, -1)):
            d.line(s(80, y, 80 + side * 34, y - 24), fill=OUTLINE, width=5 * SS)
            d.line(s(80, y, 80 + side * 34, y - 24), fill=DRY, width=3 * SS)
    return done(image, w, h)


def dry_tree_shadow(kind):
    if kind < 2:
        return shadow(160, 180, [(24, 140, 150, 170)])
    return shadow(160, 180, [(70, 150, 130, 176)])


def crystals(index):
    """0: blue, 1: blue cleared, 2: green, 3: green cleared (a few shards left)."""
    w, h = 80, 110
    image, d = canvas(w, h)
    body, lit = CRYSTAL[index // 2]
    cleared = index % 2 == 1
    spikes = [(40, 18, 10), (24, 40, 8), (58, 36, 8), (32, 55, 6), (50, 60, 6)]
    if cleared:
        spikes = [(30, 80, 4), (48, 84, 5)]
    for x, top, r in spikes:
        base = 96
        d.polygon(s(x - r, base, x, top, x + r, base), fill=body, outline=OUTLINE)
        d.polygon(s(x - r * 0.6, base - 4, x, top + 6, x - r * 0.1, base - 4), fill=lit)
    return done(image, w, h)


def crystals_shadow(index):
    return shadow(80, 110, [(14, 86, 76, 106)] if index % 2 == 0 else [(24, 92, 60, 104)])


def dam(rows, width, seed):
    """A wall of blocks along a row; fewer rows as it is cleared."""
    w, h = width, 120
    image, d = canvas(w, h)
    rng = random.Random(seed)
    for r in range(rows):
        y = 100 - r * 20
        for i in range(int((w - 30) / 34)):
            x = 20 + i * 34 + (17 if r % 2 else 0) + rng.uniform(-2, 2)
            if x + 30 > w - 8:
                continue
            d.rounded_rectangle(s(x, y - 18, x + 30, y), radius=3 * SS, fill=STONE, outline=OUTLINE, width=SS)
            d.rectangle(s(x + 3, y - 16, x + 14, y - 12), fill=STONE_LIT)
    return done(image, w, h)


def dam_shadow(rows, width):
    return shadow(width, 120, [(20, 96 - 6 * rows, width - 6, 118)])


def palm(shape, look):
    """Palm shapes: 0 tall and straight, 1 leaning, 2 short and bushy."""
    w, h = 110, 170
    image, d = canvas(w, h)
    leaf, leaf_lit = LEAF_LOOKS[look]
    base = (55, 160)
    top = [(55, 40), (72, 50), (55, 80)][shape]
    d.line(s(*base, *top), fill=OUTLINE, width=12 * SS)
    d.line(s(*base, *top), fill=BARK, width=9 * SS)
    for k in range(6):
        t = k / 6
        x = base[0] + (top[0] - base[0]) * t
        y = base[1] + (top[1] - base[1]) * t
        d.line(s(x - 4, y, x + 4, y - 2), fill=BARK_LIT, width=SS)
    fronds = 7 if shape == 2 else 6
    for k in range(fronds):
        a = math.pi * (0.1 + 0.8 * k / (fronds - 1))
        ex = top[0] - 42 * math.cos(a)
        ey = top[1] - 10 + 26 * (1 - math.sin(a)) + 10
        mx = (top[0] + ex) / 2
        my = min(top[1], ey) - 14
        d.polygon(s(top[0], top[1], mx, my - 4, ex, ey, mx, my + 6), fill=leaf, outline=OUTLINE)
        d.line(s(top[0], top[1], mx, my), fill=leaf_lit, width=2 * SS)
    for k in range(3):
        d.ellipse(s(top[0] - 6 + k * 5, top[1] + 2, top[0] + k * 5, top[1] + 8), fill=BARK, outline=OUTLINE)
    return done(image, w, h)


def stump(shape, look):
    w, h = 110, 170
    image, d = canvas(w, h)
    height = [22, 18, 14][shape]
    d.rounded_rectangle(s(47, 160 - height, 63, 162), radius=2 * SS, fill=BARK, outline=OUTLINE, width=SS)
    d.ellipse(s(47, 156 - height, 63, 164 - height), fill=(210, 175, 120, 255), outline=OUTLINE, width=SS)
    leaf = LEAF_LOOKS[look][0]
    d.polygon(s(36, 162, 44, 152, 46, 162), fill=leaf, outline=OUTLINE)
    return done(image, w, h)


def frames():
    out = {}
    for k in range(3):
        out[f"dry_trees_{k}"] = dry_tree(k)
        out[f"dry_trees_shadow_{k}"] = dry_tree_shadow(k)
    # Rock heap: three subtypes of three steps each (frames 0-2, 3-5, 6-8).
    for v in range(3):
        for step in range(3):
            out[f"rock_heap_{v * 3 + step}"] = rock_heap(step, v)
            out[f"rock_heap_shadow_{v * 3 + step}"] = rock_heap_shadow(step)
    for k in range(5):
        out[f"rock_heap_ground_{k}"] = ground_patch(160, 140, 70 - 8 * k)
    for k in range(4):
        out[f"crystals_{k}"] = crystals(k)
        out[f"crystals_shadow_{k}"] = crystals_shadow(k)
    for k in range(5):
        out[f"stone_dam_{k}"] = dam(4 - min(k, 3), 220, 3 + k)
        out[f"stone_dam_shadow_{k}"] = dam_shadow(4 - min(k, 3), 220)
        out[f"stone_dam_ground_{k}"] = ground_patch(220, 120, 100 - 10 * k)
    for k in range(3):
        out[f"rocks_dam_{k}"] = dam(3 - k, 220, 11 + k)
        out[f"rocks_dam_shadow_{k}"] = dam_shadow(3 - k, 220)
    # Palms: per look six frames, three shapes standing then their stumps.
    for look in range(3):
        for shape in range(3):
            out[f"trees_{6 * look + shape}"] = palm(shape, look)
            out[f"trees_{6 * look + 3 + shape}"] = stump(shape, look)
    for shape in range(3):
        out[f"trees_shadow_{shape}"] = shadow(110, 170, [(30, 146, 100, 168), (52, 40, 100, 80)])
        out[f"trees_shadow_{3 + shape}"] = shadow(110, 170, [(44, 152, 76, 166)])
    return out


if __name__ == "__main__":
    sys.exit(drawing.main(frames))
