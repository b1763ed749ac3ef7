#!/usr/bin/python3
"""Draws the exchangers: the chests and the visitors who trade with the player
(bandit, friendly ghost, bridge giant, traveller, lamp man, wizard), each facing
right, down (towards the viewer) and left, with their idles, talks and deeds, the
giant's bridge, the lamp's shine, the lens flare and the staff's glow.

  draw.py OUTPUT_FOLDER    writes every image the atlas declarations of this
                           folder name (.png)
  draw.py --declare        rewrites those declarations (*.json beside this
                           script) from the tables below

A visitor stands with his feet on the pivot; the renderer moves him half a cell
back, so he stands in his cell. Light comes from the top-left; shadows fall to the
lower right. One cell step is (60, 15) along a column and (-28, 35) along a row.
"""

import json
import math
import os
import sys

from PIL import Image, ImageDraw, ImageFilter

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.realpath(__file__))))
from drawing import OUTLINE, SKIN, SS, s  # noqa: E402
import drawing  # noqa: E402

HERE = os.path.dirname(os.path.realpath(__file__))
FACINGS = ("right", "down", "left")
SHADOW = (20, 15, 10, 120)
WOOD = (176, 122, 70, 255)
WOOD_DARK = (120, 80, 46, 255)
WOOD_LIT = (210, 160, 100, 255)
IRON = (90, 90, 100, 255)
GOLD = (236, 196, 80, 255)
GOLD_LIT = (255, 230, 140, 255)
FLAME = (255, 214, 110, 255)

# Per kind: coat, coat in light, hat, canvas size, pivot, scale of the figure.
KINDS = {
    "bandit": dict(coat=(130, 40, 40, 255), lit=(176, 70, 60, 255), hat=(40, 34, 30, 255)),
    "ghostexchanger": dict(coat=(170, 210, 240, 190), lit=(220, 240, 255, 200),
                           hat=(150, 190, 230, 190)),
    "giant": dict(coat=(120, 92, 60, 255), lit=(160, 124, 84, 255), hat=(90, 66, 40, 255)),
    "indus": dict(coat=(214, 128, 40, 255), lit=(240, 170, 80, 255), hat=(240, 236, 220, 255)),
    "lampman": dict(coat=(60, 110, 70, 255), lit=(90, 150, 100, 255), hat=(50, 50, 60, 255)),
    "wizard": dict(coat=(90, 60, 150, 255), lit=(130, 100, 200, 255), hat=(70, 40, 130, 255)),
}
UW, UH, UPX, UPY = 120, 176, 60, 160  # a visitor's frame and pivot
GW, GH, GPX, GPY = 300, 300, 150, 214  # the giant's: room for his bridge
# How many atlases each kind spreads over (main, shadow): the facings take the
# first three; the rest hold the kind's props.
ATLASES = {"bandit": (4, 5), "ghostexchanger": (3, 3), "giant": (7, 7), "indus": (5, 5),
           "lampman": (7, 5), "wizard": (6, 6)}
TALK = {"indus": "dialog_"}
BRIDGE_STEPS = 26  # the giant's frames of laying his bridge, per facing


def canvas(w, h):
    image = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    return image, ImageDraw.Draw(image)


def done(image, w, h):
    return image.resize((w, h), Image.LANCZOS)


# The figures are drawn large and shrunk about their feet to the game's scale:
# a visitor stands about as tall as a worker, the giant twice that.
SCALE = {"giant": 0.48}
PEOPLE_SCALE = 0.55
CHEST_SCALE = 0.62


def shrink(image, px, py, f):
    """The image scaled by f about the pivot (px, py), on a canvas of its size."""
    w, h = image.size
    small = image.resize((max(1, round(w * f)), max(1, round(h * f))), Image.LANCZOS)
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    out.alpha_composite(small, (round(px - px * f), round(py - py * f)))
    return out


def scale_of(kind):
    return SCALE.get(kind, PEOPLE_SCALE)


