#!/usr/bin/python3
"""End-to-end case of the flood level (levels/lvl05.xml) from the test entry: the
flood and the fog as the level starts, the small pump's lever pulled (the flood
drains and fades), then the second totem lit (the fog near it clears).

usage: flood_e2e.py <orvu2level.exe> <case> [<artifact folder>]
Runs inside tools/wine-env, like level_e2e.py, whose run of the test entry and
helpers it uses; it judges by the entry's log lines and by screenshots.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))  # tools/
import kavrion_e2e as e2e  # noqa: E402
import level_e2e as level  # noqa: E402
import constructions_e2e as constructions  # noqa: E402
from artkit import levelmap  # noqa: E402

LEVEL = "levels/lvl05.xml"
PUMP = (13, 16)
TOTEM = (11, 8)
DEFAULT = 1
FLOODED = [(6, 16), (8, 17), (9, 15)]  # flooded cells away from the pump
FOGGED = [(7, 8), (8, 7), (9, 9)]      # fogged cells the second totem clears


def boxes(cells, half=(20, 10)):
    out = []
    for c in cells:
        x, y = levelmap.cell_centre(*c)
        out.append((int(x) - half[0], int(y) - half[1], int(x) + half[0], int(y) + half[1]))
    return out


def whitish(rgb):
    """Grass under the fog: grey, where clear grass is green."""
    return max(rgb) - min(rgb) < 45 and min(rgb) > 80


def fog_share(shot):
    pixels = [level.count_pixels(shot, b, whitish, 2) for b in boxes(FOGGED)]
    return sum(pixels)


def watery(rgb):
    """Flooded grass, fogged or not, leans to blue, where grass leans to green: the
    fog over both leaves too little difference for a plain pixel change."""
    return rgb[2] > rgb[1]


def flood_share(shot):
    return sum(level.count_pixels(shot, b, watery, 2) for b in boxes(FLOODED))


def order_default(run, cell):
    """The object's default action ordered by a click on it (through its ring
    when one opens), and running."""
    x, y = run.objects()[cell][:2]
    label = "%d,%d" % cell
    # Low on the object: the lake above the pump reaches over its top.
    run.point_at(x, y - 12, lambda: run.hovered() == label)
    count = len(run.program.diagnostics())
    e2e.click(1)

    def started():
        return run.objects().get(cell, (0, 0, 0, 0))[3] == DEFAULT or run.menu_open()
    run.wait("the order on %s" % label, started, timeout=30)
    if run.objects().get(cell, (0, 0, 0, 0))[3] != DEFAULT:
        run.program.wait_line(level.MENU_BUTTONS.pattern, timeout=10)
        buttons = {}
        for line in run.program.diagnostics()[count:]:
            m = level.MENU_BUTTONS.search(line)
            if m:
                buttons = dict((int(a), tuple(int(v) for v in at.split(",")))
                               for a, at in (item.split("@") for item in m.group(3).split()))
        e2e.check(DEFAULT in buttons, "%s offers %s" % (label, sorted(buttons)))
        run.point_at(*buttons[DEFAULT])
        e2e.click(1)
    run.wait("%s at work" % label,
             lambda: run.objects().get(cell, (0, 0, 0, 0))[3] == DEFAULT, timeout=90)


def case_flood(exe, folder):
    run = level.LevelRun(exe, folder, LEVEL)
    run.wait_state(1, timeout=90)
    run.wait("the pump and the totem", lambda: PUMP in run.objects() and TOTEM in run.objects())
    e2e.check(run.objects()[PUMP][2] & DEFAULT, "the small pump offers no lever")
    e2e.check(run.objects()[TOTEM][2] & DEFAULT, "the totem cannot be lit")
    run.point_at(*level.NEUTRAL_POINT)
    # The level fades in from dark: the fog shows whitish once the fade is over.
    start = run.program.wait_screenshot(os.path.join(folder, "01-flood_and_fog.png"),
                                        lambda shot: fog_share(shot) > 30,
                                        "the fog over the west", timeout=30)
    fogged = fog_share(start)
    flooded = flood_share(start)
    e2e.check(flooded > 100, "no flood in the west: %d watery samples" % flooded)

    order_default(run, PUMP)
    constructions.at_rest(run, PUMP, DEFAULT)
    run.point_at(*level.NEUTRAL_POINT)
    run.program.wait_screenshot(os.path.join(folder, "drained.png"),
                                lambda shot: flood_share(shot) < flooded / 10, "the flood drained",
                                timeout=40)

    order_default(run, TOTEM)
    constructions.at_rest(run, TOTEM, DEFAULT)
    run.point_at(*level.NEUTRAL_POINT)
    run.program.wait_screenshot(os.path.join(folder, "totem_lit.png"),
                                lambda shot: fog_share(shot) < fogged / 2, "the fog cleared",
                                timeout=40)
    e2e.check(not run.objects()[TOTEM][2] & DEFAULT, "the lit totem still offers its lighting")
    run.close()


CASES = {
    "flood": case_flood,
}

if __name__ == "__main__":
    sys.exit(e2e.main(sys.argv, __doc__, CASES))
