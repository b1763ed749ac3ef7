#!/usr/bin/python3
"""Draws the grove: a fenced 2 x 2 orchard plot whose three fruit trees grow in
with its grades.

  draw.py OUTPUT_FOLDER    writes grove_0 .. grove_61 (the frames of
                           "spring/grove", in frame order) and grove_shadow_0 ..
                           grove_shadow_10 (.png)

Frames of "spring/grove": 0-4 the plot's ground (ruin, site, dug, grass, grade 4
with a path), 5-8 the back fence, 9-14 the baskets and tools in front, 15-21 the
front fence, 22-27 the first tree (stump, seedling to a grade-4 tree), 28-32 the
second and 33-37 the third tree (stump, planting pit, sapling, grown, grade 4),
38-43 the tended look of each tree (grown, then grade 4), 44-52 one to nine
green fruits over the grown trees and 53-61 the same ripe. The shadow frames
follow the grades' looks 0-10.

Every frame is 240 x 220 with the footprint's bottom corner at (150, 200): the
cell steps of the level grid lay the plot out, so the gardener's spots meet his
trees. Light comes from the top-left; shadows fall to the lower right.
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.realpath(__file__))))
from drawing import OUTLINE, SS, s  # noqa: E402
import drawing  # noqa: E402
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(
    os.path.realpath(__file__)))))
sys.path.insert(0, os.path.join(ROOT, "tools"))
from artkit.plot import PlotFrame, flat  # noqa: E402

W, H = 240, 220
PX, PY = 150, 200
FRAME = PlotFrame(W, H, PX, PY, SS)
iso, canvas, done = FRAME.iso, FRAME.canvas, FRAME.done
blurred = FRAME.blurred
BARK = (120, 85, 55, 255)
BARK_LIT = (160, 120, 80, 255)
LEAF = (70, 150, 60, 255)
LEAF_LIT = (120, 195, 90, 255)
LEAF_DARK = (44, 100, 40, 255)
SOIL = (130, 98, 64, 255)
SOIL_DARK = (104, 76, 48, 255)
SOIL_WET = (84, 60, 40, 200)
GRASS = (96, 150, 70, 255)
GRASS_LIT = (126, 176, 90, 255)
STONE = (170, 165, 155, 255)
WOOD = (176, 122, 70, 255)
WOOD_DARK = (134, 88, 48, 255)
WICKER = (200, 160, 90, 255)
RUIN = (96, 80, 64, 255)
FRUIT_GREEN = (150, 190, 60, 255)
FRUIT_RIPE = (225, 70, 45, 255)
FRUIT_LIT = (255, 215, 160, 255)
BLOSSOM = (255, 240, 245, 255)
SHADOW = (20, 15, 10, 120)

# The trees' bases (cells from the footprint's bottom corner): grown trees,
# then the grade-4 ones.
TREES = [(-1.1, -1.8), (-0.3, -1.6), (-1.45, -0.2)]
BIG_TREES = [(-0.75, -1.9), (-0.15, -1.45), (-1.3, -0.2)]
FRUIT_SPOTS = [(-10, -2), (9, -8), (3, 8)]





def plot(inset=0.08):
    return [iso(-inset, -inset), iso(-2 + inset, -inset), iso(-2 + inset, -2 + inset),
            iso(-inset, -2 + inset)]



def ground(look):
    """0 trampled ruin, 1 levelled site, 2 dug rows, 3 grass with tree rings, 4 with a path."""
    image, d = canvas()
    corners = plot()
    if look == 0:
        d.polygon(s(*flat(corners)), fill=SOIL_DARK)
        for u, v in ((-0.5, -0.6), (-1.4, -1.2), (-0.9, -1.6), (-1.6, -0.5)):
            x, y = iso(u, v)
            d.ellipse(s(x - 9, y - 3, x + 9, y + 3), fill=(80, 110, 60, 255))
        return done(image)
    d.polygon(s(*flat(corners)), fill=SOIL if look < 3 else GRASS)
    if look == 2:
        for k in range(1, 6):
            a, b = iso(-0.15, -2 + k / 3), iso(-1.85, -2 + k / 3)
            d.line(s(*a, *b), fill=SOIL_DARK, width=2 * SS)
    if look >= 3:
        for k in range(18):
            u, v = -0.2 - (k * 0.37) % 1.6, -0.2 - (k * 0.61) % 1.6
            x, y = iso(u, v)
            d.line(s(x, y, x - 1, y - 4), fill=GRASS_LIT, width=SS)
        for u, v in (BIG_TREES if look == 4 else TREES):
            x, y = iso(u, v)
            d.ellipse(s(x - 13, y - 5, x + 13, y + 5), fill=SOIL)
    if look == 4:
        for k in range(6):
            x, y = iso(-0.25 - k * 0.3, -1.0 + 0.12 * (k % 2))
            d.ellipse(s(x - 7, y - 3, x + 7, y + 3), fill=STONE, outline=OUTLINE, width=SS)
    return done(image)


def stake(d, x, y, height, colour=WOOD):
    d.line(s(x, y, x, y - height), fill=OUTLINE, width=4 * SS)
    d.line(s(x, y, x, y - height), fill=colour, width=2 * SS)


def fence(d, a, b, posts, height, rails, broken=False):
    """Posts from a to b with rails; a broken fence leans and has gaps."""
    (ax, ay), (bx, by) = a, b
    for k in range(posts + 1):
        t = k / posts
        x, y = ax + (bx - ax) * t, ay + (by - ay) * t
        if broken and k % 2:
            stake(d, x, y, height * 0.4, RUIN)
            continue
        stake(d, x, y, height, RUIN if broken else WOOD)
    for r in range(rails):
        lift = height * (0.45 + 0.4 * r)
        if broken:
            d.line(s(ax, ay - lift, (ax + bx) / 2, (ay + by) / 2 - lift * 0.3), fill=RUIN,
                   width=2 * SS)
            continue
        d.line(s(ax, ay - lift, bx, by - lift), fill=OUTLINE, width=4 * SS)
        d.line(s(ax, ay - lift, bx, by - lift), fill=WOOD, width=2 * SS)


def back_fence(look):
    """5 ruin, 6 corner stakes, 7 half built, 8 whole."""
    image, d = canvas()
    left, top, right = iso(-2, 0), iso(-2, -2), iso(0, -2)
    if look == 0:
        fence(d, left, top, 4, 16, 1, broken=True)
        fence(d, top, right, 3, 16, 1, broken=True)
    elif look == 1:
        for p in (left, top, right):
            stake(d, *p, 14)
    elif look == 2:
        fence(d, left, top, 4, 16, 1)
        stake(d, *right, 14)
    else:
        fence(d, left, top, 4, 18, 2)
        fence(d, top, right, 3, 18, 2)
    return done(image)


def basket(d, x, y, fruit):
    d.chord(s(x - 9, y - 8, x + 9, y + 6), 0, 180, fill=WICKER, outline=OUTLINE, width=SS)
    if fruit:
        for k, dx in enumerate((-5, 0, 5)):
            d.ellipse(s(x + dx - 3, y - 4 - (k % 2) * 2, x + dx + 3, y + 2 - (k % 2) * 2),
                      fill=FRUIT_RIPE, outline=OUTLINE, width=SS)
    d.line(s(x - 8, y - 1, x + 8, y - 1), fill=OUTLINE, width=SS)


def front_props(look):
    """9 a spilled basket, 10 a spade, 11 one basket, 12 two, 13 with a barrel, 14 with flowers."""
    image, d = canvas()
    a, b = iso(-0.35, -0.3), iso(-0.8, -0.25)
    if look == 0:
        x, y = a
        d.chord(s(x - 9, y - 6, x + 9, y + 8), 200, 380, fill=RUIN, outline=OUTLINE, width=SS)
        return done(image)
    if look == 1:
        x, y = a
        d.line(s(x, y, x + 10, y - 24), fill=OUTLINE, width=4 * SS)
        d.line(s(x, y, x + 10, y - 24), fill=WOOD, width=2 * SS)
        d.polygon(s(x - 4, y + 2, x + 3, y - 4, x + 2, y + 6), fill=STONE, outline=OUTLINE)
        return done(image)
    basket(d, *a, True)
    if look >= 3:
        basket(d, *b, look >= 4)
    if look >= 4:
        x, y = iso(-0.2, -0.85)
        d.rounded_rectangle(s(x - 8, y - 20, x + 8, y), radius=3 * SS, fill=WOOD_DARK,
                            outline=OUTLINE, width=SS)
        d.line(s(x - 8, y - 14, x + 8, y - 14), fill=OUTLINE, width=SS)
        d.ellipse(s(x - 7, y - 23, x + 7, y - 18), fill=(90, 160, 220, 255), outline=OUTLINE,
                  width=SS)
    if look >= 5:
        for u, v, colour in ((-1.7, -0.3, (240, 200, 60, 255)), (-1.85, -0.55, (230, 120, 180, 255)),
                             (-0.15, -1.2, (240, 200, 60, 255))):
            x, y = iso(u, v)
            d.line(s(x, y, x, y - 7), fill=LEAF_DARK, width=SS)
            d.ellipse(s(x - 3, y - 10, x + 3, y - 4), fill=colour, outline=OUTLINE, width=SS)
    return done(image)


def front_fence(look):
    """15 ruin, 16 stakes, 17 stakes and a cord, 18 half built, 19 whole, 20 with a gate, 21 painted."""
    image, d = canvas()
    left, bottom, right = iso(-2, 0), iso(0, 0), iso(0, -2)
    if look == 0:
        fence(d, left, bottom, 5, 14, 1, broken=True)
        fence(d, bottom, right, 4, 14, 1, broken=True)
    elif look in (1, 2):
        for p in (left, bottom, right):
            stake(d, *p, 14)
        if look == 2:
            d.line(s(left[0], left[1] - 10, bottom[0], bottom[1] - 10, right[0], right[1] - 10),
                   fill=(230, 220, 190, 255), width=SS)
    elif look == 3:
        fence(d, left, bottom, 5, 14, 1)
        stake(d, *right, 14)
    else:
        gate = look >= 5
        colour = (236, 232, 220, 255) if look == 6 else WOOD
        mid = iso(-0.9, 0)
        fence(d, left, mid if gate else bottom, 3 if gate else 5, 14, 2)
        if gate:
            gap = iso(-0.55, 0)
            fence(d, gap, bottom, 2, 14, 2)
            stake(d, *mid, 20)
            stake(d, *gap, 20)
        fence(d, bottom, right, 4, 14, 2)
        if look == 6:
            for p in (left, bottom, right):
                d.ellipse(s(p[0] - 3, p[1] - 18, p[0] + 3, p[1] - 12), fill=colour, outline=OUTLINE,
                          width=SS)
    return done(image)


def trunk(d, x, y, height, width):
    d.polygon(s(x - width, y, x - width * 0.6, y - height, x + width * 0.6, y - height, x + width, y),
              fill=BARK, outline=OUTLINE, width=SS)
    d.line(s(x - width * 0.5, y - 2, x - width * 0.3, y - height + 2), fill=BARK_LIT, width=SS)


def crown(d, x, y, r):
    """Leafy clusters, lit on their upper left."""
    for dx, dy, k in ((-0.55, 0.15, 0.7), (0.55, 0.2, 0.7), (0, -0.35, 0.8), (0, 0.15, 0.9)):
        cx, cy, cr = x + dx * r, y + dy * r, r * k
        d.ellipse(s(cx - cr, cy - cr, cx + cr, cy + cr), fill=LEAF_DARK, outline=OUTLINE, width=SS)
    d.ellipse(s(x - r * 0.85, y - r * 0.9, x + r * 0.55, y + r * 0.45), fill=LEAF)
    d.ellipse(s(x - r * 0.6, y - r * 0.8, x - r * 0.05, y - r * 0.3), fill=LEAF_LIT)


# Each tree's looks by its stage: 0 stump, 1 pit or seedling, 2 sapling, 3 young,
# 4 grown, 5 grade 4.
STAGES = {"stump": 0, "pit": 1, "seedling": 1, "sapling": 2, "young": 3, "grown": 4, "big": 5}


def crown_of(stage, base):
    x, y = base
    if stage == "big":
        return x, y - 52, 25
    if stage == "young":
        return x, y - 34, 14
    return x, y - 42, 19


def tree(index, stage):
    image, d = canvas()
    x, y = iso(*(BIG_TREES if stage == "big" else TREES)[index])
    if stage == "stump":
        d.polygon(s(x - 6, y, x - 5, y - 10, x - 1, y - 7, x + 2, y - 12, x + 5, y - 8, x + 6, y),
                  fill=RUIN, outline=OUTLINE, width=SS)
        d.line(s(x + 6, y - 2, x + 16, y + 1), fill=RUIN, width=3 * SS)
    elif stage == "pit":
        d.ellipse(s(x - 8, y - 3, x + 8, y + 3), fill=SOIL_DARK, outline=OUTLINE, width=SS)
        stake(d, x + 5, y, 12)
    elif stage in ("seedling", "sapling"):
        tall = 10 if stage == "seedling" else 22
        d.ellipse(s(x - 7, y - 2, x + 7, y + 2), fill=SOIL_DARK)
        d.line(s(x, y, x, y - tall), fill=OUTLINE, width=3 * SS)
        d.line(s(x, y, x, y - tall), fill=BARK_LIT, width=SS)
        for side in (-1, 1):
            d.ellipse(s(x + side * 5 - 4, y - tall - 2, x + side * 5 + 4, y - tall + 3), fill=LEAF,
                      outline=OUTLINE, width=SS)
        if stage == "sapling":
            stake(d, x + 5, y, 18)
            d.ellipse(s(x - 6, y - tall - 8, x + 6, y - tall + 1), fill=LEAF, outline=OUTLINE,
                      width=SS)
    else:
        cx, cy, r = crown_of(stage, (x, y))
        trunk(d, x, y, y - cy, 4 if stage != "big" else 5)
        crown(d, cx, cy, r)
        if stage == "big":
            for fx, fy in FRUIT_SPOTS:
                d.ellipse(s(cx + fx - 3, cy + fy - 3, cx + fx + 3, cy + fy + 3), fill=FRUIT_RIPE,
                          outline=OUTLINE, width=SS)
    return done(image)


def tended(index, big):
    """Watered soil at the foot and blossom over the crown."""
    image, d = canvas()
    x, y = iso(*(BIG_TREES if big else TREES)[index])
    d.ellipse(s(x - 12, y - 4, x + 12, y + 4), fill=SOIL_WET)
    cx, cy, r = crown_of("big" if big else "grown", (x, y))
    for k, (dx, dy) in enumerate(((-0.5, -0.3), (0.3, -0.55), (0.55, 0.1), (-0.2, 0.3), (0.05, -0.05))):
        bx, by = cx + dx * r, cy + dy * r
        d.ellipse(s(bx - 2.5, by - 2.5, bx + 2.5, by + 2.5), fill=BLOSSOM, outline=OUTLINE, width=SS)
        if k % 2 == 0:
            d.ellipse(s(bx - 1, by - 1, bx + 1, by + 1), fill=(240, 200, 60, 255))
    return done(image)


def fruits(count, ripe):
    image, d = canvas()
    colour = FRUIT_RIPE if ripe else FRUIT_GREEN
    for n in range(count):
        cx, cy, _ = crown_of("grown", iso(*TREES[n // 3]))
        fx, fy = FRUIT_SPOTS[n % 3]
        x, y = cx + fx, cy + fy
        radius = 5 if ripe else 3.5
        d.ellipse(s(x - radius, y - radius, x + radius, y + radius), fill=colour, outline=OUTLINE,
                  width=SS)
        d.ellipse(s(x - radius * 0.6, y - radius * 0.6, x - radius * 0.1, y - radius * 0.1),
                  fill=FRUIT_LIT)
    return done(image)


def shadow(look):
    """Tree and fence shadows of the grades' looks 0 (ruin) to 10 (grade 4)."""
    image, d = canvas()
    # (tree, stage size) per look: 0 none, small, young, grown, big.
    sizes = [(0, 0, 0), (0, 0, 0), (1, 0, 0), (2, 0, 0), (3, 0, 0), (3, 1, 0), (3, 3, 0),
             (3, 3, 1), (3, 3, 3), (4, 4, 4), (4, 4, 4)]
    fenced = look >= 4 or look == 0
    if fenced:
        left, bottom, right = iso(-2, 0), iso(0, 0), iso(0, -2)
        d.line(s(left[0] + 6, left[1] + 3, bottom[0] + 6, bottom[1] + 3, right[0] + 6, right[1] + 3),
               fill=SHADOW, width=4 * SS)
    for index, size in enumerate(sizes[look]):
        if size == 0:
            continue
        x, y = iso(*(BIG_TREES if size == 4 else TREES)[index])
        r = (4, 8, 14, 18)[size - 1]
        d.ellipse(s(x - r * 0.4, y - r * 0.35, x + r * 1.6, y + r * 0.45), fill=SHADOW)
    if look in (1, 2):
        for p in (iso(-2, 0), iso(0, 0), iso(0, -2)):
            d.ellipse(s(p[0] - 2, p[1] - 2, p[0] + 8, p[1] + 3), fill=SHADOW)
    if look == 0:
        for index in range(3):
            x, y = iso(*TREES[index])
            d.ellipse(s(x - 3, y - 2, x + 12, y + 4), fill=SHADOW)
    return blurred(image)


def pieces():
    frames = [ground(k) for k in range(5)]
    frames += [back_fence(k) for k in range(4)]
    frames += [front_props(k) for k in range(6)]
    frames += [front_fence(k) for k in range(7)]
    frames += [tree(0, st) for st in ("stump", "seedling", "sapling", "young", "grown", "big")]
    for index in (1, 2):
        frames += [tree(index, st) for st in ("stump", "pit", "sapling", "grown", "big")]
    for index in range(3):
        frames += [tended(index, False), tended(index, True)]
    frames += [fruits(n, False) for n in range(1, 10)]
    frames += [fruits(n, True) for n in range(1, 10)]
    assert len(frames) == 62, len(frames)
    out = {"grove_%d" % n: image for n, image in enumerate(frames)}
    for n in range(11):
        out["grove_shadow_%d" % n] = shadow(n)
    return out


if __name__ == "__main__":
    sys.exit(drawing.main(pieces))
