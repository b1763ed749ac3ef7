"""The ghosts' animations over their four atlases, the same in every kind.

Each entry: (name, fps, image names in play order, tags). The attack animations
tag the frame where the ghost's fist lands: the level's building takes the blow
there. The death animation plays once and ends the ghost.
"""

DIRS = ("up", "right", "left", "down")


def cycle(name, n, fps, tags=()):
    return (name, fps, [f"{name}_{i}" for i in range(n)], list(tags))


ATLASES = [
    [cycle(f"fly_{d}", 4, 6) for d in ("up", "down")],
    [cycle(f"fly_{d}", 4, 6) for d in ("right", "left")],
    [cycle(f"atack_{d}", 4, 6, [2]) for d in DIRS],
    [cycle(f"death_{d}", 5, 6) for d in DIRS],
]
KINDS = {"": "normal", "_purple": "purple", "_red": "red"}


def image_names():
    return [name for atlas in ATLASES for _, _, images, _ in atlas for name in images]
