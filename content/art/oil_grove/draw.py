#!/usr/bin/python3
"""Draws the oil grove: a 2 x 2 plot of three olive trees with an oil press and
a rack of jars that fill with oil.

  draw.py OUTPUT_FOLDER    writes (.png)
    oil_grove_0 .. oil_grove_12, oil_grove_shadow_*, oil_grove_ground_*   the
        grove's own frames by state row: 0-8 the site to grade 4 by halves,
        9-12 the ruins of grades 1-4 (back hedge, its shadow, the soil)
    objects3_0 .. objects3_73   29-32 the press (site, half, built, ruin), 33-45
        the jar rack by state row, 46-53, 54-61 and 62-70 the first, second and
        third olive tree by their stages (pit, sapling, grown, larger, grade 4,
        then stumps), 71-73 the oil in the first, second and third jar; 0-28
        are left empty
    objects3_shadow_0 .. 11   9-11 the glow of the oil on the ground under each
        jar; 0-8 are left empty

Every frame is 240 x 220 with the footprint's bottom corner at (150, 200), as
the grove's. Light comes from the top-left; shadows fall to the lower right.
"""

import os
import sys

from PIL import Image

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.realpath(__file__))))
from drawing import OUTLINE, SS, s  # noqa: E402
import drawing  # noqa: E402
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(
    os.path.realpath(__file__)))))
sys.path.insert(0, os.path.join(ROOT, "tools"))
from artkit.plot import PlotFrame, flat, row_look  # noqa: E402

W, H = 240, 220
PX, PY = 150, 200
FRAME = PlotFrame(W, H, PX, PY, SS)
iso, canvas, done = FRAME.iso, FRAME.canvas, FRAME.done
blurred = FRAME.blurred
SOIL = (150, 120, 80, 255)
SOIL_DARK = (110, 86, 58, 255)
GRASS = (120, 150, 80, 255)
BARK = (110, 90, 70, 255)
BARK_LIT = (150, 125, 95, 255)
OLIVE = (110, 140, 80, 255)
OLIVE_LIT = (160, 185, 115, 255)
OLIVE_DARK = (70, 95, 55, 255)
FRUIT = (60, 50, 70, 255)
WOOD = (176, 122, 70, 255)
WOOD_DARK = (134, 88, 48, 255)
STONE = (185, 175, 160, 255)
STONE_DARK = (140, 130, 118, 255)
CLAY = (200, 120, 70, 255)
CLAY_LIT = (230, 160, 110, 255)
OIL = (215, 180, 40, 255)
OIL_LIT = (250, 230, 120, 255)
RUIN = (96, 80, 64, 255)
SHADOW = (20, 15, 10, 120)
GLOW = (120, 95, 30, 90)

# The trees' feet, in cells from the footprint's bottom corner: the gardener
# tends the first from its right, the second from its left, the third from above.
TREES = [(-1.55, -1.6), (-0.35, -1.8), (-1.45, -0.15)]
JARS = [(-0.55, -0.45), (-0.3, -0.55), (-0.05, -0.65)]
PRESS = (-0.45, -1.0)








def plot(inset=0.04):
    return [iso(-inset, -inset), iso(-2 + inset, -inset), iso(-2 + inset, -2 + inset),
            iso(-inset, -2 + inset)]


def ground(row):
    value, ruin = row_look(row)
    image, d = canvas()
    d.polygon(s(*flat(plot())), fill=SOIL_DARK if ruin or value < 1 else SOIL)
    if not ruin and value >= 1:
        for u, v in TREES:
            x, y = iso(u, v)
            d.ellipse(s(x - 14, y - 5, x + 14, y + 5), fill=GRASS)
    if value >= 4 and not ruin:
        for k in range(5):
            x, y = iso(-0.2 - 0.32 * k, -0.95 + 0.08 * (k % 2))
            d.ellipse(s(x - 6, y - 3, x + 6, y + 3), fill=STONE, outline=OUTLINE, width=SS)
    if ruin:
        for k in range(8):
            x, y = iso(-0.2 - (k * 0.47) % 1.7, -0.2 - (k * 0.71) % 1.7)
            d.ellipse(s(x - 5, y - 2, x + 5, y + 2), fill=(90, 115, 60, 255))
    return done(image)


