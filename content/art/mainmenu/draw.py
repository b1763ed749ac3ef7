#!/usr/bin/python3
"""Draws the main menu's pictures.

  draw.py OUTPUT_FOLDER    writes
    mainmenu_background.png   the menu village's 1366 x 768 field, painted cell by
                              cell from content/levels/mainmenu.map in the first
                              level's looks and turned to dusk: warm light from
                              the top left, the far corner in evening blue
    main_menu_clouds.png      a 1024 x 256 band of evening clouds that tiles
                              sideways without a seam
    button_normal, button_hover, button_pushed, button_disabled, button_glow
                              the menu buttons' 300 x 64 plates and their gold
                              highlight
    account_normal, account_hover, account_pushed, account_disabled
                              the account button's 400 x 56 plates
    miru, miru_eyes_050, miru_eyes_100, miru_eyesbrow
                              Miru at the bottom left, her eyes half and fully
                              shut and her raised brow
    cat, eyes1, eyes2         the harbour cat on its barrel, glancing aside and
                              blinking
    bush, spear0, spear1, spear2, evil_face
                              the bush a bandit hides in, his spear low, rising
                              and high, and his face

Every overlay is cut from the drawing it lies on: the figure is drawn twice, as
it rests and as the overlay shows it, and the overlay keeps the second drawing
where the two differ (a pixel around for the soft edges), at the figure's own
size, so it lands on the figure at the figure's place.
"""

import math
import os
import random
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter

sys.dont_write_bytecode = True  # keep the source tree free of caches
ART = os.path.dirname(os.path.dirname(os.path.realpath(__file__)))
sys.path.insert(0, ART)
import drawing  # noqa: E402

K = 3  # figures and plates are drawn K times larger and scaled down
NAVY = (20, 30, 70, 255)
NAVY_LIGHT = (44, 64, 128, 255)
DEEP = (8, 12, 32, 255)
GOLD = (215, 170, 70, 255)
WARM = (250, 215, 130, 255)
PARCHMENT = (245, 232, 200, 255)
OUTLINE = drawing.OUTLINE
SKIN = drawing.SKIN
WOOD = (110, 70, 40, 255)
WOOD_DARK = (80, 50, 30, 255)
DUSK_WARM = (250, 192, 140)
DUSK_COOL = (70, 80, 146)


def k(*values):
    return [round(v * K) for v in values]


def canvas(w, h):
    return Image.new("RGBA", (w * K, h * K), (0, 0, 0, 0))


