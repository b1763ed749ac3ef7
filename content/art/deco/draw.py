#!/usr/bin/python3
"""Draws the decorations and the column and cave quests: the bonfire, the pier, the
paved square, the stone doors with their opening, the ball columns, the creatures'
cave and the creatures with their idling, attack, laughter and death, the quest
staff in its cairn; beside them the lamps, glows and flashes those quests light
over their objects, and the fields of the doors level and the cave level.

  draw.py OUTPUT_FOLDER    writes every image the atlas declarations of this
                           folder name (.png)

Objects stand with their footprint's bottom corner on the pivot; one cell step is
(60, 15) along a column and (-28, 35) along a row. Light comes from the top-left;
shadows fall to the lower right. The shapes and colours are those of the hazards'
drawings, so that the quest levels look like the rest.
"""

import math
import os
import sys

from PIL import Image, ImageDraw, ImageFilter

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.realpath(__file__))))
from drawing import OUTLINE, SS, s  # noqa: E402
import drawing  # noqa: E402

H = drawing.script("hazards")
canvas, done, iso, diamond, poly, block, shade = (H.canvas, H.done, H.iso, H.diamond, H.poly,
                                                  H.block, H.shade)
ground_shadow, blank = H.ground_shadow, H.blank
STONE, STONE_LIT, STONE_DARK, RUBBLE = H.STONE, H.STONE_LIT, H.STONE_DARK, H.RUBBLE
WOOD, WOOD_DARK, GOLD = H.WOOD, H.WOOD_DARK, H.GOLD

FLAME = (250, 150, 40, 255)
FLAME_HOT = (255, 230, 120, 255)
ASH = (70, 60, 55, 255)
CAVE_DARK = (30, 24, 28, 255)
MOSS = (90, 130, 70, 255)
MIRU = (70, 60, 120, 255)        # the creatures: dusky violet
MIRU_LIT = (120, 104, 180, 255)
MIRU_EYE = (250, 240, 120, 255)
ORB = (236, 232, 222, 255)       # the ball is pale: its glow gives the colour
# The lamps of the doors, one per column: red, green, blue, purple.
LAMP_COLOURS = [(255, 23, 6), (6, 255, 127), (5, 127, 225), (116, 8, 245)]


def blurred(image, radius):
    return image.filter(ImageFilter.GaussianBlur(radius * SS))


# --- the bonfire: 1 x 1, 90 x 130, pivot (58, 120) ---------------------------------

BW, BH, BPX, BPY = 90, 130, 58, 120


def bonfire():
    image, d = canvas(BW, BH)
    cx, cy = iso(BPX, BPY, -0.5, -0.5)
    for k in range(8):  # a ring of stones
        a = 2 * math.pi * k / 8
        x, y = cx + 22 * math.cos(a), cy + 9 * math.sin(a)
        d.ellipse(s(x - 6, y - 5, x + 6, y + 4), fill=STONE if k % 2 else STONE_LIT,
                  outline=OUTLINE, width=SS)
    for a in (-0.5, 0.5):  # crossed logs
        d.line(s(cx - 16 * math.cos(a), cy - 2 + 6 * math.sin(a), cx + 16 * math.cos(a),
                 cy - 2 - 6 * math.sin(a)), fill=WOOD_DARK, width=6 * SS)
    d.polygon(s(cx - 12, cy - 4, cx, cy - 44, cx + 12, cy - 4), fill=FLAME)
    d.polygon(s(cx - 6, cy - 4, cx + 1, cy - 28, cx + 7, cy - 4), fill=FLAME_HOT)
    return done(image, BW, BH)


def bonfire_shadow():
    return ground_shadow(BW, BH, (BPX - 48, BPY - 30, BPX + 4, BPY - 8), 2)


def bonfire_ground():
    image, d = canvas(BW, BH)
    cx, cy = iso(BPX, BPY, -0.5, -0.5)
    d.ellipse(s(cx - 30, cy - 12, cx + 30, cy + 12), fill=ASH)
    return done(blurred(image, 1), BW, BH)


