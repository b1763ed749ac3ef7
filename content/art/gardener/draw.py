#!/usr/bin/python3
"""Draws the grove's gardener: the worker's figure in a straw cap and a leaf-green
shirt, with a watering bucket for his work.

  draw.py OUTPUT_FOLDER    writes every image his animations name
                           (gardener_animations.py), 72 x 88 PNG like the worker's

The work animations water a tree: "action_left" facing up, "action_right"
facing right, "action_left2" facing left.
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches
HERE = os.path.dirname(os.path.realpath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
sys.path.insert(0, HERE)
import drawing  # noqa: E402
import gardener_animations as animations  # noqa: E402

worker = drawing.script("worker")
worker.LOOKS["gardener"] = {"shirt": (80, 140, 70, 255), "lit": (120, 180, 100, 255),
                            "trousers": (110, 85, 60, 255), "hair": (150, 100, 50, 255),
                            "cap": (225, 195, 110, 255), "braid": False}

# The worker's pose each of his animations borrows.
BORROWED = {"head_up": "idle_head_up", "head_down": "idle_head_down", "look_loop": "idle_look",
            "idle_down": "idle_down", "idle_left": "idle_left", "idle_right": "idle_right",
            "ask_help": "ask_help", "thanks": "thanks", "final": "final"}
WORK_FACING = {"action_left": "up", "action_right": "right", "action_left2": "left"}
POUR = [-0.6, -1.2, -1.6, -1.2]


def pose(anim, i):
    if anim in WORK_FACING:
        p = {"front_arm": POUR[i], "back_arm": -0.3, "tool": "pour" if i in (1, 2) else "fullbucket"}
        facing = WORK_FACING[anim]
        if facing == "left":
            facing, p["mirror"] = "right", True
        return facing, p
    if anim == "look":
        return worker.pose("idle_right" if i == 0 else "idle_left", 0)
    return worker.pose(BORROWED.get(anim, anim), i)


def frames():
    out = {}
    for name in animations.image_names():
        anim, _, number = name.rpartition("_")
        facing, p = pose(anim, int(number))
        out[name] = worker.figure("gardener", facing, p)
    return out


if __name__ == "__main__":
    sys.exit(drawing.main(frames))