def figure(kind, facing, arms=0.2, bob=0, lean=0.0, mouth=False, lamp=None, cast=0.0):
    """A visitor: arms is the front arm's angle from hanging, bob lifts him, lean
    bends him forward; lamp is None, "dark" or "lit"; cast raises the wizard's staff."""
    big = kind == "giant"
    w, h, px, py = (GW, GH, GPX, GPY) if big else (UW, UH, UPX, UPY)
    k = 1.9 if big else 1.0
    c = KINDS[kind]
    image, d = canvas(w, h)
    side = {"right": 1, "down": 0, "left": -1}[facing]
    x, y = px, py - bob
    ghost = kind == "ghostexchanger"
    bend = lean * 14 * k * (side or 1)
    # legs (the ghost trails a wisp instead)
    if ghost:
        d.polygon(s(x - 8 * k, y - 40 * k, x + 8 * k, y - 40 * k, x + 2 * k, y - 4, x - 4 * k, y - 10),
                  fill=c["coat"])
    else:
        for dx in (-5, 5):
            drawing.limb(d, x + dx * k, y - 34 * k, 0.0, 32 * k, int(5 * k), (60, 50, 44, 255))
    # body
    top = y - 80 * k
    d.polygon(s(x - 15 * k, y - 30 * k, x + 15 * k, y - 30 * k, x + 11 * k + bend, top,
                x - 11 * k + bend, top), fill=c["coat"], outline=OUTLINE)
    d.polygon(s(x - 15 * k, y - 30 * k, x - 5 * k, y - 30 * k, x - 3 * k + bend, top,
                x - 11 * k + bend, top), fill=c["lit"])
    if kind == "bandit":
        d.line(s(x - 14 * k, y - 44 * k, x + 13 * k + bend, y - 70 * k), fill=(60, 40, 30, 255),
               width=3 * SS)
    # back arm, then the front arm that talks and holds things
    shoulder = (x + bend + 9 * k * (side or 1), top + 8 * k)
    drawing.limb(d, x + bend - 9 * k * (side or 1), top + 8 * k, -0.15 * (side or 1), 28 * k,
                 int(5 * k), c["coat"])
    hand = drawing.limb(d, shoulder[0], shoulder[1], arms * (side or 1), 28 * k, int(5 * k),
                        c["lit"])
    # head
    hx, hy = x + bend * 1.2 + 3 * k * side, top - 12 * k
    r = 11 * k
    d.ellipse(s(hx - r, hy - r, hx + r, hy + r), fill=(210, 230, 250, 200) if ghost else SKIN,
              outline=OUTLINE, width=SS)
    if side:
        d.ellipse(s(hx + 5 * k * side - 1.5, hy - 3 * k - 1.5, hx + 5 * k * side + 1.5,
                    hy - 3 * k + 1.5), fill=OUTLINE)
    else:
        for ex in (-4, 4):
            d.ellipse(s(hx + ex * k - 1.5, hy - 3 * k - 1.5, hx + ex * k + 1.5, hy - 3 * k + 1.5),
                      fill=OUTLINE)
    mx = hx + 4 * k * side
    if mouth:
        d.ellipse(s(mx - 3 * k, hy + 3 * k, mx + 3 * k, hy + 7 * k), fill=(120, 40, 40, 255))
    else:
        d.line(s(mx - 3 * k, hy + 5 * k, mx + 3 * k, hy + 5 * k), fill=OUTLINE, width=SS)
    if big:  # a beard
        d.polygon(s(hx - 9 * k, hy + 4 * k, hx + 9 * k, hy + 4 * k, hx + 2 * k * side, hy + 18 * k),
                  fill=(150, 120, 90, 255), outline=OUTLINE)
    # hats
    if kind == "bandit":
        d.rectangle(s(hx - 10, hy - 4, hx + 10, hy - 1), fill=(20, 20, 20, 255))
        d.polygon(s(hx - 15, hy - 9, hx + 15, hy - 9, hx + 9, hy - 20, hx - 9, hy - 20),
                  fill=c["hat"], outline=OUTLINE)
    elif kind == "indus":
        d.ellipse(s(hx - 12, hy - 20, hx + 12, hy - 4), fill=c["hat"], outline=OUTLINE, width=SS)
        d.ellipse(s(hx - 3, hy - 16, hx + 3, hy - 10), fill=(200, 40, 60, 255))
    elif kind == "wizard":
        d.polygon(s(hx - 14, hy - 6, hx + 14, hy - 6, hx + 6 * side, hy - 40), fill=c["hat"],
                  outline=OUTLINE)
        for sx, sy in ((-4, -14), (3, -22)):
            d.ellipse(s(hx + sx - 1.5, hy + sy - 1.5, hx + sx + 1.5, hy + sy + 1.5), fill=GOLD)
    elif kind == "lampman":
        d.rectangle(s(hx - 9, hy - 22, hx + 9, hy - 8), fill=c["hat"], outline=OUTLINE)
        d.rectangle(s(hx - 13, hy - 9, hx + 13, hy - 6), fill=c["hat"], outline=OUTLINE)
    elif kind == "giant":
        d.ellipse(s(hx - r, hy - r - 4, hx + r, hy - 2), fill=c["hat"])
    # the things in hand
    if kind == "wizard":
        sx, sy = hand
        tip = (sx + 4 * (side or 1), sy - 44 - 10 * cast)
        d.line(s(sx, sy + 18, tip[0], tip[1]), fill=OUTLINE, width=4 * SS)
        d.line(s(sx, sy + 18, tip[0], tip[1]), fill=WOOD, width=2 * SS)
        glow = 4 + 5 * cast
        d.ellipse(s(tip[0] - glow, tip[1] - glow, tip[0] + glow, tip[1] + glow),
                  fill=(200, 170, 255, 230))
    if kind == "lampman":
        pole_top = lamp_point(facing, arms, bob)
        d.line(s(hand[0], hand[1] + 10, pole_top[0], pole_top[1]), fill=OUTLINE, width=4 * SS)
        d.line(s(hand[0], hand[1] + 10, pole_top[0], pole_top[1]), fill=WOOD_DARK, width=2 * SS)
        lx, ly = pole_top[0], pole_top[1] + 8
        lit = lamp == "lit"
        d.rectangle(s(lx - 6, ly - 6, lx + 6, ly + 8), fill=FLAME if lit else (80, 80, 70, 255),
                    outline=OUTLINE, width=SS)
        d.polygon(s(lx - 8, ly - 6, lx + 8, ly - 6, lx, ly - 12), fill=IRON, outline=OUTLINE)
    if kind == "bandit" and facing != "down":
        d.ellipse(s(hand[0] - 5, hand[1] - 2, hand[0] + 5, hand[1] + 8), fill=(130, 110, 70, 255),
                  outline=OUTLINE)  # a purse
    return shrink(done(image, w, h), px, py, scale_of(kind))