def hedge(row):
    """A low stone wall along the top edges; gaps in a ruin, stones on a site."""
    value, ruin = row_look(row)
    image, d = canvas()
    left, top, right = iso(-2, 0), iso(-2, -2), iso(0, -2)
    if value < 1 and not ruin:
        for p in (left, top, right):
            d.ellipse(s(p[0] - 5, p[1] - 6, p[0] + 5, p[1] + 1), fill=STONE, outline=OUTLINE,
                      width=SS)
        return done(image)
    for a, b in ((left, top), (top, right)):
        for k in range(7):
            if ruin and k % 3 == 1:
                continue
            t = (k + 0.5) / 7
            x, y = a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
            d.ellipse(s(x - 7, y - 9, x + 7, y + 2), fill=STONE_DARK if ruin else STONE,
                      outline=OUTLINE, width=SS)
    return done(image)


def hedge_shadow(row):
    value, ruin = row_look(row)
    image, d = canvas()
    if value >= 1 or ruin:
        left, top, right = iso(-2, 0), iso(-2, -2), iso(0, -2)
        d.line(s(left[0] + 6, left[1] + 4, top[0] + 6, top[1] + 4, right[0] + 6, right[1] + 4),
               fill=SHADOW, width=5 * SS)
    for u, v in TREES if value >= 1 and not ruin else ():
        x, y = iso(u, v)
        d.ellipse(s(x - 4, y - 4, x + 30, y + 6), fill=SHADOW)
    return blurred(image)


def press(look):
    """0 a site, 1 half built, 2 the press, 3 its ruin."""
    image, d = canvas()
    x, y = iso(*PRESS)
    d.ellipse(s(x - 20, y - 8, x + 20, y + 8), fill=STONE_DARK, outline=OUTLINE, width=SS)
    if look >= 1:
        d.ellipse(s(x - 16, y - 14, x + 16, y + 2), fill=STONE, outline=OUTLINE, width=SS)
    if look == 2:
        d.line(s(x, y - 8, x, y - 40), fill=OUTLINE, width=5 * SS)
        d.line(s(x, y - 8, x, y - 40), fill=WOOD, width=3 * SS)
        d.line(s(x - 22, y - 34, x + 22, y - 42), fill=OUTLINE, width=5 * SS)
        d.line(s(x - 22, y - 34, x + 22, y - 42), fill=WOOD_DARK, width=3 * SS)
    if look == 3:
        d.line(s(x - 14, y - 2, x + 16, y - 16), fill=RUIN, width=3 * SS)
    return done(image)


