#!/usr/bin/python3
"""Draws the quest ruins of the repair levels and the rocks and stockades: the
barrier, the ram with its two layers, the paved road, the two statues, the quest
dam, the wizard statue, the special rock with its glint and the stockade in its
four looks; and the pictures of the two levels they stand on.

  draw.py OUTPUT_FOLDER    writes every image the atlas declarations of this
                           folder name (.png)

Frames are numbered as the classes choose them from their stage tables; a frame
a class never shows is left empty. Buildings stand with their footprint's bottom
corner on the pivot, with the cell steps and light of the holy buildings (the
shapes are theirs).
"""

import os
import sys

from PIL import Image, ImageDraw, ImageFilter

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.realpath(__file__))))
from drawing import OUTLINE, SS, s  # noqa: E402
import drawing  # noqa: E402

holy = drawing.script("hazards")
canvas, done, iso, diamond, poly, block, shade = (holy.canvas, holy.done, holy.iso, holy.diamond,
                                                  holy.poly, holy.block, holy.shade)
STONE, STONE_LIT, STONE_DARK, RUBBLE = holy.STONE, holy.STONE_LIT, holy.STONE_DARK, holy.RUBBLE
WOOD, WOOD_DARK, GOLD, WATER = holy.WOOD, holy.WOOD_DARK, holy.GOLD, holy.WATER
WATER_LIT, GRASS, ROBE, ROBE_LIT = holy.WATER_LIT, holy.GRASS, holy.ROBE, holy.ROBE_LIT
WOOD_LIT = shade(WOOD, 1.25)
MOSS = (110, 140, 80, 255)
EARTH = (150, 126, 92, 255)
SPARK = (255, 250, 210, 255)


def blank(w, h):
    return Image.new("RGBA", (w, h), (0, 0, 0, 0))


def shadow_of(w, h, box, strength=1.0, blur=3):
    """A soft shadow to the lower right; strength scales its darkness."""
    image, d = canvas(w, h)
    d.ellipse(s(*box), fill=(20, 15, 10, int(120 * strength)))
    return done(image.filter(ImageFilter.GaussianBlur(blur * SS)), w, h)


def stones(d, px, py, spots, size=7):
    for u, v in spots:
        x, y = iso(px, py, u, v)
        d.ellipse(s(x - size, y - size - 6, x + size, y - 4), fill=RUBBLE, outline=OUTLINE, width=SS)


def post(d, x, y, height, colour=WOOD, width=7):
    """An upright log with a pointed top, lit on its left side."""
    d.rectangle(s(x - width / 2, y - height, x + width / 2, y), fill=colour, outline=OUTLINE,
                width=SS)
    d.rectangle(s(x - width / 2, y - height, x - width / 2 + 2, y), fill=shade(colour, 1.25))
    d.polygon(s(x - width / 2, y - height, x + width / 2, y - height, x, y - height - 8),
              fill=colour, outline=OUTLINE)


# --- the barrier: 2 x 2, 180 x 170, pivot (120, 150) -------------------------------

BW, BH, BPX, BPY = 180, 170, 120, 150


def barrier(frame):
    """0 the broken barricade, 1 the palisade with its gate."""
    image, d = canvas(BW, BH)
    poly(d, diamond(BPX, BPY, 2, 2, 0.15), EARTH, None)
    if frame == 0:
        stones(d, BPX, BPY, ((-0.5, -1.5), (-1.5, -0.6), (-1.1, -1.2)))
        for k in range(3):
            x, y = iso(BPX, BPY, -0.4 - 0.6 * k, -1.0)
            d.line(s(x - 18, y - 4, x + 14, y - 12), fill=OUTLINE, width=7 * SS)
            d.line(s(x - 18, y - 4, x + 14, y - 12), fill=WOOD_DARK, width=5 * SS)
        return done(image, BW, BH)
    for k in range(9):
        u = -0.1 - 0.225 * k
        x, y = iso(BPX, BPY, u, -1.0)
        if 3 <= k <= 5:
            continue  # the gate
        post(d, x, y, 62)
    gx, gy = iso(BPX, BPY, -1.0, -1.0)
    d.rectangle(s(gx - 26, gy - 52, gx + 26, gy - 44), fill=WOOD_DARK, outline=OUTLINE, width=SS)
    d.rectangle(s(gx - 22, gy - 44, gx + 22, gy + 4), fill=WOOD, outline=OUTLINE, width=SS)
    d.line(s(gx - 22, gy - 30, gx + 22, gy - 10), fill=WOOD_DARK, width=3 * SS)
    d.ellipse(s(gx - 4, gy - 24, gx + 4, gy - 16), fill=GOLD)
    return done(image, BW, BH)