def lamp_point(facing, arms, bob):
    """Where the lamp man's lantern hangs from his pole, in frame pixels."""
    side = {"right": 1, "down": 0, "left": -1}[facing] or 1
    return (UPX + side * (26 + 10 * arms), UPY - bob - 120 + 8 * arms)


def shadow(kind, grow=1.0):
    big = kind == "giant"
    w, h, px, py = (GW, GH, GPX, GPY) if big else (UW, UH, UPX, UPY)
    k = (1.9 if big else 1.0) * grow
    image, d = canvas(w, h)
    d.ellipse(s(px - 16 * k + 4, py - 6 * k + 2, px + 22 * k + 4, py + 6 * k + 2), fill=SHADOW)
    image = image.filter(ImageFilter.GaussianBlur(2 * SS))
    return shrink(done(image, w, h), px, py, scale_of(kind))


def shine(facing, arms, bob):
    """A small bright dot at the lantern: its frame places the lens flare."""
    image, d = canvas(UW, UH)
    lx, ly = lamp_point(facing, arms, bob)
    d.ellipse(s(lx - 3, ly + 6, lx + 3, ly + 12), fill=(255, 240, 200, 255))
    return shrink(done(image, UW, UH), UPX, UPY, PEOPLE_SCALE)


def bridge(facing, part=1.0):
    """Planks laid from the giant's cell over the next two cells in his facing
    direction; part of them while he lays them."""
    image, d = canvas(GW, GH)
    step = {"right": (60, 15), "down": (-28, 35), "left": (-60, -15)}[facing]
    across = {"right": (-14, 17), "down": (30, 8), "left": (14, -17)}[facing]
    n = max(1, int(round(12 * part)))
    for i in range(n):
        t0, t1 = i / 12 * 2.0, (i + 0.8) / 12 * 2.0  # two cells
        cx0, cy0 = GPX + step[0] * t0, GPY - 12 + step[1] * t0
        cx1, cy1 = GPX + step[0] * t1, GPY - 12 + step[1] * t1
        pts = (cx0 - across[0], cy0 - across[1], cx0 + across[0], cy0 + across[1],
               cx1 + across[0], cy1 + across[1], cx1 - across[0], cy1 - across[1])
        d.polygon(s(*pts), fill=WOOD_LIT if i % 2 else WOOD, outline=OUTLINE)
    return done(image, GW, GH)


