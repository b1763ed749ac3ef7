"""The farmer's animations over his two atlases.

Each entry: (name, fps, image names in play order, tags). The shadow atlases
have the same names and lengths over the one shadow image. A stroke of sowing
or mowing takes one second for its patch.
"""


def cycle(name, n, fps, tags=()):
    return (name, fps, [f"{name}_{i}" for i in range(n)], list(tags))


# Idle postures, the plea, thanks, the end of the level and his walks.
FIRST = [cycle("head_up", 3, 6), cycle("head_down", 3, 6), cycle("look_loop", 2, 2),
         cycle("idle_down", 2, 2), cycle("look", 2, 2), cycle("ask_help", 3, 4),
         cycle("thanks", 3, 5), cycle("final", 3, 5)] + \
        [cycle(f"walk_{d}", 4, 8) for d in ("up", "right", "down", "left")]
# Sowing and mowing the patches, and waiting at the field's edge and by the donkey.
SECOND = [cycle(f"{work}_{d}", 4, 4) for work in ("sows", "mow")
          for d in ("left", "right", "left2")] + \
         [cycle("idle_left", 2, 2), cycle("idle_right", 2, 2)]
ATLASES = [FIRST, SECOND]


def image_names():
    return [name for atlas in ATLASES for _, _, images, _ in atlas for name in images]
