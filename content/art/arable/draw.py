#!/usr/bin/python3
"""Draws the arable: a 3 x 2 wheat field with three patches, its fences, a
scarecrow and the donkey with his cart.

  draw.py OUTPUT_FOLDER    writes (.png)
    arable_0 .. arable_12, arable_shadow_*, arable_ground_*   the field's own
        frames by state row: 0-8 the site to grade 4 by halves, 9-12 the ruins
        of grades 1-4 (back fence, its shadow, the soil)
    objects4_0 .. objects4_16   the field sprites; 7-9 the front-left fence
        (pegs, half, whole), 10-12 the front-right fence with its gate (pegs,
        whole, broken), 13-16 the scarecrow's corner (post, scarecrow, the
        grade-4 one with its flag, fallen); 0-6 are left empty
    wheat_ripe_0 .. 7, wheat_<animation>_<n>   the wheat: ripe patches (0 the
        first patch, 1-3 the three patches, 5-7 the grade-4 wheat, 4 empty)
        and the growing animations wheat0 .. wheat2 (one a patch), wheat31 and
        wheat32 (the grade-4 field), 4 s each; wheat_shadow_* the same shadows
    donkey_0 .. 2, donkey_idle_*, donkey_action_*, donkey_shadow_*   the
        hitching post, the cart, the donkey at it; his idle and the 2 s haul

Every frame is 300 x 240 with the footprint's bottom corner at (205, 220), so
that the cell steps of the level grid lay the field out as they do the grove.
Light comes from the top-left; shadows fall to the lower right.
"""

import math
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

W, H = 300, 240
PX, PY = 205, 220
FRAME = PlotFrame(W, H, PX, PY, SS)
iso, canvas, done = FRAME.iso, FRAME.canvas, FRAME.done
blurred = FRAME.blurred
SOIL = (130, 98, 64, 255)
SOIL_DARK = (104, 76, 48, 255)
FURROW = (92, 66, 42, 255)
GRASS = (96, 150, 70, 255)
RUIN = (96, 80, 64, 255)
WOOD = (176, 122, 70, 255)
WOOD_DARK = (134, 88, 48, 255)
STONE = (170, 165, 155, 255)
SPROUT = (110, 175, 70, 255)
STALK = (80, 140, 55, 255)
STALK_LIT = (140, 195, 90, 255)
GOLD = (225, 185, 70, 255)
GOLD_LIT = (250, 225, 130, 255)
GOLD_DARK = (175, 130, 45, 255)
STRAW = (235, 210, 140, 255)
CLOTH = (190, 60, 50, 255)
DONKEY = (130, 120, 115, 255)
DONKEY_LIT = (170, 160, 150, 255)
DONKEY_DARK = (90, 82, 78, 255)
SHADOW = (20, 15, 10, 120)

# The patches, in cells from the footprint's bottom corner: (u from, u to, v
# from, v to). The farmer works along u = -1: the first patch lies to his left,
# the third to his right at the field's edge, the second beyond the first.
PATCHES = [(-2.0, -1.0, -2.0, 0.0), (-3.0, -2.0, -2.0, 0.0), (-1.0, 0.0, -2.0, -1.0)]
GROWTH_FRAMES = 8  # at 2 fps: the wheat grows for 4 s
HAUL_FRAMES = 8    # at 4 fps: the donkey hauls for 2 s







def quad(u0, u1, v0, v1, inset=0.06):
    return [iso(u0 + inset, v0 + inset), iso(u1 - inset, v0 + inset),
            iso(u1 - inset, v1 - inset), iso(u0 + inset, v1 - inset)]



# --- the field's own frames ---------------------------------------------------

def ground(row):
    value, ruin = row_look(row)
    image, d = canvas()
    d.polygon(s(*flat(quad(-3, 0, -2, 0, 0.02))), fill=SOIL_DARK if ruin or value < 1 else SOIL)
    if ruin:
        for k in range(14):
            u, v = -0.2 - (k * 0.53) % 2.7, -0.2 - (k * 0.37) % 1.7
            x, y = iso(u, v)
            d.ellipse(s(x - 6, y - 2, x + 6, y + 2), fill=(88, 118, 62, 255))
        return done(image)
    furrows = 0 if value < 0.5 else (3 if value < 1 else 7)
    for k in range(1, furrows + 1):
        v = -2 + 2 * k / (furrows + 1)
        a, b = iso(-2.92, v), iso(-1.05 if v > -1 else -0.08, v)
        d.line(s(*a, *b), fill=FURROW, width=2 * SS)
    if value >= 1:
        # The donkey's corner is trodden grass.
        d.polygon(s(*flat(quad(-1, 0, -1, 0, 0.04))), fill=GRASS)
    if value >= 4:
        for k in range(5):
            x, y = iso(-0.2 - k * 0.2, -0.5 + 0.1 * (k % 2))
            d.ellipse(s(x - 6, y - 3, x + 6, y + 3), fill=STONE, outline=OUTLINE, width=SS)
    if value < 0.5:
        for u, v in ((-3, 0), (0, 0), (-3, -2), (0, -2)):
            x, y = iso(u, v)
            d.line(s(x, y, x, y - 14), fill=OUTLINE, width=3 * SS)
            d.line(s(x, y, x, y - 14), fill=WOOD, width=SS)
    return done(image)