# --- the pier: 2 x 1, 200 x 110, pivot (140, 95) ----------------------------------

PW, PH, PPX, PPY = 200, 110, 140, 95


def pier(subtype):
    image, d = canvas(PW, PH)
    for k in range(8):  # planks across the walk
        u0, u1 = -0.1 - 0.235 * k, -0.3 - 0.235 * k
        quad = [iso(PPX, PPY, u0, -0.15), iso(PPX, PPY, u1, -0.15), iso(PPX, PPY, u1, -0.85),
                iso(PPX, PPY, u0, -0.85)]
        poly(d, [(x, y - 8) for x, y in quad], WOOD if k % 2 else shade(WOOD, 1.1))
    posts = ((-0.1, -0.1), (-1.9, -0.1), (-0.1, -0.9), (-1.9, -0.9))
    for u, v in posts[: 2 + 2 * subtype]:
        x, y = iso(PPX, PPY, u, v)
        d.rectangle(s(x - 3, y - 18, x + 3, y + 4), fill=WOOD_DARK, outline=OUTLINE, width=SS)
    return done(image, PW, PH)


def pier_shadow(subtype):
    return ground_shadow(PW, PH, (PPX - 100, PPY - 40, PPX + 10 * subtype, PPY + 4), 2)


# --- the paved square: 4 x 3 ground, 360 x 220, pivot (250, 200) ----------------------

QW, QH, QPX, QPY = 360, 220, 250, 200


def square_tiles():
    image, d = canvas(QW, QH)
    for u in range(4):
        for v in range(3):
            tone = STONE_LIT if (u + v) % 2 else STONE
            quad = [iso(QPX, QPY, -u - 0.04, -v - 0.04), iso(QPX, QPY, -u - 0.96, -v - 0.04),
                    iso(QPX, QPY, -u - 0.96, -v - 0.96), iso(QPX, QPY, -u - 0.04, -v - 0.96)]
            poly(d, quad, tone, STONE_DARK)
    return done(image, QW, QH)


# --- the stone doors: 2 x 1, 230 x 220, pivot (150, 205) ----------------------------

DW, DH, DPX, DPY = 230, 220, 150, 205
LAMP_SPOTS = [(-0.15, 110), (-0.65, 128), (-1.35, 128), (-1.85, 110)]  # (u, height)


def stone_doors(opening):
    """The gate between two pillars; opening 0 shut .. 1 wide open."""
    image, d = canvas(DW, DH)
    for u in (-0.25, -1.75):  # the pillars
        base = [iso(DPX, DPY, u + 0.2, -0.2), iso(DPX, DPY, u - 0.2, -0.2),
                iso(DPX, DPY, u - 0.2, -0.8), iso(DPX, DPY, u + 0.2, -0.8)]
        block(d, base, 130, STONE_LIT, STONE, STONE_DARK)
    # The two leaves swing into the ground as they open.
    height = 110 * (1 - opening)
    for u0, u1 in ((-0.45, -1.0), (-1.0, -1.55)):
        quad = [iso(DPX, DPY, u0, -0.5), iso(DPX, DPY, u1, -0.5)]
        if height > 2:
            poly(d, [quad[0], quad[1], (quad[1][0], quad[1][1] - height),
                     (quad[0][0], quad[0][1] - height)], shade(STONE, 0.85))
            mx, my = (quad[0][0] + quad[1][0]) / 2, (quad[0][1] + quad[1][1]) / 2
            d.ellipse(s(mx - 8, my - height * 0.6 - 8, mx + 8, my - height * 0.6 + 8),
                      outline=GOLD, width=2 * SS)
    if opening > 0:  # the passage behind
        a, b = iso(DPX, DPY, -0.45, -0.5), iso(DPX, DPY, -1.55, -0.5)
        top = 110 - height
        d.polygon(s(a[0], a[1] - height, b[0], b[1] - height, b[0], b[1] - height - top * 0.1,
                    a[0], a[1] - height - top * 0.1), fill=CAVE_DARK)
    # The lintel with the four lamp sockets.
    a, b = iso(DPX, DPY, 0, -0.5), iso(DPX, DPY, -2, -0.5)
    d.polygon(s(a[0], a[1] - 130, b[0], b[1] - 130, b[0], b[1] - 146, a[0], a[1] - 146),
              fill=STONE_LIT, outline=OUTLINE)
    for u, h in LAMP_SPOTS:
        x, y = iso(DPX, DPY, u, -0.5)
        d.ellipse(s(x - 7, y - h - 7, x + 7, y - h + 7), fill=STONE_DARK, outline=OUTLINE, width=SS)
    return done(image, DW, DH)