def rack(row):
    """The jars: more of them with the grade; broken shards in a ruin."""
    value, ruin = row_look(row)
    image, d = canvas()
    a, b = iso(-0.7, -0.35), iso(-0.05, -0.7)
    d.line(s(*a, *b), fill=OUTLINE, width=6 * SS)
    d.line(s(*a, *b), fill=WOOD, width=4 * SS)
    if ruin:
        for k in range(int(value) + 1):
            x, y = iso(JARS[k % 3][0] + 0.1 * (k // 3), JARS[k % 3][1])
            d.polygon(s(x - 6, y - 2, x + 2, y - 8, x + 6, y), fill=CLAY, outline=OUTLINE)
        return done(image)
    jars = min(3, int(value * 1.5 + 0.5))
    for k in range(jars):
        jar(d, *iso(*JARS[k]), big=value >= 4)
    return done(image)


def jar(d, x, y, big=False, oil=False):
    r = 8 if big else 7
    if oil:
        d.chord(s(x - r + 2, y - 2 * r, x + r - 2, y - 4), 0, 180, fill=OIL, outline=OUTLINE)
        d.ellipse(s(x - 3, y - 2 * r + 2, x + 1, y - 2 * r + 6), fill=OIL_LIT)
        d.ellipse(s(x - 4, y - 2 * r - 7, x + 4, y - 2 * r - 3), fill=OIL, outline=OUTLINE)
        return
    d.ellipse(s(x - r, y - 2 * r - 2, x + r, y), fill=CLAY, outline=OUTLINE, width=SS)
    d.ellipse(s(x - r + 2, y - 2 * r, x - 1, y - r), fill=CLAY_LIT)
    d.rectangle(s(x - 4, y - 2 * r - 8, x + 4, y - 2 * r - 2), fill=CLAY, outline=OUTLINE)


def oil_fill(k):
    image, d = canvas()
    jar(d, *iso(*JARS[k]), oil=True)
    return done(image)


def oil_glow(k):
    image, d = canvas()
    x, y = iso(*JARS[k])
    d.ellipse(s(x - 6, y - 3, x + 16, y + 5), fill=GLOW)
    return blurred(image)


def crown(d, x, y, r):
    for dx, dy, k in ((-0.5, 0.1, 0.8), (0.45, 0.05, 0.8), (0.0, -0.35, 0.85), (0.0, 0.1, 0.9)):
        cx, cy, rr = x + dx * r, y + dy * r, r * k
        d.ellipse(s(cx - rr, cy - rr * 0.8, cx + rr, cy + rr * 0.8), fill=OLIVE, outline=OUTLINE,
                  width=SS)
    d.ellipse(s(x - r * 0.7, y - r * 0.75, x - r * 0.05, y - r * 0.2), fill=OLIVE_LIT)
    d.ellipse(s(x + r * 0.1, y + r * 0.15, x + r * 0.75, y + r * 0.6), fill=OLIVE_DARK)


def olive_tree(index, stage):
    """pit, sapling, grown, larger, big, stump."""
    image, d = canvas()
    x, y = iso(*TREES[index])
    if stage == "pit":
        d.ellipse(s(x - 10, y - 4, x + 10, y + 4), fill=SOIL_DARK, outline=OUTLINE, width=SS)
        return done(image)
    if stage == "stump":
        d.rectangle(s(x - 5, y - 8, x + 5, y), fill=BARK, outline=OUTLINE, width=SS)
        d.ellipse(s(x - 5, y - 10, x + 5, y - 6), fill=BARK_LIT, outline=OUTLINE, width=SS)
        return done(image)
    height, width, r = {"sapling": (18, 2, 8), "grown": (30, 5, 20), "larger": (34, 6, 23),
                        "big": (38, 7, 27)}[stage]
    d.polygon(s(x - width, y, x + width, y, x + width * 0.5, y - height, x - width * 0.5,
                y - height), fill=BARK, outline=OUTLINE)
    d.line(s(x - width * 0.4, y - 2, x - width * 0.2, y - height + 2), fill=BARK_LIT, width=SS)
    crown(d, x, y - height - r * 0.5, r)
    if stage in ("larger", "big"):
        for fx, fy in ((-0.4, 0.0), (0.3, -0.2), (0.1, 0.3), (-0.1, -0.45)):
            cx, cy = x + fx * r, y - height - r * 0.5 + fy * r
            d.ellipse(s(cx - 2, cy - 2.5, cx + 2, cy + 2.5), fill=FRUIT)
    return done(image)


TREE_STAGES = [
    ["pit", "sapling", "grown", "larger", "big", "stump", "stump", "stump"],
    ["pit", "sapling", "grown", "larger", "big", "stump", "stump", "stump"],
    ["pit", "sapling", "grown", "larger", "big", "stump", "stump", "stump", "stump"],
]


def pieces():
    out = {}
    for row in range(13):
        out["oil_grove_%d" % row] = hedge(row)
        out["oil_grove_shadow_%d" % row] = hedge_shadow(row)
        out["oil_grove_ground_%d" % row] = ground(row)
    blank = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    frames = [blank] * 29
    frames += [press(k) for k in range(4)]
    frames += [rack(row) for row in range(13)]
    for index, stages in enumerate(TREE_STAGES):
        frames += [olive_tree(index, stage) for stage in stages]
    frames += [oil_fill(k) for k in range(3)]
    assert len(frames) == 74, len(frames)
    for n, image in enumerate(frames):
        out["objects3_%d" % n] = image
    for n in range(12):
        out["objects3_shadow_%d" % n] = oil_glow(n - 9) if n >= 9 else blank
    return out


if __name__ == "__main__":
    sys.exit(drawing.main(pieces))
