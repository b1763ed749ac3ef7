#!/usr/bin/python3
"""End-to-end cases of the production buildings on the test entry's production
level (tests/orvu/app/entry/levels/lvl97.xml): the grove built on a construction
place, its gardener walking and tending, the fruit ripening and the round's drops
pacing out and taken by hovering.

usage: production_e2e.py <orvu2level.exe> <case> [<artifact folder>]
Runs inside tools/wine-env, like level_e2e.py, whose run of the test entry and
helpers it uses; it judges by the entry's log lines and by screenshots.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kavrion_e2e as e2e  # noqa: E402
import level_e2e as level  # noqa: E402
import constructions_e2e as constructions  # noqa: E402

LEVEL = "levels/lvl97.xml"
PLACE = (15, 12)
GROVE_BIT = 16384
FOOD = 0


def ripe(rgb):
    """The ripe fruit's red."""
    return rgb[0] > 180 and rgb[1] < 110 and rgb[2] < 90


def yellow(rgb):
    """The progress bar's fill."""
    return rgb[0] > 200 and rgb[1] > 150 and rgb[2] < 110


def food_drops(run):
    drops = (level.DROP.search(line) for line in run.program.diagnostics())
    # "drop <amount> of <kind>": the build's cost leaves as negative ones.
    return [m for m in drops if m and int(m.group(2)) == FOOD and int(m.group(1)) > 0]


def case_grove(exe, folder):
    run = level.LevelRun(exe, folder, LEVEL, mount=level.TEST_LEVELS)
    run.wait_state(1, timeout=90)
    run.wait("the construction place", lambda: PLACE in run.objects())
    e2e.check(run.objects()[PLACE][2] & GROVE_BIT, "the place offers no grove")
    constructions.order(run, PLACE, GROVE_BIT)
    run.point_at(*level.NEUTRAL_POINT)
    x, y = run.objects()[PLACE][:2]
    box = (x - 130, y - 160, x + 90, y + 20)
    bar = (x - 100, y - 215, x + 60, y - 150)  # the round's progress over the trees
    _, built = run.shot("grove")
    # The gardener leaves his stand for the first tree and waters it: the round's
    # progress shows.
    earlier = len(food_drops(run))
    tending = run.program.wait_screenshot(
        os.path.join(folder, "tending.png"),
        lambda shot: constructions.changed(shot, built, box) > 6 and
        level.count_pixels(shot, bar, yellow, 1) > 40, "the gardener at work", timeout=40)
    # The fruit ripens red over the tree before the round's food comes out.
    before = level.count_pixels(tending, box, ripe, 1)

    def ripe_first():
        # The drops are counted before the grab: the fruit goes in the step its
        # food comes out, so a count after it could miss a shot that showed it.
        drops = len(food_drops(run))
        e2e.check(drops == earlier, "the round's food came out before a shot showed the fruit")
        shot = e2e.screenshot(os.path.join(folder, "ripe.png"))
        return shot if level.count_pixels(shot, box, ripe, 1) > before + 40 else None
    run.program.wait_for("the ripe fruit", ripe_first, 60)
    # The round's food leaves the grove as drops, and hovering takes them.
    food = run.stock().get(FOOD, 0)
    run.wait("the grove's drops", lambda: len(food_drops(run)) > earlier, timeout=60)
    run.shot("drops")
    taken = [0]

    def hovered_in():
        taken[0] = level.take_drops(run, taken[0])
        return run.stock().get(FOOD, 0) > food
    run.wait("the drops taken", hovered_in, timeout=60)
    run.close()


CASES = {
    "grove": case_grove,
}

if __name__ == "__main__":
    sys.exit(e2e.main(sys.argv, __doc__, CASES))