def stone_doors_shadow(opening):
    return ground_shadow(DW, DH, (DPX - 110, DPY - 60, DPX + 40 - 30 * opening, DPY - 4), 4)


def lamp(index, glow):
    """Lamp index lit over its socket of the doors (same frame size and pivot); its
    glow is a soft halo around it."""
    image, d = canvas(DW, DH)
    u, h = LAMP_SPOTS[index]
    x, y = iso(DPX, DPY, u, -0.5)
    colour = LAMP_COLOURS[index]
    if glow:
        d.ellipse(s(x - 22, y - h - 22, x + 22, y - h + 22), fill=colour + (200,))
        return done(blurred(image, 6), DW, DH)
    d.ellipse(s(x - 6, y - h - 6, x + 6, y - h + 6), fill=colour + (255,), outline=OUTLINE,
              width=SS)
    d.ellipse(s(x - 3, y - h - 4, x, y - h - 1), fill=(255, 255, 255, 200))
    return done(image, DW, DH)


# --- the ball columns: 1 x 1, 110 x 190, pivot (70, 180) -----------------------------

CW, CH, CPX, CPY = 110, 190, 70, 180


def column(frame):
    """0 the site, 1 the column with its ball, 2 the column waiting for its ball."""
    image, d = canvas(CW, CH)
    base = diamond(CPX, CPY, 1, 1, 0.15)
    if frame == 0:
        poly(d, base, (150, 140, 120, 255), None)
        cx, cy = iso(CPX, CPY, -0.5, -0.5)
        for dx in (-14, 6):
            d.ellipse(s(cx + dx - 7, cy - 10, cx + dx + 7, cy), fill=RUBBLE, outline=OUTLINE,
                      width=SS)
        return done(image, CW, CH)
    block(d, base, 12, STONE_LIT, STONE, STONE_DARK)
    cx, cy = iso(CPX, CPY, -0.5, -0.5)
    top = cy - 12
    d.rectangle(s(cx - 9, top - 86, cx + 9, top), fill=STONE, outline=OUTLINE, width=SS)
    d.rectangle(s(cx - 9, top - 86, cx - 3, top), fill=STONE_LIT)
    d.ellipse(s(cx - 16, top - 94, cx + 16, top - 82), fill=STONE_LIT, outline=OUTLINE, width=SS)
    if frame == 1:
        d.ellipse(s(cx - 12, top - 114, cx + 12, top - 90), fill=ORB, outline=OUTLINE, width=SS)
        d.ellipse(s(cx - 7, top - 110, cx - 1, top - 104), fill=(255, 255, 255, 255))
    else:
        d.ellipse(s(cx - 8, top - 92, cx + 8, top - 86), fill=STONE_DARK)
    return done(image, CW, CH)


def column_shadow(frame):
    return ground_shadow(CW, CH, (CPX - 46, CPY - 26, CPX + 6 + 10 * (frame != 0), CPY - 6), 2)


def column_ground(frame):
    image, d = canvas(CW, CH)
    poly(d, diamond(CPX, CPY, 1, 1, 0.05), (160, 146, 112, 255) if frame else RUBBLE, None)
    return done(image, CW, CH)


