"""The frames of the quarry, the bakery and the market, of their own sprites and
of their units, shared by draw.py (which draws them) and declare.py (which writes
the atlas declarations from them).

Buildings share the huts' 160 x 150 frame and foot point. The quarry's crane has
a taller frame of its own; its atlases number their frames on from each other,
as the quarry's rows name them, and the images no row or animation shows are
"reserved" (transparent)."""

BUILDING_FRAME = (160, 150)
BUILDING_PIVOT = [96, 146]
CRANE_FRAME = (160, 230)
CRANE_PIVOT = [96, 226]

# The building rows: 0-8 intact at 0 to 4 by halves, 9-12 ruins of grades 1-4.
ROWS = [("intact", v / 2) for v in range(9)] + [("ruin", g) for g in range(1, 5)]
# The market: land rows 0-3 grades 1-4, 4-6 ruins of 1-3; main frames 8-14 the same
# on water (7 is reserved), shadows 4-7 on water, ground 0 on land and 3 on water.
MARKET_MAIN = [("land", g, False) for g in range(1, 5)] + [("land", g, True) for g in range(1, 4)] + \
              [None] + [("water", g, False) for g in range(1, 5)] + \
              [("water", g, True) for g in range(1, 4)]
MARKET_SHADOW = [("land", g) for g in range(1, 5)] + [("water", g) for g in range(1, 5)]
MARKET_GROUND = ["land", None, None, "water"]

# Frames of the objects atlases the classes show; the others are reserved.
OBJECTS4 = {29: ("blocks", 0), 30: ("blocks", 1), 31: ("blocks", 2), 32: ("blocks", 3),
            33: ("blocks", 4)}
OBJECTS4_COUNT = 34
OBJECTS2 = {69 + i: ("stall", "land", i + 1) for i in range(4)}
OBJECTS2.update({77 + i: ("stall", "water", i + 1) for i in range(4)})
OBJECTS2_COUNT = 81
# "buildings/objects1": the bakery's oven, baking and idle, by grade (48 stays reserved).
OVEN = {23: ("baking", 1), 24: ("idle", 1), 30: ("baking", 2), 31: ("idle", 2),
        37: ("baking", 3), 38: ("idle", 3), 44: ("baking", 4), 45: ("idle", 4)}

# The crane: the still frames 0-5 (site, building stages, ruin), then each grade's
# lift and idle sway ending on its rest frame (the frame its rows show).
CRANE_REST = [296, 339, 474, 522]
CRANE_SHADOW_REST = [117, 132, 200, 224]
CRANE_ATLAS_ENDS = [296, 339, 474, 522]  # the last global frame of each atlas
CRANE_SHADOW_ATLAS_ENDS = [117, 132, 200, 224]
LIFT_SECONDS = [2.0, 2.0, 2.4, 2.4]
CRANE_LIFT_FRAMES, CRANE_IDLE_FRAMES = 24, 8
SHADOW_LIFT_FRAMES, SHADOW_IDLE_FRAMES = 12, 3
IDLE_SECONDS = 2.0


def crane_blocks(rest, lift, idle):
    """Per grade: (first lift frame, first idle frame); the idle ends on the rest frame."""
    return [(r - idle - lift + 1, r - idle + 1) for r in rest]


def cycle(name, n, fps, tags=()):
    return (name, fps, [f"{name}_{i}" for i in range(n)], list(tags))


# The units' animations over their two atlases: (name, fps, images, tags).
WALKS = [cycle(f"walk_{d}", 4, 8) for d in ("up", "right", "down", "left")]
UNITS = {
    "mason": [[cycle("head_up", 3, 6), cycle("head_down", 3, 6), cycle("look_loop", 2, 2),
               cycle("idle", 2, 2), cycle("look", 2, 2), cycle("ask_help", 3, 4),
               cycle("thanks", 3, 5), cycle("final", 3, 5)],
              [cycle("kirka", 4, 6, [2]), cycle("idle_left", 2, 2)]],
    "baker": [[cycle("idle_head_up", 3, 6), cycle("idle_head_down", 3, 6),
               cycle("idle_look_loop", 2, 2), cycle("idle_down", 2, 2), cycle("idle_look", 2, 2),
               cycle("ask_help", 3, 4), cycle("thanks", 3, 5), cycle("final", 3, 5)] + WALKS,
              [cycle("start_bake", 4, 4), cycle("idle_up", 2, 2), cycle("take_bread", 4, 4)]],
    "trader": [[cycle("idle1", 2, 2), cycle("idle2", 3, 3), cycle("idle3", 3, 3),
                cycle("idle4", 2, 2), cycle("ask_help", 3, 4)],
               [cycle("thanks", 3, 5), cycle("final", 3, 5), cycle("trade", 4, 4)]],
}


def unit_image_names(unit):
    return [name for atlas in UNITS[unit] for _, _, images, _ in atlas for name in images]
