#!/usr/bin/python3
"""Draws the worker in its first look: a small builder in a cap and apron.

  draw.py OUTPUT_FOLDER    writes every image the worker's animations name
                           (animations.py), 48 x 64 PNG, feet at (24, 60)

The figure faces up, right or down; left is right mirrored. Each image name is
an animation name and a frame number, from which the pose is worked out: the
stride of a walk, the swing of a tool, the sitting height. The light falls from
the top left. worker_girl/draw.py draws the second look with the same poses.
"""

import math
import os
import sys

from PIL import Image, ImageDraw, ImageOps

sys.dont_write_bytecode = True  # keep the source tree free of caches
HERE = os.path.dirname(os.path.realpath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
sys.path.insert(0, HERE)
from drawing import OUTLINE, SKIN, SS, limb, s  # noqa: E402
import drawing  # noqa: E402
import animations  # noqa: E402

W, H = 48, 64
# The figure's box has this margin all round, so a swung tool or rod stays whole;
# the declarations' pivot [MARGIN, MARGIN] keeps the box where it was.
MARGIN = 12
SKIN_LIT = (252, 220, 185, 255)
WOOD = (150, 100, 55, 255)
METAL = (170, 175, 185, 255)
WATER = (90, 160, 230, 255)

LOOKS = {
    "boy": {"shirt": (205, 120, 45, 255), "lit": (235, 160, 80, 255),
            "trousers": (90, 70, 55, 255), "hair": (110, 70, 35, 255),
            "cap": (60, 110, 60, 255), "braid": False},
    "girl": {"shirt": (170, 70, 120, 255), "lit": (210, 115, 160, 255),
             "trousers": (120, 90, 160, 255), "hair": (70, 40, 25, 255),
             "cap": None, "braid": True},
}


def tool(d, kind, x, y, angle):
    """A tool held at (x, y) pointing along angle (0 = straight down)."""
    if kind in ("axe", "pick", "hammer"):
        ex, ey = limb(d, x, y, angle, 14, 2, WOOD)
        px, py = math.cos(angle), -math.sin(angle)
        if kind == "axe":
            d.polygon(s(ex, ey, ex + 5 * px, ey + 5 * py, ex + 5 * px + 2, ey + 5 * py + 3),
                      fill=METAL, outline=OUTLINE)
        elif kind == "pick":
            d.line(s(ex - 5 * px, ey - 5 * py, ex + 5 * px, ey + 5 * py), fill=OUTLINE, width=3 * SS)
            d.line(s(ex - 4 * px, ey - 4 * py, ex + 4 * px, ey + 4 * py), fill=METAL, width=SS)
        else:
            d.rectangle(s(ex - 3, ey - 2, ex + 3, ey + 2), fill=METAL, outline=OUTLINE)
    elif kind == "rod":
        ex, ey = limb(d, x, y, angle, 22, 1, WOOD)
        d.line(s(ex, ey, ex + 2, ey + 16), fill=(230, 230, 230, 255), width=1)
    elif kind in ("bucket", "fullbucket"):
        d.rounded_rectangle(s(x - 4, y, x + 4, y + 7), radius=SS, fill=WOOD, outline=OUTLINE,
                            width=SS)
        if kind == "fullbucket":
            d.rectangle(s(x - 3, y + 1, x + 3, y + 2), fill=WATER)
    elif kind == "pour":
        d.rounded_rectangle(s(x - 4, y - 3, x + 4, y + 4), radius=SS, fill=WOOD, outline=OUTLINE,
                            width=SS)
        for k in range(3):
            d.line(s(x + 4 + k, y, x + 6 + 2 * k, y + 12), fill=WATER, width=SS)


def figure(look, facing, p):
    """One image. facing: up, right or down; p: the pose."""
    c = LOOKS[look]
    image = Image.new("RGBA", ((W + 2 * MARGIN) * SS, (H + 2 * MARGIN) * SS), (0, 0, 0, 0))
    d = drawing.Shifted(ImageDraw.Draw(image), MARGIN, MARGIN)
    sit = p.get("sit", 0.0)
    top = 14 + p.get("bob", 0.0) + 10 * sit + p.get("lean", 0.0) * 2
    cx = 24 + (p.get("lean", 0.0) * 2 if facing == "right" else 0)
    hip = (cx, top + 30)
    swing = p.get("swing", 0.0)
    side = facing == "right"
    # Legs: a stride sideways, or short steps seen from the front or back.
    if sit > 0.5:
        for sign in (-1, 1):
            knee = limb(d, hip[0] + 3 * sign, hip[1], (math.pi / 2 if side else 0.6 * sign), 8, 5,
                        c["trousers"])
            limb(d, knee[0], knee[1], 0, 6, 5, c["trousers"])
    else:
        for sign in (-1, 1):
            if side:
                limb(d, hip[0], hip[1], sign * swing, 16 - 6 * sit, 5, c["trousers"])
            else:
                lift = max(0.0, sign * swing) * 4
                limb(d, hip[0] + 4 * sign, hip[1], 0, 15 - lift - 6 * sit, 5, c["trousers"])
    back_arm = p.get("back_arm", -swing * 0.8)
    front_arm = p.get("front_arm", swing * 0.8)
    shoulder = (cx, top + 15)
    if side:
        limb(d, *shoulder, back_arm, 12, 4, SKIN)
    # Body with its lit upper-left side.
    d.rounded_rectangle(s(cx - 8, top + 12, cx + 8, top + 32), radius=5 * SS, fill=c["shirt"],
                        outline=OUTLINE, width=SS)
    d.rounded_rectangle(s(cx - 6, top + 14, cx - 2, top + 22), radius=2 * SS, fill=c["lit"])
    # Head: face from the front, hair from the back, profile from the side.
    hx, hy = cx, top + p.get("head_dy", 0.0)
    hair = c["hair"]
    d.ellipse(s(hx - 8, hy - 2, hx + 8, hy + 14), fill=hair if facing == "up" else SKIN,
              outline=OUTLINE, width=SS)
    if facing != "up":
        d.ellipse(s(hx - 6, hy, hx - 2, hy + 4), fill=SKIN_LIT)
        eye_y = hy + 6 + p.get("eyes_dy", 0.0)
        eyes = [hx + 4] if side else [hx - 3, hx + 3]
        for ex in eyes:
            d.ellipse(s(ex - 1, eye_y - 1, ex + 1, eye_y + 1), fill=OUTLINE)
        if p.get("smile"):
            d.arc(s(hx - 3, hy + 7, hx + 3, hy + 11), 20, 160, fill=OUTLINE, width=SS)
    if c["cap"]:
        d.chord(s(hx - 9, hy - 4, hx + 9, hy + 8), 180, 360, fill=c["cap"], outline=OUTLINE, width=SS)
        if side:
            d.rectangle(s(hx + 5, hy + 1, hx + 11, hy + 2), fill=c["cap"], outline=OUTLINE)
    else:
        d.chord(s(hx - 9, hy - 3, hx + 9, hy + 9), 180, 360, fill=hair, outline=OUTLINE, width=SS)
        if c["braid"] and facing != "down":
            bx = hx - 6 if side else hx
            d.ellipse(s(bx - 3, hy + 8, bx + 3, hy + 18), fill=hair, outline=OUTLINE, width=SS)
    # Arms in front, with the tool.
    arms = [front_arm] if side else [back_arm, front_arm]
    hands = []
    for k, angle in enumerate(arms):
        sx = cx if side else cx + (-9 if k == 0 else 9)
        hands.append(limb(d, sx, shoulder[1], angle, 12, 4, SKIN))
    held = p.get("tool")
    if held:
        hx2, hy2 = hands[-1]
        tool(d, held, hx2, hy2, p.get("tool_angle", 0.0))
    if p.get("glow"):
        d.ellipse(s(cx - 3, top - 12, cx + 3, top - 6), fill=(255, 235, 120, 255), outline=OUTLINE)
    out = image.resize((W + 2 * MARGIN, H + 2 * MARGIN), Image.LANCZOS)
    return ImageOps.mirror(out) if p.get("mirror") else out


def pose(anim, i):
    """The facing and the pose of frame i of an animation."""
    parts = anim.split("_")
    facing = parts[-1] if parts[-1] in animations.DIRS else "down"
    p = {}
    phase = 2 * math.pi * i / 4
    if anim.startswith(("walk", "run")):
        p["swing"] = (0.6 if anim.startswith("run") else 0.45) * math.sin(phase)
        p["bob"] = -abs(math.sin(phase)) * (2.0 if anim.startswith("run") else 1.0)
        if "pain" in anim:
            p["swing"] *= 0.5
            p["lean"] = 1.5
        if "bucket" in anim:
            p["front_arm"] = 0.1
            p["tool"] = "fullbucket"
    elif anim.startswith("idle_sitdown") or anim.startswith("idle_sit_"):
        p["sit"] = (i + 1) / 3 if anim.startswith("idle_sitdown") else 1.0
        p["front_arm"] = p["back_arm"] = 0.3
        p["bob"] = 0.5 * i if anim.startswith("idle_sit_") else 0.0
    elif anim.startswith("idle_head"):
        up = anim.endswith("up")
        t = i / 2
        p["eyes_dy"] = (-2 * t if up else -2 * (1 - t))
        p["head_dy"] = p["eyes_dy"] * 0.5
    elif anim.startswith(("idle", "idle_look")):
        p["bob"] = 0.5 * i
        if anim == "idle_look":
            p["eyes_dy"] = -2
    elif anim.startswith(("chopping", "kirka", "construct")):
        lift = [-2.6, -1.6, 0.6, -0.6][i]
        p["front_arm"] = lift
        p["back_arm"] = lift * 0.8
        p["tool"] = {"chopping": "axe", "kirka": "pick"}.get(parts[0], "hammer")
        p["tool_angle"] = lift + 0.6
        if anim == "construct_up":
            facing = "up"
        if anim.startswith("construct_down"):
            p["sit"] = 0.4
    elif anim.startswith("waterpump"):
        p["front_arm"] = p["back_arm"] = [-1.8, -1.2, -0.6, -1.2][i]
        facing = "right"
    elif anim.startswith("fishing"):
        p["front_arm"] = -1.0 - (0.3 if i == 3 else 0.0) - (0.2 * i if i < 2 else 0.0)
        p["tool"] = "rod"
        p["tool_angle"] = -2.2 + (0.4 if i == 3 else 0.0)
    elif anim.startswith("pray"):
        p["sit"] = 0.6
        p["front_arm"] = p["back_arm"] = math.pi - 0.4 - 0.2 * i
        p["glow"] = anim == "pray_fast" and i == 1
    elif anim in ("thanks", "final"):
        p["smile"] = True
        arm = [0.2, 2.4, 2.9][i]
        p["front_arm"] = -arm if anim == "final" else arm
        p["back_arm"] = arm if anim == "final" else 0.2
        p["bob"] = -2.0 * (i == 2)
    elif anim == "ask_help":
        p["back_arm"] = 0.2
        p["front_arm"] = -2.8 + 0.4 * (i % 2) if i else 0.2
        p["eyes_dy"] = -1
    elif anim == "take_water":
        p["sit"] = 0.6 - 0.2 * i
        p["front_arm"] = 0.3
        p["tool"] = "fullbucket" if i else "bucket"
        facing = "right"
    elif anim == "put_on_fire":
        p["front_arm"] = [-0.6, -1.2, -1.6, -1.2][i]
        p["tool"] = "pour" if i in (1, 2) else "fullbucket"
        facing = "right"
    if facing == "left":
        facing, p["mirror"] = "right", True
    return facing, p


def frames(look):
    out = {}
    for name in animations.image_names():
        anim, _, number = name.rpartition("_")
        facing, p = pose(anim, int(number))
        out[name] = figure(look, facing, p)
    return out


if __name__ == "__main__":
    sys.exit(drawing.main(lambda: frames("boy")))