def make_bridge_frame(facing, t):
    """The giant bending to lay his planks: t runs 0..1 over the animation."""
    body = figure("giant", facing, arms=0.4 + 1.6 * math.sin(math.pi * min(t * 1.4, 1.0)),
                  lean=0.6 * math.sin(math.pi * min(t * 1.2, 1.0)))
    laid = bridge(facing, min(1.0, t * 1.3))
    laid.alpha_composite(body)
    return laid


def chest(kind, open_, shadow_=False, ground=False):
    w, h, px, py = 80, 80, 40, 64
    image, d = canvas(w, h)
    if shadow_:
        d.ellipse(s(px - 22, py - 8, px + 30, py + 8), fill=SHADOW)
        return shrink(done(image.filter(ImageFilter.GaussianBlur(2 * SS)), w, h), px, py,
                      CHEST_SCALE)
    if ground:
        d.ellipse(s(px - 30, py - 12, px + 30, py + 12), fill=(90, 120, 60, 90))
        return shrink(done(image, w, h), px, py, CHEST_SCALE)
    body, lit, band = {"chest": (WOOD, WOOD_LIT, IRON), "chest2": (WOOD_DARK, WOOD, GOLD),
                       "gold": (GOLD, GOLD_LIT, (150, 110, 40, 255))}[kind]
    d.polygon(s(px - 24, py - 6, px + 4, py + 4, px + 4, py - 20, px - 24, py - 30), fill=lit,
              outline=OUTLINE)
    d.polygon(s(px + 4, py + 4, px + 26, py - 4, px + 26, py - 28, px + 4, py - 20), fill=body,
              outline=OUTLINE)
    if open_:
        d.polygon(s(px - 24, py - 30, px + 4, py - 20, px + 26, py - 28, px - 2, py - 38),
                  fill=(40, 24, 14, 255), outline=OUTLINE)
        d.polygon(s(px - 24, py - 30, px - 2, py - 38, px - 6, py - 58, px - 28, py - 50),
                  fill=lit, outline=OUTLINE)
        for gx, gy in ((-8, -30), (2, -32), (-2, -27)):
            d.ellipse(s(px + gx - 3, py + gy - 3, px + gx + 3, py + gy + 3), fill=GOLD_LIT)
    else:
        d.polygon(s(px - 24, py - 30, px + 4, py - 20, px + 26, py - 28, px - 2, py - 38),
                  fill=lit, outline=OUTLINE)
    d.line(s(px - 10, py - 1, px - 10, py - 25), fill=band, width=3 * SS)
    d.line(s(px + 16, py - 1, px + 16, py - 24), fill=band, width=3 * SS)
    return shrink(done(image, w, h), px, py, CHEST_SCALE)


