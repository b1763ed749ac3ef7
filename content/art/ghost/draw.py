#!/usr/bin/python3
"""Draws the ghosts: a hooded wisp of sea mist with a wavy tail and two dark
eyes, in three kinds (pale blue, purple, red), lit from the top left.

  draw.py OUTPUT_FOLDER    writes every image of animations.py for each kind,
                           72 x 88 PNG like the worker's, named
                           "<kind>_<image>" ("normal_fly_up_0", ...)

Flying bobs and waves the tail; attacking swings an arm of mist forward (frame
2 is the blow); dying rises, swells and thins away.
"""

import math
import os
import sys

from PIL import Image, ImageDraw

sys.dont_write_bytecode = True  # keep the source tree free of caches
HERE = os.path.dirname(os.path.realpath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
sys.path.insert(0, HERE)
from drawing import SS, s  # noqa: E402
import drawing  # noqa: E402
import animations  # noqa: E402

W, H, MARGIN = 48, 64, 12
KIND_COLOURS = {
    "normal": {"body": (190, 220, 240, 235), "lit": (235, 248, 255, 240), "edge": (70, 105, 140, 255)},
    "purple": {"body": (175, 130, 220, 235), "lit": (220, 195, 250, 240), "edge": (70, 40, 110, 255)},
    "red": {"body": (230, 110, 95, 235), "lit": (255, 185, 165, 240), "edge": (115, 30, 25, 255)},
}
EYES = (25, 20, 40, 255)


def ghost(kind, facing, p):
    c = KIND_COLOURS[kind]
    image = Image.new("RGBA", ((W + 2 * MARGIN) * SS, (H + 2 * MARGIN) * SS), (0, 0, 0, 0))
    d = drawing.Shifted(ImageDraw.Draw(image), MARGIN, MARGIN)
    cx = 24 + p.get("dx", 0.0)
    top = 8 + p.get("bob", 0.0)
    swell = p.get("swell", 1.0)
    half = 13 * swell
    wave = p.get("wave", 0.0)
    # Hood and body: a dome over a tail that narrows in three waves.
    outline = [(cx - half, top + 16)]
    for k in range(7):
        t = k / 6
        x = cx + half * (1 - 2 * t) * (1 - 0.5 * t)
        outline.append((x, top + 16 + 30 * t))
    points = []
    for k in range(13):
        a = math.pi + math.pi * k / 12
        points += [cx + half * math.cos(a), top + 16 + 16 * math.sin(a)]
    right = []
    left = []
    for k in range(7):
        t = k / 6
        w = half * (1 - 0.75 * t)
        sway = 3 * math.sin(wave + 3 * t)
        right += [cx + w + sway, top + 16 + 34 * t]
        left = [cx - w + sway, top + 16 + 34 * t] + left
    tip = [cx + 4 * math.sin(wave + 3), top + 52]
    shape = points + right + tip + left
    d.polygon(s(*shape), fill=c["body"], outline=c["edge"], width=SS)
    # Light from the top left.
    d.ellipse(s(cx - half + 4, top + 4, cx - 1, top + 16), fill=c["lit"])
    # The arm of mist, forward when striking.
    reach = p.get("reach", 0.0)
    if facing != "up":
        side = 1 if facing == "right" else (-1 if facing == "left" else 1)
        ax, ay = cx + side * (half - 2), top + 22
        ex, ey = ax + side * (6 + 10 * reach), ay + 6 - 8 * reach
        d.line(s(ax, ay, ex, ey), fill=c["edge"], width=6 * SS)
        d.line(s(ax, ay, ex, ey), fill=c["body"], width=4 * SS)
        d.ellipse(s(ex - 3, ey - 3, ex + 3, ey + 3), fill=c["lit"], outline=c["edge"], width=SS)
    # Eyes: seen from the front or the side; the back shows none.
    if facing != "up":
        eye_y = top + 12
        shift = {"right": 4, "left": -4}.get(facing, 0)
        for ex in ([cx - 5 + shift, cx + 5 + shift] if facing == "down" else [cx + shift * 1.5]):
            d.ellipse(s(ex - 2, eye_y - 3, ex + 2, eye_y + 3), fill=EYES)
    fade = p.get("fade", 1.0)
    if fade < 1.0:
        alpha = image.getchannel("A").point(lambda v: int(v * fade))
        image.putalpha(alpha)
    return image.resize((W + 2 * MARGIN, H + 2 * MARGIN), Image.LANCZOS)


def pose(anim, i):
    kind, facing = anim.rsplit("_", 1)
    p = {}
    if kind == "fly":
        p["bob"] = -2 * math.sin(2 * math.pi * i / 4)
        p["wave"] = 2 * math.pi * i / 4
    elif kind == "atack":
        p["reach"] = [0.0, 0.5, 1.0, 0.4][i]
        p["bob"] = [0, -1, 1, 0][i]
        p["wave"] = i
    else:
        p["bob"] = -3 * i
        p["swell"] = 1.0 + 0.08 * i
        p["fade"] = 1.0 - 0.18 * i
        p["wave"] = 1.5 * i
    return facing, p


def frames():
    out = {}
    for kind in KIND_COLOURS:
        for name in animations.image_names():
            anim, _, number = name.rpartition("_")
            facing, p = pose(anim, int(number))
            out[f"{kind}_{name}"] = ghost(kind, facing, p)
    return out


if __name__ == "__main__":
    sys.exit(drawing.main(frames))
