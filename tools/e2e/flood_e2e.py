#!/usr/bin/python3
"""End-to-end cases of the flood level (levels/lvl05.xml) from the test entry: the
flood and the fog as the level starts, the small pump's lever pulled (the flood
drains and fades), then the second totem lit (the fog near it clears); and the
level played to its end, the sick workers cured at the altar, against golden
images (tools/e2e/golden/hazards) before and after the lever and the totem.

usage: flood_e2e.py <orvu2level.exe> <case> [<artifact folder>]
Runs inside tools/wine-env, like level_e2e.py, whose run of the test entry and
helpers it uses; it judges by the entry's log lines and by screenshots.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))  # tools/
import kavrion_e2e as e2e  # noqa: E402
import level_e2e as level  # noqa: E402
import constructions_e2e as constructions  # noqa: E402
import hazards_e2e as hazards  # noqa: E402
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
    # Low on the object: the lake above the pump reaches over its top.
    hazards.order_action(run, cell, DEFAULT, aim=-12)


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


ALTAR = (18, 10)
# Boxes of the flood's west and of the fog the second totem clears, away from the
# paths the workers take.
FLOOD_BOXES = boxes(FLOODED, (40, 20))
# Above the start's banner, which stays until the first order.
FOG_BOXES = boxes([(7, 8), (8, 7)], (30, 14))


def case_flood_won(exe, folder):
    """The flood level won by play from its start: the lever pulled (golden images
    of the flood before and after), the second totem lit (the fog before and
    after), and whenever a worker falls sick the altar's cure ordered, until two
    are cured; the statistics window, then the profile's record of the level."""
    hazards.game.fresh_profile()
    run = level.LevelRun(exe, folder, LEVEL)
    run.wait_state(1, timeout=90)
    run.wait("the pump, the totem and the altar",
             lambda: all(c in run.objects() for c in (PUMP, TOTEM, ALTAR)))
    run.point_at(*level.NEUTRAL_POINT)
    level.matches_golden(run, "flood-before", "lvl05-flood-before", FLOOD_BOXES + FOG_BOXES,
                         folder=hazards.GOLDEN)
    started = time.time()
    order_default(run, PUMP)
    constructions.at_rest(run, PUMP, DEFAULT)
    run.point_at(*level.NEUTRAL_POINT)
    level.matches_golden(run, "flood-drained", "lvl05-flood-drained", FLOOD_BOXES,
                         folder=hazards.GOLDEN)
    order_default(run, TOTEM)
    constructions.at_rest(run, TOTEM, DEFAULT)
    run.point_at(*level.NEUTRAL_POINT)
    level.matches_golden(run, "fog-cleared", "lvl05-fog-cleared", FOG_BOXES,
                         folder=hazards.GOLDEN)
    seen_drops = 0
    while (run.state() or 0) < 3:
        e2e.check(time.time() - started < 240, "the flood level was not won in four minutes")
        altar = run.objects().get(ALTAR)
        if altar and altar[2] & DEFAULT and not altar[4] and altar[3] == 0:
            try:
                order_default(run, ALTAR)
            except e2e.Failure:
                e2e.key("Escape")  # a worker took the click; again later
        seen_drops = level.take_drops(run, seen_drops)
        run.point_at(*level.NEUTRAL_POINT)
        time.sleep(0.3)
    grade = hazards.finish(run)
    print("flood level: won in %.0f s, grade %d" % (time.time() - started, grade))
    e2e.check(not run.program.find_line(r"loadByIterations: "), "the level load reported a problem")
    run.close()


CASES = {
    "flood": case_flood,
    "flood_won": case_flood_won,
}

if __name__ == "__main__":
    sys.exit(e2e.main(sys.argv, __doc__, CASES))
