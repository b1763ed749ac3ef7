#!/usr/bin/python3
"""Draws the comics' pictures, each 1366 x 768 in an atlas of its own
("comics/<name>").

  draw.py OUTPUT_FOLDER    writes the intro's pages: "lvl00_1" the harbour of a
                           thousand lanterns at night, "lvl00_2" the sea mist and
                           its ghosts in the dark harbour (wider than a narrow view:
                           its camera looks at the left), "lvl00_3" the small crew
                           landing at the quiet pier at dawn;
                           and the chapters' pages after voyages 10, 20, 30 and 40:
                           "lvl10_1".."lvl10_3" the lamp keeper's saved hut, the
                           giant's bridge, the ghost leader in the grey hills;
                           "lvl20_1", "lvl20_2" the painting behind the four-lamp
                           doors, the heartland's festival; "lvl30_1", "lvl30_2"
                           the blown frozen gate, the lantern wizard waking;
                           "lvl40_1".."lvl40_3" the staff's light in the cave, the
                           harbour lit again, the crew leaving the pier. The second
                           page of each chapter is the one its camera looks across.

The harbour is the menu's (game/draw.py), the ghosts the achievements' shape: one
look for the whole game. Light from the top-left. The bottom 150 pixels carry the
caption's band, so nothing there must be read.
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

W, H = 1366, 768
HORIZON = 430
OUTLINE = (35, 25, 20, 255)
SKIN = drawing.SKIN
WOOD = (110, 70, 40, 255)
ROOF = (150, 60, 45, 255)
WALL = (205, 180, 140, 255)


def gradient(top, bottom, height=H):
    return drawing.script("game").vertical_gradient((W, height), top, bottom).convert("RGBA")


def town(d, lit, rng):
    """Houses climbing the hill at the back, their windows lit or dark."""
    for i in range(22):
        x = 40 + i * 60 + rng.randint(-10, 10)
        base = HORIZON - 10 - int(90 * math.sin(i / 21 * math.pi)) + rng.randint(-8, 8)
        w, h = rng.randint(40, 56), rng.randint(40, 64)
        wall = WALL if lit else (70, 70, 95, 255)
        roof = ROOF if lit else (55, 45, 70, 255)
        d.rectangle((x, base - h, x + w, base), fill=wall, outline=OUTLINE)
        d.polygon([(x - 6, base - h), (x + w / 2, base - h - 26), (x + w + 6, base - h)], fill=roof,
                  outline=OUTLINE)
        window = (255, 215, 120, 255) if lit else (30, 30, 45, 255)
        d.rectangle((x + 10, base - h + 12, x + 22, base - h + 26), fill=window, outline=OUTLINE)


def ship(d, x, y, scale, sail):
    d.polygon([(x - 60 * scale, y), (x + 60 * scale, y), (x + 44 * scale, y + 22 * scale),
               (x - 44 * scale, y + 22 * scale)], fill=WOOD, outline=OUTLINE)
    d.line((x, y, x, y - 90 * scale), fill=OUTLINE, width=max(2, int(4 * scale)))
    d.polygon([(x + 3, y - 86 * scale), (x + 50 * scale, y - 20 * scale), (x + 3, y - 14 * scale)],
              fill=sail, outline=OUTLINE)


def lanterns(image, points, r):
    light = Image.new("RGBA", image.size, (0, 0, 0, 0))
    g = ImageDraw.Draw(light)
    for x, y in points:
        drawing.script("game").lantern(g, x, y, r)
    return Image.alpha_composite(image, light)


def night_sea(image):
    sea = gradient((25, 50, 95), (6, 10, 28), H - HORIZON)
    image.paste(sea, (0, HORIZON))
    return image


def page_lanterns():
    rng = random.Random(1)
    image = night_sea(gradient((10, 14, 40), (50, 45, 95)))
    d = ImageDraw.Draw(image)
    for _ in range(90):  # stars
        x, y = rng.randint(0, W), rng.randint(0, HORIZON - 200)
        d.ellipse((x, y, x + 2, y + 2), fill=(240, 235, 210, 255))
    d.ellipse((150, 60, 230, 140), fill=(245, 235, 200, 255))  # the moon, top left
    town(d, True, rng)
    ship(d, 380, HORIZON + 60, 1.2, (240, 230, 205, 255))
    ship(d, 900, HORIZON + 30, 0.8, (240, 230, 205, 255))
    image = lanterns(image, [(60 + i * 62, HORIZON + 24 + (i % 3) * 6) for i in range(21)], 11)
    image = lanterns(image, [(560, HORIZON + 150), (760, HORIZON + 170), (1160, HORIZON + 140)], 22)
    # the lights mirrored on the water
    glow = Image.new("RGBA", image.size, (0, 0, 0, 0))
    g = ImageDraw.Draw(glow)
    for i in range(21):
        x = 60 + i * 62
        g.line((x, HORIZON + 50, x, HORIZON + 150), fill=(250, 200, 100, 70), width=5)
    return Image.alpha_composite(image, glow.filter(ImageFilter.GaussianBlur(3)))


def ghost(scale):
    size = 96
    image = Image.new("RGBA", (size * SS, size * SS), (0, 0, 0, 0))
    drawing.script("achievements").ghost(ImageDraw.Draw(image))
    return image.resize((int(size * scale), int(size * scale)), Image.LANCZOS)


def page_mist():
    rng = random.Random(2)
    image = night_sea(gradient((20, 22, 35), (60, 65, 85)))
    d = ImageDraw.Draw(image)
    town(d, False, rng)
    ship(d, 300, HORIZON + 70, 1.2, (120, 120, 130, 255))
    # cold, dark lanterns along the quay
    for i in range(21):
        x, y = 60 + i * 62, HORIZON + 24 + (i % 3) * 6
        d.rounded_rectangle((x - 6, y - 9, x + 6, y + 9), radius=3, fill=(60, 60, 70, 255), outline=OUTLINE)
    mist = Image.new("RGBA", image.size, (0, 0, 0, 0))
    m = ImageDraw.Draw(mist)
    for _ in range(40):
        x, y = rng.randint(-100, W), rng.randint(HORIZON - 160, HORIZON + 200)
        m.ellipse((x, y, x + rng.randint(200, 420), y + rng.randint(50, 110)), fill=(200, 205, 220, 90))
    image = Image.alpha_composite(image, mist.filter(ImageFilter.GaussianBlur(18)))
    for x, y, scale in ((180, 260, 1.6), (420, 330, 1.2), (640, 240, 1.0), (1000, 300, 1.3)):
        figure = ghost(scale)
        image.alpha_composite(figure, (x, y))
    return image


def figure(d, x, y, shirt, hat):
    """One of the crew from behind, standing on the boat: body, head, hat."""
    d.rounded_rectangle((x - 14, y - 44, x + 14, y), radius=8, fill=shirt, outline=OUTLINE, width=2)
    d.ellipse((x - 11, y - 66, x + 11, y - 44), fill=SKIN, outline=OUTLINE, width=2)
    d.chord((x - 14, y - 74, x + 14, y - 52), 180, 360, fill=hat, outline=OUTLINE, width=2)


def page_landing():
    rng = random.Random(3)
    image = gradient((60, 80, 140), (245, 170, 120))
    sea = gradient((40, 90, 140), (15, 35, 70), H - HORIZON)
    image.paste(sea, (0, HORIZON))
    d = ImageDraw.Draw(image)
    d.ellipse((200, HORIZON - 80, 320, HORIZON + 40), fill=(255, 215, 140, 255))  # dawn, left
    image.paste(sea.crop((0, 0, W, 40)), (0, HORIZON))
    d = ImageDraw.Draw(image)
    town(d, False, rng)
    # the quiet pier from the right, the boat beside it
    d.polygon([(W, HORIZON + 120), (700, HORIZON + 200), (700, HORIZON + 226), (W, HORIZON + 150)],
              fill=WOOD, outline=OUTLINE)
    for x in range(740, W, 100):
        top = HORIZON + 200 - (x - 700) * 80 / (W - 700)
        d.rectangle((x, top, x + 14, top + 110), fill=(80, 50, 30, 255), outline=OUTLINE)
    d.polygon([(380, HORIZON + 190), (660, HORIZON + 190), (620, HORIZON + 240), (420, HORIZON + 240)],
              fill=WOOD, outline=OUTLINE, width=3)
    d.line((400, HORIZON + 200, 640, HORIZON + 200), fill=(160, 110, 65, 255), width=3)
    for x, shirt, hat in ((450, (70, 120, 200, 255), (220, 180, 60, 255)),
                          (520, (200, 80, 60, 255), (90, 60, 35, 255)),
                          (590, (80, 160, 80, 255), (220, 180, 60, 255))):
        figure(d, x, HORIZON + 192, shirt, hat)
    # one lantern lit again, held high by the last of the crew
    return lanterns(image, [(612, HORIZON + 100)], 14)


# ---- the chapters' pages: the intro's crew, palette and light, at its scale

CREW = (((70, 120, 200, 255), (220, 180, 60, 255)),
        ((200, 80, 60, 255), (90, 60, 35, 255)),
        ((80, 160, 80, 255), (220, 180, 60, 255)))
KEEPER = (200, 150, 40, 255)  # the lamp keeper's coat, as in his portrait
ROBE = (90, 60, 160, 255)     # the lantern wizard's
GIANT_CLOTHES, GIANT_SKIN = (100, 90, 70, 255), (150, 150, 120, 255)
GRASS, GRASS_DARK = (96, 150, 70, 255), (62, 104, 50, 255)
CLIFF = (128, 120, 112, 255)
STONE, STONE_DARK = (150, 138, 124, 255), (96, 86, 78, 255)
ICE, ICE_DARK = (205, 228, 242, 255), (140, 176, 206, 255)
THATCH = (215, 180, 90, 255)
TROUSERS = (70, 50, 35, 255)
FLAME, FLAME_CORE = (240, 130, 40, 255), (255, 225, 120, 255)
MIST = (200, 205, 220, 90)


def lighter(colour, amount):
    return tuple(min(255, int(c + (255 - c) * amount)) for c in colour[:3]) + (colour[3],)


def darker(colour, amount):
    return tuple(int(c * (1 - amount)) for c in colour[:3]) + (colour[3],)


def layer():
    return Image.new("RGBA", (W, H), (0, 0, 0, 0))


def over(image, top, blur=0):
    """The picture with `top` laid over it, softened by `blur` pixels."""
    if blur:
        top = top.filter(ImageFilter.GaussianBlur(blur))
    return Image.alpha_composite(image, top)


def ground(image, y, top, bottom):
    image.paste(gradient(top, bottom, H - y), (0, y))
    return ImageDraw.Draw(image)


def hills(d, base, height, colour, seed, step=16):
    """A rolling ridge whose foot is at `base`, lit along its top-left slopes."""
    rng = random.Random(seed)
    a, b = rng.random() * 6, rng.random() * 6
    ridge = [(x, base - height * (0.55 + 0.3 * math.sin(x / 190 + a) + 0.15 * math.sin(x / 70 + b)))
             for x in range(-step, W + 2 * step, step)]
    d.polygon([(-step, H), *ridge, (W + step, H)], fill=colour, outline=OUTLINE)
    for (x0, y0), (x1, y1) in zip(ridge, ridge[1:]):
        if y1 < y0:  # a slope that faces the light
            d.line((x0, y0 + 3, x1, y1 + 3), fill=lighter(colour, 0.25), width=4)


def mist_banks(image, seed, count, area, colour=MIST, blur=18, clip=None):
    """Banks of mist starting inside `area`; none of it outside `clip` when given."""
    rng = random.Random(seed)
    top = layer()
    m = ImageDraw.Draw(top)
    x0, y0, x1, y1 = area
    for _ in range(count):
        x, y = rng.randint(x0, x1), rng.randint(y0, y1)
        m.ellipse((x, y, x + rng.randint(180, 380), y + rng.randint(40, 100)), fill=colour)
    top = top.filter(ImageFilter.GaussianBlur(blur))
    if clip:
        inside = Image.new("L", (W, H), 0)
        ImageDraw.Draw(inside).rectangle(clip, fill=255)
        top.putalpha(ImageChops.multiply(top.getchannel("A"), inside))
    return over(image, top)


def limb(d, x, y, angle, length, colour, width=6):
    """An outlined arm from the shoulder (angle 0 straight down, pi straight up); its hand."""
    ex, ey = x + length * math.sin(angle), y + length * math.cos(angle)
    d.line((x, y, ex, ey), fill=OUTLINE, width=width + 3)
    d.line((x, y, ex, ey), fill=colour, width=width)
    d.ellipse((ex - 4, ey - 4, ex + 4, ey + 4), fill=SKIN, outline=OUTLINE)
    return ex, ey


def person(d, x, y, shirt, hat=None, arms=(-0.3, 0.3), k=1.0, beard=False):
    """A figure facing the viewer with its feet at (x, y), the crew's size at k = 1:
    legs, coat lit on its left, head with eyes, hat; arms at the given angles.
    Gives the two hands."""
    d.rectangle((x - 9 * k, y - 16 * k, x - 2 * k, y), fill=TROUSERS, outline=OUTLINE)
    d.rectangle((x + 2 * k, y - 16 * k, x + 9 * k, y), fill=TROUSERS, outline=OUTLINE)
    hands = [limb(d, x + side * 12 * k, y - 44 * k, angle, 26 * k, shirt, max(4, int(6 * k)))
             for side, angle in zip((-1, 1), arms)]
    d.rounded_rectangle((x - 14 * k, y - 50 * k, x + 14 * k, y - 12 * k), radius=8 * k, fill=shirt,
                        outline=OUTLINE, width=2)
    d.rounded_rectangle((x - 10 * k, y - 46 * k, x - 3 * k, y - 24 * k), radius=3 * k,
                        fill=lighter(shirt, 0.25))
    d.ellipse((x - 11 * k, y - 72 * k, x + 11 * k, y - 50 * k), fill=SKIN, outline=OUTLINE, width=2)
    for ex in (-5, 5):
        d.ellipse((x + (ex - 1.5) * k, y - 64 * k, x + (ex + 1.5) * k, y - 60 * k), fill=OUTLINE)
    if beard:
        d.chord((x - 11 * k, y - 66 * k, x + 11 * k, y - 40 * k), 0, 180, fill=(240, 240, 235, 255),
                outline=OUTLINE)
    if hat:
        d.chord((x - 14 * k, y - 80 * k, x + 14 * k, y - 58 * k), 180, 360, fill=hat, outline=OUTLINE,
                width=2)
    return hands


def crew_facing(d, x, y, gap=60, arms=(-0.3, 0.3)):
    for i, (shirt, hat) in enumerate(CREW):
        person(d, x + i * gap, y, shirt, hat, arms)


def crew_behind(d, x, y, gap=70):
    for i, (shirt, hat) in enumerate(CREW):
        figure(d, x + i * gap, y, shirt, hat)


def hut(d, x, y, w, h, lit=False, charred=False, wall=WALL, roof=THATCH):
    """A village hut standing on (x, y): walls, a thatched roof lit on its left."""
    d.rectangle((x - w / 2, y - h, x + w / 2, y), fill=wall, outline=OUTLINE, width=2)
    d.rectangle((x - w / 2 + 3, y - h + 3, x - w / 2 + w * 0.3, y - 3), fill=lighter(wall, 0.2))
    top = (x, y - h - h * 0.8)
    d.polygon([(x - w / 2 - 14, y - h), top, (x + w / 2 + 14, y - h)], fill=darker(roof, 0.15),
              outline=OUTLINE, width=2)
    d.polygon([(x - w / 2 - 12, y - h - 1), top, (x, y - h - 1)], fill=roof)
    d.rectangle((x - w * 0.12, y - h * 0.55, x + w * 0.12, y), fill=(80, 50, 30, 255), outline=OUTLINE)
    window = (255, 215, 120, 255) if lit else (40, 35, 45, 255)
    d.rectangle((x + w * 0.22, y - h * 0.7, x + w * 0.38, y - h * 0.45), fill=window, outline=OUTLINE)
    if charred:
        for i in range(5):
            sx = x + w * (0.05 + i * 0.1)
            d.line((sx, y - h - h * 0.55 + i * 8, sx + 12, y - h - 4), fill=(50, 40, 35, 255), width=5)


def smoke(image, x, y, puffs, colour=(230, 225, 220, 110)):
    top = layer()
    m = ImageDraw.Draw(top)
    for i in range(puffs):
        r = 12 + i * 6
        cx, cy = x + i * 14 + math.sin(i) * 8, y - i * 34
        m.ellipse((cx - r, cy - r, cx + r, cy + r), fill=colour)
    return over(image, top, 4)


def sun(image, x, y, r, colour):
    top = layer()
    g = ImageDraw.Draw(top)
    for k in range(5, 0, -1):
        rk = r * (1 + k * 0.4)
        g.ellipse((x - rk, y - rk, x + rk, y + rk), fill=colour[:3] + (24,))
    top = top.filter(ImageFilter.GaussianBlur(r / 2))
    ImageDraw.Draw(top).ellipse((x - r, y - r, x + r, y + r), fill=colour)
    return over(image, top)


def glow(image, x, y, r, colour):
    top = layer()
    ImageDraw.Draw(top).ellipse((x - r, y - r, x + r, y + r), fill=colour)
    return over(image, top, r / 3)


def held_lantern(image, hand, r=10):
    return lanterns(image, [(hand[0], hand[1] + r * 2.2)], r)


def stars(d, rng, count, bottom):
    for _ in range(count):
        x, y = rng.randint(0, W), rng.randint(0, bottom)
        d.ellipse((x, y, x + 2, y + 2), fill=(240, 235, 210, 255))


def page_keeper():
    """Dusk at the saved hut: the lamp keeper lifts his lantern to the crew and
    points inland, where the mist lies on the hills."""
    image = gradient((70, 60, 120), (245, 165, 115))
    image = sun(image, 170, 330, 46, (255, 220, 150, 255))
    d = ImageDraw.Draw(image)
    hills(d, 470, 150, (110, 110, 130, 255), 4)
    image = mist_banks(image, 5, 14, (700, 240, W, 420), (215, 215, 230, 150), 16)
    d = ground(image, 450, (120, 165, 80), (60, 100, 50))
    d.polygon([(0, 450), (W, 440), (W, 470), (0, 476)], fill=(135, 180, 92, 255))  # the lit ridge
    hut(d, 360, 570, 200, 120, lit=True, charred=True)
    image = smoke(image, 410, 340, 5, (90, 85, 85, 90))
    d = ImageDraw.Draw(image)
    for x in (150, 560):  # palms beside the hut
        palm(d, x, 590, 1.0)
    hands = person(d, 680, 600, KEEPER, (120, 80, 40, 255), arms=(-2.8, 2.1), beard=True)
    crew_facing(d, 860, 604, arms=(-0.35, 0.35))
    return held_lantern(image, hands[0], 12)


def palm(d, x, y, k):
    d.line((x, y, x + 18 * k, y - 150 * k), fill=OUTLINE, width=int(13 * k))
    d.line((x, y, x + 18 * k, y - 150 * k), fill=WOOD, width=int(9 * k))
    top = (x + 18 * k, y - 150 * k)
    for angle in (-2.6, -1.9, -1.2, 1.2, 1.9, 2.6):
        tip = (top[0] + 70 * k * math.sin(angle), top[1] + 30 * k * math.cos(angle) + 24 * k)
        mid = ((top[0] + tip[0]) / 2, min(top[1], tip[1]) - 14 * k)
        d.polygon([top, mid, tip, ((top[0] + tip[0]) / 2, (top[1] + tip[1]) / 2 + 6 * k)],
                  fill=GRASS if angle < 0 else GRASS_DARK, outline=OUTLINE)


def cliff(d, points, top_y):
    d.polygon(points, fill=CLIFF, outline=OUTLINE, width=3)
    xs = [p[0] for p in points]
    d.rectangle((min(xs) + 2, top_y - 14, max(xs) - 2, top_y), fill=GRASS, outline=OUTLINE)
    d.line((min(xs) + 4, top_y - 12, max(xs) - 4, top_y - 12), fill=lighter(GRASS, 0.3), width=3)


def giant(d, x, top):
    """The bridge giant from the waist up in the gorge, lifting a beam."""
    d.rounded_rectangle((x - 110, top + 150, x + 110, H + 40), radius=50, fill=GIANT_CLOTHES,
                        outline=OUTLINE, width=4)
    d.rounded_rectangle((x - 90, top + 170, x - 40, top + 330), radius=20, fill=lighter(GIANT_CLOTHES, 0.2))
    for side in (-1, 1):  # the arms raised to the beam
        d.line((x + side * 95, top + 180, x + side * 150, top + 40), fill=OUTLINE, width=42)
        d.line((x + side * 95, top + 180, x + side * 150, top + 40), fill=GIANT_SKIN, width=34)
    d.rectangle((x - 200, top + 6, x + 200, top + 34), fill=WOOD, outline=OUTLINE, width=3)
    d.line((x - 196, top + 12, x + 196, top + 12), fill=lighter(WOOD, 0.3), width=3)
    d.ellipse((x - 70, top + 40, x + 70, top + 175), fill=GIANT_SKIN, outline=OUTLINE, width=4)
    d.ellipse((x - 55, top + 52, x - 5, top + 100), fill=lighter(GIANT_SKIN, 0.2))
    for ex in (-25, 25):
        d.ellipse((x + ex - 7, top + 95, x + ex + 7, top + 112), fill=OUTLINE)
    d.arc((x - 30, top + 115, x + 30, top + 150), 20, 160, fill=OUTLINE, width=4)
    d.chord((x - 72, top + 30, x + 72, top + 110), 180, 360, fill=(70, 60, 40, 255), outline=OUTLINE,
            width=3)


def page_bridge():
    """Morning at the gorge: the giant lays the last beam and the crew crosses
    towards the misty heartland (wider than a narrow view)."""
    image = gradient((120, 170, 220), (235, 220, 180))
    image = sun(image, 120, 90, 40, (255, 240, 190, 255))
    d = ImageDraw.Draw(image)
    hills(d, 420, 130, (120, 125, 140, 255), 6)
    image = mist_banks(image, 7, 16, (820, 220, W, 400), (220, 222, 232, 170), 14)
    d = ImageDraw.Draw(image)
    d.rectangle((0, 600, W, H), fill=(50, 100, 150, 255))  # the river deep below
    giant(d, 830, 210)  # behind the bridge, in the gorge
    cliff(d, [(-5, 400), (420, 400), (470, 520), (430, H + 5), (-5, H + 5)], 400)
    cliff(d, [(1000, 400), (W + 5, 400), (W + 5, H + 5), (980, H + 5), (960, 540)], 400)
    d.line((420, 402, 470, 520), fill=lighter(CLIFF, 0.35), width=4)
    for y in (470, 540):  # the rock's layers
        d.line((0, y, 430, y + 12), fill=darker(CLIFF, 0.2), width=3)
        d.line((980, y + 10, W, y), fill=darker(CLIFF, 0.2), width=3)
    for x in range(420, 740, 26):  # the planks laid so far; the giant holds the last
        d.rectangle((x, 392, x + 22, 404), fill=WOOD, outline=OUTLINE)
        d.line((x + 2, 394, x + 20, 394), fill=lighter(WOOD, 0.3))
    d.line((420, 366, 740, 374), fill=OUTLINE, width=3)  # the hand rope
    for x in (420, 580, 740):
        d.line((x, 366, x, 394), fill=OUTLINE, width=3)
    for i, (shirt, hat) in enumerate(CREW):
        figure(d, 520 + i * 64, 394, shirt, hat)
    d.line((660, 394, 672, 286), fill=OUTLINE, width=4)  # a lantern on a pole at the front
    return lanterns(image, [(676, 300)], 12)


def page_watcher():
    """Night in the grey hills: the ghost leader on a crest watches the crew's
    small light far away in the valley."""
    rng = random.Random(8)
    image = gradient((18, 20, 34), (58, 62, 84))
    d = ImageDraw.Draw(image)
    stars(d, rng, 60, 200)
    hills(d, 520, 200, (48, 52, 70, 255), 9)
    image = mist_banks(image, 10, 30, (-100, 300, W, 560), (190, 195, 215, 80), 20)
    d = ImageDraw.Draw(image)
    hills(d, 680, 160, (36, 38, 54, 255), 11)
    image = glow(image, 260, 520, 40, (255, 200, 100, 120))
    image = lanterns(image, [(260, 520)], 8)  # the crew's lantern, far off
    image = glow(image, 1000, 300, 170, (150, 170, 230, 70))
    for x, y, scale in ((900, 230, 2.4), (760, 330, 1.1), (1180, 340, 1.2), (1240, 230, 0.8)):
        image.alpha_composite(ghost(scale), (x, y))
    return mist_banks(image, 12, 10, (600, 420, W, 560), (190, 195, 215, 90), 16)


def column(d, x, top, bottom, lamp):
    d.rectangle((x - 26, top, x + 26, bottom), fill=STONE, outline=OUTLINE, width=3)
    d.rectangle((x - 22, top + 4, x - 8, bottom - 4), fill=lighter(STONE, 0.3))
    d.rectangle((x - 36, top - 18, x + 36, top), fill=STONE_DARK, outline=OUTLINE, width=3)
    d.rectangle((x - 36, bottom, x + 36, bottom + 16), fill=STONE_DARK, outline=OUTLINE, width=3)
    d.ellipse((x - 14, top - 44, x + 14, top - 18), fill=lamp, outline=OUTLINE, width=2)


def great_lantern(d, x, y, r, cracked):
    """The great lantern of the storm isles on its stand; its crack zigzags down."""
    d.rectangle((x - r * 0.25, y + r, x + r * 0.25, y + r * 2.4), fill=STONE_DARK, outline=OUTLINE)
    d.rounded_rectangle((x - r * 0.7, y - r, x + r * 0.7, y + r), radius=r / 3, fill=(250, 215, 130, 255),
                        outline=OUTLINE, width=max(2, int(r / 8)))
    d.polygon([(x - r * 0.9, y - r), (x, y - r * 1.7), (x + r * 0.9, y - r)], fill=ROOF, outline=OUTLINE)
    d.ellipse((x - r * 0.4, y - r * 0.6, x - r * 0.05, y - r * 0.1), fill=(255, 250, 225, 255))
    if cracked:
        d.line((x + r * 0.1, y - r, x - r * 0.2, y - r * 0.3, x + r * 0.25, y + r * 0.2, x - r * 0.1, y + r),
               fill=OUTLINE, width=max(2, int(r / 6)))


def page_painting():
    """Behind the four-lamp doors: the crew before a painting of the great
    lantern cracked by the storm, the mist pouring out of the crack."""
    image = gradient((112, 102, 92), (70, 62, 58))
    d = ground(image, 560, (120, 100, 80), (80, 64, 50))
    for x in (150, 330, 1036, 1216):
        column(d, x, 180, 540, (255, 215, 120, 255))
    for x, face in ((60, -1), (1306, 1)):  # the door leaves swung open
        d.polygon([(x, 150), (x + face * -40, 120), (x + face * -40, 590), (x, 560)], fill=WOOD,
                  outline=OUTLINE, width=3)
    # The painting in its gold frame; sea, island, storm, the lantern and its mist.
    d.rectangle((424, 104, 942, 480), fill=(215, 170, 70, 255), outline=OUTLINE, width=4)
    art = gradient((60, 60, 80), (150, 140, 150), 340).crop((0, 0, 486, 340))
    image.paste(art, (440, 120))
    d = ImageDraw.Draw(image)
    d.rectangle((440, 350, 925, 460), fill=(40, 80, 120, 255))
    d.polygon([(520, 352), (640, 250), (760, 260), (860, 352)], fill=GRASS_DARK, outline=OUTLINE)
    great_lantern(d, 690, 205, 24, True)
    d.line((610, 120, 580, 170, 610, 175, 570, 230), fill=(255, 240, 160, 255), width=4)
    d.ellipse((470, 120, 700, 170), fill=(60, 60, 75, 255))
    image = mist_banks(image, 13, 12, (600, 200, 880, 420), (220, 222, 235, 150), 8, (440, 120, 925, 460))
    image = lanterns(image, [(150, 150), (330, 150), (1036, 150), (1216, 150)], 10)
    shaft = layer()  # daylight from a high window at the top left
    ImageDraw.Draw(shaft).polygon([(0, 0), (220, 0), (760, 560), (420, 560)], fill=(255, 240, 200, 40))
    image = over(image, shaft, 12)
    d = ImageDraw.Draw(image)
    crew_behind(d, 600, 610, 80)
    return image


def bunting(d, x0, y0, x1, y1, sag):
    colours = ((190, 60, 50, 255), (215, 170, 70, 255), (70, 120, 180, 255))
    points = [(x0 + (x1 - x0) * t / 12, y0 + (y1 - y0) * t / 12 + sag * math.sin(math.pi * t / 12))
              for t in range(13)]
    d.line(points, fill=OUTLINE, width=2)
    for i, (px, py) in enumerate(points[:-1]):
        d.polygon([(px, py), (px + 14, py), (px + 7, py + 18)], fill=colours[i % 3], outline=OUTLINE)
    return points


def bonfire(image, x, y):
    d = ImageDraw.Draw(image)
    for angle in (-0.5, 0.5):
        d.line((x - 40 * math.cos(angle), y, x + 40 * math.cos(angle), y - 16 * math.sin(angle)),
               fill=OUTLINE, width=12)
    image = glow(image, x, y - 40, 150, (255, 180, 90, 90))
    d = ImageDraw.Draw(image)
    d.polygon([(x - 34, y), (x - 20, y - 60), (x - 6, y - 30), (x + 4, y - 90), (x + 16, y - 36),
               (x + 26, y - 64), (x + 36, y)], fill=FLAME, outline=OUTLINE)
    d.polygon([(x - 16, y), (x - 4, y - 44), (x + 6, y - 22), (x + 16, y)], fill=FLAME_CORE)
    return image


def page_festival():
    """The heartland's first bright night: huts, bunting, a bonfire and dancers,
    while the mist drifts off, cold and blue, to the west (wider than a narrow view)."""
    rng = random.Random(14)
    image = gradient((25, 30, 70), (90, 70, 120))
    d = ImageDraw.Draw(image)
    stars(d, rng, 70, 260)
    d.ellipse((140, 60, 210, 130), fill=(245, 235, 200, 255))
    hills(d, 440, 140, (40, 62, 56, 255), 15)
    image = mist_banks(image, 16, 12, (980, 250, W + 100, 430), (150, 190, 235, 120), 16)
    for x, y, scale in ((1180, 300, 0.7), (1270, 340, 0.5)):
        fading = ghost(scale)
        fading.putalpha(fading.getchannel("A").point(lambda a: a // 2))
        image.alpha_composite(fading, (x, y))
    d = ground(image, 430, (70, 100, 60), (36, 56, 40))
    for x, h in ((160, 100), (330, 120), (960, 110), (1130, 96)):
        hut(d, x, 500, h * 1.3, h, lit=True)
    points = bunting(d, 160, 340, 1130, 340, 60)
    image = lanterns(image, [points[i] for i in (2, 5, 8, 11)], 8)
    image = bonfire(image, 650, 560)
    d = ImageDraw.Draw(image)
    for i, (x, y) in enumerate(((470, 590), (540, 610), (770, 610), (840, 590), (420, 540), (880, 540))):
        villager = ((190, 60, 50, 255), None) if i % 2 else ((120, 80, 140, 255), None)
        shirt, hat = CREW[i] if i < 3 else villager
        person(d, x, y, shirt, hat, arms=(-2.6, 2.6) if i % 2 else (-2.2, 0.4))
    return image


def page_blast():
    """One charge and the frozen gate bursts open; the crew ducks behind a rock."""
    rng = random.Random(17)
    image = gradient((165, 198, 230), (232, 240, 250))
    image = sun(image, 160, 110, 44, (255, 250, 225, 255))
    d = ImageDraw.Draw(image)
    hills(d, 440, 120, (190, 210, 230, 255), 18)
    d = ground(image, 450, (238, 243, 248), (196, 212, 228))
    # The ice cliff and its gate.
    d.polygon([(720, 460), (790, 170), (900, 120), (1366, 100), (1366, 560), (720, 580)], fill=ICE,
              outline=OUTLINE, width=3)
    for x0, x1 in ((800, 870), (1010, 1120), (1200, 1300)):
        d.polygon([(x0, 160), (x1, 130), (x1 - 30, 420)], fill=ICE_DARK)
        d.line((x0 + 4, 164, x1 - 30, 418), fill=(240, 248, 255, 255), width=3)
    d.polygon([(940, 560), (940, 300), (1060, 240), (1180, 300), (1180, 560)], fill=STONE_DARK,
              outline=OUTLINE, width=4)
    d.polygon([(970, 560), (970, 320), (1060, 274), (1150, 320), (1150, 560)], fill=(30, 25, 30, 255))
    burst = layer()
    b = ImageDraw.Draw(burst)
    rays = []
    for i in range(24):  # a star of long and short rays round the gate
        a, r = i * math.pi / 12, 260 if i % 2 else 120
        rays.append((1060 + r * math.cos(a), 430 + r * 0.8 * math.sin(a)))
    b.polygon(rays, fill=(255, 200, 90, 200))
    b.ellipse((960, 350, 1160, 510), fill=(255, 240, 180, 255))
    image = over(image, burst, 3)
    d = ImageDraw.Draw(image)
    for _ in range(14):  # the door's planks and ice flying out
        x, y, a = rng.randint(760, 1330), rng.randint(160, 560), rng.random() * math.pi
        dx, dy = 22 * math.cos(a), 22 * math.sin(a)
        d.line((x - dx, y - dy, x + dx, y + dy), fill=OUTLINE, width=12)
        d.line((x - dx, y - dy, x + dx, y + dy), fill=WOOD if rng.random() < 0.6 else ICE, width=8)
    crew_facing(d, 230, 566, arms=(-2.6, 2.6))  # hands up behind the rock
    d.polygon([(150, 610), (190, 540), (300, 520), (400, 545), (430, 612)], fill=CLIFF, outline=OUTLINE,
              width=3)
    d.polygon([(190, 545), (300, 525), (320, 545), (210, 565)], fill=lighter(CLIFF, 0.35))
    d.line((440, 600, 940, 520), fill=OUTLINE, width=3)  # the burnt fuse
    return image


def ice_block(image, box):
    top = layer()
    g = ImageDraw.Draw(top)
    g.rounded_rectangle(box, radius=14, fill=(190, 225, 245, 120), outline=(240, 250, 255, 200), width=4)
    g.line((box[0] + 16, box[1] + 20, box[0] + 40, box[3] - 30), fill=(250, 255, 255, 160), width=6)
    return over(image, top)


def wizard(d, x, y):
    """The lantern wizard standing at (x, y): long robe, white beard, starred hat;
    the staff in his left hand, his right arm pointing. Gives the staff's tip."""
    d.polygon([(x - 40, y), (x - 20, y - 110), (x + 20, y - 110), (x + 40, y)], fill=ROBE, outline=OUTLINE,
              width=3)
    d.polygon([(x - 34, y - 4), (x - 18, y - 104), (x - 6, y - 104), (x - 16, y - 4)],
              fill=lighter(ROBE, 0.25))
    limb(d, x + 16, y - 96, 2.0, 44, ROBE, 8)
    d.line((x - 40, y + 2, x - 30, y - 170), fill=OUTLINE, width=9)
    d.line((x - 40, y + 2, x - 30, y - 170), fill=WOOD, width=5)
    limb(d, x - 14, y - 96, -1.2, 20, ROBE, 8)
    d.ellipse((x - 15, y - 138, x + 15, y - 108), fill=SKIN, outline=OUTLINE, width=2)
    d.polygon([(x - 14, y - 118), (x + 14, y - 118), (x, y - 70)], fill=(240, 240, 235, 255), outline=OUTLINE)
    for ex in (-6, 6):
        d.ellipse((x + ex - 2, y - 127, x + ex + 2, y - 122), fill=OUTLINE)
    d.polygon([(x - 26, y - 130), (x + 6, y - 200), (x + 26, y - 130)], fill=ROBE, outline=OUTLINE, width=2)
    for sx, sy in ((x - 6, y - 150), (x + 8, y - 168)):
        d.ellipse((sx - 3, sy - 3, sx + 3, sy + 3), fill=(250, 220, 140, 255))
    return x - 30, y - 170