def column_glow():
    """White: the column tints it with its ball's colour."""
    image, d = canvas(CW, CH)
    cx, cy = iso(CPX, CPY, -0.5, -0.5)
    d.ellipse(s(cx - 22, cy - 140, cx + 22, cy - 100), fill=(255, 255, 255, 210))
    return done(blurred(image, 5), CW, CH)


# --- the creatures' cave: 3 x 2, 280 x 260, pivot (190, 240) -------------------------

VW, VH, VPX, VPY = 280, 260, 190, 240


def cave(frame):
    """0 the site, 1 sealed with boulders, 2 open: the creatures' ghosts come out."""
    image, d = canvas(VW, VH)
    base = diamond(VPX, VPY, 3, 2, 0.1)
    if frame == 0:
        poly(d, base, (150, 140, 120, 255), None)
        return done(image, VW, VH)
    block(d, base, 30, MOSS, STONE, STONE_DARK)
    # The hill, lit from the top-left.
    cx, cy = iso(VPX, VPY, -1.5, -1.0)
    d.ellipse(s(cx - 110, cy - 150, cx + 100, cy - 10), fill=STONE, outline=OUTLINE, width=SS)
    d.ellipse(s(cx - 96, cy - 144, cx + 20, cy - 60), fill=STONE_LIT)
    d.ellipse(s(cx - 70, cy - 150, cx + 40, cy - 118), fill=MOSS)
    mouth = (cx - 30, cy - 82, cx + 34, cy - 14)
    d.chord(s(*mouth), 180, 360, fill=CAVE_DARK, outline=OUTLINE, width=SS)
    d.rectangle(s(mouth[0], cy - 48, mouth[2], cy - 14), fill=CAVE_DARK)
    if frame == 1:
        for x, y, r in ((-18, -30, 16), (12, -28, 18), (-4, -58, 15), (22, -54, 11)):
            d.ellipse(s(cx + x - r, cy + y - r, cx + x + r, cy + y + r), fill=RUBBLE,
                      outline=OUTLINE, width=SS)
            d.ellipse(s(cx + x - r * 0.6, cy + y - r * 0.8, cx + x, cy + y - r * 0.2),
                      fill=shade(RUBBLE, 1.25))
    else:
        for x in (-10, 12):  # eyes in the dark
            d.ellipse(s(cx + x - 3, cy - 40, cx + x + 3, cy - 35), fill=MIRU_EYE)
    return done(image, VW, VH)


def cave_shadow(frame):
    return ground_shadow(VW, VH, (VPX - 160, VPY - 120, VPX + 40 + 20 * (frame != 0), VPY - 6), 5)


def cave_ground(frame):
    image, d = canvas(VW, VH)
    poly(d, diamond(VPX, VPY, 3, 2, -0.05), (120, 110, 96, 255) if frame else RUBBLE, None)
    return done(image, VW, VH)


def cave_flash(sealed):
    """The violet flash at the cave's mouth when a ghost comes out."""
    image, d = canvas(VW, VH)
    cx, cy = iso(VPX, VPY, -1.5, -1.0)
    r = 30 if sealed else 48
    d.ellipse(s(cx - r, cy - 50 - r, cx + r, cy - 50 + r), fill=(190, 150, 255, 220))
    return done(blurred(image, 8), VW, VH)


# --- the creatures: 1 x 1, 150 x 120, pivot (80, 100) ----------------------------------

MW, MH, MPX, MPY = 150, 120, 80, 100
# Three creatures huddled on the cell: (dx, dy, size).
HUDDLE = [(-22, -4, 1.0), (18, -8, 0.9), (-2, 8, 1.1)]