def finished(image):
    return image.resize((image.width // K, image.height // K), Image.LANCZOS)


# The village.

def background():
    first = drawing.script("level00")
    first.MAP = os.path.join(first.CONTENT_ROOT, "levels", "mainmenu.map")
    image = first.background().convert("RGB")
    w, h = image.size
    # Dusk: the low sun's warmth from the top left, evening blue in the far corner.
    tint = Image.new("RGB", (w, h))
    d = ImageDraw.Draw(tint)
    for y in range(0, h, 2):
        for x in range(0, w, 2):
            t = min(1.0, (x / w + y / h) / 1.6)
            d.rectangle((x, y, x + 1, y + 1),
                        fill=tuple(round(a + (b - a) * t) for a, b in zip(DUSK_WARM, DUSK_COOL)))
    image = ImageChops.multiply(image, tint.filter(ImageFilter.GaussianBlur(2)))
    glow = Image.new("RGB", (w, h), (0, 0, 0))
    ImageDraw.Draw(glow).ellipse((-420, -380, 520, 360), fill=(90, 52, 18))
    image = ImageChops.add(image, glow.filter(ImageFilter.GaussianBlur(120)))
    return image.convert("RGBA")


# The clouds.

def clouds():
    w, h = 1024, 256
    rng = random.Random(1207)
    image = Image.new("RGBA", (w * 2, h * 2), (0, 0, 0, 0))
    puffs = []
    for _ in range(26):
        x = rng.uniform(0, w)
        y = rng.uniform(40, 150)
        r = rng.uniform(28, 70) * (1.2 - y / 260)
        puffs.append((x, y, r))
    for shift in (-w, 0, w):  # each puff also a width left and right: no seam
        layer = Image.new("RGBA", image.size, (0, 0, 0, 0))
        d = ImageDraw.Draw(layer)
        for x, y, r in puffs:
            cx, cy, rr = (x + shift) * 2, y * 2, r * 2
            # shadow to the bottom right, body, then the lit top-left rim
            d.ellipse((cx - rr * 1.5 + 10, cy - rr * 0.7 + 10, cx + rr * 1.5 + 10, cy + rr * 0.7 + 10),
                      fill=(92, 84, 140, 150))
            d.ellipse((cx - rr * 1.5, cy - rr * 0.7, cx + rr * 1.5, cy + rr * 0.7),
                      fill=(196, 150, 170, 170))
            d.ellipse((cx - rr * 1.2 - 8, cy - rr * 0.6 - 8, cx + rr * 0.9, cy + rr * 0.2),
                      fill=(252, 200, 160, 120))
        image = Image.alpha_composite(image, layer)
    image = image.filter(ImageFilter.GaussianBlur(6)).resize((w, h), Image.LANCZOS)
    # The band thins out downwards so that the village shows through below it.
    fade = Image.new("L", (w, h))
    fd = ImageDraw.Draw(fade)
    for y in range(h):
        fd.line((0, y, w, y), fill=round(255 * max(0.0, min(1.0, (h - 20 - y) / 120))))
    image.putalpha(ImageChops.multiply(image.getchannel("A"), fade))
    return image


# The buttons.

def plate(w, h, face, rim, light, pressed=False):
    image = canvas(w, h)
    d = ImageDraw.Draw(image)
    inset = 4
    dy = 2 if pressed else 0
    # the shadow falls to the bottom right
    d.rounded_rectangle(k(inset + 3, inset + 4, w - inset + 1, h - inset + 1), radius=14 * K,
                        fill=(0, 0, 0, 110))
    d.rounded_rectangle(k(inset, inset + dy, w - inset - 2, h - inset - 3 + dy), radius=14 * K,
                        fill=face, outline=OUTLINE, width=2 * K)
    d.rounded_rectangle(k(inset + 4, inset + 4 + dy, w - inset - 6, h - inset - 7 + dy),
                        radius=11 * K, outline=rim, width=2 * K)
    if not pressed:  # the light catches the top-left edge
        d.arc(k(inset + 8, inset + 6, w // 2, h - inset - 10), 180, 265, fill=light, width=2 * K)
        d.line(k(inset + 22, inset + 7, w // 2, inset + 7), fill=light, width=2 * K)
    return finished(image.filter(ImageFilter.GaussianBlur(K * 0.4)))


def glow(w, h):
    image = canvas(w, h)
    d = ImageDraw.Draw(image)
    d.rounded_rectangle(k(2, 2, w - 4, h - 5), radius=15 * K, outline=WARM[:3] + (255,),
                        width=5 * K)
    d.rounded_rectangle(k(8, 8, w - 10, h - 11), radius=10 * K, fill=(250, 215, 130, 70))
    return finished(image.filter(ImageFilter.GaussianBlur(3 * K)))


def buttons():
    looks = {
        "normal": (NAVY, GOLD, (255, 240, 200, 200), False),
        "hover": (NAVY_LIGHT, WARM, (255, 250, 225, 230), False),
        "pushed": ((14, 22, 52, 255), GOLD, None, True),
        "disabled": ((58, 60, 72, 255), (120, 116, 104, 255), (170, 170, 170, 150), False),
    }
    images = {}
    for state, (face, rim, light, pressed) in looks.items():
        images["button_" + state] = plate(300, 64, face, rim, light, pressed)
        images["account_" + state] = plate(400, 56, face, rim, light, pressed)
    images["button_glow"] = glow(300, 64)
    return images


# The figures, each drawn as it rests and as each overlay shows it.

def cut(rest, shown):
    """The overlay: the shown drawing where it differs from the resting one."""
    diff = ImageChops.difference(rest, shown).convert("L").point(lambda v: 255 if v > 6 else 0)
    mask = diff.filter(ImageFilter.MaxFilter(5))
    overlay = Image.new("RGBA", shown.size, (0, 0, 0, 0))
    overlay.paste(shown, (0, 0), mask)
    return overlay


def miru(eyes=0.0, brow=False):
    """Miru from the waist up, turned a little to the right; eyes 0 open .. 1 shut."""
    w, h = 240, 300
    image = canvas(w, h)
    d = ImageDraw.Draw(image)
    dress, dress_light = (40, 120, 120, 255), (70, 160, 150, 255)
    hair, hair_light = (70, 40, 30, 255), (120, 74, 50, 255)
    # body and arms, the scarf in lantern gold
    d.polygon(k(40, 300, 60, 200, 120, 180, 180, 200, 205, 300), fill=dress, outline=OUTLINE)
    d.polygon(k(70, 205, 110, 190, 100, 300, 62, 300), fill=dress_light)
    d.polygon(k(88, 178, 152, 178, 160, 200, 120, 214, 80, 200), fill=GOLD, outline=OUTLINE)
    # ponytail behind the head
    d.ellipse(k(150, 80, 200, 180), fill=hair, outline=OUTLINE, width=K)
    # head and neck
    d.rectangle(k(108, 150, 134, 182), fill=SKIN, outline=OUTLINE)
    d.ellipse(k(70, 56, 170, 166), fill=SKIN, outline=OUTLINE, width=2 * K)
    d.ellipse(k(84, 126, 100, 138), fill=(236, 150, 130, 160))  # cheeks
    d.ellipse(k(140, 126, 156, 138), fill=(236, 150, 130, 160))
    # hair over the brow, lit on its top-left
    d.chord(k(64, 44, 176, 140), 180, 360, fill=hair, outline=OUTLINE, width=2 * K)
    d.arc(k(76, 52, 150, 120), 200, 260, fill=hair_light, width=4 * K)
    d.polygon(k(70, 92, 96, 92, 80, 118), fill=hair)
    # the eyes
    for cx in (100, 140):
        top, bottom = 104, 122
        d.ellipse(k(cx - 9, top, cx + 9, bottom), fill=(250, 250, 245, 255), outline=OUTLINE,
                  width=K)
        d.ellipse(k(cx - 4, top + 4, cx + 6, bottom - 2), fill=(40, 70, 60, 255))
        d.ellipse(k(cx - 2, top + 5, cx + 1, top + 8), fill=(255, 255, 255, 255))
        if eyes > 0:
            lid = top + (bottom - top + 2) * eyes
            d.chord(k(cx - 10, top - 1, cx + 10, 2 * lid - top + 1), 180, 360, fill=SKIN,
                    outline=OUTLINE, width=K)
            d.rectangle(k(cx - 10, top - 1, cx + 10, lid - (bottom - top) / 2), fill=SKIN)
            d.line(k(cx - 9, lid, cx + 9, lid), fill=OUTLINE, width=2 * K)
    # the brows; the left one raised when asked
    left = 88 if brow else 96
    d.line(k(90, left, 108, left - (6 if brow else 2)), fill=hair, width=3 * K)
    d.line(k(132, 94, 150, 96), fill=hair, width=3 * K)
    d.arc(k(108, 134, 132, 150), 20, 160, fill=OUTLINE, width=2 * K)  # the smile
    return finished(image)


def cat(eyes="open"):
    w, h = 150, 190
    image = canvas(w, h)
    d = ImageDraw.Draw(image)
    fur, fur_light = (52, 48, 60, 255), (96, 90, 110, 255)
    # the barrel, lit on its left
    d.rounded_rectangle(k(20, 110, 130, 190), radius=10 * K, fill=WOOD, outline=OUTLINE,
                        width=2 * K)
    d.rectangle(k(28, 116, 50, 184), fill=(140, 96, 58, 255))
    for y in (126, 170):
        d.line(k(20, y, 130, y), fill=WOOD_DARK, width=3 * K)
    # the cat
    d.ellipse(k(40, 62, 112, 124), fill=fur, outline=OUTLINE, width=2 * K)
    d.arc(k(96, 70, 140, 130), 270, 100, fill=fur, width=7 * K)  # tail
    d.ellipse(k(44, 20, 104, 74), fill=fur, outline=OUTLINE, width=2 * K)
    d.polygon(k(48, 36, 52, 6, 68, 26), fill=fur, outline=OUTLINE)
    d.polygon(k(80, 26, 98, 6, 100, 38), fill=fur, outline=OUTLINE)
    d.arc(k(50, 26, 90, 60), 190, 250, fill=fur_light, width=3 * K)
    for cx in (62, 86):
        if eyes == "shut":
            d.arc(k(cx - 7, 38, cx + 7, 50), 20, 160, fill=(230, 200, 90, 255), width=2 * K)
            continue
        d.ellipse(k(cx - 7, 38, cx + 7, 52), fill=(230, 200, 90, 255), outline=OUTLINE)
        px = cx + (4 if eyes == "aside" else 0)
        d.ellipse(k(px - 2, 39, px + 2, 51), fill=(10, 10, 10, 255))
    d.polygon(k(71, 56, 77, 56, 74, 60), fill=(220, 140, 150, 255))
    return finished(image)


def bush(spear=None, face=False):
    w, h = 280, 220
    image = canvas(w, h)
    d = ImageDraw.Draw(image)
    if spear is not None:  # behind the leaves: the shaft and its iron head
        angle = (0.95, 0.55, 0.12)[spear]
        bx, by = 168, 196
        length = (120, 150, 175)[spear]
        tx, ty = bx + length * math.sin(angle), by - length * math.cos(angle)
        d.line(k(bx, by, tx, ty), fill=OUTLINE, width=7 * K)
        d.line(k(bx, by, tx, ty), fill=(150, 104, 60, 255), width=4 * K)
        nx, ny = math.sin(angle), -math.cos(angle)
        px, py = -ny, nx
        d.polygon(k(tx + nx * 26, ty + ny * 26, tx + px * 8, ty + py * 8, tx - px * 8,
                    ty - py * 8), fill=(200, 204, 214, 255), outline=OUTLINE)
    leaves, light, dark = (46, 96, 52, 255), (90, 150, 80, 255), (28, 64, 40, 255)
    for x, y, r in ((60, 170, 50), (130, 150, 62), (200, 168, 54), (100, 190, 48),
                    (176, 196, 46), (40, 200, 38), (236, 202, 36)):
        d.ellipse(k(x - r + 6, y - r + 6, x + r + 6, y + r + 6), fill=dark)
        d.ellipse(k(x - r, y - r, x + r, y + r), fill=leaves, outline=OUTLINE, width=K)
        d.arc(k(x - r + 6, y - r + 6, x + r - 6, y + r - 6), 190, 260, fill=light, width=4 * K)
    if face:  # he looks out through a gap in the leaves
        d.ellipse(k(100, 108, 152, 154), fill=(60, 40, 44, 255), outline=OUTLINE, width=2 * K)
        for cx in (115, 137):
            d.polygon(k(cx - 8, 122, cx + 8, 126, cx - 4, 133), fill=(255, 220, 60, 255))
        d.arc(k(111, 132, 141, 148), 20, 160, fill=(240, 240, 230, 255), width=2 * K)
    return finished(image)


def figures():
    rest = {"miru": miru(), "cat": cat(), "bush": bush()}
    images = dict(rest)
    images["miru_eyes_050"] = cut(rest["miru"], miru(eyes=0.5))
    images["miru_eyes_100"] = cut(rest["miru"], miru(eyes=1.0))
    images["miru_eyesbrow"] = cut(rest["miru"], miru(brow=True))
    images["eyes1"] = cut(rest["cat"], cat("aside"))
    images["eyes2"] = cut(rest["cat"], cat("shut"))
    for n in range(3):
        images["spear%d" % n] = cut(rest["bush"], bush(spear=n))
    images["evil_face"] = cut(rest["bush"], bush(face=True))
    return images


def draw_images():
    images = {"mainmenu_background": background(), "main_menu_clouds": clouds()}
    images.update(buttons())
    images.update(figures())
    return images


if __name__ == "__main__":
    sys.exit(drawing.main(draw_images))
