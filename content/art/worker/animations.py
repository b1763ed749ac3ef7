"""The worker's animations, split over its seven atlases in both looks.

Each entry: (name, fps, image names in play order, tags). The shadow atlases
have the same names and lengths over the one shadow image, so that the shadow
plays in step with the figure. Tags mark the frames where a work sound falls.
"""

DIRS = ("up", "right", "down", "left")
SIDES = ("right", "down", "left")


def cycle(name, n, fps, tags=()):
    return (name, fps, [f"{name}_{i}" for i in range(n)], list(tags))


def _idle():
    out = [cycle(f"idle_{d}", 2, 2) for d in ("up", "right", "left", "down")]
    out.append(cycle("idle_look", 2, 2))
    out.append(cycle("idle_head_up", 3, 6))
    out.append(cycle("idle_head_down", 3, 6))
    return out


def _sit():
    out = []
    for d in SIDES:
        down = [f"idle_sitdown_{d}_{i}" for i in range(3)]
        out.append((f"idle_sitdown_{d}", 6, down, []))
        out.append(cycle(f"idle_sit_{d}", 2, 2))
        out.append((f"idle_standup_{d}", 6, list(reversed(down)), []))
    return out


def _walk():
    return ([cycle(f"walk_{d}", 4, 8) for d in DIRS] +
            [cycle(f"walk_pain_{d}", 4, 5) for d in DIRS])


def _run():
    return ([cycle(f"run_{d}", 4, 10) for d in DIRS] +
            [cycle(f"run_with_bucket_{d}", 4, 10) for d in DIRS])


def _tools():
    return ([cycle(f"chopping_{d}", 4, 6, [2]) for d in DIRS] +
            [cycle(f"kirka_{d}", 4, 6, [2]) for d in DIRS])


def _build():
    out = [cycle(f"construct_down_{d}", 4, 8, [2]) for d in DIRS]
    out.append(cycle("construct_up", 4, 8, [2]))
    out += [cycle(f"waterpump_{d}", 4, 6, [2]) for d in ("right", "left")]
    return out


def _fishing(d):
    # A long wait with the rod out, a bite at play position 36.
    images = [f"fishing_{d}_{i}" for i in range(4)]
    order = [images[0], images[1]] + [images[2]] * 33 + [images[3]] * 5
    return (f"fishing_{d}", 6, order, [1, 36])


def _misc():
    out = [_fishing(d) for d in DIRS]
    out += [cycle("pray", 2, 3), cycle("pray_fast", 2, 6)]
    out += [cycle("thanks", 3, 5), cycle("final", 3, 5), cycle("ask_help", 3, 4)]
    out += [cycle("take_water", 3, 3), cycle("put_on_fire", 4, 4, [2])]
    return out


ATLASES = [_idle(), _sit(), _walk(), _run(), _tools(), _build(), _misc()]


def image_names():
    seen = []
    for atlas in ATLASES:
        for _, _, images, _ in atlas:
            for name in images:
                if name not in seen:
                    seen.append(name)
    return seen