def creature(d, x, y, size, squash, mouth, arm, fade=1.0, shadow=False):
    alpha = int(255 * fade)
    w, h = 16 * size, 24 * size * squash
    body = MIRU[:3] + (alpha,)
    if shadow:
        d.ellipse(s(x - w + 8, y - 4, x + w + 14, y + 6), fill=(20, 15, 10, int(110 * fade)))
        return
    d.ellipse(s(x - w, y - h, x + w, y), fill=body, outline=OUTLINE[:3] + (alpha,), width=SS)
    d.ellipse(s(x - w * 0.7, y - h * 0.95, x, y - h * 0.45), fill=MIRU_LIT[:3] + (alpha,))
    d.line(s(x - w, y - h * 0.5, x - w - 10 * arm, y - h * 0.5 - 14 * arm), fill=body,
           width=4 * SS)
    for ex in (-5, 5):
        d.ellipse(s(x + ex * size - 3, y - h * 0.75 - 3, x + ex * size + 3, y - h * 0.75 + 3),
                  fill=MIRU_EYE[:3] + (alpha,))
    if mouth:
        d.chord(s(x - 6 * size, y - h * 0.6, x + 6 * size, y - h * 0.6 + 8 * mouth), 0, 180,
                fill=CAVE_DARK[:3] + (alpha,))


def creatures(pose, step, shadow=False):
    """pose idle, attack, laugh or death, at step 0..3."""
    image, d = canvas(MW, MH)
    cx, cy = iso(MPX, MPY, -0.5, -0.5)
    for k, (dx, dy, size) in enumerate(HUDDLE):
        bob = math.sin((step + k) * math.pi / 2)
        squash, mouth, arm, fade = 1.0 + 0.05 * bob, 0.0, 0.0, 1.0
        if pose == "attack":
            arm, mouth = (0.3, 0.8, 1.2, 0.6)[step], 0.5
        elif pose == "laugh":
            mouth, squash = 1.0, 1.0 + 0.12 * (step % 2)
        elif pose == "death":
            squash, fade = 1.0 - 0.22 * step, 1.0 - 0.3 * step
        creature(d, cx + dx, cy + dy, size, squash, mouth, arm, fade, shadow)
    return done(image, MW, MH)


# --- the quest staff: 1 x 1, 180 x 260, pivot (64, 240) ------------------------------
# A staff leaning in a cairn, its crystal where the beam leaves it: the tip lies
# (55, -168) from the pivot, the light's origin, and the staff leans along the
# beam's 31 degrees so that the beam goes on from it.

TW, TH, TPX, TPY = 180, 260, 64, 240
STAFF_TIP = (TPX + 55, TPY - 168)
CRYSTAL = (200, 160, 255, 255)
CRYSTAL_LIT = (240, 225, 255, 255)


def staff(frame):
    """0 the site, 1 the staff in its cairn, 2 the staff broken beside it."""
    image, d = canvas(TW, TH)
    base = diamond(TPX, TPY, 1, 1, 0.2)
    cx, cy = iso(TPX, TPY, -0.5, -0.5)
    if frame == 0:
        poly(d, base, (150, 140, 120, 255), None)
        return done(image, TW, TH)
    block(d, base, 8, STONE_LIT, STONE, STONE_DARK)
    tx, ty = STAFF_TIP
    if frame == 2:
        tx, ty = cx + 44, cy - 18  # fallen along the ground
    foot = (cx + 4, cy - 10)
    d.line(s(foot[0], foot[1], tx, ty), fill=OUTLINE, width=9 * SS)
    d.line(s(foot[0], foot[1], tx, ty), fill=WOOD, width=6 * SS)
    d.line(s(foot[0] - 2, foot[1], tx - 2, ty), fill=shade(WOOD, 1.3), width=2 * SS)
    for x, y, r in ((-14, -8, 9), (10, -6, 10), (-2, -16, 8)):  # the cairn's stones
        d.ellipse(s(cx + x - r, cy + y - r, cx + x + r, cy + y + r * 0.7), fill=RUBBLE,
                  outline=OUTLINE, width=SS)
        d.ellipse(s(cx + x - r * 0.6, cy + y - r * 0.8, cx + x, cy + y - r * 0.1),
                  fill=shade(RUBBLE, 1.25))
    if frame == 1:
        # The crystal in a golden clasp at the tip.
        d.ellipse(s(tx - 8, ty + 4, tx + 8, ty + 14), fill=GOLD, outline=OUTLINE, width=SS)
        gem = [(tx, ty - 16), (tx + 9, ty), (tx, ty + 8), (tx - 9, ty)]
        poly(d, gem, CRYSTAL)
        poly(d, [(tx, ty - 16), (tx - 9, ty), (tx, ty)], CRYSTAL_LIT, None)
    return done(image, TW, TH)


