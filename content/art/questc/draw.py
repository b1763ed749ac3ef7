#!/usr/bin/python3
"""Draws the quest constructions of single levels: the burning hut, the quest door
with its charge and its blast, the plain bridges, the script's bridges (laid at
once, or plank by plank), the ceremonial area, its glow and the action icons for
putting out fires and for praying.

  draw.py OUTPUT_FOLDER    writes every image the atlas declarations of this
                           folder name (.png)

Buildings stand with their footprint's bottom corner on the pivot, one cell step
(60, 15) along a column and (-28, 35) along a row; light from the top-left, the
palette and shapes of the flood levels' buildings.
"""

import math
import os
import sys

from PIL import Image, ImageDraw, ImageFilter

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.realpath(__file__))))
from drawing import OUTLINE, SS, s  # noqa: E402
import drawing  # noqa: E402

hz = drawing.script("hazards")
canvas, done, iso, diamond, poly, block, shade = (hz.canvas, hz.done, hz.iso, hz.diamond, hz.poly,
                                                  hz.block, hz.shade)
STONE, STONE_LIT, STONE_DARK, RUBBLE = hz.STONE, hz.STONE_LIT, hz.STONE_DARK, hz.RUBBLE
WOOD, WOOD_DARK, GOLD, SHADOW = hz.WOOD, hz.WOOD_DARK, hz.GOLD, hz.SHADOW
WOOD_LIT = shade(WOOD, 1.25)
STRAW = (214, 182, 96, 255)
STRAW_LIT = (238, 212, 130, 255)
STRAW_DARK = (160, 128, 60, 255)
CHAR = (58, 44, 38, 255)
CHAR_LIT = (92, 70, 58, 255)
EMBER = (232, 98, 40, 255)
DIRT = (150, 128, 92, 255)
IRON = (96, 96, 104, 255)
KEG = (150, 96, 50, 255)
MOSS = (110, 150, 84, 255)


def frame_size(w, h, tall):
    """Canvas size and pivot of a w x h footprint standing tall pixels high."""
    width, height = 60 * w + 28 * h + 40, 15 * w + 35 * h + tall + 30
    return width, height, 60 * w + 20, height - 15


class Look:
    def __init__(self, w, h, tall):
        self.w, self.h = w, h
        self.W, self.H, self.px, self.py = frame_size(w, h, tall)

    def new(self):
        return canvas(self.W, self.H)

    def done(self, image):
        return done(image, self.W, self.H)

    def at(self, u, v):
        return iso(self.px, self.py, -u, -v)

    def base(self, inset=0.0):
        return diamond(self.px, self.py, self.w, self.h, inset)

    def plate(self, fill, inset=0.1):
        image, d = self.new()
        poly(d, self.base(inset), fill, None)
        return self.done(image)

    def shadow(self, reach=40):
        left, _ = self.at(self.w, 0)
        _, top = self.at(self.w * 0.5, self.h * 0.5)
        # Falls to the lower right, kept clear of the frame's edge for its blur.
        right = min(self.W - 14, self.px + 28 * self.h + reach)
        return hz.ground_shadow(self.W, self.H, (left + 20, top - 10, right, self.py - 4), 3)

    def blank(self):
        return Image.new("RGBA", (self.W, self.H), (0, 0, 0, 0))


def stakes(look, d, count=5):
    for k in range(count):
        u = 0.2 + (look.w - 0.4) * k / max(1, count - 1)
        for v in (0.2, look.h - 0.2):
            x, y = look.at(u, v)
            d.line(s(x, y, x, y - 14), fill=WOOD_DARK, width=3 * SS)


# --- the burning hut: 2 x 2 --------------------------------------------------------

HUT = Look(2, 2, 120)