def lens_flare():
    size = 128
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    px = image.load()
    for y in range(size):
        for x in range(size):
            r = math.hypot(x - size / 2 + 0.5, y - size / 2 + 0.5) / (size / 2)
            a = max(0.0, 1.0 - r) ** 2
            ray = max(0.0, 1.0 - abs(x - y) / 3.0) + max(0.0, 1.0 - abs(x + y - size) / 3.0)
            a = min(1.0, a + 0.25 * ray * max(0.0, 1.0 - r))
            px[x, y] = (255, 236, 190, int(255 * a))
    return image


# --- what each atlas holds --------------------------------------------------------

def poses(kind):
    """name -> figure arguments of a kind's poses for one facing."""
    table = {"stand": dict(), "stand2": dict(bob=1, arms=0.25), "look": dict(arms=0.1, lean=0.1),
             "talk1": dict(arms=1.3, mouth=True), "talk2": dict(arms=1.8, mouth=False)}
    if kind == "lampman":
        for name, spec in list(table.items()):
            table[name] = dict(spec, lamp="dark")
        for i in range(4):
            table[f"light{i}"] = dict(arms=0.6 + 0.4 * i, lamp="lit" if i >= 2 else "dark")
        table["lit"] = dict(lamp="lit")
        table["lit2"] = dict(lamp="lit", bob=1, arms=0.3)
    if kind == "wizard":
        for i in range(4):
            table[f"cast{i}"] = dict(arms=0.8 + 0.5 * i, cast=i / 3, mouth=i % 2 == 0)
    return table


def animations(kind, facing, shadow_=False):
    """The kind's animations for one facing, over its images (or its shadow)."""
    def frames(*names):
        return [f"{kind}_shadow" if shadow_ else f"{kind}_{facing}_{n}" for n in names]
    talk = TALK.get(kind, "talk_")
    result = [
        {"name": f"idle1_{facing}", "fps": 3, "frames": frames("stand", "stand2", "stand2", "stand")},
        {"name": f"idle2_{facing}", "fps": 3, "frames": frames("stand", "look", "look", "stand")},
        {"name": f"idle3_{facing}", "fps": 4, "frames": frames("stand2", "stand", "stand2", "stand")},
        {"name": f"{talk}{facing}", "fps": 6,
         "frames": frames("talk1", "talk2", "talk1", "talk2", "talk1", "stand")},
    ]
    if kind == "lampman":
        result.append({"name": f"action_{facing}", "fps": 5,
                       "frames": frames("light0", "light1", "light2", "light3", "lit"),
                       "tags": [2]})  # the wick catches
        result.append({"name": f"idle1_light_{facing}", "fps": 3,
                       "frames": frames("lit", "lit2", "lit2", "lit")})
        result.append({"name": f"idle2_light_{facing}", "fps": 3,
                       "frames": frames("lit", "lit", "lit2", "lit")})
    if kind == "wizard":
        result.append({"name": f"action_{facing}", "fps": 6,
                       "frames": frames("cast0", "cast1", "cast2", "cast3", "cast2", "cast1")})
    return result


