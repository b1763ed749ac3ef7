#!/usr/bin/python3
"""Draws a pond for the strategy sample: the water picture and the caustics mask
of the same outline.

  draw.py OUTPUT_FOLDER    writes pond_water.png (480 x 280: a muddy bank around
                           water that darkens under the top-left bank) and
                           pond_mask.png (240 x 140: white where the caustics may
                           shine, a little inside the bank, black elsewhere)

Both are stretched over the same water rectangle, so the mask lines up with the
picture whatever its own size.
"""

import math
import os
import sys

from PIL import Image, ImageDraw, ImageFilter

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.realpath(__file__))))
from drawing import SS  # noqa: E402
import drawing  # noqa: E402

WIDTH, HEIGHT = 480, 280
BANK = (120, 92, 55, 255)
BANK_DARK = (88, 64, 36, 255)
DEEP = (28, 78, 110, 255)
SHALLOW = (70, 140, 160, 255)


def outline(scale, shrink):
    """The pond's edge as a polygon in a WIDTH x HEIGHT frame times scale; shrink
    moves it inwards by that many frame pixels."""
    points = []
    for i in range(180):
        a = 2 * math.pi * i / 180
        # at most 1: the widest bulge still touches nothing but the frame's margin
        wobble = (1 + 0.07 * math.sin(3 * a + 0.6) + 0.04 * math.cos(5 * a + 1.3)) / 1.11
        rx = (WIDTH / 2 - 4) * wobble - shrink
        ry = (HEIGHT / 2 - 4) * wobble - shrink
        points.append(((WIDTH / 2 + rx * math.cos(a)) * scale, (HEIGHT / 2 + ry * math.sin(a)) * scale))
    return points


def water():
    big = Image.new("RGBA", (WIDTH * SS, HEIGHT * SS), (0, 0, 0, 0))
    d = ImageDraw.Draw(big)
    d.polygon(outline(SS, 0), fill=BANK)
    d.polygon(outline(SS, 10), fill=BANK_DARK)
    d.polygon(outline(SS, 16), fill=DEEP)
    # Shallower, lighter water toward the bottom-right, where the light falls in.
    glow = Image.new("RGBA", big.size, (0, 0, 0, 0))
    ImageDraw.Draw(glow).ellipse((WIDTH * SS * 0.35, HEIGHT * SS * 0.35, WIDTH * SS * 0.95,
                                  HEIGHT * SS * 0.92), fill=SHALLOW)
    glow = glow.filter(ImageFilter.GaussianBlur(40 * SS))
    inside = Image.new("L", big.size, 0)
    ImageDraw.Draw(inside).polygon(outline(SS, 16), fill=255)
    big.paste(glow, (0, 0), Image.composite(glow, Image.new("RGBA", big.size), inside).getchannel("A"))
    return big.resize((WIDTH, HEIGHT), Image.LANCZOS)


def mask():
    scale = 0.5
    image = Image.new("L", (int(WIDTH * scale), int(HEIGHT * scale)), 0)
    ImageDraw.Draw(image).polygon(outline(scale, 24), fill=255)
    image = image.filter(ImageFilter.GaussianBlur(3))
    return Image.merge("RGBA", (image, image, image, Image.new("L", image.size, 255)))


if __name__ == "__main__":
    sys.exit(drawing.main(lambda: {"pond_water": water(), "pond_mask": mask()}))
