#!/usr/bin/python3
"""Writes the frame benchmark's busy level: a map of the grid with a hut, a dozen
workers and obstacles and palms on most free cells, made into a level file by the
level tool.

  make_busy_level.py DATA_FOLDER OUTPUT_FOLDER

writes OUTPUT_FOLDER/busy.map and OUTPUT_FOLDER/levels/lvl98.xml.
"""

import os
import random
import subprocess
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(ROOT, "tools"))
from artkit import levelmap  # noqa: E402

HEADER = """# The frame benchmark's busy level (made by tests/orvu/app/make_busy_level.py).
name: lvl98
background: levels/lvl00_background.tai
playtime: 3600
goldtime: 0.5
resources: food=5000 wood=5000 rocks=5000
maximum_grade: hut=1
task: resource rocks 100000
map:
"""


def busy_rows(seed=98):
    rng = random.Random(seed)
    grid = {}
    for row, (_, _, cells, first) in enumerate(levelmap.ROWS):
        for column in range(first, first + cells):
            grid[(column, row)] = "."

    def free(c, r):
        return grid.get((c, r)) == "."

    # the hut in the middle, a dozen workers around it, a ring of walkable paths
    grid[(11, 13)], grid[(10, 13)], grid[(11, 12)], grid[(10, 12)] = "H", "h", "h", "h"
    workers = [(c, r) for r in (11, 14) for c in range(6, 12)]
    for cell in workers:
        grid[cell] = "W"
    reserved = {cell for cell in grid if cell[1] % 4 == 3 or cell[0] % 5 == 2}
    for (c, r) in sorted(grid, key=lambda cell: (-cell[1], -cell[0])):
        if not free(c, r) or (c, r) in reserved:
            continue
        pick = rng.random()
        if pick < 0.15 and all(free(c - j, r - k) and (c - j, r - k) not in reserved
                               for j in (0, 1) for k in (0, 1)):
            grid[(c, r)] = "R"
            grid[(c - 1, r)] = grid[(c, r - 1)] = grid[(c - 1, r - 1)] = "r"
        elif pick < 0.3:
            grid[(c, r)] = "C"
        elif pick < 0.9:
            grid[(c, r)] = rng.choice("PQU")
    lines = []
    for row, (_, _, cells, first) in enumerate(levelmap.ROWS):
        lines.append(" " * first + "".join(grid[(c, row)] for c in range(first, first + cells)))
    return "\n".join(lines) + "\n"


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    data, out = argv[1], argv[2]
    os.makedirs(out, exist_ok=True)
    path = os.path.join(out, "busy.map")
    with open(path, "w") as f:
        f.write(HEADER + busy_rows())
    return subprocess.run(["/usr/bin/python3", os.path.join(ROOT, "tools", "level-make"),
                           "--data", data, "--out", os.path.join(out, "levels"), path]).returncode


if __name__ == "__main__":
    sys.exit(main(sys.argv))
