#!/usr/bin/python3
"""Draws the arable's farmer: the worker's figure in a wide straw hat and a
wheat-yellow smock, with a seed bag for sowing and a sickle for mowing.

  draw.py OUTPUT_FOLDER    writes every image his animations name
                           (farmer_animations.py), 72 x 88 PNG like the worker's

Sowing throws seed from the bag ("sows_left" and "sows_left2" facing left,
"sows_right" facing right); mowing swings the sickle the same ways.
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches
HERE = os.path.dirname(os.path.realpath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
sys.path.insert(0, HERE)
import drawing  # noqa: E402
import farmer_animations as animations  # noqa: E402

worker = drawing.script("worker")
worker.LOOKS["farmer"] = {"shirt": (215, 180, 80, 255), "lit": (240, 215, 130, 255),
                          "trousers": (95, 80, 120, 255), "hair": (90, 60, 40, 255),
                          "cap": (235, 210, 140, 255), "braid": False}

# The worker's pose each of his animations borrows.
BORROWED = {"head_up": "idle_head_up", "head_down": "idle_head_down", "look_loop": "idle_look",
            "idle_down": "idle_down", "idle_left": "idle_left", "idle_right": "idle_right",
            "ask_help": "ask_help", "thanks": "thanks", "final": "final"}
THROW = [-0.4, -1.4, -2.2, -1.0]   # the arm flinging seed
SWING = [-2.4, -1.4, 0.4, -0.8]    # the sickle's arc


def pose(anim, i):
    work, _, side = anim.partition("_")
    if work in ("sows", "mow"):
        if work == "sows":
            p = {"front_arm": THROW[i], "back_arm": 0.2, "tool": "bucket"}
        else:
            p = {"front_arm": SWING[i], "back_arm": SWING[i] * 0.6, "tool": "pick",
                 "tool_angle": SWING[i] + 0.9, "lean": 1.0}
        if side.startswith("left"):
            p["mirror"] = True
        return "right", p
    if anim == "look":
        return worker.pose("idle_right" if i == 0 else "idle_left", 0)
    return worker.pose(BORROWED.get(anim, anim), i)


def frames():
    out = {}
    for name in animations.image_names():
        anim, _, number = name.rpartition("_")
        facing, p = pose(anim, int(number))
        out[name] = worker.figure("farmer", facing, p)
    return out


if __name__ == "__main__":
    sys.exit(drawing.main(frames))
