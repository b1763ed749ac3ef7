#!/usr/bin/python3
"""Draws the holy buildings and the water's objects of the flood levels: the
altar, the temple and its shaman, the tree of love, the water pumps with the
small pump's lever, the lake with its fish, rings and splashes and water masks,
and the totem.

  draw.py OUTPUT_FOLDER    writes every image the atlas declarations of this
                           folder name (.png)

Buildings stand with their footprint's bottom corner on the pivot; one cell step
is (60, 15) along a column and (-28, 35) along a row, as for every building.
Light comes from the top-left; shadows fall to the lower right.
"""

import math
import os
import sys

from PIL import Image, ImageDraw, ImageFilter

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.realpath(__file__))))
from drawing import OUTLINE, SKIN, SS, s  # noqa: E402
import drawing  # noqa: E402

STONE = (176, 168, 152, 255)
STONE_LIT = (212, 204, 186, 255)
STONE_DARK = (128, 120, 108, 255)
RUBBLE = (120, 108, 96, 255)
WOOD = (176, 122, 70, 255)
WOOD_DARK = (120, 80, 46, 255)
GOLD = (236, 196, 80, 255)
GLOW = (255, 226, 140, 255)
LEAF = (208, 82, 120, 255)       # the tree of love blossoms pink
LEAF_LIT = (244, 150, 180, 255)
LEAF_DARK = (150, 50, 86, 255)
BARK = (120, 85, 55, 255)
WATER = (58, 120, 170, 255)
WATER_LIT = (110, 170, 210, 255)
WATER_DEEP = (40, 90, 140, 255)
SHORE = (150, 130, 90, 255)
GRASS = (96, 150, 70, 255)
ROBE = (150, 60, 140, 255)
ROBE_LIT = (190, 100, 180, 255)
FEATHER = (230, 190, 60, 255)
SHADOW = (20, 15, 10, 120)
FISH = (210, 150, 70, 255)
FOAM = (235, 245, 255, 230)


def canvas(w, h):
    image = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    return image, ImageDraw.Draw(image)


def done(image, w, h):
    return image.resize((w, h), Image.LANCZOS)


def iso(px, py, u, v):
    """The frame point of a place u cells along the columns and v along the rows
    from the footprint's bottom corner at (px, py)."""
    return px + 60 * u - 28 * v, py + 15 * u + 35 * v


def diamond(px, py, w, h, inset=0.0):
    return [iso(px, py, -inset, -inset), iso(px, py, -w + inset, -inset),
            iso(px, py, -w + inset, -h + inset), iso(px, py, -inset, -h + inset)]


def poly(d, points, fill, outline=OUTLINE, width=1):
    flat = [c for p in points for c in p]
    d.polygon(s(*flat), fill=fill)
    if outline:
        d.line(s(*(flat + flat[:2])), fill=outline, width=width * SS)


def block(d, base, height, top, left, right):
    """A prism over the base quad (four points, bottom corner first), lit from the
    top-left: its top, its left and its right face."""
    up = [(x, y - height) for x, y in base]
    poly(d, [base[0], base[1], up[1], up[0]], left)
    poly(d, [base[0], base[3], up[3], up[0]], right)
    poly(d, up, top)


def shade(colour, k):
    return tuple(min(255, int(c * k)) for c in colour[:3]) + (colour[3],)


def ground_shadow(w, h, box, blur=3):
    image, d = canvas(w, h)
    d.ellipse(s(*box), fill=SHADOW)
    image = image.filter(ImageFilter.GaussianBlur(blur * SS))
    return done(image, w, h)


# --- the altar: 2 x 2, 180 x 200, pivot (120, 180) ---------------------------------

AW, AH, APX, APY = 180, 200, 120, 180


