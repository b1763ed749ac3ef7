#!/usr/bin/python3
"""End-to-end cases of the production level "levels/lvl03.xml" from the test
entry: produce1 chosen in the bakery's ring brings its worker, the baker walks
to the oven and the chimney smokes; the quarry's crane lifts its rocks out; a
trade chosen in the market's ring runs and pays its income.

usage: production3_e2e.py <orvu2level.exe> <case> [<artifact folder>]
Runs inside tools/wine-env, like level_e2e.py, whose run of the test entry and
helpers it uses; it judges by the entry's log lines and by screenshots.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kavrion_e2e as e2e  # noqa: E402
import level_e2e as level  # noqa: E402
import constructions_e2e as constructions  # noqa: E402

LEVEL = "levels/lvl03.xml"
QUARRY = (19, 12)
BAKERY = (12, 17)
MARKET = (18, 8)
PRODUCE1 = 256
PRODUCE2 = 512  # the market's wood-for-rocks trade, offered on every level
ROCKS = 2


def drops_of(run, kind):
    found = (level.DROP.search(line) for line in run.program.diagnostics())
    return [m for m in found if m and int(m.group(2)) == kind and int(m.group(1)) > 0]


def smoke(rgb):
    """The chimney smoke's pale grey over the grass and the roof."""
    return abs(rgb[0] - rgb[1]) < 14 and abs(rgb[1] - rgb[2]) < 14 and rgb[0] > 150


def case_lvl03(exe, folder):
    run = level.LevelRun(exe, folder, LEVEL)
    run.wait_state(1, timeout=90)
    run.wait("the production buildings",
             lambda: all(c in run.objects() for c in (QUARRY, BAKERY, MARKET)))
    run.point_at(*level.NEUTRAL_POINT)
    _, start = run.shot("level")
    bx, by = run.objects()[BAKERY][:2]
    bakery_box = (bx - 110, by - 150, bx + 70, by + 30)
    chimney = (bx - 110, by - 200, bx + 10, by - 90)
    # The first order starts the clock: the bakery bakes rolls.
    constructions.choose(run, BAKERY, PRODUCE1)
    run.point_at(*level.NEUTRAL_POINT)
    run.program.wait_screenshot(
        os.path.join(folder, "baking.png"),
        lambda shot: constructions.changed(shot, start, bakery_box) > 12 and
        level.count_pixels(shot, chimney, smoke, 1) > 30, "the baker at the oven and the smoke",
        timeout=40)
    constructions.at_rest(run, BAKERY, PRODUCE1)
    # The crane lifts the quarry's first round out: its rocks leave as drops.
    qx, qy = run.objects()[QUARRY][:2]
    crane_box = (qx - 90, qy - 240, qx + 70, qy + 10)
    _, before = run.shot("quarry")
    run.wait("the quarry's rocks", lambda: drops_of(run, ROCKS), timeout=60)
    run.program.wait_screenshot(os.path.join(folder, "crane.png"),
                                lambda shot: constructions.changed(shot, before, crane_box) > 6,
                                "the crane turned", timeout=20)
    # A trade runs at the market on the pond and pays rocks.
    earlier = len(drops_of(run, ROCKS))
    constructions.order(run, MARKET, PRODUCE2)
    run.wait("the trade's income", lambda: len(drops_of(run, ROCKS)) > earlier, timeout=30)
    run.shot("traded")
    run.close()


CASES = {
    "lvl03": case_lvl03,
}

if __name__ == "__main__":
    sys.exit(e2e.main(sys.argv, __doc__, CASES))
