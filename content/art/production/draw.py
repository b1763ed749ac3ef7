#!/usr/bin/python3
"""Draws the quarry, the bakery and the market, their own sprites and their units.

  draw.py OUTPUT_FOLDER    writes (PNG, names as frames.py and declare.py use them)
    quarry_N, quarry_shadow_N, quarry_ground_N   the pit by row (frames.ROWS)
    blocks_N            hewn blocks on the quarry's floor by grade (0 rubble)
    crane_N, crane_shadow_N   the wooden crane: stills, then each grade's lift
    bakery_N, bakery_shadow_N, bakery_ground_N    the bake house by row
    oven_baking_G, oven_idle_G   its oven mouth glowing or dark by grade
    market_N, market_shadow_N, market_ground_N    the market on land and on water
    stall_land_G, stall_water_G  the goods on its counter by grade
    mason_*, baker_*, trader_*   the units' animation images (72 x 88, as the
                                 worker's), and "reserved" for unused frames

Buildings stand on the huts' 160 x 150 frame and foot point, light from the
top left. The units are the worker's figure in their own clothes.
"""

import math
import os
import sys

from PIL import Image, ImageDraw, ImageFilter

sys.dont_write_bytecode = True  # keep the source tree free of caches
HERE = os.path.dirname(os.path.realpath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
sys.path.insert(0, HERE)
from drawing import SS, s  # noqa: E402
import drawing  # noqa: E402
import frames  # noqa: E402

OUTLINE = (40, 24, 10, 255)
EARTH = (150, 118, 76, 255)
EARTH_LIGHT = (176, 142, 96, 255)
STONE = (150, 150, 146, 255)
STONE_LIGHT = (196, 196, 190, 255)
STONE_DARK = (102, 100, 98, 255)
PLANK = (176, 122, 70, 255)
PLANK_DARK = (134, 88, 48, 255)
ROOF = (150, 66, 44, 255)
ROOF_DARK = (112, 46, 32, 255)
WALL = (228, 210, 170, 255)
WALL_DARK = (190, 170, 130, 255)
RUIN = (96, 80, 66, 255)
WATER = (70, 130, 170, 255)
AWNING = [(200, 60, 50, 255), (235, 215, 160, 255)]
GLOW = (255, 170, 60, 255)

worker = drawing.script("worker")
worker.LOOKS["mason"] = {"shirt": (120, 120, 130, 255), "lit": (160, 160, 170, 255),
                         "trousers": (90, 70, 55, 255), "hair": (60, 45, 30, 255),
                         "cap": (140, 90, 50, 255), "braid": False}
worker.LOOKS["baker"] = {"shirt": (236, 232, 222, 255), "lit": (252, 250, 244, 255),
                         "trousers": (120, 100, 80, 255), "hair": (150, 100, 50, 255),
                         "cap": (250, 250, 250, 255), "braid": False}
worker.LOOKS["trader"] = {"shirt": (120, 60, 140, 255), "lit": (160, 100, 180, 255),
                          "trousers": (70, 60, 90, 255), "hair": (40, 30, 25, 255),
                          "cap": (200, 160, 40, 255), "braid": False}


def canvas(size=frames.BUILDING_FRAME):
    image = Image.new("RGBA", (size[0] * SS, size[1] * SS), (0, 0, 0, 0))
    return image, ImageDraw.Draw(image)


def down(image, size=frames.BUILDING_FRAME):
    return image.resize(size, Image.LANCZOS)


def ground(colour=EARTH, light=EARTH_LIGHT):
    image, d = canvas()
    d.ellipse(s(6, 94, 154, 148), fill=colour)
    d.ellipse(s(22, 102, 138, 142), fill=light)
    return down(image)


def shadow(width=1.0):
    image, d = canvas()
    d.ellipse(s(60 - 40 * width, 104, 96 + 44 * width, 136), fill=(0, 0, 0, 110))
    return down(image.filter(ImageFilter.GaussianBlur(4 * SS)))


def stake(d, x, y, height):
    d.line(s(x, y, x, y - height), fill=OUTLINE, width=5 * SS)
    d.line(s(x, y, x, y - height), fill=PLANK, width=3 * SS)


def site(d):
    """A building site: stakes and a few planks."""
    for x in (36, 80, 124):
        stake(d, x, 132, 20)
    d.rectangle(s(40, 120, 120, 126), fill=PLANK_DARK, outline=OUTLINE, width=SS)


def block(d, x, y, w=14, h=10):
    d.rectangle(s(x, y, x + w, y + h), fill=STONE, outline=OUTLINE, width=SS)
    d.rectangle(s(x + 1, y + 1, x + w - 4, y + 3), fill=STONE_LIGHT)


# --- the quarry ---------------------------------------------------------------

def quarry(kind, value):
    """A stepped pit cut into a grey rock face; it deepens and gains terraces by
    grade. A ruin's face has slid into the pit."""
    image, d = canvas()
    grade = value if kind == "ruin" else int(value)
    if kind == "intact" and value < 1:
        site(d)
        if value > 0:
            block(d, 50, 110)
        return down(image)
    d.polygon(s(14, 132, 30, 70, 80, 52 - 4 * grade, 136, 66, 150, 132), fill=STONE_DARK,
              outline=OUTLINE, width=3 * SS)
    d.polygon(s(30, 70, 80, 52 - 4 * grade, 90, 70, 44, 92), fill=STONE_LIGHT)
    for step in range(min(4, grade)):
        y = 96 + 9 * step
        d.line(s(28 + 6 * step, y, 136 - 6 * step, y + 4), fill=STONE, width=3 * SS)
    d.ellipse(s(40, 104, 126, 140), fill=EARTH, outline=OUTLINE, width=2 * SS)
    if kind == "ruin":
        for x, y in ((48, 100), (70, 110), (96, 104), (60, 92)):
            block(d, x, y, 18, 12)
        d.line(s(30, 74, 136, 120), fill=RUIN, width=4 * SS)
    elif value != int(value):
        stake(d, 130, 132, 26)  # building the next terrace
    return down(image)


def blocks(grade):
    """The hewn blocks waiting on the quarry's floor."""
    image, d = canvas()
    spots = [(56, 118), (74, 122), (92, 118), (64, 108), (84, 110)]
    if grade == 0:  # only chips and rubble yet
        for x, y in ((66, 124), (80, 128), (92, 122)):
            d.ellipse(s(x, y, x + 6, y + 4), fill=STONE, outline=OUTLINE, width=SS)
    for x, y in spots[:grade + 1] if grade else []:
        block(d, x, y)
    return down(image)


def crane(stage, angle=0.0, lift=0.0, grade=1, shadow_only=False):
    """The wooden crane right of the pit: a post, a boom turning over the pit, a
    rope lifting a block. stage: 0 site, 1-4 built up to that grade, 5 broken."""
    w, h = frames.CRANE_FRAME
    image, d = canvas((w, h))
    base_x, base_y = 126, 210
    if shadow_only:
        length = 40 + 10 * grade
        tip = base_x - length * math.cos(angle) + 10, base_y - 6 - length * math.sin(angle) * 0.3
        d.line(s(base_x + 6, base_y, *tip), fill=(0, 0, 0, 120), width=6 * SS)
        d.ellipse(s(base_x - 10, base_y - 8, base_x + 22, base_y + 6), fill=(0, 0, 0, 110))
        return down(image.filter(ImageFilter.GaussianBlur(2 * SS)), (w, h))
    if stage == 0:
        for dx in (-8, 0, 8):
            d.rectangle(s(base_x - 20 + dx, base_y - 6 - abs(dx), base_x + 20 + dx, base_y - abs(dx)),
                        fill=PLANK, outline=OUTLINE, width=SS)
        return down(image, (w, h))
    height = 60 + 22 * min(stage, 4)
    top = base_y - height
    d.polygon(s(base_x - 10, base_y, base_x + 10, base_y, base_x + 3, top, base_x - 3, top),
              fill=PLANK, outline=OUTLINE, width=2 * SS)
    d.line(s(base_x - 2, base_y, base_x - 2, top), fill=PLANK_DARK, width=2 * SS)
    if stage == 5:
        d.line(s(base_x, top + 10, base_x - 60, base_y - 20), fill=PLANK_DARK, width=5 * SS)
        d.line(s(base_x, top + 10, base_x - 60, base_y - 20), fill=OUTLINE, width=SS)
        return down(image, (w, h))
    length = 40 + 10 * stage
    tip_x = base_x - length * math.cos(angle)
    tip_y = top + 6 - length * 0.25 * math.sin(angle)
    d.line(s(base_x, top + 4, tip_x, tip_y), fill=OUTLINE, width=7 * SS)
    d.line(s(base_x, top + 4, tip_x, tip_y), fill=PLANK, width=5 * SS)
    d.ellipse(s(base_x - 6, top - 2, base_x + 6, top + 10), fill=PLANK_DARK, outline=OUTLINE,
              width=SS)
    rope_end = tip_y + 16 + (base_y - 40 - tip_y) * (1 - lift)
    d.line(s(tip_x, tip_y, tip_x, rope_end), fill=OUTLINE, width=SS)
    if lift > 0:
        block(d, tip_x - 7, rope_end, 14, 10)
    return down(image, (w, h))


def crane_images():
    out = {}
    for n in range(6):
        out[f"crane_{n}"] = crane(n, angle=0.35)
        out[f"crane_shadow_{n}"] = crane(n, shadow_only=True, grade=max(1, min(n, 4)),
                                         angle=0.35)
    for grade in range(1, 5):
        for i in range(frames.CRANE_LIFT_FRAMES):
            t = i / (frames.CRANE_LIFT_FRAMES - 1)
            # Up out of the pit, round to the stack and down again.
            out[f"crane_lift{grade}_{i}"] = crane(grade, angle=0.35 + 1.2 * math.sin(math.pi * t),
                                                  lift=math.sin(math.pi * t), grade=grade)
        for i in range(frames.CRANE_IDLE_FRAMES):
            sway = 0.05 * math.sin(2 * math.pi * (i + 1) / frames.CRANE_IDLE_FRAMES)
            out[f"crane_idle{grade}_{i}"] = crane(grade, angle=0.35 + sway, grade=grade)
        for i in range(frames.SHADOW_LIFT_FRAMES):
            t = i / (frames.SHADOW_LIFT_FRAMES - 1)
            out[f"crane_shadow_lift{grade}_{i}"] = crane(
                grade, angle=0.35 + 1.2 * math.sin(math.pi * t), grade=grade, shadow_only=True)
        for i in range(frames.SHADOW_IDLE_FRAMES):
            out[f"crane_shadow_idle{grade}_{i}"] = crane(grade, angle=0.35, grade=grade,
                                                         shadow_only=True)
    return out


# --- the bakery ---------------------------------------------------------------

def bakery(kind, value):
    """A whitewashed bake house with a chimney at the back left; grade 2 adds a
    side shed, 3 a second storey window, 4 a bread board sign. A ruin keeps its
    walls under a fallen, darkened roof."""
    image, d = canvas()
    if kind == "intact" and value < 1:
        site(d)
        if value > 0:
            d.rectangle(s(40, 96, 60, 126), fill=WALL_DARK, outline=OUTLINE, width=SS)
        return down(image)
    grade = int(value)
    ruined = kind == "ruin"
    right = 128 if grade < 2 else 144
    d.rectangle(s(24, 20, 40, 70), fill=STONE, outline=OUTLINE, width=2 * SS)  # chimney
    d.rectangle(s(24, 64, right, 120), fill=WALL, outline=OUTLINE, width=3 * SS)
    d.rectangle(s(right - 24, 67, right - 3, 117), fill=WALL_DARK)
    d.rectangle(s(60, 88, 82, 120), fill=PLANK_DARK, outline=OUTLINE, width=2 * SS)
    roof, roof_dark = (ROOF, ROOF_DARK) if not ruined else (RUIN, (60, 46, 38, 255))
    if ruined:
        d.polygon(s(14, 70, 60, 44, 110, 62, right + 6, 72), fill=roof, outline=OUTLINE,
                  width=3 * SS)
        d.line(s(34, 60, 70, 76), fill=(40, 32, 26, 255), width=3 * SS)
    else:
        top = 26 if grade < 3 else 16
        d.polygon(s(12, 70, 76, top, right + 12, 70), fill=roof, outline=OUTLINE, width=3 * SS)
        d.polygon(s(76, top, right + 12, 70, 96, 70), fill=roof_dark)
        if grade >= 3:
            d.rectangle(s(68, 40, 84, 54), fill=(90, 60, 30, 255), outline=OUTLINE, width=2 * SS)
        if grade >= 4:
            d.ellipse(s(92, 78, 116, 92), fill=(214, 160, 80, 255), outline=OUTLINE, width=2 * SS)
    return down(image)


def oven(state, grade):
    """The oven's mouth in the front wall, left of the door: glowing while the
    baker bakes, dark else; it widens with the grade."""
    image, d = canvas()
    w = 14 + 2 * grade
    d.chord(s(30, 96, 30 + w, 96 + w), 180, 360, fill=STONE_DARK, outline=OUTLINE, width=SS)
    d.rectangle(s(30, 96 + w / 2, 30 + w, 118), fill=STONE_DARK, outline=OUTLINE, width=SS)
    if state == "baking":
        d.ellipse(s(33, 102, 27 + w, 116), fill=GLOW)
        d.ellipse(s(36, 106, 24 + w, 114), fill=(255, 230, 140, 255))
    return down(image)


# --- the market ---------------------------------------------------------------

def market(where, grade, ruined):
    """A timber market hall with a striped awning over its counter; on water it
    stands on piles over a plank deck. Grades add awning bays and a roof lantern."""
    image, d = canvas()
    if where == "water":
        for x in (30, 60, 100, 130):
            d.line(s(x, 140, x, 118), fill=PLANK_DARK, width=5 * SS)
        d.rectangle(s(16, 112, 152, 122), fill=PLANK, outline=OUTLINE, width=2 * SS)
    right = 116 + 6 * min(grade, 3)
    d.rectangle(s(28, 66, right, 112), fill=PLANK, outline=OUTLINE, width=3 * SS)
    d.rectangle(s(right - 22, 69, right - 3, 109), fill=PLANK_DARK)
    d.rectangle(s(40, 90, right - 12, 100), fill=PLANK_DARK, outline=OUTLINE, width=SS)
    if ruined:
        d.polygon(s(16, 70, 66, 40, 116, 62, right + 8, 76), fill=RUIN, outline=OUTLINE,
                  width=3 * SS)
        d.line(s(40, 52, 90, 84), fill=(40, 32, 26, 255), width=3 * SS)
        return down(image)
    d.polygon(s(14, 70, 78, 28 - 3 * grade, right + 12, 70), fill=ROOF, outline=OUTLINE,
              width=3 * SS)
    d.polygon(s(78, 28 - 3 * grade, right + 12, 70, 100, 70), fill=ROOF_DARK)
    bays = 2 + grade
    width = (right - 24) / bays
    for i in range(bays):
        d.polygon(s(28 + i * width, 74, 28 + (i + 1) * width, 74, 28 + (i + 1) * width - 3, 86,
                    28 + i * width + 3, 86), fill=AWNING[i % 2], outline=OUTLINE, width=SS)
    if grade >= 4:
        d.rectangle(s(72, 14, 84, 26), fill=GLOW, outline=OUTLINE, width=2 * SS)
    return down(image)


def stall(where, grade):
    """Goods on the counter: sacks, jars and a basket, more by grade."""
    image, d = canvas()
    y = 82 if where == "land" else 82
    goods = [(48, (200, 170, 110, 255)), (66, (150, 90, 60, 255)), (84, (220, 190, 80, 255)),
             (102, (120, 150, 80, 255))]
    for x, colour in goods[:grade]:
        d.ellipse(s(x, y, x + 14, y + 10), fill=colour, outline=OUTLINE, width=SS)
    return down(image)


def water_ground():
    image, d = canvas()
    d.ellipse(s(6, 100, 154, 148), fill=(60, 110, 150, 140))
    return down(image)


# --- the units ----------------------------------------------------------------

# The worker's pose each animation borrows, and the facing of the work ones.
BORROWED = {"head_up": "idle_head_up", "head_down": "idle_head_down", "look_loop": "idle_look",
            "idle": "idle_down", "idle_look_loop": "idle_look", "idle_look": "idle_look",
            "idle1": "idle_down", "idle4": "idle_look", "idle_up": "idle_up",
            "idle_left": "idle_left"}


def unit_pose(anim, i):
    if anim == "look":
        return worker.pose("idle_right" if i == 0 else "idle_left", 0)
    if anim in ("idle2", "idle3"):  # calling out, a hand at the mouth or waving
        p = {"front_arm": [-2.2, -2.6, -2.2][i], "back_arm": 0.2, "smile": True}
        if anim == "idle3":
            p["front_arm"] = [-2.6, -3.0, -2.6][i]
        return "down", p
    if anim == "trade":
        return "down", {"front_arm": [-1.0, -1.4, -1.0, -0.6][i], "back_arm": -0.6,
                        "tool": "hammer" if i == 1 else None}
    if anim in ("start_bake", "take_bread"):
        reach = [-0.4, -1.0, -1.5, -1.2][i] if anim == "start_bake" else [-1.5, -1.2, -0.8, -0.3][i]
        return "up", {"front_arm": reach, "back_arm": reach * 0.8}
    return worker.pose(BORROWED.get(anim, anim), i)


def unit_images():
    out = {}
    for unit in frames.UNITS:
        for name in frames.unit_image_names(unit):
            anim, _, number = name.rpartition("_")
            facing, p = unit_pose(anim, int(number))
            out[f"{unit}_{name}"] = worker.figure(unit, facing, p)
    return out


def pieces():
    out = {"reserved": Image.new("RGBA", (2, 2), (0, 0, 0, 0))}
    for n, (kind, value) in enumerate(frames.ROWS):
        out[f"quarry_{n}"] = quarry(kind, value)
        out[f"quarry_shadow_{n}"] = shadow(0.6 + 0.1 * min(value, 4))
        out[f"quarry_ground_{n}"] = ground()
        out[f"bakery_{n}"] = bakery(kind, value)
        out[f"bakery_shadow_{n}"] = shadow(0.8 if value >= 1 else 0.4)
        out[f"bakery_ground_{n}"] = ground()
    for grade in range(5):
        out[f"blocks_{grade}"] = blocks(grade)
    for grade in range(1, 5):
        out[f"oven_baking_{grade}"] = oven("baking", grade)
        out[f"oven_idle_{grade}"] = oven("idle", grade)
        out[f"stall_land_{grade}"] = stall("land", grade)
        out[f"stall_water_{grade}"] = stall("water", grade)
    for n, look in enumerate(frames.MARKET_MAIN):
        out[f"market_{n}"] = market(*look) if look else out["reserved"]
    for n, (where, grade) in enumerate(frames.MARKET_SHADOW):
        out[f"market_shadow_{n}"] = shadow(0.7 + 0.08 * grade)
    for n, where in enumerate(frames.MARKET_GROUND):
        out[f"market_ground_{n}"] = (ground() if where == "land" else water_ground()) \
            if where else out["reserved"]
    out.update(crane_images())
    out.update(unit_images())
    return out


if __name__ == "__main__":
    sys.exit(drawing.main(pieces))
