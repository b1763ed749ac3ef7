#!/usr/bin/python3
"""Draws the widget toolkit's pieces, one flat colour per state so that a
screenshot tells the states apart (light from the top-left, as everywhere).

  draw.py OUTPUT_FOLDER    writes button_{normal,hover,pushed,disabled},
                           checkbox_{normal,hover,disabled},
                           checkmark_{normal,hover,disabled},
                           slider_{front,back,arrow}_{enabled,disabled},
                           scrollbar_bar, scrollbar_thumb, progress_bar,
                           progress_trough, badge_disc, pie_disc, emblem,
                           panel and button_deep_{normal,hover,pushed,disabled}
                           (.png)

Every piece keeps its full rectangle (the atlas is packed untrimmed), so the
widgets' sizes and hit areas are the sizes given here.
"""

import os
import sys

from PIL import Image, ImageDraw

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.realpath(__file__))))
from drawing import SS, s  # noqa: E402
import drawing  # noqa: E402

OUTLINE = (60, 36, 16, 255)
GOLD = (215, 170, 70, 255)
PARCHMENT = (245, 232, 200, 255)

BUTTON = (160, 48)
BUTTON_FACES = {
    "normal": (70, 120, 180, 255),
    "hover": (110, 165, 225, 255),
    "pushed": (40, 80, 135, 255),
    "disabled": (140, 140, 140, 255),
}
# The game windows' buttons: deeper faces, so that their light captions read at
# 4.5:1 or more in every state.
BUTTON_DEEP_FACES = {
    "normal": (44, 84, 138, 255),
    "hover": (58, 104, 165, 255),
    "pushed": (30, 60, 104, 255),
    "disabled": (90, 90, 90, 255),
}
BOX = 32
BOX_FACES = {
    "normal": (250, 242, 220, 255),
    "hover": (255, 214, 120, 255),
    "disabled": (175, 175, 175, 255),
}
MARK_COLOURS = {
    "normal": (35, 125, 50, 255),
    "hover": (20, 90, 175, 255),
    "disabled": (95, 95, 95, 255),
}
SLIDER = (320, 28)
KNOB = (20, 28)
SLIDER_COLOURS = {
    # state: (empty groove, filled groove, knob)
    "enabled": ((115, 80, 45, 255), (215, 170, 70, 255), (70, 120, 180, 255)),
    "disabled": ((120, 120, 120, 255), (175, 175, 175, 255), (150, 150, 150, 255)),
}
SCROLL_BAR = (20, 240)
SCROLL_THUMB = (20, 48)
PROGRESS = (300, 24)
PANEL = (720, 540)


def canvas(size):
    w, h = size
    image = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    return image, ImageDraw.Draw(image)


def done(image, size):
    return image.resize(size, Image.LANCZOS)


def shade(colour, amount):
    """The colour lightened (amount > 0) or darkened toward black."""
    r, g, b, a = colour
    if amount >= 0:
        return tuple(round(c + (255 - c) * amount) for c in (r, g, b)) + (a,)
    return tuple(round(c * (1 + amount)) for c in (r, g, b)) + (a,)


def bevel(d, box, face, radius, rim=3):
    """A flat face inside a rim lit from the top-left: light rim above and left,
    dark rim below and right, a thin outline around both."""
    x0, y0, x1, y1 = box
    d.rounded_rectangle(s(x0, y0, x1, y1), radius=radius * SS, fill=shade(face, -0.45))
    d.rounded_rectangle(s(x0, y0, x1 - rim, y1 - rim), radius=radius * SS, fill=shade(face, 0.45))
    d.rounded_rectangle(s(x0 + rim, y0 + rim, x1 - rim, y1 - rim), radius=max(radius - rim, 1) * SS,
                        fill=face)
    d.rounded_rectangle(s(x0, y0, x1, y1), radius=radius * SS, outline=OUTLINE, width=SS)


def button(face):
    image, d = canvas(BUTTON)
    bevel(d, (0, 0, BUTTON[0], BUTTON[1]), face, 14, rim=4)
    return done(image, BUTTON)


def box(face):
    image, d = canvas((BOX, BOX))
    bevel(d, (0, 0, BOX, BOX), face, 6, rim=3)
    return done(image, (BOX, BOX))


def checkmark(colour):
    image, d = canvas((BOX, BOX))
    points = s(7, 16, 13, 23, 25, 8)
    d.line(points, fill=shade(colour, -0.5), width=7 * SS, joint="curve")
    d.line(points, fill=colour, width=5 * SS, joint="curve")
    return done(image, (BOX, BOX))


def groove(colour):
    image, d = canvas(SLIDER)
    w, _ = SLIDER
    d.rounded_rectangle(s(0, 8, w, 20), radius=6 * SS, fill=shade(colour, -0.4))
    d.rounded_rectangle(s(1, 10, w - 1, 19), radius=5 * SS, fill=colour)
    d.rounded_rectangle(s(0, 8, w, 20), radius=6 * SS, outline=OUTLINE, width=SS)
    return done(image, SLIDER)


