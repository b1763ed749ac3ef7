#!/usr/bin/python3
"""Writes the frame benchmark's busy level: a map of the grid with a hut, a dozen
workers, a dozen producing buildings (two of each production type), ghost spawn
places whose ghosts strike the buildings, fog with totems clearing it, the flood level's
water over its cells and obstacles and palms on most free cells, made into a level
file by the level tool.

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
resources: food=5000 wood=5000 rocks=5000 oil=5000 mana=5000
maximum_grade: hut=1 grove=4 arable=4 oil_grove=4 quarry=4 bakery=4 market=4
fog: 0.8 0xDCE4EC
task: resource rocks 100000
legend: A construction arable grade=2
legend: L construction oil_grove grade=2
legend: K construction quarry grade=2
legend: Y construction bakery grade=2
legend: M construction market grade=2
legend: X ghostspawnplace spawn_ghost_limit=8 ghosts_on_level_limit=8 spawn_period=1
legend: T totem 1x1 active=true radius=2 fogfighter=true antifogradiusx=16 antifogradiusy=16
legend: Z totem 1x1 active=true radius=2 fogfighter=true antifogradiusx=5 antifogradiusy=5
map:
"""
# The producing buildings' bottom-right cells, clear of the hut and the water; the
# arable ("A") is 3 x 2, the others 2 x 2 ("F" is the grove).
PRODUCERS = [((9, 6), "F"), ((14, 6), "A"), ((19, 6), "L"),
             ((4, 10), "K"), ((9, 10), "Y"), ((14, 10), "M"), ((19, 10), "F"),
             ((14, 18), "A"), ((19, 18), "L"), ((24, 18), "K"),
             ((9, 22), "Y"), ((14, 22), "M")]
# On the paths: a spawn place the workers cannot reach spawns nothing.
SPAWN_PLACES = [(12, 4), (22, 15)]
# Two totems keep the whole field clear of the fog; the benchmark lets the two
# small ones' clear areas grow again and again.
TOTEMS = [((6, 8), "T"), ((21, 14), "T"), ((16, 8), "Z"), ((6, 20), "Z")]
# The water layer draws the flood level's picture and floods that level's cells
# from this row down, clear of the workers by the hut, who must reach their orders.
WATER_MAP = os.path.join(ROOT, "content", "levels", "lvl05.map")
WATER_PICTURE = "levels/lvl05_flood.tai"
WATER_FIRST_ROW = 16


def flooded_cells():
    with open(WATER_MAP, encoding="utf-8") as f:
        lines = f.read().splitlines()
    rows = lines[lines.index("map:") + 1:]
    return {(column, row) for row, line in enumerate(rows)
            for column, char in enumerate(line) if char == levelmap.FLOOD and row >= WATER_FIRST_ROW}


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
    for (c, r), letter in PRODUCERS:
        for j in range(3 if letter == "A" else 2):
            grid[(c - j, r)] = grid[(c - j, r - 1)] = letter.lower()
        grid[(c, r)] = letter
    for cell in SPAWN_PLACES:
        grid[cell] = "X"
    for cell, letter in TOTEMS:
        grid[cell] = letter
    for cell in flooded_cells():
        if free(*cell):
            grid[cell] = levelmap.FLOOD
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
    made = subprocess.run(["/usr/bin/python3", os.path.join(ROOT, "tools", "level-make"),
                           "--data", data, "--out", os.path.join(out, "levels"), path]).returncode
    if made != 0:
        return made
    level = os.path.join(out, "levels", "lvl98.xml")
    with open(level, encoding="utf-8") as f:
        text = f.read()
    with open(level, "w", encoding="utf-8") as f:
        f.write(text.replace('"levels/lvl98_flood.tai"', '"%s"' % WATER_PICTURE))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
