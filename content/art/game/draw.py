#!/usr/bin/python3
"""Draws the game's full pictures: the two start-up logos, the main menu's harbour
at dusk, the more-games picture in English and German, and the program icon.

  draw.py OUTPUT_FOLDER    writes logo_studio (1366 x 768), logo_engine (640 x 360),
                           menu_background (1366 x 768), pmg_banner and
                           pmg_banner_DE (800 x 600), icon (256 x 256) (.png)

One palette with the rest of the art: navy and lantern gold, light from the top left.
"""

import math
import os
import sys

from PIL import Image, ImageDraw, ImageFilter, ImageFont

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.realpath(__file__))))
import drawing  # noqa: E402

FONTS = "/usr/share/fonts/truetype/dejavu/"
NAVY = (20, 30, 70)
DEEP = (8, 12, 32)
SEA = (25, 60, 110)
GOLD = (215, 170, 70)
WARM = (250, 215, 130)
PARCHMENT = (245, 232, 200)
OUTLINE = (35, 25, 20)
WOOD = (110, 70, 40)


def font(size, bold=True, serif=False):
    name = ("DejaVuSerif" if serif else "DejaVuSans") + ("-Bold" if bold else "") + ".ttf"
    return ImageFont.truetype(FONTS + name, size)


def vertical_gradient(size, top, bottom):
    w, h = size
    image = Image.new("RGB", size)
    d = ImageDraw.Draw(image)
    for y in range(h):
        t = y / max(1, h - 1)
        d.line((0, y, w, y), fill=tuple(round(a + (b - a) * t) for a, b in zip(top, bottom)))
    return image


def centred_text(d, centre, text, face, fill, shadow=True):
    box = d.textbbox((0, 0), text, font=face)
    x = centre[0] - (box[2] - box[0]) / 2 - box[0]
    y = centre[1] - (box[3] - box[1]) / 2 - box[1]
    if shadow:  # light from the top left: the shadow falls to the bottom right
        d.text((x + 3, y + 3), text, font=face, fill=(0, 0, 0, 140))
    d.text((x, y), text, font=face, fill=fill)


