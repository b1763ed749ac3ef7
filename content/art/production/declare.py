#!/usr/bin/python3
"""Writes the atlas declarations of the quarry, the bakery, the market, their
sprites' atlases and their units from frames.py, into this folder.

  declare.py    (run by hand after frames.py changes; the declarations are kept)
"""

import json
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches
HERE = os.path.dirname(os.path.realpath(__file__))
sys.path.insert(0, HERE)
import frames  # noqa: E402


def write(name, declaration):
    with open(os.path.join(HERE, name + ".json"), "w", encoding="utf-8") as f:
        json.dump(declaration, f, indent=1)
        f.write("\n")


def building(images, pivot=frames.BUILDING_PIVOT, animations=None):
    out = {"fit": True, "padding": 2, "extrude": 1, "trim": True, "pivot": pivot,
           "images": images}
    if animations:
        out["animations"] = animations
    return out


def reserved(n):
    return {"name": "reserved_%03d" % n, "file": "reserved.png"}


def crane_atlases(prefix, rest, ends, lift, idle, stills, lift_fps):
    """The four crane atlases: per atlas its images and its grade's animations."""
    blocks = frames.crane_blocks(rest, lift, idle)
    out = []
    first = 0
    for grade, end in enumerate(ends, start=1):
        named = {}
        if grade == 1:
            named.update({i: f"{prefix}_{i}" for i in range(stills)})
        lift_at, idle_at = blocks[grade - 1]
        named.update({lift_at + i: f"{prefix}_lift{grade}_{i}" for i in range(lift)})
        named.update({idle_at + i: f"{prefix}_idle{grade}_{i}" for i in range(idle)})
        images = [named.get(i, reserved(i)) for i in range(first, end + 1)]
        lifts = [f"{prefix}_lift{grade}_{i}" for i in range(lift)]
        idles = [f"{prefix}_idle{grade}_{i}" for i in range(idle)]
        fps = lift / frames.LIFT_SECONDS[grade - 1]
        animations = [
            {"name": f"idle{grade - 1}", "fps": idle / frames.IDLE_SECONDS, "frames": idles},
            {"name": f"action{grade - 1}", "fps": fps, "frames": lifts},
            {"name": f"return{grade - 1}", "fps": fps, "frames": list(reversed(lifts))},
        ]
        out.append((images, animations))
        first = end + 1
    return out


def unit(name, atlas):
    images, animations = [], []
    for anim, fps, names, tags in atlas:
        images += [f"{name}_{n}" for n in names]
        entry = {"name": anim, "fps": fps, "frames": [f"{name}_{n}" for n in names]}
        if tags:
            entry["tags"] = tags
        animations.append(entry)
    return {"fit": True, "padding": 2, "extrude": 1, "trim": True, "pivot": [12, 12],
            "images": images, "animations": animations}


def unit_shadow(atlas):
    animations = [{"name": anim, "fps": fps, "frames": ["shadow"] * len(names)}
                  for anim, fps, names, _ in atlas]
    return {"fit": True, "padding": 2, "extrude": 1, "trim": True, "pivot": [12, 12],
            "images": ["shadow"], "animations": animations}


def main():
    rows = len(frames.ROWS)
    for kind in ("quarry", "bakery"):
        write(kind, building([f"{kind}_{n}" for n in range(rows)]))
        write(kind + "_shadow", building([f"{kind}_shadow_{n}" for n in range(rows)]))
        write(kind + "_ground", building([f"{kind}_ground_{n}" for n in range(rows)]))
    write("market", building([f"market_{n}" for n in range(len(frames.MARKET_MAIN))]))
    write("market_shadow",
          building([f"market_shadow_{n}" for n in range(len(frames.MARKET_SHADOW))]))
    write("market_ground",
          building([f"market_ground_{n}" for n in range(len(frames.MARKET_GROUND))]))
    # "buildings/objects4" and "buildings/objects2" share their frames with other
    # buildings: their declarations are kept in ../buildings/, with ours at the
    # indexes frames.OBJECTS4 and frames.OBJECTS2 give.
    cranes = crane_atlases("crane", frames.CRANE_REST, frames.CRANE_ATLAS_ENDS,
                           frames.CRANE_LIFT_FRAMES, frames.CRANE_IDLE_FRAMES, 6, None)
    shadows = crane_atlases("crane_shadow", frames.CRANE_SHADOW_REST,
                            frames.CRANE_SHADOW_ATLAS_ENDS, frames.SHADOW_LIFT_FRAMES,
                            frames.SHADOW_IDLE_FRAMES, 6, None)
    for n, (images, animations) in enumerate(cranes, start=1):
        write(f"crane{n}", building(images, frames.CRANE_PIVOT, animations))
    for n, (images, animations) in enumerate(shadows, start=1):
        write(f"crane_shadow{n}", building(images, frames.CRANE_PIVOT, animations))
    for name, atlases in frames.UNITS.items():
        for n, atlas in enumerate(atlases, start=1):
            write(f"{name}{n}", unit(name, atlas))
            write(f"{name}{n}_shadow", unit_shadow(atlas))
    return 0


if __name__ == "__main__":
    sys.exit(main())