def barrier_shadow(frame):
    reach = (20, 60)[frame]
    return shadow_of(BW, BH, (BPX - 110, BPY - 60, BPX - 20 + reach, BPY - 8))


# --- the ram: 2 x 2, 180 x 170, pivot (120, 150); main 0-2, third layer 3-5, second 10-12

def ram_main(stage):
    """The carriage: 0 broken wheels, 1 on its wheels, 2 with its frame."""
    image, d = canvas(BW, BH)
    cx, cy = iso(BPX, BPY, -1.0, -1.0)
    if stage == 0:
        d.ellipse(s(cx - 40, cy - 8, cx - 16, cy + 4), fill=WOOD_DARK, outline=OUTLINE, width=SS)
        d.rectangle(s(cx - 20, cy - 14, cx + 34, cy - 6), fill=WOOD, outline=OUTLINE, width=SS)
        return done(image, BW, BH)
    d.rectangle(s(cx - 44, cy - 22, cx + 44, cy - 12), fill=WOOD, outline=OUTLINE, width=SS)
    for x in (cx - 32, cx + 32):
        d.ellipse(s(x - 12, cy - 20, x + 12, cy + 4), fill=WOOD_DARK, outline=OUTLINE, width=SS)
        d.ellipse(s(x - 4, cy - 12, x + 4, cy - 4), fill=GOLD)
    if stage == 2:
        for x in (cx - 36, cx + 36):
            d.line(s(x, cy - 20, cx, cy - 78), fill=OUTLINE, width=6 * SS)
            d.line(s(x, cy - 20, cx, cy - 78), fill=WOOD, width=4 * SS)
    return done(image, BW, BH)


def ram_log(stage):
    """The third layer: the ram's log, lying, hung half way, hung with its iron head."""
    image, d = canvas(BW, BH)
    cx, cy = iso(BPX, BPY, -1.0, -1.0)
    y = (cy - 4, cy - 40, cy - 46)[stage]
    d.rounded_rectangle(s(cx - 56, y - 10, cx + 48, y + 4), 5 * SS, fill=WOOD_LIT, outline=OUTLINE,
                        width=SS)
    if stage == 2:
        d.polygon(s(cx + 48, y - 12, cx + 66, y - 3, cx + 48, y + 6), fill=STONE_DARK, outline=OUTLINE)
    return done(image, BW, BH)


def ram_roof(stage):
    """The second layer: the roof over the log, missing, half laid, whole."""
    image, d = canvas(BW, BH)
    if stage == 0:
        return done(image, BW, BH)
    cx, cy = iso(BPX, BPY, -1.0, -1.0)
    right = cx + (10 if stage == 1 else 46)
    d.polygon(s(cx - 46, cy - 70, right, cy - 70, right - 10, cy - 90, cx - 36, cy - 90),
              fill=(150, 70, 46, 255), outline=OUTLINE)
    d.line(s(cx - 46, cy - 70, right, cy - 70), fill=shade((150, 70, 46, 255), 0.7), width=3 * SS)
    return done(image, BW, BH)


def ram_shadow(stage):
    reach = (10, 40, 60)[stage]
    return shadow_of(BW, BH, (BPX - 110, BPY - 60, BPX - 30 + reach, BPY - 10))


# --- the road: 3 x 3, 300 x 200, pivot (200, 180) ----------------------------------

RW, RH, RPX, RPY = 300, 200, 200, 180