def altar(stage):
    """Stage 0 ground, 1 a ruin, 2 and 3 rebuilt in part, 4 whole, 5 the glow."""
    image, d = canvas(AW, AH)
    if stage == 0:
        poly(d, diamond(APX, APY, 2, 2, 0.1), (150, 140, 120, 255), None)
        poly(d, diamond(APX, APY, 2, 2, 0.45), STONE_DARK, None)
        return done(image, AW, AH)
    if stage == 5:
        cx, cy = iso(APX, APY, -1, -1)
        glow = Image.new("RGBA", image.size, (0, 0, 0, 0))
        gd = ImageDraw.Draw(glow)
        gd.ellipse(s(cx - 34, cy - 96, cx + 34, cy - 40), fill=(255, 220, 120, 160))
        return done(glow.filter(ImageFilter.GaussianBlur(8 * SS)), AW, AH)
    base = diamond(APX, APY, 2, 2, 0.35)
    heights = {1: 10, 2: 22, 3: 30, 4: 34}
    block(d, base, heights[stage], STONE_LIT, STONE, STONE_DARK)
    if stage == 1:
        for u, v in ((-0.4, -1.6), (-1.5, -0.5), (-1.2, -1.3)):
            x, y = iso(APX, APY, u, v)
            d.ellipse(s(x - 7, y - 16, x + 7, y - 6), fill=RUBBLE, outline=OUTLINE, width=SS)
        return done(image, AW, AH)
    # The pillar with its bowl of fire, taller with each stage.
    cx, cy = iso(APX, APY, -1, -1)
    top = cy - heights[stage]
    pillar = {2: 26, 3: 46, 4: 58}[stage]
    d.rectangle(s(cx - 10, top - pillar, cx + 10, top), fill=STONE, outline=OUTLINE, width=SS)
    d.rectangle(s(cx - 10, top - pillar, cx - 3, top), fill=STONE_LIT)
    if stage >= 3:
        d.ellipse(s(cx - 20, top - pillar - 10, cx + 20, top - pillar + 4), fill=STONE_LIT,
                  outline=OUTLINE, width=SS)
    if stage == 4:
        d.ellipse(s(cx - 14, top - pillar - 8, cx + 14, top - pillar), fill=GOLD)
        for k in (-1, 1):
            d.line(s(cx + 22 * k, top - 6, cx + 22 * k, top - 30), fill=GOLD, width=3 * SS)
    return done(image, AW, AH)


