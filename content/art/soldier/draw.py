#!/usr/bin/python3
"""Draws the soldier: the worker's figure in a navy coat and a steel helmet; he
runs, carries a round bomb with a lit fuse in both arms, and cheers with his
arms up.

  draw.py OUTPUT_FOLDER    writes every image of animations.py, 72 x 88 PNG
                           like the worker's
"""

import math
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches
HERE = os.path.dirname(os.path.realpath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
sys.path.insert(0, HERE)
from drawing import OUTLINE, s  # noqa: E402
import drawing  # noqa: E402
import animations  # noqa: E402

worker = drawing.script("worker")
worker.LOOKS["soldier"] = {"shirt": (50, 70, 120, 255), "lit": (90, 115, 170, 255),
                           "trousers": (60, 55, 50, 255), "hair": (80, 55, 35, 255),
                           "cap": (150, 155, 160, 255), "braid": False}
BOMB = (40, 40, 48, 255)
FUSE = (255, 200, 80, 255)
worker_tool = worker.tool


def tool(d, kind, x, y, angle):
    if kind != "bomb":
        worker_tool(d, kind, x, y, angle)
        return
    d.ellipse(s(x - 6, y - 4, x + 6, y + 8), fill=BOMB, outline=OUTLINE, width=4)
    d.ellipse(s(x - 4, y - 2, x - 1, y + 1), fill=(110, 110, 125, 255))
    d.line(s(x + 2, y - 4, x + 4, y - 8), fill=OUTLINE, width=4)
    d.ellipse(s(x + 3, y - 10, x + 6, y - 7), fill=FUSE)


worker.tool = tool


def pose(anim, i):
    parts = anim.split("_")
    facing = parts[-1] if parts[-1] in animations.DIRS else "down"
    p = {}
    phase = 2 * math.pi * i / 4
    if anim.startswith("run"):
        p["swing"] = 0.6 * math.sin(phase)
        p["bob"] = -2.0 * abs(math.sin(phase))
    elif anim.startswith("walk_with_bomb"):
        p["swing"] = 0.35 * math.sin(phase)
        p["bob"] = -abs(math.sin(phase))
        p["front_arm"] = p["back_arm"] = -0.5
        p["tool"] = "bomb"
    elif anim == "victory":
        arm = [2.6, 2.9, 2.6, 2.9][i]
        p["front_arm"], p["back_arm"] = -arm, arm
        p["bob"] = -2.0 * (i % 2)
        p["smile"] = True
    else:
        p["bob"] = 0.5 * i
    if facing == "left":
        facing, p["mirror"] = "right", True
    return facing, p


def frames():
    out = {}
    for name in animations.image_names():
        anim, _, number = name.rpartition("_")
        facing, p = pose(anim, int(number))
        out[name] = worker.figure("soldier", facing, p)
    return out


if __name__ == "__main__":
    sys.exit(drawing.main(frames))