def hut(frame):
    """0 the site, 1 the hut rebuilt, 2 the burnt hut."""
    image, d = HUT.new()
    poly(d, HUT.base(0.1), DIRT, None)
    if frame == 0:
        stakes(HUT, d)
        return HUT.done(image)
    burnt = frame == 2
    walls = HUT.base(0.3)
    wall = CHAR if burnt else WOOD
    block(d, walls, 44, CHAR_LIT if burnt else WOOD_LIT, shade(wall, 1.1), shade(wall, 0.8))
    # The roof: a pyramid of straw, torn open once burnt.
    apex = HUT.at(1.0, 1.0)
    apex = (apex[0], apex[1] - 110)
    eaves = [(x, y - 44) for x, y in HUT.base(0.18)]
    roof = CHAR_LIT if burnt else STRAW
    poly(d, [eaves[0], eaves[1], apex], shade(roof, 0.9))
    poly(d, [eaves[0], eaves[3], apex], shade(roof, 0.75))
    if burnt:
        hole = HUT.at(0.9, 0.6)
        d.polygon(s(hole[0] - 14, hole[1] - 70, hole[0] + 12, hole[1] - 84, hole[0] + 6, hole[1] - 56),
                  fill=CHAR)
        for u, v in ((0.4, 0.2), (1.3, 0.3), (0.2, 1.2)):
            x, y = HUT.at(u, v)
            d.ellipse(s(x - 4, y - 6, x + 4, y), fill=EMBER)
    else:
        d.line(s(*eaves[1], *apex), fill=STRAW_LIT, width=3 * SS)
    door = HUT.at(0.3, 1.0)
    d.rectangle(s(door[0] - 9, door[1] - 34, door[0] + 9, door[1] - 4),
                fill=CHAR if burnt else WOOD_DARK, outline=OUTLINE, width=SS)
    return HUT.done(image)


# --- the quest door: 2 x 1 ---------------------------------------------------------

DOOR = Look(2, 1, 140)
OPEN_STEPS = 4


def gate_wall(d, look):
    """The stone wall with its arch; the arch's inner corners."""
    block(d, look.base(0.15), 120, STONE_LIT, STONE, STONE_DARK)
    left, right = look.at(1.45, 0.85), look.at(0.55, 0.85)
    return left, right


def door(frame, step=0):
    """0 the site, 1 the door, 2 the barred door, 3 barred with its charge; with a
    step, the blast opening it (step 0 the flash, the last the open arch)."""
    image, d = DOOR.new()
    poly(d, DOOR.base(0.05), DIRT, None)
    if frame == 0:
        for u, v in ((0.5, 0.5), (1.2, 0.4), (1.6, 0.6)):
            x, y = DOOR.at(u, v)
            d.ellipse(s(x - 10, y - 16, x + 10, y - 2), fill=RUBBLE, outline=OUTLINE, width=SS)
        return DOOR.done(image)
    left, right = gate_wall(d, DOOR)
    top = min(left[1], right[1]) - 86
    arch = [left, (left[0], left[1] - 70), (left[0] + 10, top), (right[0] - 10, top + 14),
            (right[0], right[1] - 70), right]
    if frame == "open":
        dark = [(x, y) for x, y in arch]
        poly(d, dark, (40, 34, 30, 255))
        if step < OPEN_STEPS - 1:
            # Splinters of the door, flying apart as the blast goes on.
            k = step + 1
            for n in range(7):
                a = n * 0.9 + 0.3
                cx, cy = (left[0] + right[0]) / 2, (left[1] + right[1]) / 2 - 40
                x, y = cx + math.cos(a) * 16 * k, cy + math.sin(a) * 10 * k - 6 * k
                d.line(s(x - 5, y - 2, x + 5, y + 2), fill=WOOD_DARK, width=3 * SS)
            if step == 0:
                cx, cy = (left[0] + right[0]) / 2, (left[1] + right[1]) / 2 - 40
                flash = Image.new("RGBA", image.size, (0, 0, 0, 0))
                ImageDraw.Draw(flash).ellipse(s(cx - 40, cy - 40, cx + 40, cy + 30),
                                              fill=(255, 230, 150, 200))
                image.alpha_composite(flash.filter(ImageFilter.GaussianBlur(8 * SS)))
        return DOOR.done(image)
    poly(d, arch, WOOD)
    for k in range(1, 4):
        t = k / 4
        x0 = left[0] + (right[0] - left[0]) * t
        y0 = left[1] + (right[1] - left[1]) * t
        d.line(s(x0, y0, x0, top + 8), fill=WOOD_DARK, width=2 * SS)
    if frame >= 2:
        for dy in (30, 62):
            d.line(s(left[0] - 4, left[1] - dy, right[0] + 4, right[1] - dy), fill=IRON, width=6 * SS)
    if frame == 3:
        x, y = DOOR.at(0.9, 0.95)
        d.rectangle(s(x - 12, y - 26, x + 12, y), fill=KEG, outline=OUTLINE, width=SS)
        for dy in (6, 18):
            d.line(s(x - 12, y - dy, x + 12, y - dy), fill=IRON, width=2 * SS)
        d.line(s(x, y - 26, x + 10, y - 40), fill=OUTLINE, width=SS)
        d.ellipse(s(x + 8, y - 44, x + 14, y - 38), fill=EMBER)
    return DOOR.done(image)


