#!/usr/bin/python3
"""Draws the world map: the sea chart, its overlays, its markers and the map
window's pictures.

  draw.py OUTPUT_FOLDER    writes by name (.png):
    map                    the 2048 x 2048 chart: islands in the sea, a sand trail
                           joining the 40 level points in order, woods, hills
                           (its outermost pixels clear, for the atlas's rim)
    ambient_0..7           pictures that pulse over the chart (sun glints, surf,
                           smoke, fireflies), each on a transparent 2048 x 2048
                           canvas at its place (the atlas trims them)
    progress_0..19         the twenty pictures that change with the player's
                           progress, in pairs: a region before and after its level
    map_mask, map_mask2, map_mask3
                           the water of the three caustics regions: white where
                           the sea is, at a quarter of the region's size
    plate, reserved        the avatar's plate; frames no picture uses yet
    button_*, start_*      the window's buttons in four states
    avatar_0..10           the player's portrait by status
    end_*, main_*, alt_*   the level points' markers, and their pennants in four
                           looks (rest, hover, glow, pressed) per open, completed
                           and gold
    flag_0..2, flag_shadow the flag and its shadow

Light comes from the top-left; the palette is the game's: dark brown outline,
gold rims, parchment faces, the levels' grass, sand and water.
"""

import math
import os
import random
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter

sys.dont_write_bytecode = True  # keep the source tree free of caches
ART = os.path.dirname(os.path.dirname(os.path.realpath(__file__)))
sys.path.insert(0, ART)
from drawing import SS, s  # noqa: E402
import drawing  # noqa: E402

widgets = drawing.script("widgets")

SIDE = 2048
OUTLINE = (60, 36, 16, 255)
GOLD = (215, 170, 70, 255)
GOLD_LIGHT = (250, 220, 140, 255)
PARCHMENT = (245, 232, 200, 255)
SAND = (205, 176, 120, 255)
SAND_LIGHT = (226, 200, 146, 255)
GRASS = (96, 150, 70, 255)
GRASS_LIGHT = (132, 184, 92, 255)
GRASS_DARK = (70, 118, 56, 255)
WATER = (54, 112, 160, 255)
WATER_DEEP = (40, 88, 140, 255)
WATER_LIGHT = (96, 160, 200, 255)
CLIFF = (128, 120, 112, 255)
CLIFF_LIGHT = (176, 168, 156, 255)
CLIFF_DARK = (88, 80, 76, 255)
SKIN = drawing.SKIN

# The level points (the middle of each marker), in level order.
POINTS = [
    (149, 328), (304, 206), (537, 212), (769, 230), (971, 259), (1000, 415), (1197, 345),
    (1366, 250), (1478, 121), (1667, 226), (1793, 391), (1627, 465), (1455, 593), (1380, 730),
    (1109, 697), (944, 822), (719, 765), (476, 750), (248, 741), (211, 891), (196, 1103),
    (409, 1188), (641, 1165), (871, 1187), (1065, 1250), (813, 1331), (624, 1388), (432, 1480),
    (366, 1660), (231, 1753), (526, 1885), (723, 1759), (937, 1671), (1186, 1660), (1208, 1830),
    (1429, 1871), (1699, 1859), (1771, 1703), (1844, 1567), (1547, 1558)]
ALTERNATIVE_SHIFT = (-26, -30)
# The caustics regions: x, y, width, height.
WATER_REGIONS = [(0, 0, 2048, 1339), (0, 1041, 908, 1007), (1246, 1168, 769, 611)]
LAKE = (1290, 1240, 1760, 1450)  # a lagoon inside region 2


def shade(colour, amount):
    return widgets.shade(colour, amount)


# ---- the chart

