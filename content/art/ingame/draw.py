#!/usr/bin/python3
"""Draws the in-level interface pieces of "interface/ingame_new" and the
separator of "interface/common".

  draw.py OUTPUT_FOLDER    writes the frames by name (.png): the context menu's
                           centre, info backdrop and frame, the ring button and
                           its ring, the action icons (an affordable and a greyed
                           look each), the action button's frame, the production
                           icons, the progress bars, the pending-action mark,
                           the selection markers, the separator, the main
                           bar (strip, time bar, coin, booster buttons, clocks
                           and icons, quest-item plate, menu button), the task
                           panel (panel, check box and mark, strike line), the
                           new-achievement pop-up's plank and label, and
                           "reserved" for the frames no piece shows yet

Every piece keeps its full rectangle (the atlases are packed untrimmed): the
ring button's width is its hit circle. Light comes from the top-left, the
palette is the interface's: dark brown outline, gold rims, parchment faces.
"""

import os
import sys

from PIL import Image, ImageDraw, ImageOps

sys.dont_write_bytecode = True  # keep the source tree free of caches
ART = os.path.dirname(os.path.dirname(os.path.realpath(__file__)))
sys.path.insert(0, ART)
from drawing import SS, s  # noqa: E402
import drawing  # noqa: E402

OUTLINE = (40, 24, 10, 255)
GOLD = (215, 170, 70, 255)
GOLD_LIGHT = (250, 220, 140, 255)
PARCHMENT = (245, 232, 200, 255)
WOOD = (130, 80, 40, 255)
WOOD_LIGHT = (175, 120, 65, 255)
ICON = 42    # action icons on the ring
BIG = 96     # icons are drawn at this size, then scaled down
BUTTON = 60  # the ring button; its half width is the hit radius (neighbours 63 apart)
RING = 64


def canvas(w, h):
    image = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    return image, ImageDraw.Draw(image)


def shrink(image, w, h):
    return image.resize((w, h), Image.LANCZOS)


