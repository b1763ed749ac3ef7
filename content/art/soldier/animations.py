"""The soldier's animations over his two atlases.

Each entry: (name, fps, image names in play order, tags). The shadow atlases
have the same names and lengths over the worker's one shadow image.
"""

DIRS = ("up", "right", "left", "down")


def cycle(name, n, fps, tags=()):
    return (name, fps, [f"{name}_{i}" for i in range(n)], list(tags))


ATLASES = [
    [cycle(f"idle_{d}", 2, 2) for d in DIRS] + [cycle(f"run_{d}", 4, 10) for d in DIRS],
    [cycle(f"walk_with_bomb_{d}", 4, 6) for d in DIRS] + [cycle("victory", 4, 5)],
]


def image_names():
    return [name for atlas in ATLASES for _, _, images, _ in atlas for name in images]