def road(frame):
    """0 broken slabs in the dirt, 1 the paved road."""
    image, d = canvas(RW, RH)
    poly(d, diamond(RPX, RPY, 3, 3, 0.05), EARTH, None)
    for i in range(3):
        for j in range(3):
            if frame == 0 and (i + 2 * j) % 3 == 0:
                continue
            lift = 0 if frame else 2 * ((i + j) % 2)
            quad = [iso(RPX, RPY, -i - 0.08, -j - 0.08), iso(RPX, RPY, -i - 0.92, -j - 0.08),
                    iso(RPX, RPY, -i - 0.92, -j - 0.92), iso(RPX, RPY, -i - 0.08, -j - 0.92)]
            quad = [(x, y - lift) for x, y in quad]
            poly(d, quad, STONE_LIT if (i + j) % 2 else STONE)
    if frame == 0:
        stones(d, RPX, RPY, ((-0.5, -0.5), (-2.5, -1.5), (-1.5, -2.5)), 6)
    return done(image, RW, RH)


# --- the statues: 3 x 3, 300 x 320, pivot (200, 300) -------------------------------

SW, SH, SPX, SPY = 300, 320, 200, 300


def statue_ground(frame):
    """0 the rubble round the plinth, 1 the swept square."""
    image, d = canvas(SW, SH)
    poly(d, diamond(SPX, SPY, 3, 3, 0.1), RUBBLE if frame == 0 else (176, 160, 128, 255), None)
    if frame == 0:
        stones(d, SPX, SPY, ((-0.4, -2.4), (-2.5, -0.6), (-0.6, -0.5), (-2.3, -2.2)))
    return done(image, SW, SH)


def figure(d, cx, top, height, robe, lit, lantern):
    """A standing figure on the plinth top at (cx, top), built up to height (0..1)."""
    full = 130
    shown = full * height
    d.polygon(s(cx - 26, top, cx + 26, top, cx + 14, top - min(shown, 96), cx - 14,
                top - min(shown, 96)), fill=robe, outline=OUTLINE)
    d.polygon(s(cx - 26, top, cx - 10, top, cx - 6, top - min(shown, 96), cx - 14,
                top - min(shown, 96)), fill=lit)
    if shown > 96:
        d.ellipse(s(cx - 14, top - shown, cx + 14, top - shown + 30), fill=STONE_LIT, outline=OUTLINE,
                  width=SS)
    if lantern and height >= 1:
        d.line(s(cx + 14, top - 80, cx + 40, top - 110), fill=OUTLINE, width=4 * SS)
        d.ellipse(s(cx + 32, top - 126, cx + 52, top - 104), fill=GOLD, outline=OUTLINE, width=SS)


def statue_main(stage, stages, lantern, robe, lit):
    """Stage 0 the broken plinth; then the plinth and the figure rising to the last."""
    image, d = canvas(SW, SH)
    base = diamond(SPX, SPY, 3, 3, 0.9)
    cx, cy = iso(SPX, SPY, -1.5, -1.5)
    if stage == 0:
        block(d, base, 14, RUBBLE, STONE_DARK, shade(STONE_DARK, 0.8))
        stones(d, SPX, SPY, ((-1.2, -1.8), (-1.8, -1.1)), 9)
        return done(image, SW, SH)
    block(d, base, 30, STONE_LIT, STONE, STONE_DARK)
    figure(d, cx, cy - 30, (stage - 1) / (stages - 2), robe, lit, lantern)
    return done(image, SW, SH)


def statue_shadow(frame, frames):
    reach = 30 + 120 * frame // max(1, frames - 1)
    return shadow_of(SW, SH, (SPX - 170, SPY - 90, SPX - 60 + reach, SPY - 10), 1.0, 5)


# --- the quest dam: 1 x 1 cell drawn over its gap, 270 x 250, pivot (150, 190) -------

DW, DH, DPX, DPY = 270, 250, 150, 190