# --- the bridges -------------------------------------------------------------------

BRIDGE_H = Look(3, 1, 40)
BRIDGE_V = Look(1, 3, 40)


def planks(look, d, horizontal, broken=False, colour=WOOD, rails=True):
    """Planks across the bridge's length, rails along both sides."""
    length = look.w if horizontal else look.h
    count = 12 * length // 3
    for k in range(count):
        if broken and count // 3 <= k < count // 3 + 3:
            continue
        t0, t1 = k / count * length, (k + 0.8) / count * length
        if horizontal:
            quad = [look.at(t0, 0.15), look.at(t1, 0.15), look.at(t1, 0.85), look.at(t0, 0.85)]
        else:
            quad = [look.at(0.15, t0), look.at(0.85, t0), look.at(0.85, t1), look.at(0.15, t1)]
        quad = [(x, y - 10) for x, y in quad]
        poly(d, quad, shade(colour, 1.1 if k % 2 else 0.95))
    if not rails:
        return
    for side in (0.12, 0.88):
        a = look.at(0, side) if horizontal else look.at(side, 0)
        b = look.at(length, side) if horizontal else look.at(side, length)
        if broken:
            mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
            d.line(s(a[0], a[1] - 26, mid[0] - 12, mid[1] - 24), fill=WOOD_DARK, width=3 * SS)
        else:
            d.line(s(a[0], a[1] - 28, b[0], b[1] - 28), fill=WOOD_DARK, width=3 * SS)
        for k in range(length + 1):
            t = k if k < length else length - 0.05
            x, y = look.at(t, side) if horizontal else look.at(side, t)
            d.line(s(x, y - 8, x, y - 30), fill=WOOD_DARK, width=3 * SS)


def bridge(look, horizontal, frame):
    """0 the site (posts only), 1 the bridge, 2 the broken bridge."""
    image, d = look.new()
    if frame == 0:
        length = look.w if horizontal else look.h
        for k in range(length + 1):
            for side in (0.12, 0.88):
                x, y = look.at(min(k, length - 0.05), side) if horizontal else look.at(side, min(k, length - 0.05))
                d.line(s(x, y, x, y - 20), fill=WOOD_DARK, width=4 * SS)
        return look.done(image)
    planks(look, d, horizontal, broken=frame == 2)
    return look.done(image)


def bridge_ground(look, horizontal, frame):
    """Dark water-worn beams under the planks."""
    image, d = look.new()
    if frame == 0:
        return look.done(image)
    length = look.w if horizontal else look.h
    for side in (0.3, 0.7):
        a = look.at(0, side) if horizontal else look.at(side, 0)
        b = look.at(length, side) if horizontal else look.at(side, length)
        d.line(s(a[0], a[1] - 4, b[0], b[1] - 4), fill=shade(WOOD_DARK, 0.7), width=5 * SS)
    return look.done(image)


def quest_bridge(look, horizontal):
    """The script's bridge: big logs lashed together, moss on them."""
    image, d = look.new()
    planks(look, d, horizontal, colour=shade(WOOD, 0.9))
    length = look.w if horizontal else look.h
    for k in range(3):
        x, y = look.at(0.4 + k * (length - 0.8) / 2, 0.5) if horizontal else look.at(0.5, 0.4 + k * (length - 0.8) / 2)
        d.ellipse(s(x - 6, y - 16, x + 6, y - 10), fill=MOSS)
    return look.done(image)