def lantern(d, x, y, r):
    """A hanging lantern with its glow, centred at x, y."""
    for k in range(6, 0, -1):
        a = 18 * (7 - k)
        d.ellipse((x - r * k * 0.6, y - r * k * 0.6, x + r * k * 0.6, y + r * k * 0.6),
                  fill=(250, 200, 100, a // 3))
    d.line((x, y - r * 2.2, x, y - r), fill=OUTLINE + (255,), width=max(1, r // 5))
    d.rounded_rectangle((x - r * 0.7, y - r, x + r * 0.7, y + r), radius=r // 3,
                        fill=WARM + (255,), outline=OUTLINE + (255,), width=max(1, r // 6))
    d.ellipse((x - r * 0.35, y - r * 0.6, x, y - r * 0.1), fill=(255, 250, 225, 255))


def logo_studio():
    w, h = 1366, 768
    image = vertical_gradient((w, h), NAVY, DEEP).convert("RGBA")
    layer = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    lantern(d, w // 2, 300, 60)
    image = Image.alpha_composite(image, layer)
    layer = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    centred_text(d, (w // 2, 500), "HAVREL INTERACTIVE", font(72, serif=True), GOLD + (255,))
    centred_text(d, (w // 2, 580), "games from the lantern coast", font(30, bold=False),
                 PARCHMENT + (220,))
    return Image.alpha_composite(image, layer)


def logo_engine():
    w, h = 640, 360
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    d.rounded_rectangle((8, 8, w - 9, h - 9), radius=36, fill=PARCHMENT + (255,),
                        outline=OUTLINE + (255,), width=6)
    d.rounded_rectangle((22, 22, w - 23, h - 23), radius=28, outline=GOLD + (255,), width=3)
    # A compass rose: the engine's mark.
    cx, cy, r = w // 2, 140, 70
    for k in range(8):
        a = k * math.pi / 4
        length = r if k % 2 == 0 else r * 0.55
        tip = (cx + math.sin(a) * length, cy - math.cos(a) * length)
        left = (cx + math.sin(a - 0.35) * r * 0.22, cy - math.cos(a - 0.35) * r * 0.22)
        right = (cx + math.sin(a + 0.35) * r * 0.22, cy - math.cos(a + 0.35) * r * 0.22)
        d.polygon([tip, left, (cx, cy), right], fill=(NAVY if k % 2 == 0 else SEA) + (255,),
                  outline=OUTLINE + (255,))
    d.ellipse((cx - 10, cy - 10, cx + 10, cy + 10), fill=GOLD + (255,), outline=OUTLINE + (255,))
    centred_text(d, (w // 2, 270), "powered by kavrion", font(44, serif=True), NAVY + (255,),
                 shadow=False)
    return image


def harbour(w, h):
    image = vertical_gradient((w, h), (40, 50, 110), (235, 140, 90)).convert("RGBA")
    d = ImageDraw.Draw(image)
    horizon = int(h * 0.62)
    sea = vertical_gradient((w, h - horizon), SEA, DEEP).convert("RGBA")
    image.paste(sea, (0, horizon))
    # The low sun to the top left, its path on the water.
    d.ellipse((180, horizon - 140, 360, horizon + 40), fill=(255, 200, 120, 255))
    image.paste(sea.crop((0, 0, w, 60)), (0, horizon))
    # Distant hills.
    d.polygon([(0, horizon), (0, horizon - 60), (240, horizon - 110), (520, horizon - 40),
               (800, horizon - 90), (1100, horizon - 30), (w, horizon - 70), (w, horizon)],
              fill=(45, 40, 80, 255))
    # The pier from the bottom right, posts and planks.
    d.polygon([(w, h - 230), (760, h - 120), (760, h - 90), (w, h - 190)], fill=WOOD + (255,),
              outline=OUTLINE + (255,))
    for x in range(800, w, 90):
        top = h - 120 - (x - 760) * 110 / (w - 760)
        d.rectangle((x, top, x + 14, top + 160), fill=(80, 50, 30, 255), outline=OUTLINE + (255,))
    # Glow and the sun's path blend over the scene (drawn alone they would
    # replace its pixels).
    light = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    g = ImageDraw.Draw(light)
    for k in range(24):
        y = horizon + 8 + k * 11
        half = 40 + k * 6
        g.line((270 - half, y, 270 + half, y), fill=(250, 190, 110, 110 - k * 4), width=3)
    for x in (880, 1060, 1240):
        top = h - 120 - (x - 760) * 110 / (w - 760)
        lantern(g, x + 7, top - 70, 18)
    return Image.alpha_composite(image, light)


def menu_background():
    w, h = 1366, 768
    image = harbour(w, h)
    shade = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    ImageDraw.Draw(shade).rectangle((0, 0, w, 200), fill=(0, 0, 0, 60))
    return Image.alpha_composite(image, shade.filter(ImageFilter.GaussianBlur(40)))


def pmg_banner(title, more, play):
    w, h = 800, 600
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    d.rounded_rectangle((4, 4, w - 5, h - 5), radius=40, fill=PARCHMENT + (255,),
                        outline=OUTLINE + (255,), width=8)
    d.rounded_rectangle((18, 18, w - 19, h - 19), radius=30, outline=GOLD + (255,), width=4)
    scene = harbour(700, 300).resize((700, 300))
    mask = Image.new("L", (700, 300), 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, 699, 299), radius=24, fill=255)
    image.paste(scene, (50, 110), mask)
    centred_text(d, (w // 2, 65), title, font(48, serif=True), NAVY + (255,), shadow=False)
    # The two link areas of pmg.xml: (60, 450, 320, 90) and (420, 450, 320, 90).
    for x, text in ((60, more), (420, play)):
        d.rounded_rectangle((x, 454, x + 320, 540), radius=22, fill=(30, 55, 95, 255))
        d.rounded_rectangle((x + 6, 450, x + 314, 530), radius=18, fill=(70, 120, 180, 255))
        centred_text(d, (x + 160, 490), text, font(30), PARCHMENT + (255,))
    return image


def icon():
    size = 256
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    d.rounded_rectangle((8, 8, size - 9, size - 9), radius=48, fill=NAVY + (255,),
                        outline=GOLD + (255,), width=10)
    lantern(d, size // 2, 140, 48)
    return image


def pictures():
    return {
        "logo_studio": logo_studio(),
        "logo_engine": logo_engine(),
        "menu_background": menu_background(),
        "pmg_banner": pmg_banner("More voyages", "All our games", "Play online"),
        "pmg_banner_DE": pmg_banner("Weitere Reisen", "Alle Spiele", "Online spielen"),
        "icon": icon(),
    }


if __name__ == "__main__":
    sys.exit(drawing.main(pictures))