def declarations():
    """output name -> declaration, for every atlas of this folder."""
    out = {}
    base = {"fit": True, "padding": 2, "extrude": 1, "trim": True}
    for kind, (mains, shadows) in ATLASES.items():
        big = kind == "giant"
        pivot = [GPX, GPY] if big else [UPX, UPY]
        for i in range(mains):
            decl = dict(base, pivot=pivot)
            if i < 3:
                facing = FACINGS[i]
                decl["images"] = [f"{kind}_{facing}_{n}" for n in poses(kind)]
                decl["animations"] = animations(kind, facing)
            elif big and i == mains - 1:
                decl["images"] = [f"giant_bridge_{f}_{t}" for f in FACINGS
                                  for t in range(BRIDGE_STEPS)] + [f"giant_bridge_{f}" for f in FACINGS]
                decl["animations"] = [
                    {"name": f"make_bridge_{f}", "fps": 13,
                     "frames": [f"giant_bridge_{f}_{t}" for t in range(BRIDGE_STEPS)]}
                    for f in FACINGS]
            else:
                decl["images"] = [f"{kind}_prop{i}"]
            out[f"{kind}{i + 1}"] = decl
        for i in range(shadows):
            decl = dict(base, pivot=pivot, images=[f"{kind}_shadow"])
            if i < 3:
                decl["animations"] = animations(kind, FACINGS[i], shadow_=True)
            elif big and i == shadows - 1:
                decl["animations"] = [{"name": f"make_bridge_{f}", "fps": 13,
                                       "frames": [f"{kind}_shadow"] * BRIDGE_STEPS}
                                      for f in FACINGS]
            out[f"{kind}{i + 1}_shadow"] = decl
    shine_decl = dict(base, pivot=[UPX, UPY], images=[f"shine_{f}_{n}" for f in FACINGS
                                                       for n in poses("lampman")])
    shine_decl["animations"] = []
    for f in FACINGS:
        for a in animations("lampman", f):
            shine_decl["animations"].append(
                {"name": a["name"], "fps": a["fps"],
                 "frames": [n.replace("lampman_", "shine_") for n in a["frames"]]})
    out["lampman_shine"] = shine_decl
    chest_pivot = [40, 64]
    out["chests"] = dict(base, pivot=chest_pivot, images=[
        "chest_closed", "chest_open", "chest2_closed", "chest2_open", "gold_closed", "gold_open"])
    out["chests_shadow"] = dict(base, pivot=chest_pivot, images=["chest_shadow"] * 1 + [
        f"chest_shadow_{i}" for i in range(1, 6)])
    out["chests_ground"] = dict(base, pivot=chest_pivot, images=[
        f"chest_ground_{i}" for i in range(6)])
    return out


def draw_images():
    images = {}
    for kind, (mains, _) in ATLASES.items():
        for facing in FACINGS:
            for name, spec in poses(kind).items():
                images[f"{kind}_{facing}_{name}"] = figure(kind, facing, **spec)
        images[f"{kind}_shadow"] = shadow(kind)
        for i in range(3, mains):
            images[f"{kind}_prop{i}"] = shadow(kind, 0.5)  # a spare: the kind's dust
    for facing in FACINGS:
        for t in range(BRIDGE_STEPS):
            images[f"giant_bridge_{facing}_{t}"] = make_bridge_frame(facing, t / (BRIDGE_STEPS - 1))
        images[f"giant_bridge_{facing}"] = bridge(facing)
        for name, spec in poses("lampman").items():
            images[f"shine_{facing}_{name}"] = shine(facing, spec.get("arms", 0.2), spec.get("bob", 0))
    for kind in ("chest", "chest2", "gold"):
        images[f"{kind}_closed"] = chest(kind, False)
        images[f"{kind}_open"] = chest(kind, True)
    images["chest_shadow"] = chest("chest", False, shadow_=True)
    for i in range(1, 6):
        images[f"chest_shadow_{i}"] = chest("chest", i % 2 == 1, shadow_=True)
    for i in range(6):
        images[f"chest_ground_{i}"] = chest("chest", False, ground=True)
    images["lensflare"] = lens_flare()
    return images


def declare():
    for name, decl in declarations().items():
        with open(os.path.join(HERE, name + ".json"), "w", encoding="utf-8") as f:
            json.dump(decl, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    if sys.argv[1:] == ["--declare"]:
        declare()
        sys.exit(0)
    sys.exit(drawing.main(draw_images))
