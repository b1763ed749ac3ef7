#!/usr/bin/python3
"""Draws the particle images: smoke puffs, flame tongues, sparks and the round dot.

  draw.py OUTPUT_FOLDER    writes smoke_0..3 (48 x 48), flame_0..5 (32 x 48),
                           spark_0..1 (16 x 16) and particle (32 x 32), .png

Particles are tinted and faded by their controllers, so the images are light:
grey-white smoke lit from the top-left, warm flames that blend additively, and
a white dot whose alpha falls off from the centre.
"""

import math
import os
import random
import sys

from PIL import Image, ImageDraw, ImageFilter, ImageOps

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.realpath(__file__))))
from drawing import SS, s  # noqa: E402
import drawing  # noqa: E402


def radial(size, inner, falloff):
    """A white disc whose alpha is 255 within inner and falls to 0 at the edge."""
    image = Image.new("RGBA", (size, size), (255, 255, 255, 0))
    centre = (size - 1) / 2.0
    pixels = image.load()
    for y in range(size):
        for x in range(size):
            d = math.hypot(x - centre, y - centre) / (size / 2.0)
            a = 1.0 if d <= inner else max(0.0, 1.0 - (d - inner) / (1.0 - inner)) ** falloff
            pixels[x, y] = (255, 255, 255, round(255 * a))
    return image


def smoke(seed):
    """A puff of a few overlapping lobes, light on the top-left, soft at the rim."""
    size = 48
    rng = random.Random(seed)
    image = Image.new("RGBA", (size * SS, size * SS), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    # Kept a few pixels off the rim, so the blurred edge fades out inside the frame.
    lobes = [(24 + rng.uniform(-5, 5), 24 + rng.uniform(-6, 6), rng.uniform(9, 13))
             for _ in range(5)]
    for x, y, r in lobes:  # the shaded body
        d.ellipse(s(x - r, y - r, x + r, y + r), fill=(176, 174, 170, 200))
    for x, y, r in lobes:  # the lit side
        d.ellipse(s(x - r * 0.9 - 2, y - r * 0.9 - 2, x + r * 0.6 - 2, y + r * 0.6 - 2),
                  fill=(236, 234, 228, 210))
    image = image.resize((size, size), Image.LANCZOS)
    return image.filter(ImageFilter.GaussianBlur(2.2))


# The flame's round base, high enough that its blurred edge fades inside the frame.
BASE = 43


def flame(phase):
    """A flame tongue swaying with the phase (0..1 over the flicker)."""
    w, h = 32, 48
    image = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    sway = 3.5 * math.sin(phase * 2 * math.pi)
    stretch = 1.0 + 0.12 * math.sin(phase * 4 * math.pi + 1.0)
    layers = [((255, 110, 20, 150), 13), ((255, 170, 40, 200), 9), ((255, 235, 150, 240), 5)]
    for colour, half in layers:
        # a teardrop: the tip swings with the phase, the round base stays put
        top = BASE - 35 * stretch * (half + 4) / 17.0
        points = []
        for side in (1, -1):
            steps = range(0, 25) if side == 1 else range(24, -1, -1)
            for i in steps:
                theta = math.pi * i / 24.0
                y = top + (BASE - top) * (1 - math.cos(theta)) / 2
                x = half * math.sin(theta) * math.sin(theta / 2) ** 1.5
                t = (y - top) / (BASE - top)
                points.append((16 + sway * (1 - t) ** 2 + side * x, y))
        d.polygon([tuple(v * SS for v in p) for p in points], fill=colour)
    image = image.resize((w, h), Image.LANCZOS)
    return image.filter(ImageFilter.GaussianBlur(1.0))


def spark(long_rays):
    """A four-rayed star: white core, warm glow."""
    size = 16
    image = Image.new("RGBA", (size * SS, size * SS), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    c = 8
    ray = 6.5 if long_rays else 5.0  # the long rays end inside the frame
    for dx, dy in ((1, 0), (0, 1)):
        d.line(s(c - dx * ray, c - dy * ray, c + dx * ray, c + dy * ray),
               fill=(255, 220, 140, 220), width=2 * SS)
    d.ellipse(s(c - 3.5, c - 3.5, c + 3.5, c + 3.5), fill=(255, 200, 110, 200))
    d.ellipse(s(c - 2, c - 2, c + 2, c + 2), fill=(255, 255, 240, 255))
    return image.resize((size, size), Image.LANCZOS)


def images():
    """Every image is stored upside down: a particle's quad shows the texture's top
    row along its lower edge, so the flames burn upwards on screen."""
    out = {}
    for i in range(4):
        out["smoke_%d" % i] = smoke(40 + i)
    for i in range(6):
        out["flame_%d" % i] = flame(i / 6.0)
    out["spark_0"] = spark(True)
    out["spark_1"] = spark(False)
    out["particle"] = radial(32, 0.2, 1.6)
    return {name: ImageOps.flip(image) for name, image in out.items()}


if __name__ == "__main__":
    sys.exit(drawing.main(images))