def dam(stage):
    """0 the breach with water running through, 1 and 2 walls rising, 3 the whole dam."""
    image, d = canvas(DW, DH)
    left, right = iso(DPX, DPY, -2.0, 0.0), iso(DPX, DPY, 1.0, -0.2)
    wall = [iso(DPX, DPY, -2.2, 0.3), iso(DPX, DPY, 1.2, 0.3), iso(DPX, DPY, 1.2, -0.7),
            iso(DPX, DPY, -2.2, -0.7)]
    poly(d, [(x, y + 6) for x, y in wall], EARTH, None)
    height = (14, 26, 38, 48)[stage]
    if stage < 3:
        gap = iso(DPX, DPY, -0.5, -0.2)
        d.polygon(s(gap[0] - 26, gap[1] - 4, gap[0] + 26, gap[1] - 14, gap[0] + 40, gap[1] + 26,
                    gap[0] - 16, gap[1] + 30), fill=WATER)
        d.line(s(gap[0] - 10, gap[1], gap[0] + 8, gap[1] + 20), fill=WATER_LIT, width=3 * SS)
    block(d, wall, height, STONE_LIT, STONE, STONE_DARK)
    if stage < 3:
        gap = iso(DPX, DPY, -0.5, -0.2)
        cut = 36 - 8 * stage
        d.polygon(s(gap[0] - cut / 2, gap[1] - height - 8, gap[0] + cut / 2, gap[1] - height - 14,
                    gap[0] + cut / 2, gap[1] + 6, gap[0] - cut / 2, gap[1] + 12), fill=WATER)
        d.line(s(gap[0], gap[1] - height, gap[0], gap[1] + 8), fill=WATER_LIT, width=2 * SS)
    else:
        for x, y in (left, right):
            d.rectangle(s(x - 6, y - height - 14, x + 6, y - height + 4), fill=STONE_LIT,
                        outline=OUTLINE, width=SS)
    return done(image, DW, DH)


def dam_shadow(stage):
    return shadow_of(DW, DH, (DPX - 126, DPY - 40, DPX + 70, DPY + 20), 0.6 + 0.13 * stage)


# --- the wizard statue: 3 x 3 in the statues' frame; main 1, 3, 5, 8 -----------------

def wizard_statue(stage):
    """Stage 0 the fallen wizard, 1 set on his plinth, 2 with his staff, 3 whole, glowing."""
    image, d = canvas(SW, SH)
    base = diamond(SPX, SPY, 3, 3, 0.8)
    cx, cy = iso(SPX, SPY, -1.5, -1.5)
    if stage == 0:
        block(d, base, 12, RUBBLE, STONE_DARK, shade(STONE_DARK, 0.8))
        d.polygon(s(cx - 60, cy - 14, cx + 40, cy - 30, cx + 44, cy - 16, cx - 56, cy), fill=ROBE,
                  outline=OUTLINE)
        d.ellipse(s(cx + 36, cy - 36, cx + 58, cy - 14), fill=STONE_LIT, outline=OUTLINE, width=SS)
        return done(image, SW, SH)
    block(d, base, 30, STONE_LIT, STONE, STONE_DARK)
    figure(d, cx, cy - 30, 1.0, ROBE, ROBE_LIT, False)
    top = cy - 160
    d.polygon(s(cx - 20, top + 4, cx + 20, top + 4, cx, top - 34), fill=ROBE, outline=OUTLINE)
    if stage >= 2:
        d.line(s(cx - 34, cy - 30, cx - 34, cy - 170), fill=OUTLINE, width=5 * SS)
        d.line(s(cx - 34, cy - 30, cx - 34, cy - 170), fill=WOOD, width=3 * SS)
    if stage == 3:
        glow = Image.new("RGBA", image.size, (0, 0, 0, 0))
        gd = ImageDraw.Draw(glow)
        gd.ellipse(s(cx - 52, cy - 196, cx - 16, cy - 160), fill=(255, 226, 140, 200))
        image.alpha_composite(glow.filter(ImageFilter.GaussianBlur(5 * SS)))
        d.ellipse(s(cx - 42, cy - 186, cx - 26, cy - 170), fill=GOLD, outline=OUTLINE, width=SS)
    return done(image, SW, SH)


# --- the rock: 1 x 1, 110 x 130, pivot (70, 115); main 0-2, glint 10-13 --------------

KW, KH, KPX, KPY = 110, 130, 70, 115
VEIN = (120, 190, 210, 255)  # the token's blue vein shows in the special rock


