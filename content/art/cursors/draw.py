#!/usr/bin/python3
"""Draws the game's own mouse cursor: "interface/cursors" (frame 0 the arrow, 1 the
hand over what the player can act on, 2 the charm over a ghost, 3 the glint laid
over the charm while a zap flashes) and "interface/cursor_flash" (the zap's ring
of light, animation "flash").

  draw.py OUTPUT_FOLDER    writes cursor_arrow, cursor_hand, cursor_charm,
                           cursor_glint (32 x 32) and flash_0 .. flash_5 (64 x 64)

The cursor frames point at their top-left corner (the hand at its fingertip); the
flash is centred on the charm's star, 6 pixels from the tip. Light from the top left, the interface's palette.
"""

import math
import os
import sys

from PIL import Image, ImageDraw

sys.dont_write_bytecode = True  # keep the source tree free of caches
ART = os.path.dirname(os.path.dirname(os.path.realpath(__file__)))
sys.path.insert(0, ART)
import drawing  # noqa: E402

OUTLINE = (35, 25, 20, 255)
WARM = (250, 215, 130, 255)
GOLD = (215, 170, 70, 255)
SKIN = (240, 195, 150, 255)
GHOST_BLUE = (150, 200, 255, 255)
SCALE = 4
SIZE = 32
FLASH = 64
FLASH_FRAMES = 6


def canvas(size):
    image = Image.new("RGBA", (size * SCALE, size * SCALE), (0, 0, 0, 0))
    return image, ImageDraw.Draw(image)


def scaled(points):
    return [(x * SCALE, y * SCALE) for x, y in points]


def outlined(d, points, fill):
    """A shape with its shadow to the bottom right."""
    d.polygon(scaled([(x + 2, y + 2) for x, y in points]), fill=(0, 0, 0, 110))
    d.polygon(scaled(points), fill=fill, outline=OUTLINE, width=2 * SCALE)


def done(image, size):
    return image.resize((size, size), Image.LANCZOS)


def arrow():
    image, d = canvas(SIZE)
    outlined(d, [(1, 1), (1, 24), (7, 18), (11, 28), (15, 26), (11, 17), (19, 17)], WARM)
    return done(image, SIZE)


def hand():
    """A pointing hand, its fingertip at (6, 1)."""
    image, d = canvas(SIZE)
    outlined(d, [(3, 4), (6, 1), (9, 4), (9, 13), (11, 12), (14, 13), (17, 13), (20, 15),
                 (21, 22), (18, 28), (9, 28), (4, 22), (1, 16), (3, 14), (3, 4)], SKIN)
    for x in (11, 14, 17):
        d.line(scaled([(x, 14), (x, 18)]), fill=OUTLINE, width=SCALE)
    return done(image, SIZE)


def charm():
    """The ghost charm: a gold wand with a blue star at its tip (top left)."""
    image, d = canvas(SIZE)
    d.line(scaled([(9, 9), (27, 27)]), fill=(0, 0, 0, 110), width=5 * SCALE)
    d.line(scaled([(7, 7), (25, 25)]), fill=OUTLINE, width=5 * SCALE)
    d.line(scaled([(7, 7), (25, 25)]), fill=GOLD, width=3 * SCALE)
    outlined(d, star(6, 6, 6, 2.5), GHOST_BLUE)
    return done(image, SIZE)


def star(cx, cy, outer, inner, points=5):
    out = []
    for k in range(points * 2):
        r = outer if k % 2 == 0 else inner
        a = math.pi * k / points - math.pi / 2
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def glint():
    """A white spark over the charm's star."""
    image, d = canvas(SIZE)
    d.polygon(scaled(star(6, 6, 7, 1.5, 4)), fill=(255, 255, 255, 235))
    d.ellipse(scaled([(4, 4), (8, 8)]), fill=(255, 255, 240, 255))
    return done(image, SIZE)


def flash(k):
    """Frame k of the zap: a ring of light growing and fading."""
    image, d = canvas(FLASH)
    t = (k + 1) / FLASH_FRAMES
    c = FLASH / 2
    r = 6 + 24 * t
    alpha = round(255 * (1 - t * 0.8))
    width = max(1, round(6 * (1 - t) + 2))
    d.ellipse(scaled([(c - r, c - r), (c + r, c + r)]), outline=(150, 200, 255, alpha),
              width=width * SCALE)
    d.ellipse(scaled([(c - r * 0.6, c - r * 0.6), (c + r * 0.6, c + r * 0.6)]),
              fill=(230, 245, 255, alpha // 3))
    return done(image, FLASH)


def images():
    out = {"cursor_arrow": arrow(), "cursor_hand": hand(), "cursor_charm": charm(),
           "cursor_glint": glint()}
    for k in range(FLASH_FRAMES):
        out["flash_%d" % k] = flash(k)
    return out


if __name__ == "__main__":
    sys.exit(drawing.main(images))