def staff_shadow(frame):
    if frame == 0:
        return blank(TW, TH)
    return ground_shadow(TW, TH, (TPX - 40, TPY - 34, TPX + 30 + 40 * (frame == 1), TPY - 8), 3)


def staff_ground(frame):
    image, d = canvas(TW, TH)
    poly(d, diamond(TPX, TPY, 1, 1, 0.08), (150, 136, 110, 255) if frame == 1 else RUBBLE, None)
    return done(image, TW, TH)


def staff_glow():
    """The crystal's light; the staff fades it in with its charge."""
    image, d = canvas(TW, TH)
    tx, ty = STAFF_TIP
    d.ellipse(s(tx - 24, ty - 30, tx + 24, ty + 18), fill=(225, 200, 255, 220))
    return done(blurred(image, 6), TW, TH)


POSES = ["idle", "attack", "laugh", "death"]
# The levels of these quests, whose fields are painted here.
LEVELS = ["lvl19", "lvl39"]


def level_background(name):
    """The field of a level painted cell by cell from its map, in the first level's looks."""
    first = drawing.script("level00")
    first.MAP = os.path.join(first.CONTENT_ROOT, "levels", name + ".map")
    return first.background()


def draw_images():
    images = {"bonfire_0": bonfire(), "bonfire_shadow_0": bonfire_shadow(),
              "bonfire_ground_0": bonfire_ground(), "square_tiles_0": square_tiles()}
    for k in range(2):
        images[f"pier_{k}"] = pier(k)
        images[f"pier_shadow_{k}"] = pier_shadow(k)
    # Frame 0 shut, 1 open, 2 and 3 on the way.
    for k, opening in enumerate((0.0, 1.0, 0.35, 0.7)):
        images[f"stone_doors_{k}"] = stone_doors(opening)
        images[f"stone_doors_shadow_{k}"] = stone_doors_shadow(opening)
    for k in range(3):
        images[f"ball_columns_{k}"] = column(k)
        images[f"ball_columns_shadow_{k}"] = column_shadow(k)
        images[f"ball_columns_ground_{k}"] = column_ground(k)
        images[f"miru_cave_{k}"] = cave(k)
        images[f"miru_cave_shadow_{k}"] = cave_shadow(k)
        images[f"miru_cave_ground_{k}"] = cave_ground(k)
    for pose in POSES:
        for step in range(4):
            images[f"miru_{pose}_{step}"] = creatures(pose, step)
            images[f"miru_shadow_{pose}_{step}"] = creatures(pose, step, True)
    # What the quests light over their objects, for the quest objects' atlas.
    for k in range(4):
        images[f"quest_lamp_{k}"] = lamp(k, False)
        images[f"quest_lamp_glow_{k}"] = lamp(k, True)
    images["quest_column_glow"] = column_glow()
    for k in range(3):
        images[f"quest_staff_{k}"] = staff(k)
        images[f"quest_staff_shadow_{k}"] = staff_shadow(k)
        images[f"quest_staff_ground_{k}"] = staff_ground(k)
    images["quest_staff_glow"] = staff_glow()
    images["quest_cave_flash_0"] = cave_flash(False)
    images["quest_cave_flash_1"] = cave_flash(True)
    for level in LEVELS:
        images[level + "_background"] = level_background(level)
    return images


if __name__ == "__main__":
    sys.exit(drawing.main(draw_images))
