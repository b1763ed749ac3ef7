#!/usr/bin/python3
"""Draws the demo sailor: a small figure walking, standing and waving.

  draw.py OUTPUT_FOLDER    writes walk_right_0..5, walk_left_0..5, idle_0..1
                           and wave_0..2 (.png, 48 x 64, transparent)

The walk swings the legs and arms through one stride over six frames; the
left walk is the right walk mirrored.
"""

import math
import os
import sys

from PIL import Image, ImageDraw, ImageOps

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.realpath(__file__))))
from drawing import OUTLINE, SKIN, SS, limb, s  # noqa: E402
import drawing  # noqa: E402

W, H = 48, 64
SHIRT = (245, 245, 240, 255)
STRIPE = (40, 80, 170, 255)
TROUSERS = (60, 60, 80, 255)
CAP = (30, 40, 90, 255)


def figure(swing, bob=0.0, wave=None):
    image = Image.new("RGBA", (W * SS, H * SS), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    top = 8 + bob
    hip = (24, top + 34)
    for sign in (1, -1):
        limb(d, *hip, sign * swing, 18, 5, TROUSERS)
    d.rounded_rectangle(s(15, top + 16, 33, top + 36), radius=5 * SS, fill=SHIRT,
                        outline=OUTLINE, width=SS)
    for row in range(3):
        y = top + 21 + row * 5
        d.line(s(16, y, 32, y), fill=STRIPE, width=2 * SS)
    limb(d, 24, top + 19, -swing * 0.8, 14, 4, SKIN)
    arm = wave if wave is not None else swing * 0.8
    limb(d, 24, top + 19, arm, 14, 4, SKIN)
    d.ellipse(s(16, top, 32, top + 16), fill=SKIN, outline=OUTLINE, width=SS)
    d.chord(s(15, top - 2, 33, top + 12), 180, 360, fill=CAP, outline=OUTLINE, width=SS)
    d.ellipse(s(27, top + 6, 29, top + 8), fill=OUTLINE)
    return image.resize((W, H), Image.LANCZOS)


def frames():
    out = {}
    for i in range(6):
        swing = 0.5 * math.sin(2 * math.pi * i / 6)
        bob = abs(math.sin(2 * math.pi * i / 6)) * -1.5
        out[f"walk_right_{i}"] = figure(swing, bob)
        out[f"walk_left_{i}"] = ImageOps.mirror(out[f"walk_right_{i}"])
    out["idle_0"] = figure(0.0)
    out["idle_1"] = figure(0.0, 1.0)
    for i in range(3):
        out[f"wave_{i}"] = figure(0.0, wave=math.pi * (0.5 + 0.15 * i))
    return out


if __name__ == "__main__":
    sys.exit(drawing.main(frames))
