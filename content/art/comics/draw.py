#!/usr/bin/python3
"""Draws the comics' pictures, each 1366 x 768 in an atlas of its own
("comics/<name>").

  draw.py OUTPUT_FOLDER    writes the intro's pages: "lvl00_1" the harbour of a
                           thousand lanterns at night, "lvl00_2" the sea mist and
                           its ghosts in the dark harbour (wider than a narrow view:
                           its camera looks at the left), "lvl00_3" the small crew
                           landing at the quiet pier at dawn

The harbour is the menu's (game/draw.py), the ghosts the achievements' shape: one
look for the whole game. Light from the top-left. The bottom 150 pixels carry the
caption's band, so nothing there must be read.
"""

import math
import os
import random
import sys

from PIL import Image, ImageDraw, ImageFilter

sys.dont_write_bytecode = True  # keep the source tree free of caches
ART = os.path.dirname(os.path.dirname(os.path.realpath(__file__)))
sys.path.insert(0, ART)
from drawing import SS  # noqa: E402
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


def pictures():
    return {"lvl00_1": page_lanterns(), "lvl00_2": page_mist(), "lvl00_3": page_landing()}


if __name__ == "__main__":
    sys.exit(drawing.main(pictures))