def rock(stage):
    """0 rubble, 1 the cracked rock, 2 the whole rock with its vein."""
    image, d = canvas(KW, KH)
    cx, cy = iso(KPX, KPY, -0.5, -0.5)
    if stage == 0:
        stones(d, KPX, KPY, ((-0.3, -0.5), (-0.7, -0.3), (-0.6, -0.7)), 6)
        return done(image, KW, KH)
    top = cy - (54 if stage == 2 else 40)
    outline = [cx - 34, cy + 6, cx - 30, top + 16, cx - 8, top, cx + 20, top + 8, cx + 34, cy - 4,
               cx + 18, cy + 12]
    d.polygon(s(*outline), fill=STONE, outline=OUTLINE)
    d.polygon(s(cx - 34, cy + 6, cx - 30, top + 16, cx - 8, top, cx - 6, cy + 10), fill=STONE_LIT)
    d.line(s(cx - 14, top + 12, cx - 2, cy - 10, cx + 10, cy), fill=VEIN, width=3 * SS)
    if stage == 1:
        d.line(s(cx + 4, top + 6, cx - 6, cy - 14, cx + 6, cy + 6), fill=OUTLINE, width=2 * SS)
    return done(image, KW, KH)


def rock_glint(step):
    """The idle glint on the vein: 10 resting (nothing), 11-13 a spark flaring."""
    image, d = canvas(KW, KH)
    if step == 0:
        return done(image, KW, KH)
    cx, cy = iso(KPX, KPY, -0.5, -0.5)
    r = (0, 4, 8, 4)[step]
    x, y = cx - 4, cy - 30
    d.line(s(x - r, y, x + r, y), fill=SPARK, width=2 * SS)
    d.line(s(x, y - r, x, y + r), fill=SPARK, width=2 * SS)
    d.ellipse(s(x - r / 3, y - r / 3, x + r / 3, y + r / 3), fill=SPARK)
    return done(image, KW, KH)


def rock_shadow(stage):
    return shadow_of(KW, KH, (KPX - 56, KPY - 30, KPX - 10 + 20 * stage, KPY - 4), 1.0, 2)


# --- the stockade: 1 x 1, 110 x 140, pivot (70, 125) ---------------------------------

PW, PH, PPX, PPY = 110, 140, 70, 125


def stockade_ground(frame):
    """0 the trodden earth under a standing stockade, 1 the chips of a felled one."""
    image, d = canvas(PW, PH)
    poly(d, diamond(PPX, PPY, 1, 1, 0.05), EARTH if frame == 0 else shade(EARTH, 0.9), None)
    if frame == 1:
        for u, v in ((-0.3, -0.4), (-0.6, -0.7), (-0.7, -0.3)):
            x, y = iso(PPX, PPY, u, v)
            d.rectangle(s(x - 3, y - 2, x + 3, y + 1), fill=WOOD_LIT)
    return done(image, PW, PH)


def stockade_main(frame):
    """2 the felled logs, 3 the stumps of a chopped one, 4-7 the four standing looks."""
    image, d = canvas(PW, PH)
    cx, cy = iso(PPX, PPY, -0.5, -0.5)
    if frame == 2:
        for k in range(3):
            y = cy - 2 + 5 * k
            d.line(s(cx - 30, y - 6, cx + 26, y + 4), fill=OUTLINE, width=8 * SS)
            d.line(s(cx - 30, y - 6, cx + 26, y + 4), fill=WOOD, width=6 * SS)
        return done(image, PW, PH)
    look = frame - 4
    for k in range(4):
        x, y = cx - 24 + 16 * k, cy - 6 + 4 * k
        if frame == 3:
            post(d, x, y, 14)
            continue
        height = 64 + ((k * 7 + look * 11) % 4) * 6
        colour = (WOOD, shade(WOOD, 0.9), shade(WOOD, 1.08), WOOD_DARK)[(k + look) % 4]
        post(d, x, y, height, colour)
    if frame >= 4:
        d.line(s(cx - 30, cy - 30, cx + 30, cy - 16), fill=OUTLINE, width=5 * SS)
        d.line(s(cx - 30, cy - 30, cx + 30, cy - 16), fill=WOOD_DARK, width=3 * SS)
        if look % 2:
            d.line(s(cx - 28, cy - 30, cx - 14, cy - 26), fill=MOSS, width=3 * SS)
    return done(image, PW, PH)