def page_wizard():
    """In the thawing storehouse the lantern wizard wakes from the ice and points
    to the storm isles through the round window (wider than a narrow view)."""
    image = gradient((120, 90, 70), (66, 48, 38))
    d = ground(image, 560, (110, 80, 55), (70, 50, 36))
    for x in range(0, W, 120):  # the beams of the walls
        d.rectangle((x, 0, x + 14, 560), fill=(90, 60, 40, 255), outline=OUTLINE)
    # The round window: the storm isles under dark clouds and lightning.
    d.ellipse((880, 120, 1200, 440), fill=(215, 170, 70, 255), outline=OUTLINE, width=4)
    view = gradient((40, 40, 60), (90, 90, 110), 290).crop((0, 0, 290, 290))
    mask = Image.new("L", (290, 290), 0)
    ImageDraw.Draw(mask).ellipse((0, 0, 289, 289), fill=255)
    image.paste(view, (895, 135), mask)
    d = ImageDraw.Draw(image)
    d.chord((895, 135, 1185, 425), 20, 160, fill=(40, 80, 120, 255))
    d.polygon([(960, 370), (1030, 300), (1090, 310), (1130, 370)], fill=GRASS_DARK, outline=OUTLINE)
    great_lantern(d, 1050, 272, 14, True)
    d.ellipse((930, 150, 1150, 230), fill=(55, 55, 70, 255))
    d.line((1000, 225, 980, 260, 1000, 262, 985, 300), fill=(255, 240, 160, 255), width=3)
    image = glow(image, 560, 300, 300, (255, 200, 120, 60))
    image = ice_block(image, (470, 400, 660, 620))
    d = ImageDraw.Draw(image)
    tip = wizard(d, 565, 600)
    for x in (480, 530, 610, 650):  # melt water dripping
        d.ellipse((x, 630, x + 8, 642), fill=(150, 200, 235, 255), outline=OUTLINE)
    crew_facing(d, 160, 604, arms=(-0.3, 0.3))
    image = lanterns(image, [(140, 470)], 12)
    d = ImageDraw.Draw(image)
    d.ellipse((tip[0] - 9, tip[1] - 9, tip[0] + 9, tip[1] + 9), fill=(110, 110, 130, 255), outline=OUTLINE)
    return image