def stake(d, x, y, height, colour=WOOD):
    d.line(s(x, y, x, y - height), fill=OUTLINE, width=4 * SS)
    d.line(s(x, y, x, y - height), fill=colour, width=2 * SS)


def fence(d, a, b, posts, height, share=1.0, broken=False):
    """Posts from a towards b (share of the way) with two rails."""
    (ax, ay), (bx, by) = a, b
    bx, by = ax + (bx - ax) * share, ay + (by - ay) * share
    for k in range(posts + 1):
        t = k / posts
        x, y = ax + (bx - ax) * t, ay + (by - ay) * t
        stake(d, x, y, height * (0.45 if broken and k % 2 else 1.0), RUIN if broken else WOOD)
    for lift in (0.45, 0.85):
        if broken:
            d.line(s(ax, ay - height * lift, (ax + bx) / 2, (ay + by) / 2 - height * lift * 0.2),
                   fill=RUIN, width=2 * SS)
            continue
        d.line(s(ax, ay - height * lift, bx, by - height * lift), fill=OUTLINE, width=4 * SS)
        d.line(s(ax, ay - height * lift, bx, by - height * lift), fill=WOOD, width=2 * SS)


def back_fence(row):
    """Along the top edges: pegs on the site, whole from grade 1, broken in a ruin."""
    value, ruin = row_look(row)
    image, d = canvas()
    left, top, right = iso(-3, 0), iso(-3, -2), iso(0, -2)
    if value < 1 and not ruin:
        for p in (left, top, right):
            stake(d, p[0], p[1], 10)
        if value >= 0.5:
            fence(d, left, top, 3, 16, 0.6)
        return done(image)
    fence(d, left, top, 3, 18, broken=ruin)
    fence(d, top, right, 5, 18, broken=ruin)
    return done(image)


def back_shadow(row):
    value, ruin = row_look(row)
    image, d = canvas()
    if value >= 1 or ruin:
        left, top, right = iso(-3, 0), iso(-3, -2), iso(0, -2)
        d.line(s(left[0] + 6, left[1] + 3, top[0] + 6, top[1] + 3, right[0] + 6, right[1] + 3),
               fill=SHADOW, width=4 * SS)
    return blurred(image)


# --- the field sprites of "buildings/objects4" ---------------------------------

def front_left(look):
    """0 pegs, 1 half a fence, 2 the whole fence, along the bottom-left edge."""
    image, d = canvas()
    a, b = iso(-3, 0), iso(-1.1, 0)
    if look == 0:
        for t in (0.0, 0.5, 1.0):
            stake(d, a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, 8)
    else:
        fence(d, a, b, 4, 16, 0.5 if look == 1 else 1.0)
    return done(image)


def front_right(look):
    """0 pegs, 1 the fence with its gate open by the donkey, 2 broken."""
    image, d = canvas()
    a, b = iso(0, 0), iso(0, -1.9)
    if look == 0:
        for t in (0.0, 0.5, 1.0):
            stake(d, a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, 8)
        return done(image)
    fence(d, iso(0, -1.0), b, 3, 16, broken=look == 2)
    if look == 1:
        gx, gy = iso(0, -0.95)
        stake(d, gx, gy, 20, WOOD_DARK)
        d.line(s(gx, gy - 12, gx + 22, gy - 4), fill=OUTLINE, width=4 * SS)
        d.line(s(gx, gy - 12, gx + 22, gy - 4), fill=WOOD, width=2 * SS)
    return done(image)