def altar_shadow(stage):
    reach = (20, 40, 60, 70)[stage]
    return ground_shadow(AW, AH, (APX - 110, APY - 50, APX - 10 + reach // 2, APY - 5))


# --- the temple: 3 x 3, 300 x 300, pivot (200, 270) -----------------------------

TW, TH, TPX, TPY = 300, 300, 200, 270


def temple(frame):
    """0 the building site, 1 the temple, 2 its ruin."""
    image, d = canvas(TW, TH)
    base = diamond(TPX, TPY, 3, 3, 0.2)
    if frame == 0:
        poly(d, base, (150, 130, 100, 255))
        for u in (-0.6, -1.5, -2.4):
            x, y = iso(TPX, TPY, u, -0.5)
            d.rectangle(s(x - 4, y - 30, x + 4, y), fill=WOOD, outline=OUTLINE, width=SS)
        return done(image, TW, TH)
    block(d, base, 18, STONE_LIT, STONE, STONE_DARK)
    inner = [(x, y - 18) for x, y in diamond(TPX, TPY, 3, 3, 0.6)]
    if frame == 2:
        block(d, inner, 26, RUBBLE, STONE_DARK, shade(STONE_DARK, 0.8))
        for u, v in ((-0.8, -2.2), (-2.2, -0.9), (-1.4, -1.6)):
            x, y = iso(TPX, TPY, u, v)
            d.ellipse(s(x - 10, y - 44, x + 10, y - 30), fill=RUBBLE, outline=OUTLINE, width=SS)
        return done(image, TW, TH)
    block(d, inner, 70, STONE_LIT, STONE, STONE_DARK)
    # A stepped roof with a golden spire.
    roof = [(x, y - 70) for x, y in diamond(TPX, TPY, 3, 3, 0.5)]
    apex = iso(TPX, TPY, -1.5, -1.5)
    apex = (apex[0], apex[1] - 150)
    poly(d, [roof[0], roof[1], apex], (170, 70, 50, 255))
    poly(d, [roof[0], roof[3], apex], (130, 50, 36, 255))
    d.line(s(apex[0], apex[1], apex[0], apex[1] - 20), fill=GOLD, width=3 * SS)
    door = iso(TPX, TPY, -1.5, -0.5)
    d.rectangle(s(door[0] - 10, door[1] - 60, door[0] + 10, door[1] - 24), fill=(60, 40, 30, 255),
                outline=OUTLINE, width=SS)
    return done(image, TW, TH)


def temple_glow():
    """The warm light over the temple's door and roof, frame 6 of "buildings/objects1"."""
    glow = Image.new("RGBA", (TW * SS, TH * SS), (0, 0, 0, 0))
    d = ImageDraw.Draw(glow)
    door = iso(TPX, TPY, -1.5, -0.5)
    d.ellipse(s(door[0] - 26, door[1] - 80, door[0] + 26, door[1] - 16), fill=(255, 214, 120, 150))
    apex = iso(TPX, TPY, -1.5, -1.5)
    d.ellipse(s(apex[0] - 20, apex[1] - 120, apex[0] + 20, apex[1] - 84), fill=(255, 230, 150, 150))
    return done(glow.filter(ImageFilter.GaussianBlur(7 * SS)), TW, TH)


def temple_shadow(frame):
    reach = (30, 110, 60)[frame]
    return ground_shadow(TW, TH, (TPX - 180, TPY - 90, TPX - 40 + reach, TPY - 10), 5)


def temple_ground(frame):
    image, d = canvas(TW, TH)
    poly(d, diamond(TPX, TPY, 3, 3, -0.1), (160, 146, 112, 255) if frame != 2 else RUBBLE, None)
    return done(image, TW, TH)


# --- the shaman: 64 x 84, pivot (32, 74) --------------------------------------------

SW, SH = 64, 84


def shaman(arms, bow=0.0, hop=0):
    """A robed figure with a feathered head-dress: arms is the arms' angle from
    hanging (radians), bow leans the body forward, hop lifts him."""
    image, d = canvas(SW, SH)
    x, y = 32, 74 - hop
    lean = 8 * bow
    d.polygon(s(x - 12, y, x + 12, y, x + 6 + lean, y - 34, x - 6 + lean, y - 34), fill=ROBE,
              outline=OUTLINE)
    d.polygon(s(x - 12, y, x - 4, y, x - 2 + lean, y - 34, x - 6 + lean, y - 34), fill=ROBE_LIT)
    for side in (-1, 1):
        drawing.limb(d, x + 6 * side + lean, y - 30, math.pi * 0 + side * arms, 16, 3, ROBE)
    hx, hy = x + lean * 1.3, y - 44
    d.ellipse(s(hx - 7, hy - 7, hx + 7, hy + 7), fill=SKIN, outline=OUTLINE, width=SS)
    for k in range(-2, 3):
        d.line(s(hx + 3 * k, hy - 6, hx + 5 * k, hy - 18), fill=FEATHER, width=2 * SS)
    return done(image, SW, SH)


def shaman_shadow():
    return ground_shadow(SW, SH, (14, 66, 50, 80), 2)


# --- the tree of love: 3 x 3, 300 x 420, pivot (200, 390) -------------------------

LW, LH, LPX, LPY = 300, 420, 200, 390


def love_tree(frame):
    """0 the dead trunk, 1 the living trunk, 2-3 the crown bare and in leaf,
    4-5 the blossoms closed and open."""
    image, d = canvas(LW, LH)
    cx, cy = iso(LPX, LPY, -1.5, -1.5)
    if frame in (0, 1):
        colour = (110, 96, 80, 255) if frame == 0 else BARK
        d.polygon(s(cx - 16, cy, cx + 16, cy, cx + 8, cy - 150, cx - 8, cy - 150), fill=colour,
                  outline=OUTLINE)
        for k, l in ((-1, 60), (1, 70)):
            drawing.limb(d, cx, cy - 120, k * 0.9 + math.pi, l, 6, colour)
        return done(image, LW, LH)
    if frame in (2, 3):
        fill = (130, 110, 90, 120) if frame == 2 else LEAF
        for dx, dy, r in ((0, -210, 70), (-60, -180, 46), (60, -180, 46), (0, -250, 44)):
            d.ellipse(s(cx + dx - r, cy + dy - r * 0.8, cx + dx + r, cy + dy + r * 0.8), fill=fill,
                      outline=OUTLINE if frame == 3 else None, width=SS)
        if frame == 3:
            d.ellipse(s(cx - 50, cy - 270, cx + 10, cy - 220), fill=LEAF_LIT)
        return done(image, LW, LH)
    r = 5 if frame == 4 else 9
    for i in range(18):
        a = i * 2.4
        px, py = cx + 80 * math.cos(a) * (0.3 + (i % 5) / 6), cy - 210 + 50 * math.sin(a) * 0.9
        d.ellipse(s(px - r, py - r, px + r, py + r), fill=(255, 230, 240, 255), outline=LEAF_DARK,
                  width=SS)
    return done(image, LW, LH)


def love_tree_shadow(frame):
    return ground_shadow(LW, LH, (LPX - 170, LPY - 90, LPX + (0 if frame == 0 else 40), LPY - 20), 6)


# --- the water pump: 3 x 2, 260 x 240, pivot (180, 215) ------------------------------

PW, PH, PPX, PPY = 260, 240, 180, 215


def water_pump(frame):
    """0-2 the base from ruin to whole; 3-5 the wheel broken, mended and turning."""
    image, d = canvas(PW, PH)
    base = diamond(PPX, PPY, 3, 1, 0.15)
    if frame <= 2:
        block(d, base, (8, 18, 26)[frame], STONE_LIT, STONE, STONE_DARK)
        if frame == 0:
            for u in (-0.6, -2.3):
                x, y = iso(PPX, PPY, u, -0.5)
                d.ellipse(s(x - 9, y - 20, x + 9, y - 8), fill=RUBBLE, outline=OUTLINE, width=SS)
        return done(image, PW, PH)
    cx, cy = iso(PPX, PPY, -1.5, -1.2)
    cy -= 90
    r = 54
    spokes = (3, 6, 8)[frame - 3]
    d.ellipse(s(cx - r, cy - r, cx + r, cy + r), outline=WOOD_DARK, width=6 * SS)
    for i in range(spokes):
        a = i * math.pi / spokes * 2
        if frame == 3 and i % 2:
            continue
        d.line(s(cx, cy, cx + r * math.cos(a), cy + r * math.sin(a)), fill=WOOD, width=4 * SS)
    d.ellipse(s(cx - 8, cy - 8, cx + 8, cy + 8), fill=WOOD_DARK, outline=OUTLINE, width=SS)
    if frame == 5:
        d.rectangle(s(cx + r - 6, cy + 20, cx + r + 14, cy + 84), fill=(110, 170, 220, 200))
    return done(image, PW, PH)


def water_pump_shadow(frame):
    if frame <= 2:
        return ground_shadow(PW, PH, (PPX - 160, PPY - 60, PPX - 20, PPY - 5), 4)
    return ground_shadow(PW, PH, (PPX - 110, PPY - 50, PPX + 40, PPY - 10), 6)


# --- the small water pump and its lever: 1 x 1, 100 x 120, pivot (70, 108) --------------

MW, MH, MPX, MPY = 100, 120, 70, 108


def small_pump(frame):
    """0 the site, 1 and 2 the pump's grades, 3 and 4 their ruins."""
    image, d = canvas(MW, MH)
    base = diamond(MPX, MPY, 1, 1, 0.1)
    if frame == 0:
        poly(d, base, (150, 130, 100, 255))
        return done(image, MW, MH)
    ruin = frame >= 3
    block(d, base, 10 if ruin else 16, STONE_LIT, STONE, STONE_DARK)
    cx, cy = iso(MPX, MPY, -0.5, -0.5)
    h = 24 if ruin else (40 if frame == 1 else 50)
    d.rectangle(s(cx - 8, cy - 16 - h, cx + 8, cy - 16), fill=(100, 110, 120, 255), outline=OUTLINE,
                width=SS)
    if not ruin:
        d.line(s(cx + 8, cy - 10 - h, cx + 20, cy - 4 - h), fill=(100, 110, 120, 255), width=4 * SS)
    return done(image, MW, MH)


def small_pump_shadow(frame):
    return ground_shadow(MW, MH, (MPX - 60, MPY - 26, MPX + (0 if frame == 0 else 16), MPY - 2), 2)


def lever(angle, shadow=False):
    """The pump's handle at an angle from level (radians, up is positive)."""
    image, d = canvas(MW, MH)
    cx, cy = iso(MPX, MPY, -0.5, -0.5)
    x0, y0 = cx - 6, cy - 60
    x1, y1 = x0 - 30 * math.cos(angle), y0 - 30 * math.sin(angle)
    if shadow:
        d.line(s(x0 + 16, cy - 10, x1 + 36, cy - 4 - 8 * math.sin(angle)), fill=SHADOW, width=4 * SS)
        return done(image.filter(ImageFilter.GaussianBlur(SS)), MW, MH)
    d.line(s(x0, y0, x1, y1), fill=OUTLINE, width=6 * SS)
    d.line(s(x0, y0, x1, y1), fill=WOOD, width=4 * SS)
    d.ellipse(s(x1 - 4, y1 - 4, x1 + 4, y1 + 4), fill=WOOD_DARK)
    return done(image, MW, MH)


def blank(w, h):
    return Image.new("RGBA", (w, h), (0, 0, 0, 0))


# --- the lake: 2 x 2, 260 x 180, pivot (160, 160) ---------------------------------

KW, KH, KPX, KPY = 260, 180, 160, 160
LAKE_SHAPES = [(0.62, 0.5), (0.8, 0.55), (0.95, 0.66)]  # half-axes of each subtype's water


def lake_box(subtype):
    cx, cy = iso(KPX, KPY, -1, -1)
    ax, ay = LAKE_SHAPES[subtype]
    return cx - 110 * ax, cy - 80 * ay, cx + 110 * ax, cy + 80 * ay


def lake_ground(subtype):
    image, d = canvas(KW, KH)
    x0, y0, x1, y1 = lake_box(subtype)
    d.ellipse(s(x0 - 10, y0 - 8, x1 + 10, y1 + 8), fill=SHORE)
    d.ellipse(s(x0, y0, x1, y1), fill=WATER, outline=OUTLINE, width=SS)
    d.ellipse(s(x0 + 12, y0 + 10, x1 - 12, y1 - 8), fill=WATER_DEEP)
    d.arc(s(x0 + 10, y0 + 4, x1 - 30, y1 - 20), 190, 260, fill=WATER_LIT, width=2 * SS)
    return done(image, KW, KH)


def lake_main(subtype):
    """Reeds along the far shore, over the water."""
    image, d = canvas(KW, KH)
    x0, y0, x1, y1 = lake_box(subtype)
    for i in range(7):
        x = x0 + 10 + i * (x1 - x0 - 20) / 6
        y = y0 + 4 + abs(3 - i) * 2
        d.line(s(x, y, x - 3, y - 24), fill=(70, 120, 50, 255), width=2 * SS)
        d.ellipse(s(x - 5, y - 30, x - 1, y - 20), fill=(120, 80, 40, 255))
    return done(image, KW, KH)


def lake_mask(subtype):
    """White where the water is, over the drawn part of the ground frame (the
    shore's box, which the caustics cover)."""
    x0, y0, x1, y1 = lake_box(subtype)
    w, h = int(x1 - x0) + 20, int(y1 - y0) + 16
    image, d = canvas(w, h)
    d.ellipse(s(10, 8, w - 10, h - 8), fill=(255, 255, 255, 255))
    return done(image, w, h)


def ring(size, step):
    image, d = canvas(KW, KH)
    cx, cy = KPX - 88, KPY - 50  # the jump point sits on the pivot: drawn round it
    r = (6, 9, 12)[size] + step * 5
    alpha = 230 - step * 50
    d.ellipse(s(cx - r, cy - r * 0.45, cx + r, cy + r * 0.45), outline=(235, 245, 255, alpha),
              width=2 * SS)
    return done(image, KW, KH)


def splash(size, step):
    image, d = canvas(KW, KH)
    cx, cy = KPX - 88, KPY - 50
    h = (8, 12, 16)[size] * (1 - step / 3)
    for k in (-1, 0, 1):
        d.line(s(cx + 4 * k, cy, cx + 8 * k, cy - h), fill=FOAM, width=2 * SS)
    return done(image, KW, KH)


def fish(kind, step):
    """A fish in its arc: kind picks its size and the way it leaps."""
    image, d = canvas(KW, KH)
    cx, cy = KPX - 88, KPY - 50
    t = step / 3
    span = (12, 26, 6)[kind]
    x = cx + span * t * (1 if kind != 0 else -1)
    y = cy - 24 * math.sin(math.pi * t) - 2
    length = (9, 12, 7)[kind]
    d.ellipse(s(x - length, y - 3, x + length, y + 3), fill=FISH, outline=OUTLINE, width=SS)
    d.polygon(s(x - length, y, x - length - 5, y - 4, x - length - 5, y + 4), fill=FISH)
    return done(image, KW, KH)


# --- the totem: 1 x 1, 80 x 170, pivot (54, 190) ------------------------------------

OW, OH, OPX, OPY = 80, 200, 54, 190


def totem(frame):
    """0 the carved pole, 1 its stone base drawn over it, 2 the glow of the lit totem."""
    image, d = canvas(OW, OH)
    cx, cy = iso(OPX, OPY, -0.5, -0.5)
    if frame == 0:
        d.rectangle(s(cx - 9, cy - 110, cx + 9, cy - 10), fill=WOOD, outline=OUTLINE, width=SS)
        d.rectangle(s(cx - 9, cy - 110, cx - 3, cy - 10), fill=shade(WOOD, 1.2))
        for k in range(3):
            y = cy - 95 + 30 * k
            d.ellipse(s(cx - 5, y - 3, cx - 1, y + 1), fill=OUTLINE)
            d.ellipse(s(cx + 2, y - 3, cx + 6, y + 1), fill=OUTLINE)
            d.line(s(cx - 4, y + 8, cx + 5, y + 8), fill=OUTLINE, width=SS)
        d.polygon(s(cx - 22, cy - 104, cx - 9, cy - 100, cx - 9, cy - 92), fill=(200, 60, 40, 255))
        d.polygon(s(cx + 22, cy - 104, cx + 9, cy - 100, cx + 9, cy - 92), fill=(200, 60, 40, 255))
        return done(image, OW, OH)
    if frame == 1:
        block(d, diamond(OPX, OPY, 1, 1, 0.2), 10, STONE_LIT, STONE, STONE_DARK)
        return done(image, OW, OH)
    glow = Image.new("RGBA", image.size, (0, 0, 0, 0))
    gd = ImageDraw.Draw(glow)
    gd.ellipse(s(cx - 24, cy - 130, cx + 24, cy - 80), fill=(255, 200, 110, 170))
    return done(glow.filter(ImageFilter.GaussianBlur(6 * SS)), OW, OH)


def totem_shadow():
    return ground_shadow(OW, OH, (OPX - 50, OPY - 22, OPX + 20, OPY - 2), 2)


def draw_images():
    images = {}
    for i in range(6):
        images[f"altar_{i}"] = altar(i)
    for i in range(4):
        images[f"altar_shadow_{i}"] = altar_shadow(i)
    for i in range(3):
        images[f"temple_{i}"] = temple(i)
        images[f"temple_shadow_{i}"] = temple_shadow(i)
        images[f"temple_ground_{i}"] = temple_ground(i)
    poses = {"stand": (0.15, 0.0, 0), "stand2": (0.35, 0.0, 0), "look": (0.15, 0.2, 0),
             "wave": (2.4, 0.0, 0), "wave2": (2.8, 0.0, 2), "bow": (0.3, 0.8, 0),
             "bow2": (0.2, 1.0, 0), "cheer": (2.9, 0.0, 4), "cheer2": (2.6, 0.0, 0),
             "pray": (2.0, 0.3, 0), "pray2": (2.2, 0.5, 0)}
    for name, (arms, bow, hop) in poses.items():
        images[f"shaman_{name}"] = shaman(arms, bow, hop)
    images["shaman_shadow"] = shaman_shadow()
    for i in range(6):
        images[f"love_tree_{i}"] = love_tree(i)
        images[f"water_pump_{i}"] = water_pump(i)
        images[f"water_pump_shadow_{i}"] = water_pump_shadow(i)
    for i in range(2):
        images[f"love_tree_shadow_{i}"] = love_tree_shadow(i)
    for i in range(5):
        images[f"water_pump_small_{i}"] = small_pump(i)
        images[f"water_pump_small_shadow_{i}"] = small_pump_shadow(i)
        images[f"water_pump_small_ground_{i}"] = blank(MW, MH)
    for i in range(3):
        images[f"objects2_blank_{i}"] = blank(MW, MH)
    images["lever_down"] = lever(-0.5)
    images["lever_up"] = lever(0.5)
    images["lever_shadow_down"] = lever(-0.5, True)
    images["lever_shadow_up"] = lever(0.5, True)
    for i in range(3):
        images[f"lake_ground_{i}"] = lake_ground(i)
        images[f"lake_main_{i}"] = lake_main(i)
        images[f"lake{i + 1}_mask"] = lake_mask(i)
        for step in range(4):
            images[f"rings{i + 1}_{step}"] = ring(i, step)
        for step in range(3):
            images[f"splash{i + 1}_{step}"] = splash(i, step)
            images[f"fish{i + 1}_{step}"] = fish(i, step)
        images[f"fish{i + 1}_3"] = fish(i, 3)
    for i in range(3):
        images[f"totem_{i}"] = totem(i)
    images["totem_shadow"] = totem_shadow()
    return images


if __name__ == "__main__":
    sys.exit(drawing.main(draw_images))