def laid_planks(look, step, steps, stone):
    """The level-26 bridge's deck, laid up to step of steps (plank by plank)."""
    image, d = look.new()
    count = 12
    shown = int(round(count * step / (steps - 1)))
    for k in range(shown):
        t0, t1 = k / count * look.w, (k + 0.8) / count * look.w
        quad = [look.at(t0, 0.15), look.at(t1, 0.15), look.at(t1, 0.85), look.at(t0, 0.85)]
        quad = [(x, y - 10) for x, y in quad]
        colour = STONE if stone else WOOD
        poly(d, quad, shade(colour, 1.1 if k % 2 else 0.95))
    return look.done(image)


def bridge2_rails():
    image, d = BRIDGE_H.new()
    for side in (0.12, 0.88):
        a, b = BRIDGE_H.at(0, side), BRIDGE_H.at(3, side)
        d.line(s(a[0], a[1] - 28, b[0], b[1] - 28), fill=WOOD_DARK, width=3 * SS)
        for k in range(4):
            x, y = BRIDGE_H.at(min(k, 2.95), side)
            d.line(s(x, y - 8, x, y - 30), fill=WOOD_DARK, width=3 * SS)
    return BRIDGE_H.done(image)


# --- the ceremonial area: 3 x 3 ----------------------------------------------------

AREA = Look(3, 3, 140)
# Where the two fire bowls and the light stand, as the area's effects are placed
# ((-90, -48), (-3, -31) and (-18, -130) from its point).
AREA_FIRES = ((1.78, 0.61), (0.39, 0.72))


def area(frame):
    """0 the site, 1 the stone circle, 2 its stones fallen."""
    image, d = AREA.new()
    poly(d, AREA.base(0.1), DIRT, None)
    if frame == 0:
        stakes(AREA, d, 6)
        return AREA.done(image)
    poly(d, AREA.base(0.6), shade(STONE, 0.9), OUTLINE)
    ruined = frame == 2
    ring = []
    for n in range(8):
        a = n / 8 * 2 * math.pi
        ring.append((1.5 + 1.15 * math.cos(a), 1.5 + 1.15 * math.sin(a)))
    ring.sort(key=lambda p: -(p[0] + p[1]))  # far stones first
    for n, (u, v) in enumerate(ring):
        x, y = AREA.at(u, v)
        if ruined and n % 2:
            d.ellipse(s(x - 16, y - 10, x + 16, y + 2), fill=STONE_DARK, outline=OUTLINE, width=SS)
            continue
        tall = 46 if n % 3 else 58
        d.rectangle(s(x - 8, y - tall, x + 8, y), fill=STONE, outline=OUTLINE, width=SS)
        d.rectangle(s(x - 8, y - tall, x - 3, y), fill=STONE_LIT)
    for u, v in AREA_FIRES:
        x, y = AREA.at(u, v)
        d.rectangle(s(x - 3, y - 18, x + 3, y), fill=STONE_DARK, outline=OUTLINE, width=SS)
        d.ellipse(s(x - 12, y - 24, x + 12, y - 14), fill=STONE_LIT, outline=OUTLINE, width=SS)
        if not ruined:
            d.ellipse(s(x - 8, y - 22, x + 8, y - 17), fill=CHAR)
    x, y = AREA.at(1.5, 1.5)
    if not ruined:
        d.polygon(s(x - 14, y, x + 14, y, x + 4, y - 70, x - 4, y - 70), fill=STONE_LIT,
                  outline=OUTLINE)
        d.ellipse(s(x - 7, y - 80, x + 7, y - 66), fill=GOLD, outline=OUTLINE, width=SS)
    else:
        d.polygon(s(x - 30, y - 6, x + 20, y + 4, x + 24, y - 8, x - 26, y - 18), fill=STONE,
                  outline=OUTLINE)
    return AREA.done(image)