def land_mask():
    """White land: a coast around the trail, a few islets, the lagoon cut out."""
    rng = random.Random(7)
    mask = Image.new("L", (SIDE, SIDE), 0)
    d = ImageDraw.Draw(mask)
    for (x0, y0), (x1, y1) in zip(POINTS, POINTS[1:]):
        steps = max(1, int(math.hypot(x1 - x0, y1 - y0) / 24))
        for i in range(steps + 1):
            t = i / steps
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            r = 95 + rng.randint(0, 45)
            d.ellipse((x - r, y - r, x + r, y + r), fill=255)
    for _ in range(14):  # islets off the coast
        x, y, r = rng.randint(80, 1960), rng.randint(80, 1960), rng.randint(25, 60)
        d.ellipse((x - r, y - r * 0.8, x + r, y + r * 0.8), fill=255)
    d.ellipse(LAKE, fill=0)
    for x, y in POINTS:  # every point on firm ground
        d.ellipse((x - 60, y - 60, x + 60, y + 60), fill=255)
    mask = mask.filter(ImageFilter.GaussianBlur(18))
    return mask.point(lambda v: 255 if v > 128 else 0)


def flat(colour, size=(SIDE, SIDE)):
    return Image.new("RGBA", size, colour)


def chart(land):
    rng = random.Random(11)
    # Sea: deep far from the coast, light in the shallows.
    near = land.filter(ImageFilter.GaussianBlur(40))
    image = Image.composite(flat(WATER), flat(WATER_DEEP), near.point(lambda v: min(255, v * 3)))
    shallow = land.filter(ImageFilter.MaxFilter(25)).filter(ImageFilter.GaussianBlur(8))
    image = Image.composite(flat(WATER_LIGHT), image, shallow.point(lambda v: v * 2 // 3))
    d = ImageDraw.Draw(image)
    for _ in range(900):  # wave strokes
        x, y = rng.randint(0, SIDE), rng.randint(0, SIDE)
        if land.getpixel((min(x, SIDE - 1), min(y, SIDE - 1))):
            continue
        d.arc((x, y, x + 22, y + 10), 200, 340, fill=shade(WATER_LIGHT, 0.25), width=2)
    # Beach, then grass inside it.
    beach = land.filter(ImageFilter.MinFilter(1))
    image = Image.composite(flat(SAND), image, beach)
    inland = land.filter(ImageFilter.MinFilter(29)).filter(ImageFilter.GaussianBlur(4))
    image = Image.composite(flat(GRASS), image, inland)
    # Light from the top-left: the coast's upper-left rims lit, lower-right dark.
    lit = ImageChops.subtract(land, ImageChops.offset(land, 6, 6)).filter(ImageFilter.GaussianBlur(3))
    dark = ImageChops.subtract(land, ImageChops.offset(land, -6, -6)).filter(ImageFilter.GaussianBlur(3))
    image = Image.composite(flat(SAND_LIGHT), image, lit)
    image = Image.composite(flat(shade(SAND, -0.35)), image, dark)
    d = ImageDraw.Draw(image)
    # Meadow patches and woods, away from the trail.
    def clear_of_trail(x, y, gap):
        return all(math.hypot(x - px, y - py) > gap for px, py in POINTS)
    for _ in range(260):
        x, y = rng.randint(40, SIDE - 40), rng.randint(40, SIDE - 40)
        if inland.getpixel((x, y)) < 250 or not clear_of_trail(x, y, 70):
            continue
        r = rng.randint(30, 70)
        d.ellipse((x - r, y - r * 0.6, x + r, y + r * 0.6),
                  fill=GRASS_LIGHT if rng.random() < 0.5 else GRASS_DARK)
    for _ in range(1400):
        x, y = rng.randint(40, SIDE - 40), rng.randint(40, SIDE - 40)
        if inland.getpixel((x, y)) < 250 or not clear_of_trail(x, y, 55):
            continue
        tree(d, x, y, rng.randint(9, 14))
    for _ in range(60):  # hills
        x, y = rng.randint(60, SIDE - 60), rng.randint(60, SIDE - 60)
        if inland.getpixel((x, y)) < 250 or not clear_of_trail(x, y, 90):
            continue
        hill(d, x, y, rng.randint(28, 46))
    trail(image)
    compass(d, 1880, 170)
    frame(d)
    return image


def tree(d, x, y, r):
    d.ellipse((x - r + 3, y - r + 4, x + r + 3, y + r + 4), fill=(50, 80, 40, 255))  # shadow
    d.ellipse((x - r, y - r, x + r, y + r), fill=GRASS_DARK, outline=(40, 70, 36, 255))
    d.ellipse((x - r * 0.7, y - r * 0.75, x + r * 0.1, y), fill=GRASS_LIGHT)


def hill(d, x, y, r):
    top = (x - r * 0.2, y - r)
    d.polygon((x - r, y + r * 0.4, *top, x + r, y + r * 0.4), fill=CLIFF_DARK, outline=OUTLINE)
    d.polygon((x - r, y + r * 0.4, *top, x - r * 0.1, y + r * 0.4), fill=CLIFF_LIGHT)
    d.polygon((top[0] - 8, top[1] + 12, *top, top[0] + 9, top[1] + 12), fill=PARCHMENT)


def trail(image):
    d = ImageDraw.Draw(image)
    line = [v for p in POINTS for v in p]
    d.line(line, fill=shade(SAND, -0.5), width=16, joint="curve")
    d.line(line, fill=SAND_LIGHT, width=10, joint="curve")
    for (x0, y0), (x1, y1) in zip(POINTS, POINTS[1:]):  # footsteps along it
        steps = max(1, int(math.hypot(x1 - x0, y1 - y0) / 18))
        for i in range(1, steps):
            t = i / steps
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            d.ellipse((x - 2, y - 2, x + 2, y + 2), fill=shade(SAND, -0.3))
    for (x, y) in POINTS:  # a short spur to each alternative point
        ax, ay = x + ALTERNATIVE_SHIFT[0], y + ALTERNATIVE_SHIFT[1]
        d.line((x, y, ax, ay), fill=shade(SAND, -0.5), width=8)
        d.line((x, y, ax, ay), fill=SAND_LIGHT, width=4)


def compass(d, x, y):
    r = 70
    d.ellipse((x - r, y - r, x + r, y + r), fill=PARCHMENT, outline=OUTLINE, width=4)
    d.ellipse((x - r + 10, y - r + 10, x + r - 10, y + r - 10), outline=GOLD, width=3)
    for angle in range(0, 360, 90):
        a = math.radians(angle)
        tip = (x + math.sin(a) * (r - 8), y - math.cos(a) * (r - 8))
        left = (x + math.sin(a - 1.3) * 14, y - math.cos(a - 1.3) * 14)
        right = (x + math.sin(a + 1.3) * 14, y - math.cos(a + 1.3) * 14)
        d.polygon((*tip, *left, x, y), fill=GOLD_LIGHT, outline=OUTLINE)
        d.polygon((*tip, *right, x, y), fill=shade(GOLD, -0.3), outline=OUTLINE)


def frame(d):
    d.rectangle((0, 0, SIDE - 1, SIDE - 1), outline=OUTLINE, width=10)
    d.rectangle((10, 10, SIDE - 11, SIDE - 11), outline=GOLD, width=4)
    # A clear pixel all round: trimmed off, the picture fits a 2048 texture inside
    # its transparent rim while its frame stays the whole chart.
    d.rectangle((0, 0, SIDE - 1, SIDE - 1), outline=(0, 0, 0, 0), width=1)


MASK_FADE = 24  # mask pixels (a quarter of the chart's) over which a region fades out


def water_mask(land, region):
    """The sea of the region; it fades out towards the sides inside the chart, so
    that where regions end or overlap no seam shows."""
    x, y, w, h = region
    sea = land.crop((x, y, x + w, y + h)).point(lambda v: 255 - v)
    sea = sea.resize((max(1, w // 4), max(1, h // 4)), Image.LANCZOS).filter(ImageFilter.GaussianBlur(2))
    mw, mh = sea.size
    fade = Image.new("L", sea.size, 255)
    d = ImageDraw.Draw(fade)
    inner = (x > 0, y > 0, x + w < SIDE, y + h < SIDE)  # left, top, right, bottom
    for i in range(MASK_FADE):
        level = 255 * i // MASK_FADE
        box = [i if inner[0] else -1, i if inner[1] else -1,
               mw - 1 - i if inner[2] else mw, mh - 1 - i if inner[3] else mh]
        d.rectangle(box, outline=level)
    sea = ImageChops.multiply(sea, fade)
    return Image.merge("RGBA", (sea, sea, sea, Image.new("L", sea.size, 255)))


# ---- overlays: a picture placed on a transparent canvas of the whole chart

def placed(picture, x, y):
    canvas = Image.new("RGBA", (SIDE, SIDE), (0, 0, 0, 0))
    canvas.paste(picture, (x, y), picture)
    return canvas


def small(w, h):
    image = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    return image, ImageDraw.Draw(image)


def done(image, w, h):
    return image.resize((w, h), Image.LANCZOS)


def glints(seed, w, h, colour):
    rng = random.Random(seed)
    image, d = small(w, h)
    for _ in range(14):
        x, y = rng.randint(10, w - 30), rng.randint(6, h - 12)
        d.ellipse(s(x, y, x + rng.randint(10, 24), y + 4), fill=colour)
    return done(image, w, h)


def smoke(w, h):
    image, d = small(w, h)
    for i in range(5):
        r = 10 + i * 5
        x, y = w / 2 + i * 6, h - 16 - i * 22
        d.ellipse(s(x - r, y - r, x + r, y + r), fill=(235, 230, 225, 150 - i * 20))
    return done(image, w, h)


def fireflies(seed, w, h):
    rng = random.Random(seed)
    image, d = small(w, h)
    for _ in range(12):
        x, y = rng.randint(4, w - 8), rng.randint(4, h - 8)
        d.ellipse(s(x - 3, y - 3, x + 3, y + 3), fill=(255, 240, 150, 200))
    return done(image, w, h).filter(ImageFilter.GaussianBlur(1))


def ambient():
    surf = (240, 250, 255, 170)
    pictures = [
        (glints(1, 220, 60, surf), 560, 40), (glints(2, 260, 70, surf), 1500, 920),
        (glints(3, 200, 60, surf), 1050, 1470), (glints(4, 220, 60, surf), 60, 1960),
        (smoke(60, 120), 1200, 200), (smoke(60, 120), 610, 1040),
        (fireflies(5, 160, 80), 820, 640), (fireflies(6, 160, 80), 300, 1560),
    ]
    return [placed(p, x, y) for p, x, y in pictures]


def storm(w, h, dark):
    image, d = small(w, h)
    for i, (cx, cy, r) in enumerate(((0.3, 0.5, 0.28), (0.55, 0.4, 0.32), (0.75, 0.55, 0.25))):
        x, y, rr = cx * w, cy * h, r * w
        d.ellipse(s(x - rr, y - rr * 0.6, x + rr, y + rr * 0.6), fill=dark)
        d.ellipse(s(x - rr * 0.8, y - rr * 0.6, x + rr * 0.3, y), fill=shade(dark, 0.25))
    return done(image, w, h)


def lightning(w, h):
    image, d = small(w, h)
    d.line(s(w * 0.5, 4, w * 0.42, h * 0.45, w * 0.56, h * 0.5, w * 0.46, h - 4),
           fill=(255, 240, 160, 230), width=5 * SS)
    return done(image, w, h).filter(ImageFilter.GaussianBlur(2))


def lighthouse(w, h, lit):
    image, d = small(w, h)
    x = w / 2
    d.polygon(s(x - 16, h - 8, x - 10, 34, x + 10, 34, x + 16, h - 8), fill=PARCHMENT, outline=OUTLINE)
    for y in (50, 74):
        d.rectangle(s(x - 13, y, x + 13, y + 10), fill=(190, 60, 50, 255))
    d.rectangle(s(x - 12, 18, x + 12, 34), fill=GOLD_LIGHT if lit else CLIFF_DARK, outline=OUTLINE)
    d.polygon(s(x - 15, 18, x, 6, x + 15, 18), fill=(190, 60, 50, 255), outline=OUTLINE)
    if lit:
        d.polygon(s(x + 12, 22, w - 2, 6, w - 2, 40), fill=(255, 240, 170, 120))
    return done(image, w, h)


def bridge(w, h, whole):
    image, d = small(w, h)
    posts = range(8, w - 4, 18)
    for i, x in enumerate(posts):
        if whole or i % 3 != 1:
            d.rectangle(s(x, h / 2 - 10, x + 14, h / 2 + 6), fill=(150, 100, 55, 255), outline=OUTLINE)
    d.line(s(4, h / 2 - 14, w - 4, h / 2 - 14) if whole else s(4, h / 2 - 14, w * 0.4, h / 2 - 6),
           fill=OUTLINE, width=3 * SS)
    return done(image, w, h)


def grove(w, h, alive):
    rng = random.Random(9)
    image, d = small(w, h)
    for _ in range(9):
        x, y = rng.randint(14, w - 14), rng.randint(20, h - 14)
        if alive:
            d.ellipse(s(x - 12, y - 12, x + 12, y + 12), fill=GRASS_LIGHT, outline=GRASS_DARK, width=SS)
            d.ellipse(s(x - 8, y - 9, x, y - 2), fill=(180, 220, 120, 255))
        else:
            d.line(s(x, y + 12, x, y - 10), fill=(90, 70, 50, 255), width=3 * SS)
            d.line(s(x, y - 2, x + 8, y - 10), fill=(90, 70, 50, 255), width=2 * SS)
            d.line(s(x, y + 2, x - 7, y - 6), fill=(90, 70, 50, 255), width=2 * SS)
    return done(image, w, h)


def mist(w, h):
    image, d = small(w, h)
    for i in range(6):
        x, y = (i % 3) * w / 3 + 10, (i // 3) * h / 2 + 8
        d.ellipse(s(x, y, x + w / 2.2, y + h / 2.4), fill=(235, 238, 245, 110))
    return done(image, w, h).filter(ImageFilter.GaussianBlur(10))


def huts(w, h, seed):
    rng = random.Random(seed)
    image, d = small(w, h)
    for _ in range(4):
        x, y = rng.randint(10, w - 40), rng.randint(20, h - 30)
        d.rectangle(s(x, y, x + 28, y + 20), fill=(175, 120, 65, 255), outline=OUTLINE)
        d.polygon(s(x - 4, y, x + 14, y - 16, x + 32, y), fill=(215, 180, 90, 255), outline=OUTLINE)
        d.rectangle(s(x + 10, y + 8, x + 17, y + 20), fill=OUTLINE)
    return done(image, w, h)


def boat(w, h):
    image, d = small(w, h)
    d.polygon(s(6, h * 0.6, w - 6, h * 0.6, w - 20, h - 6, 20, h - 6), fill=(130, 80, 40, 255), outline=OUTLINE)
    d.line(s(w / 2, h * 0.6, w / 2, 6), fill=OUTLINE, width=3 * SS)
    d.polygon(s(w / 2 + 2, 10, w - 12, h * 0.5, w / 2 + 2, h * 0.5), fill=PARCHMENT, outline=OUTLINE)
    return done(image, w, h)


def banners(w, h):
    image, d = small(w, h)
    for i, colour in enumerate(((190, 60, 50, 255), GOLD, (70, 120, 180, 255))):
        x = 14 + i * (w - 28) / 2
        d.line(s(x, h - 4, x, 6), fill=OUTLINE, width=2 * SS)
        d.polygon(s(x + 1, 8, x + 26, 16, x + 1, 24), fill=colour, outline=OUTLINE)
    return done(image, w, h)


def glow(w, h, colour):
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    d.ellipse((w * 0.15, h * 0.15, w * 0.85, h * 0.85), fill=colour)
    return image.filter(ImageFilter.GaussianBlur(min(w, h) / 8))


def ice(w, h, frozen):
    image, d = small(w, h)
    if frozen:
        d.ellipse(s(4, 4, w - 4, h - 4), fill=(225, 240, 250, 210), outline=(170, 200, 225, 255), width=2 * SS)
        d.line(s(w * 0.3, h * 0.3, w * 0.55, h * 0.6, w * 0.7, h * 0.45), fill=(170, 200, 225, 255), width=2 * SS)
    else:
        rng = random.Random(4)
        for _ in range(16):
            x, y = rng.randint(8, w - 8), rng.randint(8, h - 8)
            colour = ((240, 220, 90, 255), (240, 240, 232, 255), (214, 120, 170, 255))[rng.randint(0, 2)]
            d.ellipse(s(x - 4, y - 4, x + 4, y + 4), fill=colour, outline=OUTLINE)
    return done(image, w, h)


def temple(w, h, whole):
    image, d = small(w, h)
    d.rectangle(s(10, h - 24, w - 10, h - 10), fill=CLIFF_LIGHT, outline=OUTLINE)
    for i, x in enumerate(range(22, w - 20, 26)):
        top = 30 if whole or i % 2 == 0 else 60
        d.rectangle(s(x, top, x + 12, h - 24), fill=CLIFF_LIGHT, outline=OUTLINE)
        d.rectangle(s(x, top, x + 4, h - 24), fill=PARCHMENT)
    if whole:
        d.polygon(s(6, 30, w / 2, 6, w - 6, 30), fill=GOLD, outline=OUTLINE)
    return done(image, w, h)


def progress():
    night = (70, 72, 90, 220)
    p7, p9, p17, p19 = POINTS[7], POINTS[9], POINTS[17], POINTS[19]
    p29, p34 = POINTS[29], POINTS[34]
    pictures = [
        (storm(240, 130, night), p7[0] - 60, p7[1] - 200),         # 0: before 7
        (lighthouse(90, 130, True), p7[0] + 40, p7[1] - 150),     # 1: after 7
        (bridge(150, 50, False), p9[0] + 50, p9[1] + 40),          # 2: before 9
        (bridge(150, 50, True), p9[0] + 50, p9[1] + 40),           # 3: after 9
        (grove(140, 90, False), p17[0] - 40, p17[1] + 40),         # 4: before 17
        (grove(140, 90, True), p17[0] - 40, p17[1] + 40),          # 5: after 17
        (mist(260, 160), p19[0] - 120, p19[1] - 80),               # 6: before 19
        (huts(150, 90, 1), p19[0] + 50, p19[1] - 40),              # 7: after 19
        (boat(70, 60), p19[0] - 190, p19[1] + 20),                 # 8
        (banners(90, 50), p19[0] - 40, p19[1] + 50),               # 9
        (glow(120, 90, (255, 200, 90, 150)), p19[0] + 60, p19[1] - 40),  # 10: additive
        (glow(80, 60, (255, 230, 140, 140)), p19[0] - 60, p19[1] + 40),  # 11: additive
        (ice(150, 100, True), p29[0] + 40, p29[1] - 120),          # 12: before 29
        (ice(150, 100, False), p29[0] + 40, p29[1] - 120),         # 13: after 29
        (temple(150, 110, False), p34[0] + 60, p34[1] - 150),      # 14: before 34
        (storm(200, 100, night), p34[0] - 20, p34[1] - 260),       # 15
        (lightning(50, 110), p34[0] + 60, p34[1] - 230),           # 16: pulses
        (glow(140, 100, (120, 130, 200, 130)), p34[0] + 30, p34[1] - 180),  # 17: pulses
        (temple(150, 110, True), p34[0] + 60, p34[1] - 150),       # 18: after 34
        (glow(200, 140, (255, 230, 150, 120)), p34[0] + 35, p34[1] - 170),  # 19
    ]
    return [placed(p, x, y) for p, x, y in pictures]


# ---- the map window's pictures

def reserved():
    return Image.new("RGBA", (4, 4), (0, 0, 0, 0))


def plate():
    w, h = 132, 136
    image, d = small(w, h)
    d.ellipse(s(2, 2, w - 2, h - 2), fill=shade(GOLD, -0.45))
    d.ellipse(s(2, 2, w - 5, h - 5), fill=GOLD_LIGHT)
    d.ellipse(s(7, 7, w - 7, h - 7), fill=PARCHMENT, outline=OUTLINE, width=SS)
    return done(image, w, h)


# The widgets' blue, deep enough that a light caption reads at 4.5:1 in every state.
BUTTON_FACES = {
    "normal": (40, 80, 135, 255),
    "hover": (55, 100, 160, 255),
    "pushed": (30, 60, 105, 255),
    "disabled": (90, 90, 90, 255),
}


def plank(size, face):
    w, h = size
    image, d = small(w, h)
    widgets.bevel(d, (0, 0, w, h), face, 14, rim=4)
    return done(image, w, h)


RANKS = [  # status: (coat, hat) from deckhand to admiral
    ((120, 100, 80, 255), None), ((110, 90, 70, 255), (150, 110, 60, 255)),
    ((90, 110, 150, 255), (150, 110, 60, 255)), ((70, 95, 150, 255), (70, 95, 150, 255)),
    ((60, 80, 140, 255), (60, 80, 140, 255)), ((60, 70, 130, 255), (40, 40, 60, 255)),
    ((150, 40, 40, 255), (40, 40, 60, 255)), ((140, 30, 30, 255), (30, 30, 45, 255)),
    ((40, 50, 100, 255), (30, 30, 45, 255)), ((30, 40, 90, 255), (30, 30, 45, 255)),
    ((25, 30, 70, 255), (25, 25, 35, 255))]


def avatar(status):
    w, h = 116, 119
    image, d = small(w, h)
    coat, hat = RANKS[status]
    d.ellipse(s(4, 4, w - 4, h - 4), fill=shade(WATER_LIGHT, 0.35), outline=OUTLINE, width=2 * SS)
    d.chord(s(18, 70, w - 18, h + 40), 180, 360, fill=coat, outline=OUTLINE, width=SS)  # shoulders
    d.ellipse(s(36, 30, 80, 76), fill=SKIN, outline=OUTLINE, width=SS)                    # head
    d.ellipse(s(40, 34, 56, 50), fill=shade(SKIN, 0.3))                                    # lit cheek
    d.ellipse(s(48, 48, 53, 53), fill=OUTLINE)
    d.ellipse(s(63, 48, 68, 53), fill=OUTLINE)
    d.arc(s(50, 56, 66, 66), 20, 160, fill=OUTLINE, width=SS)
    if hat:
        d.polygon(s(30, 36, 58, 14 - status, 86, 36), fill=hat, outline=OUTLINE)
        if status >= 5:
            d.line(s(32, 35, 84, 35), fill=GOLD_LIGHT, width=2 * SS)
    else:
        d.chord(s(36, 26, 80, 54), 180, 360, fill=(90, 60, 40, 255))  # bare hair
    if status >= 3:  # epaulettes
        for x in (26, w - 40):
            d.ellipse(s(x, 84, x + 14, 92), fill=GOLD, outline=OUTLINE)
    for i in range(status):  # a star per rank along the rim
        a = math.radians(200 + i * 14)
        x, y = w / 2 + math.cos(a) * 48, h / 2 - math.sin(a) * 48
        star(d, x, y, 6)
    return done(image, w, h)


def star(d, x, y, r, fill=GOLD_LIGHT):
    points = []
    for i in range(10):
        a = math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.45
        points += [x + math.cos(a) * rr, y - math.sin(a) * rr]
    d.polygon(s(*points), fill=fill, outline=OUTLINE)


POINT = 64  # every marker's and pennant's frame; its middle lands on the point
MARKERS = {  # kind: (radius, face)
    "end": (20, (190, 60, 50, 255)),
    "main": (14, SAND_LIGHT),
    "alt": (10, (90, 170, 165, 255)),
}
PENNANTS = {
    "open": (250, 250, 245, 255),
    "completed": (200, 60, 50, 255),
    "gold": GOLD,
}


def marker(kind):
    r, face = MARKERS[kind]
    image, d = small(POINT, POINT)
    c = POINT / 2
    d.ellipse(s(c - r + 2, c - r * 0.6 + 4, c + r + 4, c + r * 0.6 + 6), fill=(30, 30, 30, 90))  # shadow
    d.ellipse(s(c - r, c - r * 0.6, c + r, c + r * 0.6), fill=face, outline=OUTLINE, width=SS)
    d.ellipse(s(c - r * 0.7, c - r * 0.45, c, c), fill=shade(face, 0.35))
    return done(image, POINT, POINT)


def pennant(kind, record, look):
    """look: rest, hover, glow or pressed."""
    scale = {"end": 1.15, "main": 1.0, "alt": 0.8}[kind]
    if look == "glow":
        image = Image.new("RGBA", (POINT, POINT), (0, 0, 0, 0))
        d = ImageDraw.Draw(image)
        colour = (255, 220, 120, 200) if record != "open" else (200, 230, 255, 200)
        d.ellipse((16, 12, POINT - 16, POINT - 16), fill=colour)
        return image.filter(ImageFilter.GaussianBlur(5))
    face = PENNANTS[record]
    if look == "hover":
        face = shade(face, 0.3)
    drop = 2 if look == "pressed" else 0
    if look == "pressed":
        face = shade(face, -0.2)
    image, d = small(POINT, POINT)
    c = POINT / 2
    x, top, foot = c + 2, c - 26 * scale + drop, c + drop
    d.line(s(x, foot, x, top), fill=OUTLINE, width=3 * SS)
    d.polygon(s(x + 1, top, x + 24 * scale, top + 8 * scale, x + 1, top + 16 * scale),
              fill=face, outline=OUTLINE)
    d.polygon(s(x + 1, top, x + 24 * scale, top + 8 * scale, x + 1, top + 6 * scale),
              fill=shade(face, 0.3))
    if record == "gold":
        star(d, x + 9 * scale, top + 8 * scale, 4 * scale, fill=(255, 250, 220, 255))
    return done(image, POINT, POINT)


FLAG = (48, 80)  # the pole's foot at the bottom middle lands on the point


def flag(wave):
    w, h = FLAG
    image, d = small(w, h)
    x = w / 2
    d.line(s(x, h - 2, x, 6), fill=OUTLINE, width=3 * SS)
    d.ellipse(s(x - 3, 3, x + 3, 9), fill=GOLD_LIGHT, outline=OUTLINE)
    bend = (0, 3, -3)[wave]
    d.polygon(s(x + 1, 10, x + 14, 14 + bend, x + 22, 12, x + 22, 32, x + 14, 34 + bend, x + 1, 30),
              fill=(190, 60, 50, 255), outline=OUTLINE)
    d.polygon(s(x + 1, 10, x + 14, 14 + bend, x + 22, 12, x + 22, 18, x + 1, 16), fill=(225, 100, 85, 255))
    return done(image, w, h)


def flag_shadow():
    w, h = FLAG
    image, d = small(w, h)
    x = w / 2
    # Cast to the bottom-right, flat on the ground at the pole's foot.
    d.line(s(x, h - 5, w - 6, h - 14), fill=(0, 0, 0, 120), width=3 * SS)
    d.polygon(s(w - 18, h - 11, w - 3, h - 18, w - 3, h - 10, w - 18, h - 5), fill=(0, 0, 0, 110))
    d.ellipse(s(x - 6, h - 7, x + 6, h - 3), fill=(0, 0, 0, 110))
    return done(image, w, h)


def images():
    land = land_mask()
    out = {"map": chart(land)}
    for i, picture in enumerate(ambient()):
        out[f"ambient_{i}"] = picture
    for i, picture in enumerate(progress()):
        out[f"progress_{i}"] = picture
    for name, region in zip(("map_mask", "map_mask2", "map_mask3"), WATER_REGIONS):
        out[name] = water_mask(land, region)
    out["reserved"] = reserved()
    out["plate"] = plate()
    for state, face in BUTTON_FACES.items():
        out[f"button_{state}"] = plank((170, 52), face)
        out[f"start_{state}"] = plank((250, 72), face)
    for status in range(11):
        out[f"avatar_{status}"] = avatar(status)
    for kind in MARKERS:
        out[f"{kind}_marker"] = marker(kind)
        for record in PENNANTS:
            for look in ("rest", "hover", "glow", "pressed"):
                out[f"{kind}_{record}_{look}"] = pennant(kind, record, look)
    for wave in range(3):
        out[f"flag_{wave}"] = flag(wave)
    out["flag_shadow"] = flag_shadow()
    return out


if __name__ == "__main__":
    sys.exit(drawing.main(images))