def knob(colour):
    image, d = canvas(KNOB)
    w, h = KNOB
    bevel(d, (0, 0, w, h), colour, 5, rim=3)
    d.line(s(w / 2, 7, w / 2, h - 7), fill=shade(colour, -0.45), width=2 * SS)
    return done(image, KNOB)


def scrollbar_bar():
    image, d = canvas(SCROLL_BAR)
    w, h = SCROLL_BAR
    d.rounded_rectangle(s(2, 0, w - 2, h), radius=8 * SS, fill=(115, 80, 45, 255),
                        outline=OUTLINE, width=SS)
    d.rounded_rectangle(s(5, 4, w - 5, h - 4), radius=5 * SS, fill=(150, 110, 65, 255))
    return done(image, SCROLL_BAR)


def scrollbar_thumb():
    image, d = canvas(SCROLL_THUMB)
    w, h = SCROLL_THUMB
    bevel(d, (0, 0, w, h), GOLD, 8, rim=3)
    for y in (18, 24, 30):
        d.line(s(6, y, w - 6, y), fill=shade(GOLD, -0.45), width=2 * SS)
    return done(image, SCROLL_THUMB)


def progress(fill, inner):
    image, d = canvas(PROGRESS)
    w, h = PROGRESS
    d.rectangle(s(0, 0, w, h), fill=OUTLINE)
    d.rectangle(s(2, 2, w - 2, h - 2), fill=fill)
    d.rectangle(s(2, 2, w - 2, 7), fill=inner)
    return done(image, PROGRESS)


def disc(colour, size):
    image, d = canvas((size, size))
    d.ellipse(s(0, 0, size, size), fill=shade(colour, -0.45))
    d.ellipse(s(0, 0, size - 3, size - 3), fill=shade(colour, 0.4))
    d.ellipse(s(3, 3, size - 3, size - 3), fill=colour)
    d.ellipse(s(0, 0, size, size), outline=OUTLINE, width=SS)
    return done(image, (size, size))


def emblem():
    # a harbour lantern: a ring, a cap, a glowing glass and a base
    image, d = canvas((64, 64))
    d.ellipse(s(26, 2, 38, 14), outline=OUTLINE, width=3 * SS)
    d.polygon(s(16, 20, 32, 10, 48, 20), fill=(60, 60, 70, 255), outline=OUTLINE)
    d.rounded_rectangle(s(19, 20, 45, 52), radius=4 * SS, fill=(255, 205, 90, 255),
                        outline=OUTLINE, width=2 * SS)
    d.rectangle(s(23, 24, 29, 40), fill=(255, 245, 200, 255))
    d.line(s(32, 20, 32, 52), fill=OUTLINE, width=2 * SS)
    d.rounded_rectangle(s(14, 52, 50, 60), radius=3 * SS, fill=(60, 60, 70, 255),
                        outline=OUTLINE, width=2 * SS)
    return done(image, (64, 64))


def panel():
    image, d = canvas(PANEL)
    w, h = PANEL
    d.rounded_rectangle(s(0, 0, w, h), radius=24 * SS, fill=(90, 55, 25, 255))
    d.rounded_rectangle(s(8, 8, w - 8, h - 8), radius=18 * SS, fill=PARCHMENT)
    d.rounded_rectangle(s(16, 16, w - 16, h - 16), radius=12 * SS, outline=GOLD, width=3 * SS)
    return done(image, PANEL)


def pieces():
    out = {}
    for state, face in BUTTON_FACES.items():
        out["button_" + state] = button(face)
    for state, face in BOX_FACES.items():
        out["checkbox_" + state] = box(face)
    for state, colour in MARK_COLOURS.items():
        out["checkmark_" + state] = checkmark(colour)
    for state, (empty, filled, knob_colour) in SLIDER_COLOURS.items():
        out["slider_front_" + state] = groove(empty)
        out["slider_back_" + state] = groove(filled)
        out["slider_arrow_" + state] = knob(knob_colour)
    out["scrollbar_bar"] = scrollbar_bar()
    out["scrollbar_thumb"] = scrollbar_thumb()
    out["progress_bar"] = progress((80, 160, 70, 255), (140, 205, 120, 255))
    out["progress_trough"] = progress((70, 50, 30, 255), (95, 70, 45, 255))
    out["badge_disc"] = disc((200, 60, 50, 255), 36)
    out["pie_disc"] = disc((60, 150, 160, 255), 64)
    out["emblem"] = emblem()
    out["panel"] = panel()
    for state, face in BUTTON_DEEP_FACES.items():
        out["button_deep_" + state] = button(face)
    return out


if __name__ == "__main__":
    sys.exit(drawing.main(pieces))
