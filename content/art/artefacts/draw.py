#!/usr/bin/python3
"""Draws the artefact pictures of the level's end windows and the artefacts
screen, and the statistics window's gold-time medal.

  draw.py OUTPUT_FOLDER    writes artefact_slot.png (the empty place, frame 0),
                           artefact_00.png ... artefact_23.png (frames 1 to 24:
                           artefact NN is frame NN + 1), medal.png and
                           medal_dim.png

Each artefact is its drop's medallion (content/art/drops), drawn large on a
parchment plate with a gold rim, so that the picture and the drop a player
takes are the same thing. Light comes from the top-left.
"""

import os
import sys

from PIL import Image, ImageDraw, ImageOps

sys.dont_write_bytecode = True  # keep the source tree free of caches
ART = os.path.dirname(os.path.dirname(os.path.realpath(__file__)))
sys.path.insert(0, ART)
from drawing import SS, s  # noqa: E402
import drawing  # noqa: E402

SIZE = 128   # a picture's side
DESIGN = 96  # the medallions' drawing size
ARTEFACTS = 24
OUTLINE = (40, 24, 10, 255)
GOLD = (215, 170, 70, 255)
GOLD_LIGHT = (250, 220, 140, 255)
PARCHMENT = (245, 232, 200, 255)
PARCHMENT_DARK = (215, 195, 150, 255)


def canvas():
    image = Image.new("RGBA", (DESIGN * SS, DESIGN * SS), (0, 0, 0, 0))
    return image, ImageDraw.Draw(image)


def plate(d):
    """The round place an artefact lies on: parchment, a gold rim, lit top-left."""
    d.ellipse(s(2, 2, 94, 94), fill=PARCHMENT_DARK, outline=OUTLINE, width=2 * SS)
    d.ellipse(s(4, 4, 92, 92), outline=GOLD, width=3 * SS)
    d.arc(s(4, 4, 92, 92), 150, 260, fill=GOLD_LIGHT, width=3 * SS)
    d.ellipse(s(8, 8, 88, 88), fill=PARCHMENT)


def framed(draw_symbol):
    image, d = canvas()
    plate(d)
    if draw_symbol:
        # The medallion drawn within the plate: its 96 units into 80.
        inner, di = canvas()
        draw_symbol(di)
        inner = inner.resize((80 * SS, 80 * SS), Image.LANCZOS)
        image.alpha_composite(inner, (8 * SS, 8 * SS))
    return image.resize((SIZE, SIZE), Image.LANCZOS)


def medal():
    """The gold-time medal: a star on a gold disc over two ribbon tails."""
    image, d = canvas()
    d.polygon(s(30, 50, 44, 50, 36, 92, 26, 84), fill=(40, 110, 185, 255), outline=OUTLINE,
              width=2 * SS)
    d.polygon(s(52, 50, 66, 50, 70, 84, 60, 92), fill=(185, 40, 45, 255), outline=OUTLINE,
              width=2 * SS)
    d.ellipse(s(16, 6, 80, 70), fill=(150, 105, 30, 255), outline=OUTLINE, width=3 * SS)
    d.ellipse(s(22, 12, 74, 64), fill=(230, 185, 70, 255))
    d.arc(s(22, 12, 74, 64), 150, 260, fill=(255, 240, 180, 255), width=4 * SS)
    drawing.script("drops").star(Scaled(d, 0.55, 21.6, 10.5))
    return image.resize((SIZE // 2 + 16, SIZE // 2 + 16), Image.LANCZOS)


class Scaled:
    """An ImageDraw whose shapes, given in 96-unit coordinates as s() makes them,
    land scaled by k and moved by (dx, dy) units."""

    def __init__(self, draw, k, dx, dy):
        self.draw, self.k, self.dx, self.dy = draw, k, dx * SS, dy * SS

    def __getattr__(self, name):
        shape = getattr(self.draw, name)

        def scaled(xy, *args, **kwargs):
            moved = [v * self.k + (self.dx if i % 2 == 0 else self.dy) for i, v in enumerate(xy)]
            if "width" in kwargs:
                kwargs["width"] = max(1, round(kwargs["width"] * self.k))
            return shape(moved, *args, **kwargs)
        return scaled


def dimmed(image):
    """The medal not won: the same shape in pale grey-brown."""
    alpha = image.getchannel("A")
    grey = ImageOps.grayscale(image.convert("RGB"))
    tinted = ImageOps.colorize(grey, (110, 100, 90), (215, 205, 190))
    tinted.putalpha(alpha.point(lambda a: a * 70 // 100))
    return tinted


def pictures():
    medallion = drawing.script("drops").medallion
    out = {"artefact_slot": framed(None)}
    for i in range(ARTEFACTS):
        out["artefact_%02d" % i] = framed(medallion(i))
    out["medal"] = medal()
    out["medal_dim"] = dimmed(out["medal"])
    return out


if __name__ == "__main__":
    sys.exit(drawing.main(pictures))