def greyed(image):
    """The unaffordable look: the same shape in dull grey-brown."""
    alpha = image.getchannel("A")
    grey = ImageOps.grayscale(image.convert("RGB"))
    grey = grey.point(lambda v: 60 + v * 45 // 100)
    tinted = ImageOps.colorize(grey, (50, 40, 30), (170, 160, 145))
    tinted.putalpha(alpha)
    return tinted


# The action icons, drawn on a 96 x 96 canvas.

def hammer(d):
    d.line(s(30, 80, 62, 36), fill=OUTLINE, width=14 * SS)
    d.line(s(30, 80, 62, 36), fill=WOOD_LIGHT, width=9 * SS)
    d.polygon(s(40, 30, 64, 10, 86, 34, 62, 52), fill=(150, 150, 160, 255), outline=OUTLINE,
              width=3 * SS)
    d.line(s(46, 30, 64, 16), fill=(220, 220, 230, 255), width=3 * SS)


def upgrade(d):
    d.polygon(s(48, 8, 86, 48, 64, 48, 64, 88, 32, 88, 32, 48, 10, 48), fill=(90, 190, 70, 255),
              outline=OUTLINE, width=3 * SS)
    d.line(s(40, 46, 40, 80), fill=(170, 240, 140, 255), width=4 * SS)
    d.line(s(24, 44, 46, 20), fill=(170, 240, 140, 255), width=4 * SS)


def destroy(d):
    for a, b in (((16, 16), (80, 80)), ((80, 16), (16, 80))):
        d.line(s(*a, *b), fill=OUTLINE, width=20 * SS)
        d.line(s(*a, *b), fill=(210, 50, 40, 255), width=13 * SS)
    d.line(s(22, 22, 40, 40), fill=(250, 140, 120, 255), width=4 * SS)


def hut(d):
    d.rectangle(s(22, 46, 74, 86), fill=WOOD_LIGHT, outline=OUTLINE, width=3 * SS)
    d.polygon(s(10, 50, 48, 12, 86, 50), fill=(200, 160, 70, 255), outline=OUTLINE, width=3 * SS)
    d.line(s(20, 46, 46, 20), fill=GOLD_LIGHT, width=3 * SS)
    d.rectangle(s(40, 60, 56, 86), fill=(70, 40, 20, 255), outline=OUTLINE, width=2 * SS)


def quarry(d):
    d.polygon(s(10, 86, 20, 58, 46, 48, 72, 56, 86, 86), fill=(150, 150, 155, 255), outline=OUTLINE,
              width=3 * SS)
    d.line(s(24, 62, 44, 54), fill=(220, 220, 225, 255), width=3 * SS)
    d.line(s(40, 70, 68, 14), fill=OUTLINE, width=10 * SS)
    d.line(s(40, 70, 68, 14), fill=WOOD_LIGHT, width=6 * SS)
    d.arc(s(44, 4, 92, 40), 200, 330, fill=OUTLINE, width=8 * SS)
    d.arc(s(44, 4, 92, 40), 200, 330, fill=(170, 170, 180, 255), width=4 * SS)


def arable(d):
    d.rectangle(s(8, 70, 88, 88), fill=(120, 80, 40, 255), outline=OUTLINE, width=3 * SS)
    for x in (24, 48, 72):
        d.line(s(x, 72, x, 26), fill=(110, 150, 40, 255), width=4 * SS)
        for y in (28, 40, 52):
            d.ellipse(s(x - 8, y - 6, x, y + 6), fill=(235, 195, 70, 255), outline=OUTLINE, width=SS)
            d.ellipse(s(x, y - 6, x + 8, y + 6), fill=(235, 195, 70, 255), outline=OUTLINE, width=SS)


def grove(d):
    d.rectangle(s(42, 56, 54, 88), fill=WOOD, outline=OUTLINE, width=3 * SS)
    d.ellipse(s(12, 8, 84, 66), fill=(70, 150, 55, 255), outline=OUTLINE, width=3 * SS)
    d.ellipse(s(24, 16, 50, 38), fill=(130, 200, 90, 255))
    for x, y in ((30, 44), (58, 30), (62, 50)):
        d.ellipse(s(x - 6, y - 6, x + 6, y + 6), fill=(220, 60, 40, 255), outline=OUTLINE, width=SS)


def statue(d):
    d.rectangle(s(24, 74, 72, 88), fill=(140, 140, 150, 255), outline=OUTLINE, width=3 * SS)
    d.rectangle(s(36, 34, 60, 74), fill=(175, 175, 185, 255), outline=OUTLINE, width=3 * SS)
    d.ellipse(s(34, 8, 62, 36), fill=(175, 175, 185, 255), outline=OUTLINE, width=3 * SS)
    d.line(s(40, 16, 46, 12), fill=(235, 235, 240, 255), width=3 * SS)


def bakery(d):
    d.chord(s(8, 26, 88, 86), 180, 360, fill=(205, 140, 60, 255), outline=OUTLINE, width=3 * SS)
    d.rectangle(s(8, 54, 88, 70), fill=(205, 140, 60, 255), outline=OUTLINE, width=3 * SS)
    for x in (28, 48, 68):
        d.line(s(x - 6, 44, x + 6, 34), fill=(150, 90, 35, 255), width=4 * SS)
    d.arc(s(16, 30, 60, 70), 200, 260, fill=(245, 200, 130, 255), width=4 * SS)


def cure(d):
    """A healing cross in a drop of water: the altar's cure."""
    d.polygon(s(48, 6, 80, 56, 48, 90, 16, 56), fill=(110, 190, 230, 255), outline=OUTLINE,
              width=3 * SS)
    d.ellipse(s(16, 34, 80, 90), fill=(110, 190, 230, 255), outline=OUTLINE, width=3 * SS)
    d.polygon(s(46, 12, 76, 56, 20, 56), fill=(110, 190, 230, 255))
    d.rectangle(s(42, 40, 54, 80), fill=(245, 250, 245, 255), outline=OUTLINE, width=2 * SS)
    d.rectangle(s(28, 54, 68, 66), fill=(245, 250, 245, 255), outline=OUTLINE, width=2 * SS)
    d.rectangle(s(43, 55, 53, 65), fill=(245, 250, 245, 255))


def action_icon(draw, size=ICON):
    image, d = canvas(BIG, BIG)
    draw(d)
    return shrink(image, size, size)


def centre():
    image, d = canvas(72, 72)
    d.ellipse(s(2, 2, 70, 70), fill=WOOD, outline=OUTLINE, width=3 * SS)
    d.ellipse(s(9, 9, 63, 63), outline=GOLD, width=3 * SS)
    d.arc(s(12, 12, 60, 60), 160, 250, fill=GOLD_LIGHT, width=3 * SS)
    d.ellipse(s(28, 28, 44, 44), fill=GOLD, outline=OUTLINE, width=2 * SS)
    return shrink(image, 72, 72)


def info_backdrop():
    image, d = canvas(240, 112)
    d.rounded_rectangle(s(2, 2, 238, 110), radius=22 * SS, fill=(255, 255, 255, 255))
    return shrink(image, 240, 112)


def info_frame():
    image, d = canvas(240, 112)
    d.rounded_rectangle(s(2, 2, 238, 110), radius=22 * SS, outline=OUTLINE, width=6 * SS)
    d.rounded_rectangle(s(7, 7, 233, 105), radius=18 * SS, outline=GOLD, width=3 * SS)
    d.arc(s(9, 9, 50, 50), 180, 270, fill=GOLD_LIGHT, width=3 * SS)
    return shrink(image, 240, 112)


def ring_button():
    image, d = canvas(BUTTON, BUTTON)
    d.ellipse(s(4, 4, BUTTON - 4, BUTTON - 4), outline=OUTLINE, width=4 * SS)
    d.ellipse(s(8, 8, BUTTON - 8, BUTTON - 8), outline=GOLD, width=3 * SS)
    d.arc(s(10, 10, BUTTON - 10, BUTTON - 10), 170, 260, fill=GOLD_LIGHT, width=3 * SS)
    return shrink(image, BUTTON, BUTTON)


def ring():
    # drawn in the ring colour through its alpha: a disc behind the icon
    image, d = canvas(RING, RING)
    d.ellipse(s(6, 6, RING - 6, RING - 6), fill=(255, 255, 255, 230))
    d.ellipse(s(14, 14, RING - 14, RING - 14), fill=(255, 255, 255, 150))
    return shrink(image, RING, RING)


def button_frame():
    image, d = canvas(64, 64)
    d.ellipse(s(2, 2, 62, 62), outline=OUTLINE, width=4 * SS)
    d.ellipse(s(6, 6, 58, 58), outline=GOLD, width=3 * SS)
    d.arc(s(8, 8, 56, 56), 170, 260, fill=GOLD_LIGHT, width=3 * SS)
    return shrink(image, 64, 64)


def bar(w, h, fill, light):
    image, d = canvas(w, h)
    d.rounded_rectangle(s(0, 0, w, h), radius=h // 2 * SS, fill=fill)
    d.line(s(h // 2, 3, w - h // 2, 3), fill=light, width=2 * SS)
    return shrink(image, w, h)


def bar_back():
    image, d = canvas(70, 18)
    d.rounded_rectangle(s(0, 0, 70, 18), radius=9 * SS, fill=(45, 30, 15, 235), outline=OUTLINE,
                        width=2 * SS)
    return shrink(image, 70, 18)


def pending_mark():
    image, d = canvas(36, 36)
    d.ellipse(s(1, 1, 35, 35), fill=PARCHMENT, outline=OUTLINE, width=3 * SS)
    d.polygon(s(11, 8, 25, 8, 18, 18), fill=(200, 150, 60, 255), outline=OUTLINE, width=2 * SS)
    d.polygon(s(11, 28, 25, 28, 18, 18), fill=(200, 150, 60, 255), outline=OUTLINE, width=2 * SS)
    d.line(s(10, 7, 26, 7), fill=OUTLINE, width=3 * SS)
    d.line(s(10, 29, 26, 29), fill=OUTLINE, width=3 * SS)
    return shrink(image, 36, 36)


def marker(w, h):
    # tinted by the hover colour: a soft ring on the ground
    image, d = canvas(w, h)
    d.ellipse(s(2, 2, w - 2, h - 2), outline=(255, 255, 255, 255), width=5 * SS)
    d.ellipse(s(8, 6, w - 8, h - 6), outline=(255, 255, 255, 120), width=3 * SS)
    return shrink(image, w, h)


def separator():
    image, d = canvas(8, 64)
    d.line(s(4, 4, 4, 60), fill=GOLD, width=2 * SS)
    d.ellipse(s(1, 28, 7, 36), fill=GOLD, outline=OUTLINE, width=SS)
    return shrink(image, 8, 64)


def badge():
    """The count over the map's artefacts button (frame 28 of "interface/common"): a
    red disc in a gold rim, lit from the top-left, for a white number."""
    image, d = canvas(44, 44)
    d.ellipse(s(2, 2, 42, 42), fill=(175, 30, 25, 255), outline=OUTLINE, width=2 * SS)
    d.ellipse(s(4, 4, 40, 40), outline=GOLD, width=2 * SS)
    d.arc(s(9, 9, 35, 35), 200, 250, fill=(240, 120, 100, 255), width=2 * SS)
    return shrink(image, 44, 44)


# The main bar and the task panel: one block of pieces, placed where the widgets
# sit (the bar's strip at the top, the time bar below its left end, the boosters
# at its right end, the task panel at the bottom right).

BAR_STRIP = (975, 72)     # background (frame 0); the counters sit on it at these x
COUNTER_X = {"rocks": 197, "food": 293, "wood": 386, "mana": 489, "oil": 576, "workers": 659}
COUNTER_W = 70
TIME_FRAME = (60, 367)    # frame 5; the bar (frame 6) at (15, 76) in it, the coin at (4, 6)
TIME_BAR = (30, 272)
BOOSTER = 64              # frames 9, 11-20: the button, its clocks and icons
TASK_PANEL = (442, 160)   # frame 21; its title tab at (153, 2) 124 x 31; rows to 121 + 30
CHECK = 30                # frames 22, 23
PLATE = (130, 120)        # frame 77; the glyph at (60, 36) 60 x 64
MENU_BUTTON = (140, 40)   # common frames 2-5
GREEN = (80, 170, 60, 255)


def wood_panel(d, box, radius):
    """A plank with a dark outline, a gold rim and the light along its top left."""
    x0, y0, x1, y1 = box
    d.rounded_rectangle(s(x0, y0, x1, y1), radius=radius * SS, fill=WOOD, outline=OUTLINE, width=3 * SS)
    d.rounded_rectangle(s(x0 + 5, y0 + 5, x1 - 5, y1 - 5), radius=max(radius - 4, 2) * SS,
                        outline=GOLD, width=2 * SS)
    d.line(s(x0 + radius, y0 + 8, x1 - radius, y0 + 8), fill=WOOD_LIGHT, width=2 * SS)


def bar_strip():
    w, h = BAR_STRIP
    image, d = canvas(w, h)
    wood_panel(d, (1, 1, w - 1, h - 1), 18)
    icons = drawing.script("icons")
    for name, x in COUNTER_X.items():
        # the counter's slot and, left of it, the resource's icon
        d.rounded_rectangle(s(x + 2, 12, x + COUNTER_W - 6, h - 12), radius=10 * SS,
                            fill=(70, 42, 20, 255), outline=OUTLINE, width=2 * SS)
    for name, x in COUNTER_X.items():
        icon = Image.new("RGBA", (96 * SS, 96 * SS), (0, 0, 0, 0))
        icons.ICONS[name](ImageDraw.Draw(icon))
        icon = icon.resize((32 * SS, 32 * SS), Image.LANCZOS)
        image.alpha_composite(icon, (round((x - 22) * SS), round(20 * SS)))
    for x in (758, 830, 902):  # the boosters' sockets
        d.ellipse(s(x + 2, 4, x + BOOSTER - 2, BOOSTER), fill=(60, 36, 16, 255), outline=OUTLINE, width=2 * SS)
    return shrink(image, w, h)


def time_frame():
    w, h = TIME_FRAME
    image, d = canvas(w, h)
    wood_panel(d, (1, 1, w - 1, h - 1), 20)
    d.ellipse(s(3, 5, 57, 59), fill=(60, 36, 16, 255), outline=OUTLINE, width=2 * SS)  # the coin's seat
    bx, by = 15, 76
    d.rounded_rectangle(s(bx - 3, by - 3, bx + TIME_BAR[0] + 3, by + TIME_BAR[1] + 3), radius=14 * SS,
                        fill=(45, 30, 15, 255), outline=OUTLINE, width=2 * SS)
    return shrink(image, w, h)


def time_bar():
    w, h = TIME_BAR
    image, d = canvas(w, h)
    d.rounded_rectangle(s(0, 0, w, h), radius=12 * SS, fill=(70, 160, 220, 255))
    d.rounded_rectangle(s(4, 4, 12, h - 4), radius=4 * SS, fill=(170, 225, 250, 255))
    for y in range(24, h, 24):
        d.line(s(3, y, w - 3, y), fill=(50, 120, 180, 255), width=SS)
    return shrink(image, w, h)


def gold_marker():
    image, d = canvas(48, 12)
    d.polygon(s(1, 1, 10, 6, 1, 11), fill=GOLD, outline=OUTLINE, width=SS)
    d.polygon(s(47, 1, 38, 6, 47, 11), fill=GOLD, outline=OUTLINE, width=SS)
    d.line(s(10, 6, 38, 6), fill=GOLD_LIGHT, width=2 * SS)
    return shrink(image, 48, 12)


def time_coin():
    image, d = canvas(52, 52)
    d.ellipse(s(2, 2, 50, 50), fill=(225, 175, 50, 255), outline=OUTLINE, width=3 * SS)
    d.ellipse(s(10, 10, 42, 42), outline=(170, 120, 30, 255), width=2 * SS)
    d.line(s(26, 14, 26, 27, 34, 32), fill=OUTLINE, width=3 * SS)  # a clock's hands
    d.arc(s(7, 7, 38, 38), 160, 250, fill=(255, 235, 160, 255), width=3 * SS)
    return shrink(image, 52, 52)


def booster_button():
    image, d = canvas(BOOSTER, BOOSTER)
    d.ellipse(s(2, 2, BOOSTER - 2, BOOSTER - 2), fill=PARCHMENT, outline=OUTLINE, width=3 * SS)
    d.ellipse(s(6, 6, BOOSTER - 6, BOOSTER - 6), outline=GOLD, width=2 * SS)
    d.arc(s(8, 8, BOOSTER - 8, BOOSTER - 8), 170, 260, fill=GOLD_LIGHT, width=3 * SS)
    return shrink(image, BOOSTER, BOOSTER)


def count_badge():
    image, d = canvas(26, 26)
    d.ellipse(s(1, 1, 25, 25), fill=(190, 45, 35, 255), outline=OUTLINE, width=2 * SS)
    d.arc(s(4, 4, 20, 20), 170, 260, fill=(245, 140, 120, 255), width=2 * SS)
    return shrink(image, 26, 26)


def booster_clock(colour):
    """The time left as a ring round the icon; the button shows the part still to run."""
    image, d = canvas(BOOSTER, BOOSTER)
    d.ellipse(s(3, 3, BOOSTER - 3, BOOSTER - 3), outline=colour, width=5 * SS)
    return shrink(image, BOOSTER, BOOSTER)


def cup(d):
    d.polygon(s(22, 18, 74, 18, 64, 54, 32, 54), fill=GOLD, outline=OUTLINE, width=3 * SS)
    d.rectangle(s(44, 54, 52, 72), fill=GOLD, outline=OUTLINE, width=2 * SS)
    d.rounded_rectangle(s(28, 72, 68, 80), radius=3 * SS, fill=GOLD, outline=OUTLINE, width=2 * SS)
    d.line(s(30, 24, 36, 48), fill=GOLD_LIGHT, width=3 * SS)
    for x, y in ((38, 12), (50, 8), (60, 13)):
        d.ellipse(s(x - 5, y - 5, x + 5, y + 5), fill=GREEN, outline=OUTLINE, width=SS)


def scales(d):
    d.line(s(48, 14, 48, 78), fill=OUTLINE, width=6 * SS)
    d.line(s(18, 26, 78, 26), fill=OUTLINE, width=5 * SS)
    d.line(s(18, 26, 78, 26), fill=GOLD, width=2 * SS)
    for x in (18, 78):
        d.chord(s(x - 16, 38, x + 16, 62), 0, 180, fill=GOLD, outline=OUTLINE, width=2 * SS)
        d.line(s(x, 26, x - 14, 50), fill=OUTLINE, width=SS)
        d.line(s(x, 26, x + 14, 50), fill=OUTLINE, width=SS)
    d.rectangle(s(32, 78, 64, 86), fill=WOOD_LIGHT, outline=OUTLINE, width=2 * SS)


def horn(d):
    d.polygon(s(14, 30, 26, 18, 84, 60, 72, 80, 56, 72), fill=(230, 200, 120, 255), outline=OUTLINE,
              width=3 * SS)
    for x, y, c in ((20, 26, (220, 60, 40, 255)), (32, 16, GREEN), (14, 40, (240, 190, 60, 255))):
        d.ellipse(s(x - 8, y - 8, x + 8, y + 8), fill=c, outline=OUTLINE, width=2 * SS)
    d.line(s(36, 36, 70, 60), fill=(250, 235, 180, 255), width=3 * SS)


def shield(d):
    d.polygon(s(48, 10, 80, 22, 76, 56, 48, 86, 20, 56, 16, 22), fill=(70, 110, 190, 255),
              outline=OUTLINE, width=3 * SS)
    d.polygon(s(48, 20, 70, 28, 67, 54, 48, 74), fill=(120, 160, 230, 255))
    d.line(s(24, 26, 44, 18), fill=GOLD_LIGHT, width=3 * SS)


def booster_icon(draw):
    image, d = canvas(BIG, BIG)
    draw(d)
    icon = shrink(image, 44, 44)
    out = Image.new("RGBA", (BOOSTER, BOOSTER), (0, 0, 0, 0))
    out.alpha_composite(icon, (10, 10))
    return out


def task_panel():
    w, h = TASK_PANEL
    image, d = canvas(w, h)
    d.rounded_rectangle(s(2, 18, w - 2, h - 2), radius=16 * SS, fill=PARCHMENT, outline=OUTLINE, width=3 * SS)
    d.rounded_rectangle(s(8, 24, w - 8, h - 8), radius=12 * SS, outline=GOLD, width=2 * SS)
    d.rounded_rectangle(s(145, 0, 285, 36), radius=10 * SS, fill=WOOD, outline=OUTLINE, width=3 * SS)
    d.line(s(155, 5, 275, 5), fill=WOOD_LIGHT, width=2 * SS)
    return shrink(image, w, h)


def check_box():
    image, d = canvas(CHECK, CHECK)
    d.rounded_rectangle(s(2, 2, CHECK - 2, CHECK - 2), radius=5 * SS, fill=(255, 250, 235, 255),
                        outline=OUTLINE, width=3 * SS)
    d.line(s(6, 7, CHECK - 7, 7), fill=(225, 205, 165, 255), width=2 * SS)
    return shrink(image, CHECK, CHECK)


def check_mark():
    image, d = canvas(CHECK, CHECK)
    d.line(s(6, 15, 13, 23, 26, 4), fill=OUTLINE, width=7 * SS, joint="curve")
    d.line(s(6, 15, 13, 23, 26, 4), fill=GREEN, width=4 * SS, joint="curve")
    return shrink(image, CHECK, CHECK)


def item_plate():
    w, h = PLATE
    image, d = canvas(w, h)
    wood_panel(d, (1, 1, w - 1, h - 1), 18)
    d.rounded_rectangle(s(56, 34, w - 8, h - 16), radius=10 * SS, fill=(70, 42, 20, 255), outline=OUTLINE,
                        width=2 * SS)
    return shrink(image, w, h)


def strike_line():
    # one pixel wide: the task panel stretches it to the text's width
    image = Image.new("RGBA", (1, 4), (180, 35, 25, 255))
    image.putpixel((0, 0), (180, 35, 25, 120))
    image.putpixel((0, 3), (180, 35, 25, 120))
    return image


def menu_button(face, rim, light):
    w, h = MENU_BUTTON
    image, d = canvas(w, h)
    d.rounded_rectangle(s(1, 1, w - 1, h - 1), radius=12 * SS, fill=face, outline=OUTLINE, width=3 * SS)
    d.rounded_rectangle(s(5, 5, w - 5, h - 5), radius=8 * SS, outline=rim, width=2 * SS)
    if light:
        d.line(s(14, 8, w - 14, 8), fill=light, width=2 * SS)
    return shrink(image, w, h)


def bar_pieces():
    out = {"bar_strip": bar_strip(), "time_frame": time_frame(), "time_bar": time_bar(),
           "gold_marker": gold_marker(), "time_coin": time_coin(), "booster_button": booster_button(),
           "count_badge": count_badge(), "task_panel": task_panel(), "check_box": check_box(),
           "check_mark": check_mark(), "item_plate": item_plate(), "strike_line": strike_line(),
           "menu_normal": menu_button(WOOD, GOLD, WOOD_LIGHT),
           "menu_hover": menu_button(WOOD_LIGHT, GOLD_LIGHT, (215, 160, 95, 255)),
           "menu_pushed": menu_button((100, 60, 30, 255), GOLD, None),
           "menu_disabled": greyed(menu_button(WOOD, GOLD, WOOD_LIGHT))}
    boosters = {"cup": (cup, (120, 220, 90, 255)), "scales": (scales, (250, 215, 90, 255)),
                "horn": (horn, (250, 160, 60, 255)), "shield": (shield, (120, 170, 250, 255))}
    out["clock_sandals"] = booster_clock((240, 220, 150, 255))
    for name, (draw, colour) in boosters.items():
        out["clock_" + name] = booster_clock(colour)
        out["booster_" + name] = booster_icon(draw)
    return out


# The tooltip's frame, the offer bubble, the tutorial pointer, the area frame and
# the grade flags.

TIP = 12  # the tooltip's corner and edge pieces, stretched between the corners


TOOLTIP_FILL = (62, 38, 20, 240)


def tooltip_piece(column, row):
    """Piece (column, row) of a 3 x 3 cut of one rounded plate, dark like the main bar's
    badges so the tooltip font's light text reads on it."""
    size = 3 * TIP
    image, d = canvas(size, size)
    d.rounded_rectangle(s(1, 1, size - 1, size - 1), radius=9 * SS, fill=TOOLTIP_FILL, outline=OUTLINE,
                        width=2 * SS)
    d.rounded_rectangle(s(4, 4, size - 4, size - 4), radius=6 * SS, outline=GOLD, width=SS)
    plate = shrink(image, size, size)
    return plate.crop((column * TIP, row * TIP, (column + 1) * TIP, (row + 1) * TIP))


def title_separator():
    image, d = canvas(64, 4)
    d.line(s(2, 2, 62, 2), fill=GOLD, width=2 * SS)
    return shrink(image, 64, 4)


def bubble_body():
    """A speech cloud; its left edge and middle sit on the bubble's point."""
    w, h = 120, 64
    image, d = canvas(w, h)
    for box in ((4, 14, 44, 54), (26, 4, 74, 48), (58, 8, 100, 50), (80, 16, 116, 56), (20, 24, 96, 60)):
        d.ellipse(s(*box), fill=OUTLINE)
    for box in ((7, 17, 41, 51), (29, 7, 71, 45), (61, 11, 97, 47), (83, 19, 113, 53), (23, 27, 93, 57)):
        d.ellipse(s(*box), fill=(255, 255, 250, 255))
    return shrink(image, w, h)


def bubble_tail():
    """Two puffs from the unit's head up to the cloud; the tip at the bottom left."""
    image, d = canvas(28, 36)
    d.ellipse(s(2, 24, 12, 34), fill=(255, 255, 250, 255), outline=OUTLINE, width=2 * SS)
    d.ellipse(s(10, 6, 26, 22), fill=(255, 255, 250, 255), outline=OUTLINE, width=2 * SS)
    return shrink(image, 28, 36)


def tutorial_pointer():
    """A golden arrow pointing down; its tip at (31, 94), the sprite's pivot."""
    image, d = canvas(62, 100)
    d.polygon(s(31, 96, 4, 58, 20, 58, 20, 4, 42, 4, 42, 58, 58, 58), fill=GOLD, outline=OUTLINE,
              width=3 * SS)
    d.line(s(25, 10, 25, 58), fill=GOLD_LIGHT, width=3 * SS)
    d.line(s(12, 62, 29, 86), fill=GOLD_LIGHT, width=2 * SS)
    return shrink(image, 62, 100)


# One cell of the grid: its corner at the image point (60, 50), the column edge
# running to (0, 35), the row edge to (88, 15) (steps (60, 15) and (-28, 35)).
CELL_CORNERS = {"origin": (60, 50), "column": (0, 35), "row": (88, 15), "far": (28, 0)}
AREA = (120, 200, 255, 255)


def area_piece(column, row):
    """The area frame on one cell: column 0 left, 1 inside, 2 right; rows alike.
    Edges of the area get a bright border, the inside a light fill."""
    image, d = canvas(88, 50)
    o, c, r, f = (CELL_CORNERS[k] for k in ("origin", "column", "row", "far"))
    d.polygon(s(*o, *c, *f, *r), fill=(AREA[0], AREA[1], AREA[2], 60))
    # The cell reaches from its corner back along both steps: the row before lies
    # beyond the row edge, the column before beyond the column edge.
    sides = {"top": (r, f), "bottom": (o, c), "left": (c, f), "right": (o, r)}
    wanted = []
    if row == 0:
        wanted.append("top")
    if row == 2:
        wanted.append("bottom")
    if column == 0:
        wanted.append("left")
    if column == 2:
        wanted.append("right")
    for side in wanted:
        a, b = sides[side]
        d.line(s(*a, *b), fill=AREA, width=4 * SS)
    return shrink(image, 88, 50)


def grade_flag(wave):
    """One frame of a waving pennant on its pole."""
    import math
    image, d = canvas(20, 30)
    d.line(s(3, 2, 3, 29), fill=OUTLINE, width=3 * SS)
    points = [3, 3]
    for i in range(9):
        x = 4 + i * 1.6
        y = 4 + i * 0.9 + 1.5 * math.sin(wave * math.pi / 2 + i * 0.8)
        points += [x, y]
    for i in reversed(range(9)):
        x = 4 + i * 1.6
        y = 12 - i * 0.2 + 1.5 * math.sin(wave * math.pi / 2 + i * 0.8)
        points += [x, y]
    d.polygon(s(*points), fill=(200, 50, 40, 255), outline=OUTLINE, width=SS)
    return shrink(image, 20, 30)


# The new-achievement pop-up (common frames 15 and 16): a dark plank, and the label
# drawn over the icon: a gold ring round it joined to a ribbon that carries the
# caption. The pop-up puts the icon (85 x 85) and the label at (10, 10), the
# caption's box at (100, 10) and the title's at (100, 53), both 258 x 43.

POPUP = (372, 106)
POPUP_ICON = 85
POPUP_LABEL = (350, 86)
POPUP_FILL = (70, 42, 20, 245)
RIBBON = (135, 45, 30, 255)


def achievement_popup():
    w, h = POPUP
    image, d = canvas(w, h)
    d.rounded_rectangle(s(1, 1, w - 1, h - 1), radius=20 * SS, fill=POPUP_FILL, outline=OUTLINE,
                        width=3 * SS)
    d.rounded_rectangle(s(5, 5, w - 5, h - 5), radius=16 * SS, outline=GOLD, width=2 * SS)
    d.arc(s(5, 5, 45, 45), 180, 270, fill=GOLD_LIGHT, width=2 * SS)
    d.line(s(25, 5, w - 60, 5), fill=GOLD_LIGHT, width=2 * SS)
    d.ellipse(s(8, 8, 12 + POPUP_ICON, 12 + POPUP_ICON), fill=(45, 28, 12, 255))  # the icon's seat
    return shrink(image, w, h)


def achievement_label():
    w, h = POPUP_LABEL
    image, d = canvas(w, h)
    # the ribbon from behind the ring to the caption box's right end, its tail notched
    d.polygon(s(60, 2, w - 2, 2, w - 14, 22, w - 2, 42, 60, 42), fill=RIBBON, outline=OUTLINE,
              width=3 * SS)
    d.line(s(70, 7, w - 24, 7), fill=(190, 90, 60, 255), width=2 * SS)
    # the ring round the icon, hollow so the icon shows
    d.ellipse(s(0, 0, POPUP_ICON, POPUP_ICON), outline=OUTLINE, width=6 * SS)
    d.ellipse(s(2, 2, POPUP_ICON - 2, POPUP_ICON - 2), outline=GOLD, width=3 * SS)
    d.arc(s(3, 3, POPUP_ICON - 3, POPUP_ICON - 3), 150, 260, fill=GOLD_LIGHT, width=2 * SS)
    # clear the ribbon inside the ring
    hole = Image.new("L", image.size, 0)
    ImageDraw.Draw(hole).ellipse(s(5, 5, POPUP_ICON - 5, POPUP_ICON - 5), fill=255)
    image.paste((0, 0, 0, 0), mask=hole)
    return shrink(image, w, h)


def tooltip_pieces(out):
    for i, (column, row) in enumerate((c, r) for r in range(3) for c in range(3)):
        out["tooltip_%d" % i] = tooltip_piece(column, row)
    out["title_separator"] = title_separator()
    out["bubble_body"] = bubble_body()
    out["bubble_tail"] = bubble_tail()
    out["tutorial_pointer"] = tutorial_pointer()
    for i, (column, row) in enumerate((c, r) for r in range(3) for c in range(3)):
        out["area_%d" % i] = area_piece(column, row)
    for wave in range(4):
        out["grade_flag_%d" % wave] = grade_flag(wave)


def reserved():
    return Image.new("RGBA", (2, 2), (0, 0, 0, 0))


def pieces():
    icons = drawing.script("icons")
    drops = drawing.script("drops")
    out = {"reserved": reserved(), "no_icon": action_icon(drops.star)}
    out["menu_centre"] = centre()
    out["info_backdrop"] = info_backdrop()
    out["info_frame"] = info_frame()
    out["ring_button"] = ring_button()
    out["ring"] = ring()
    pairs = {"hut": hut, "quarry": quarry, "arable": arable, "grove": grove, "statue": statue,
             "bakery": bakery, "repair": hammer, "upgrade": upgrade, "destroy": destroy,
             "coin": drops.coin, "cure": cure}  # the drops' coin and star stand for trade and "no icon"
    for name, draw in pairs.items():
        out["icon_" + name] = action_icon(draw)
        out["icon_" + name + "_off"] = greyed(out["icon_" + name])
    for name in ("food", "mana"):
        image, d = canvas(BIG, BIG)
        icons.ICONS[name](d)
        out["icon_" + name] = shrink(image, ICON, ICON)
        out["icon_" + name + "_off"] = greyed(out["icon_" + name])
    questc = drawing.script("questc")  # the burning hut's and the ceremonial area's
    for name in ("stop_fire", "pray"):
        out["icon_" + name] = action_icon(getattr(questc, name))
        out["icon_" + name + "_off"] = greyed(out["icon_" + name])
    out["action_button_frame"] = button_frame()
    out["bar_back"] = bar_back()
    out["bar_action"] = bar(66, 16, (235, 190, 60, 255), (255, 240, 170, 255))
    out["bar_life"] = bar(66, 16, (90, 190, 70, 255), (190, 245, 160, 255))
    out["pending_mark"] = pending_mark()
    out["marker_small"] = marker(72, 40)
    out["marker_middle"] = marker(136, 76)
    out["marker_large"] = marker(196, 110)
    out["separator"] = separator()
    out["badge"] = badge()
    out["achievement_popup"] = achievement_popup()
    out["achievement_label"] = achievement_label()
    out.update(bar_pieces())
    tooltip_pieces(out)
    out.update(drawing.script("problems").pieces())  # the building problems' icons and fixes
    return out


if __name__ == "__main__":
    sys.exit(drawing.main(pieces))