def stockade_shadow(frame):
    """0 felled, 1 chopped, 2-5 the four looks standing."""
    reach = (6, 10, 40, 44, 38, 42)[frame]
    return shadow_of(PW, PH, (PPX - 56, PPY - 40, PPX - 20 + reach, PPY - 6), 1.0, 2)


def level_pictures():
    """The repair level's field and flood and the rocks level's field, painted from
    their maps in the first level's looks, the flood as the flood level's."""
    flooded = drawing.script("level05")
    pictures = {}
    for name in ("lvl07", "lvl08"):
        first = drawing.script("level00")
        first.MAP = os.path.join(first.CONTENT_ROOT, "levels", name + ".map")
        pictures[name + "_background"] = first.background()
        level = first.levelmap.read(first.MAP, first.DATA)
        if any(level.flood):
            pictures[name + "_flood"] = flooded.flood(first, level)
    return pictures


def draw_images():
    images = level_pictures()
    for i in range(2):
        images[f"quest_barrier_{i}"] = barrier(i)
        images[f"quest_barrier_shadow_{i}"] = barrier_shadow(i)
        images[f"quest_road_{i}"] = road(i)
    for i in range(3):
        images[f"quest_ram_{i}"] = ram_main(i)
        images[f"quest_ram_{i + 3}"] = ram_log(i)
        images[f"quest_ram_{i + 10}"] = ram_roof(i)
        images[f"quest_ram_shadow_{i}"] = ram_shadow(i)
    for i in range(6, 10):
        images[f"quest_ram_{i}"] = blank(BW, BH)
    statues = {"quest_statue": (7, True, STONE, STONE_LIT, 5),
               "quest_statue2": (5, False, (150, 160, 176, 255), (190, 198, 210, 255), 4)}
    for name, (stages, lantern, robe, lit, shadows) in statues.items():
        for i in range(2):
            images[f"{name}_{i}"] = statue_ground(i)
        for i in range(stages):
            images[f"{name}_{i + 2}"] = statue_main(i, stages, lantern, robe, lit)
        shadow = "quest_statue_shadow" if name == "quest_statue" else "quest_statue_shadow2"
        for i in range(shadows):
            images[f"{shadow}_{i}"] = statue_shadow(i, shadows)
    for i in range(4):
        images[f"quest_objects1_{i}"] = dam(i)
        images[f"quest_objects1_shadow_{i}"] = dam_shadow(i)
    wizard = {1: 0, 3: 1, 5: 2, 8: 3}
    for frame in range(9):
        if frame == 0:
            images["quest_objects2_0"] = statue_ground(1)
        elif frame in wizard:
            images[f"quest_objects2_{frame}"] = wizard_statue(wizard[frame])
        else:
            images[f"quest_objects2_{frame}"] = blank(SW, SH)
    shadows = {4: 0, 6: 1, 8: 2, 11: 4}
    for frame in range(4, 12):
        images[f"quest_objects1_shadow_{frame}"] = (
            statue_shadow(shadows[frame], 5) if frame in shadows else blank(SW, SH))
    for i in range(3):
        images[f"quest_rock_{i}"] = rock(i)
    for i in range(3, 10):
        images[f"quest_rock_{i}"] = blank(KW, KH)
    for i in range(4):
        images[f"quest_rock_{i + 10}"] = rock_glint(i)
    for i in range(2):
        images[f"quest_rock_shadow_{i}"] = rock_shadow(i)
        images[f"stockade_{i}"] = stockade_ground(i)
    for i in range(2, 8):
        images[f"stockade_{i}"] = stockade_main(i)
    for i in range(6):
        images[f"stockade_shadow_{i}"] = stockade_shadow(i)
    return images


if __name__ == "__main__":
    sys.exit(drawing.main(draw_images))