def scarecrow(look):
    """0 a post, 1 the scarecrow, 2 the grade-4 one with a flag, 3 fallen."""
    image, d = canvas()
    x, y = iso(-2.85, -1.85)
    if look == 3:
        d.line(s(x - 6, y, x + 26, y + 6), fill=OUTLINE, width=4 * SS)
        d.line(s(x - 6, y, x + 26, y + 6), fill=RUIN, width=2 * SS)
        d.ellipse(s(x + 22, y, x + 32, y + 9), fill=STRAW, outline=OUTLINE, width=SS)
        return done(image)
    stake(d, x, y, 30 if look else 16)
    if look:
        d.line(s(x - 12, y - 22, x + 12, y - 22), fill=OUTLINE, width=4 * SS)
        d.line(s(x - 12, y - 22, x + 12, y - 22), fill=WOOD, width=2 * SS)
        d.polygon(s(x - 7, y - 26, x + 7, y - 26, x + 5, y - 12, x - 5, y - 12), fill=CLOTH,
                  outline=OUTLINE)
        d.ellipse(s(x - 5, y - 36, x + 5, y - 26), fill=STRAW, outline=OUTLINE, width=SS)
        d.chord(s(x - 9, y - 40, x + 9, y - 30), 180, 360, fill=STRAW, outline=OUTLINE, width=SS)
    if look == 2:
        stake(d, x + 14, y + 2, 40, WOOD_DARK)
        d.polygon(s(x + 14, y - 38, x + 30, y - 33, x + 14, y - 28), fill=GOLD, outline=OUTLINE)
    return done(image)


def objects4():
    blank = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    frames = [blank] * 7
    frames += [front_left(k) for k in range(3)]
    frames += [front_right(k) for k in range(3)]
    frames += [scarecrow(k) for k in range(4)]
    return frames


# --- the wheat -------------------------------------------------------------