def miru(scale, alpha):
    """A Miru: a small round mist creature with big eyes, at the given opacity."""
    size = int(60 * scale)
    image = Image.new("RGBA", (60 * SS, 60 * SS), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    d.ellipse(s(6, 14, 54, 58), fill=(200, 190, 230, 255), outline=OUTLINE, width=2 * SS)
    d.ellipse(s(12, 18, 34, 36), fill=(230, 225, 250, 255))
    for ex in (22, 38):
        d.ellipse(s(ex - 5, 28, ex + 5, 40), fill=OUTLINE)
        d.ellipse(s(ex - 3, 29, ex, 33), fill=(255, 255, 255, 255))
    for ex in (14, 46):
        d.polygon(s(ex - 6, 20, ex, 4, ex + 6, 18), fill=(200, 190, 230, 255), outline=OUTLINE)
    image = image.resize((size, size), Image.LANCZOS)
    image.putalpha(image.getchannel("A").point(lambda a: a * alpha // 255))
    return image


def page_cave():
    """The cave under the great lantern: the staff's beam bursts among the Miru,
    who fade into sparks, and the lantern's crack closes."""
    rng = random.Random(19)
    image = gradient((38, 32, 44), (16, 13, 22))
    d = ImageDraw.Draw(image)
    d.polygon([(0, 0), (W, 0), (W, 90), (1100, 150), (900, 80), (700, 170), (480, 90), (250, 160), (0, 110)],
              fill=(70, 62, 60, 255), outline=OUTLINE, width=3)
    d.polygon([(0, 110), (120, 300), (80, 620), (0, 640)], fill=(60, 54, 52, 255), outline=OUTLINE, width=3)
    d.polygon([(W, 90), (1250, 330), (1300, 620), (W, 640)], fill=(60, 54, 52, 255), outline=OUTLINE, width=3)
    d = ground(image, 600, (70, 62, 60), (40, 36, 36))
    image = glow(image, 700, 190, 140, (255, 210, 130, 110))
    d = ImageDraw.Draw(image)
    great_lantern(d, 700, 200, 34, False)
    d.line((704, 166, 696, 190), fill=(250, 235, 180, 255), width=3)  # the crack, healing
    tip = wizard(d, 300, 600)
    beam = layer()
    g = ImageDraw.Draw(beam)
    g.polygon([tip, (1080, 330), (1080, 470)], fill=(255, 250, 200, 150))
    g.line((tip, (1080, 400)), fill=(255, 255, 240, 255), width=10)
    image = over(image, beam, 6)
    image = glow(image, tip[0], tip[1], 60, (255, 250, 210, 200))
    for x, y, scale, alpha in ((820, 420, 1.2, 255), (930, 360, 1.0, 170), (1000, 470, 1.3, 120),
                               (1120, 380, 0.9, 70), (1180, 480, 1.1, 200)):
        image.alpha_composite(miru(scale, alpha), (x, y))
    sparks = layer()
    g = ImageDraw.Draw(sparks)
    for _ in range(60):
        x, y = rng.randint(820, 1240), rng.randint(300, 560)
        g.ellipse((x - 3, y - 3, x + 3, y + 3), fill=(255, 245, 200, rng.randint(120, 255)))
    image = over(image, sparks, 1)
    d = ImageDraw.Draw(image)
    crew_facing(d, 120, 606, 55, arms=(-0.3, 0.3))
    return image


def fireworks(image, bursts):
    top = layer()
    g = ImageDraw.Draw(top)
    for x, y, r, colour in bursts:
        for i in range(16):
            a = i * math.pi / 8
            c, s_ = math.cos(a), math.sin(a)
            g.line((x + r * 0.3 * c, y + r * 0.3 * s_, x + r * c, y + r * s_), fill=colour, width=3)
    return over(image, top, 1)


def page_harbour_lit():
    """The harbour of Orvu shines with its thousand lanterns again; the ships come
    home, the great lantern burns on its far hill (wider than a narrow view)."""
    rng = random.Random(20)
    image = night_sea(gradient((10, 14, 40), (50, 45, 95)))
    d = ImageDraw.Draw(image)
    stars(d, rng, 90, HORIZON - 200)
    d.ellipse((150, 60, 230, 140), fill=(245, 235, 200, 255))
    d.polygon([(1080, HORIZON), (1200, 250), (1300, 260), (1366, HORIZON)], fill=(40, 50, 60, 255),
              outline=OUTLINE)
    image = glow(image, 1240, 225, 80, (255, 210, 130, 140))
    d = ImageDraw.Draw(image)
    great_lantern(d, 1240, 225, 16, False)
    town(d, True, rng)
    for x, y, k in ((260, HORIZON + 70, 1.2), (620, HORIZON + 40, 0.8), (900, HORIZON + 110, 1.4),
                    (1180, HORIZON + 50, 0.9)):
        ship(d, x, y, k, (240, 230, 205, 255))
    image = lanterns(image, [(60 + i * 62, HORIZON + 24 + (i % 3) * 6) for i in range(21)], 11)
    image = lanterns(image, [(260, HORIZON - 30), (900, HORIZON - 20)], 12)
    image = fireworks(image, [(420, 120, 60, (255, 210, 120, 255)), (760, 90, 70, (240, 120, 120, 255)),
                              (1000, 150, 50, (150, 220, 255, 255))])
    reflection = layer()
    g = ImageDraw.Draw(reflection)
    for i in range(21):
        x = 60 + i * 62
        g.line((x, HORIZON + 50, x, HORIZON + 150), fill=(250, 200, 100, 70), width=5)
    return over(image, reflection, 3)


def page_farewell():
    """Dawn at the pier: the town waves, the lamp keeper lights a lantern on its
    post, and the crew's boat sails out."""
    rng = random.Random(21)
    image = gradient((60, 80, 140), (245, 170, 120))
    image = sun(image, 220, HORIZON - 30, 50, (255, 215, 140, 255))
    sea = gradient((40, 90, 140), (15, 35, 70), H - HORIZON)
    image.paste(sea, (0, HORIZON))
    d = ImageDraw.Draw(image)
    town(d, True, rng)
    d.polygon([(W, HORIZON + 120), (700, HORIZON + 170), (700, HORIZON + 196), (W, HORIZON + 150)],
              fill=WOOD, outline=OUTLINE)
    for x in range(740, W, 100):
        top = HORIZON + 170 - (x - 700) * 50 / (W - 700)
        d.rectangle((x, top, x + 14, top + 110), fill=(80, 50, 30, 255), outline=OUTLINE)
    d.line((730, HORIZON + 172, 730, HORIZON + 60), fill=OUTLINE, width=8)  # the lantern post
    d.line((730, HORIZON + 60, 760, HORIZON + 60), fill=OUTLINE, width=6)
    for i, x in enumerate((900, 980, 1060, 1140, 1220)):
        top = HORIZON + 170 - (x - 700) * 50 / (W - 700)
        shirt = ((150, 60, 40, 255), (60, 110, 170, 255), (120, 70, 140, 255), (40, 150, 150, 255),
                 (160, 40, 40, 255))[i]
        person(d, x, top, shirt, None, arms=(-2.7, 0.3) if i % 2 else (-0.3, 2.7))
    hands = person(d, 800, HORIZON + 168, KEEPER, (120, 80, 40, 255), arms=(-0.3, 2.5), beard=True)
    ship(d, 340, HORIZON + 140, 1.3, (240, 230, 205, 255))
    d = ImageDraw.Draw(image)
    crew_behind(d, 290, HORIZON + 140, 50)
    image = lanterns(image, [(760, HORIZON + 84)], 12)
    image = glow(image, hands[1][0], hands[1][1], 10, (255, 220, 140, 200))
    return image


def pictures():
    return {"lvl00_1": page_lanterns(), "lvl00_2": page_mist(), "lvl00_3": page_landing(),
            "lvl10_1": page_keeper(), "lvl10_2": page_bridge(), "lvl10_3": page_watcher(),
            "lvl20_1": page_painting(), "lvl20_2": page_festival(),
            "lvl30_1": page_blast(), "lvl30_2": page_wizard(),
            "lvl40_1": page_cave(), "lvl40_2": page_harbour_lit(), "lvl40_3": page_farewell()}


if __name__ == "__main__":
    sys.exit(drawing.main(pictures))