def area_glow():
    """The warm light over the circle while the workers pray, frame 58 of "buildings/objects1"."""
    glow = Image.new("RGBA", (AREA.W * SS, AREA.H * SS), (0, 0, 0, 0))
    d = ImageDraw.Draw(glow)
    x, y = AREA.at(1.5, 1.5)
    d.ellipse(s(x - 70, y - 60, x + 70, y + 16), fill=(255, 214, 120, 140))
    d.ellipse(s(x - 20, y - 110, x + 20, y - 50), fill=(255, 236, 170, 160))
    return done(glow.filter(ImageFilter.GaussianBlur(9 * SS)), AREA.W, AREA.H)


# --- the action icons (96 x 96, as the in-level atlas draws them) -----------------

def stop_fire(d):
    """A bucket pouring water."""
    d.polygon(s(18, 40, 60, 30, 66, 78, 30, 88), fill=WOOD, outline=OUTLINE, width=3 * SS)
    d.line(s(22, 52, 62, 42), fill=IRON, width=4 * SS)
    d.line(s(26, 74, 64, 66), fill=IRON, width=4 * SS)
    d.arc(s(14, 10, 64, 50), 200, 340, fill=OUTLINE, width=4 * SS)
    for k, (x, y) in enumerate(((70, 38), (78, 52), (72, 66))):
        r = 7 - k
        d.ellipse(s(x - r, y - r, x + r, y + r + 3), fill=(110, 190, 230, 255), outline=OUTLINE,
                  width=SS)


def pray(d):
    """Two hands held together in prayer, a flame above them."""
    d.polygon(s(30, 88, 46, 30, 50, 30, 50, 88), fill=(230, 180, 130, 255), outline=OUTLINE,
              width=3 * SS)
    d.polygon(s(66, 88, 50, 30, 46, 30, 46, 88), fill=(214, 160, 112, 255), outline=OUTLINE,
              width=3 * SS)
    d.polygon(s(48, 4, 60, 20, 48, 28, 36, 20), fill=(250, 200, 70, 255), outline=OUTLINE,
              width=2 * SS)


def draw_images():
    images = {}
    for i in range(3):
        images[f"quest_hut_{i}"] = hut(i)
        images[f"quest_hut_shadow_{i}"] = HUT.shadow(50) if i else HUT.blank()
        images[f"quest_hut_ground_{i}"] = HUT.plate(shade(DIRT, 0.9))
    for i in range(4):
        images[f"quest_door_{i}"] = door(i)
        images[f"quest_door_shadow_{i}"] = DOOR.shadow(60) if i else DOOR.blank()
    for i in range(3):
        images[f"quest_door_ground_{i}"] = DOOR.plate(shade(DIRT, 0.9))
    for step in range(OPEN_STEPS):
        images[f"quest_door_open_{step}"] = door("open", step)
        images[f"quest_door_shadow_open_{step}"] = DOOR.shadow(60)
    for name, look, horizontal in (("bridge_h", BRIDGE_H, True), ("bridge_v", BRIDGE_V, False)):
        for i in range(3):
            images[f"{name}_{i}"] = bridge(look, horizontal, i)
            images[f"{name}_shadow_{i}"] = look.shadow(20) if i else look.blank()
            images[f"{name}_ground_{i}"] = bridge_ground(look, horizontal, i)
        images[f"quest_{name}"] = quest_bridge(look, horizontal)
        images[f"quest_{name}_shadow"] = look.shadow(20)
        images[f"quest_{name}_ground"] = bridge_ground(look, horizontal, 1)
    steps = 6
    for i in range(3):
        images[f"quest_bridge2_{i}"] = bridge2_rails()
        images[f"quest_bridge2_shadow_{i}"] = BRIDGE_H.shadow(20) if i else BRIDGE_H.blank()
        images[f"quest_bridge2_ground_{i}"] = BRIDGE_H.blank()
    for stone in (0, 1):
        for step in range(steps):
            images[f"quest_bridge2_lay{stone}_{step}"] = laid_planks(BRIDGE_H, step, steps, stone)
    for i in range(3):
        images[f"ceremonial_area_{i}"] = area(i)
        images[f"ceremonial_area_shadow_{i}"] = AREA.shadow(60) if i else AREA.blank()
        images[f"ceremonial_area_ground_{i}"] = AREA.plate(shade(DIRT, 0.85))
    return images


if __name__ == "__main__":
    sys.exit(drawing.main(draw_images))
