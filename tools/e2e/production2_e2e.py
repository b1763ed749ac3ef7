#!/usr/bin/python3
"""End-to-end cases of the arable and the oil grove on the test entry's second
production level (tests/orvu/app/entry/levels/lvl96.xml): on its grade-3 field
the farmer sows, the wheat grows and ripens and the donkey hauls the harvest;
the oil grove built on the construction place fills its jars; each round's
drops come out.

usage: production2_e2e.py <orvu2level.exe> <case> [<artifact folder>]
Runs inside tools/wine-env, like level_e2e.py, whose run of the test entry and
helpers it uses; it judges by the entry's log lines and by screenshots.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kavrion_e2e as e2e  # noqa: E402
import level_e2e as level  # noqa: E402
import constructions_e2e as constructions  # noqa: E402

LEVEL = "levels/lvl96.xml"
FIELD = (16, 12)
GROVE_PLACE = (12, 18)
OIL_GROVE_BIT = 2048
FOOD, OIL = 0, 4


def green(rgb):
    """The growing wheat's stalks over the brown soil of the patch."""
    return rgb[1] > 110 and rgb[1] - rgb[0] > 20 and rgb[1] > rgb[2]


def golden(rgb):
    """The ripe wheat and the oil."""
    return rgb[0] > 200 and 150 < rgb[1] < 240 and rgb[2] < 140


def drops_of(run, kind):
    found = (level.DROP.search(line) for line in run.program.diagnostics())
    return [m for m in found if m and int(m.group(2)) == kind and int(m.group(1)) > 0]


def build(exe, folder, place, bit):
    run = level.LevelRun(exe, folder, LEVEL, mount=level.TEST_LEVELS)
    run.wait_state(1, timeout=90)
    run.wait("the construction place", lambda: place in run.objects())
    e2e.check(run.objects()[place][2] & bit, "the place does not offer %d" % bit)
    constructions.order(run, place, bit)
    run.point_at(*level.NEUTRAL_POINT)
    return run


def case_arable(exe, folder):
    run = level.LevelRun(exe, folder, LEVEL, mount=level.TEST_LEVELS)
    run.wait_state(1, timeout=90)
    run.wait("the field", lambda: FIELD in run.objects() and GROVE_PLACE in run.objects())
    # The level plays from its first order on: the grove's building.
    constructions.choose(run, GROVE_PLACE, OIL_GROVE_BIT)
    run.point_at(*level.NEUTRAL_POINT)
    x, y = run.objects()[FIELD][:2]
    field = (x - 190, y - 130, x + 70, y + 10)
    patch = (x - 87, y - 72, x - 37, y - 42)  # the first patch, clear of the farmer
    _, built = run.shot("field")
    # The farmer leaves his stand to sow; then the wheat comes up on the first patch.
    run.program.wait_screenshot(
        os.path.join(folder, "sowing.png"),
        lambda shot: constructions.changed(shot, built, field) > 4, "the farmer sowing",
        timeout=40)
    growing = run.program.wait_screenshot(
        os.path.join(folder, "growing.png"),
        lambda shot: level.count_pixels(shot, patch, green, 1) > 60, "the wheat growing",
        timeout=40)
    # It ripens golden; mown, the donkey hauls the harvest and the food comes out.
    run.program.wait_screenshot(
        os.path.join(folder, "ripe.png"),
        lambda shot: level.count_pixels(shot, patch, golden, 1) >
        level.count_pixels(growing, patch, golden, 1) + 60, "the ripe wheat", timeout=40)
    run.wait("the field's food", lambda: drops_of(run, FOOD), timeout=60)
    _, hauled = run.shot("hauled")
    e2e.check(level.count_pixels(hauled, patch, green, 1) < 15 and
              level.count_pixels(hauled, patch, golden, 1) < 60, "the patch is not mown")
    run.close()


def case_oil_grove(exe, folder):
    run = build(exe, folder, GROVE_PLACE, OIL_GROVE_BIT)
    x, y = run.objects()[GROVE_PLACE][:2]
    jars = (x - 60, y - 60, x + 30, y - 10)
    _, built = run.shot("grove")
    before = level.count_pixels(built, jars, golden, 1)
    # The gardener tends the trees, then the oil rises in the jar.
    run.program.wait_screenshot(
        os.path.join(folder, "filling.png"),
        lambda shot: level.count_pixels(shot, jars, golden, 1) > before + 10, "the oil filling",
        timeout=60)
    run.wait("the grove's oil", lambda: drops_of(run, OIL), timeout=60)
    run.shot("drops")
    run.close()


CASES = {
    "arable": case_arable,
    "oil_grove": case_oil_grove,
}

if __name__ == "__main__":
    sys.exit(e2e.main(sys.argv, __doc__, CASES))