def stalks(d, patch, height, colour, lit, ears=None, shadow=False):
    """Rows of stalks over a patch; ears on top when ripe."""
    u0, u1, v0, v1 = patch
    rows = int(round((v1 - v0) * 4))
    cols = int(round((u1 - u0) * 5))
    for j in range(rows):
        for i in range(cols):
            u = u0 + (i + 0.5 + 0.25 * (j % 2)) / 5
            v = v0 + (j + 0.5) / 4
            x, y = iso(u, v)
            if shadow:
                d.ellipse(s(x, y - 1, x + height * 0.9, y + 3), fill=SHADOW)
                continue
            d.line(s(x, y, x + 1, y - height), fill=OUTLINE, width=3 * SS)
            d.line(s(x, y, x + 1, y - height), fill=colour, width=SS + SS // 2)
            d.line(s(x - 0.5, y - height * 0.4, x - 0.5, y - height), fill=lit, width=SS // 2)
            if ears:
                d.ellipse(s(x - 2, y - height - 5, x + 3, y - height + 1), fill=ears,
                          outline=OUTLINE, width=SS // 2)


def growing(patches, step, big=False):
    """Step 0..7 of the growth: sprouts to tall green wheat."""
    image, d = canvas()
    t = (step + 1) / GROWTH_FRAMES
    for patch in patches:
        stalks(d, PATCHES[patch], (4 + 14 * t) * (1.2 if big else 1.0),
               SPROUT if t < 0.5 else STALK, STALK_LIT)
    return done(image)


def growing_shadow(patches, step):
    image, d = canvas()
    t = (step + 1) / GROWTH_FRAMES
    for patch in patches:
        stalks(d, PATCHES[patch], 4 + 14 * t, None, None, shadow=True)
    return blurred(image)


def ripe(patch, big=False):
    image, d = canvas()
    stalks(d, PATCHES[patch], 20 if big else 17, GOLD_DARK, GOLD_LIT, GOLD_LIT if big else GOLD)
    return done(image)


def ripe_shadow(patch):
    image, d = canvas()
    stalks(d, PATCHES[patch], 18, None, None, shadow=True)
    return blurred(image)


# The growth animations: the patches each one grows, and whether it is the
# grade-4 wheat. The first grade-4 one covers the first and third patches.
GROWTHS = {"wheat0": ([0], False), "wheat1": ([1], False), "wheat2": ([2], False),
           "wheat31": ([0, 2], True), "wheat32": ([1], True)}
SHADOW_GROWTHS = {"wheat0": [0], "wheat1": [1], "wheat2": [2], "wheat3": [1]}


def wheat():
    out = {}
    blank = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    ripes = [ripe(0), ripe(0), ripe(1), ripe(2), blank, ripe(0, True), ripe(1, True),
             ripe(2, True)]
    for n, image in enumerate(ripes):
        out["wheat_ripe_%d" % n] = image
    for name, (patches, big) in GROWTHS.items():
        for k in range(GROWTH_FRAMES):
            out["wheat_%s_%d" % (name, k)] = growing(patches, k, big)
    for n, patch in enumerate((0, 0, 1, 2)):
        out["wheat_shadow_ripe_%d" % n] = ripe_shadow(patch)
    for name, patches in SHADOW_GROWTHS.items():
        for k in range(GROWTH_FRAMES):
            out["wheat_shadow_%s_%d" % (name, k)] = growing_shadow(patches, k)
    return out


# --- the donkey --------------------------------------------------------------

DONKEY_AT = (-0.45, -0.5)  # his place in the field's own cell


def cart(d, x, y, load):
    d.polygon(s(x - 18, y - 14, x + 10, y - 20, x + 16, y - 8, x - 12, y - 2), fill=WOOD,
              outline=OUTLINE)
    if load:
        d.ellipse(s(x - 14, y - 26, x + 12, y - 12), fill=GOLD, outline=OUTLINE, width=SS)
        d.ellipse(s(x - 10, y - 24, x - 2, y - 18), fill=GOLD_LIT)
    for wx in (x - 10, x + 8):
        d.ellipse(s(wx - 6, y - 10, wx + 6, y + 2), fill=WOOD_DARK, outline=OUTLINE, width=SS)


def donkey_body(d, x, y, step=0.0, head=0.0):
    """Standing towards the lower right at (x, y), his feet on the ground."""
    for k, dx in enumerate((-10, -4, 8, 14)):
        swing = 3 * math.sin(step + k * math.pi / 2)
        d.line(s(x + dx, y - 14, x + dx + swing, y), fill=OUTLINE, width=5 * SS)
        d.line(s(x + dx, y - 14, x + dx + swing, y), fill=DONKEY_DARK, width=3 * SS)
    d.ellipse(s(x - 16, y - 30, x + 20, y - 10), fill=DONKEY, outline=OUTLINE, width=SS)
    d.ellipse(s(x - 12, y - 28, x + 4, y - 20), fill=DONKEY_LIT)
    hx, hy = x + 22, y - 32 + head
    d.line(s(x + 14, y - 24, hx, hy), fill=OUTLINE, width=9 * SS)
    d.line(s(x + 14, y - 24, hx, hy), fill=DONKEY, width=7 * SS)
    d.ellipse(s(hx - 6, hy - 6, hx + 10, hy + 6), fill=DONKEY, outline=OUTLINE, width=SS)
    for ex in (hx - 3, hx + 2):
        d.polygon(s(ex, hy - 4, ex + 3, hy - 18, ex + 5, hy - 4), fill=DONKEY_DARK, outline=OUTLINE)
    d.ellipse(s(hx + 3, hy - 2, hx + 5, hy), fill=OUTLINE)
    d.line(s(x - 16, y - 24, x - 22, y - 12 - head * 0.5), fill=OUTLINE, width=2 * SS)


def donkey_frame(look, step=0.0, head=0.0, shift=0.0):
    """look 0 the hitching post, 1 the cart, 2 the donkey with his cart."""
    image, d = canvas()
    x, y = iso(*DONKEY_AT)
    px, py = iso(-0.9, -0.9)
    stake(d, px, py, 18, WOOD_DARK)
    if look >= 1:
        cart(d, x - 22 + shift * 40, y + 4 + shift * 10, look == 2)
    if look == 2:
        donkey_body(d, x + shift * 40, y + shift * 10, step, head)
    return done(image)


def donkey_shadow(look, shift=0.0):
    image, d = canvas()
    x, y = iso(*DONKEY_AT)
    x, y = x + shift * 40, y + shift * 10
    if look >= 1:
        d.ellipse(s(x - 36, y - 4, x - 4, y + 6), fill=SHADOW)
    if look == 2:
        d.ellipse(s(x - 14, y - 4, x + 30, y + 6), fill=SHADOW)
    return blurred(image)


def haul_shift(k):
    """Out to the right and back over the haul."""
    return math.sin(math.pi * k / (HAUL_FRAMES - 1))


def donkey():
    out = {}
    for look in range(3):
        out["donkey_%d" % look] = donkey_frame(look)
        out["donkey_shadow_%d" % look] = donkey_shadow(look)
    for k in range(2):
        out["donkey_idle_%d" % k] = donkey_frame(2, head=2.0 * k)
    for k in range(HAUL_FRAMES):
        out["donkey_action_%d" % k] = donkey_frame(2, step=k * 1.6, shift=haul_shift(k))
        out["donkey_shadow_action_%d" % k] = donkey_shadow(2, haul_shift(k))
    return out


def pieces():
    out = {}
    for row in range(13):
        out["arable_%d" % row] = back_fence(row)
        out["arable_shadow_%d" % row] = back_shadow(row)
        out["arable_ground_%d" % row] = ground(row)
    for n, image in enumerate(objects4()):
        out["objects4_%d" % n] = image
    out.update(wheat())
    out.update(donkey())
    return out


if __name__ == "__main__":
    sys.exit(drawing.main(pieces))
