#!/usr/bin/python3
"""End-to-end cases of the production level "levels/lvl03.xml" from the test
entry: produce1 chosen in the bakery's ring brings its worker, the baker walks
to the oven and the chimney smokes; the quarry's crane lifts its rocks out; a
trade chosen in the market's ring runs and pays its income. And the level played
to its end: the grove built on the place by the cliff and the oil grove on the
middle place, the bakery's and the market's orders given, every drop taken by
hovering, the flood that comes up on a working building pumped away by a click on
its button, the tasks met, the statistics window closed and the level's grade in
the profile.

usage: production3_e2e.py <orvu2level.exe> <case> [<artifact folder>]
Runs inside tools/wine-env, like level_e2e.py, whose run of the test entry and
helpers it uses; it judges by the entry's log lines and by screenshots.
"""

import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kavrion_e2e as e2e  # noqa: E402
import level_e2e as level  # noqa: E402
import constructions_e2e as constructions  # noqa: E402
import game_e2e as game  # noqa: E402

LEVEL = "levels/lvl03.xml"
QUARRY = (19, 12)
BAKERY = (12, 17)
MARKET = (18, 8)
GROVE_PLACE = (6, 8)  # by the cliff
OIL_PLACE = (14, 10)
PRODUCE1 = 256
PRODUCE2 = 512  # the market's wood-for-rocks trade, offered on every level
PRODUCE3 = 1024  # the bakery's cakes: 30 food for 8 wood and 6 rocks
GROVE_BIT = 16384
OIL_GROVE_BIT = 2048
FOOD, WOOD, ROCKS, OIL = 0, 1, 2, 4
LEVEL_INDEX = 3
PROBLEM = re.compile(r"orvu2level: problem (\d+),(\d+) state (\d) at (-?\d+),(-?\d+)$")
FIXING = 3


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
    # The tutorial's steps: the bakery's cakes (the first order starts the clock),
    # then the quarry raised; everything else waits for them.
    level.walk_start_dialog(run)
    steps = level.follow_tutorial(run)
    e2e.check(steps == [BAKERY, QUARRY], "the tutorial's steps: %s" % steps)
    run.point_at(*level.NEUTRAL_POINT)
    run.program.wait_screenshot(
        os.path.join(folder, "baking.png"),
        lambda shot: constructions.changed(shot, start, bakery_box) > 12 and
        level.count_pixels(shot, chimney, smoke, 1) > 30, "the baker at the oven and the smoke",
        timeout=40)
    constructions.at_rest(run, BAKERY, PRODUCE3)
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


def active_problems(run, after):
    """The problems that came up to wait for their click since line after:
    [(cell, button point)], and the line count read. One reading for both: a line
    written between two readings would be skipped by the next call."""
    lines = run.program.diagnostics()
    found = []
    for line in lines[after:]:
        m = PROBLEM.search(line)
        if m:
            found.append(((int(m.group(1)), int(m.group(2))), (int(m.group(4)), int(m.group(5)))))
    return found, len(lines)


def problem_state(run, cell):
    m = run.last(r"^orvu2level: problem %d,%d state (\d)" % cell)
    return int(m.group(1)) if m else None


def free_to_order(run, cell):
    """The object at rest, the level not busy with it."""
    v = run.objects().get(cell)
    return v is not None and v[3] == 0 and not v[4]


def order_unless_ended(run, cell, action, ended):
    """The action chosen on the object's ring; False when the level ended first
    (its end closes the rings to clicks)."""
    if ended():
        return False
    try:
        constructions.choose(run, cell, action)
    except e2e.Failure:
        if ended():
            return False
        raise
    run.point_at(*level.NEUTRAL_POINT)
    return True


def case_lvl03_end(exe, folder):
    game.fresh_profile()
    run = level.LevelRun(exe, folder, LEVEL)
    run.wait_state(1, timeout=90)
    run.wait("the level's objects", lambda: all(
        c in run.objects() for c in (GROVE_PLACE, OIL_PLACE, QUARRY, BAKERY, MARKET)))
    # The tutorial's steps first (the bakery's cakes, the quarry raised), then the
    # oil grove, whose round is the longest, and the grove on the place by the
    # cliff, each with two workers.
    level.walk_start_dialog(run)
    e2e.check(level.follow_tutorial(run) == [BAKERY, QUARRY], "the tutorial's steps")
    constructions.order(run, OIL_PLACE, OIL_GROVE_BIT)
    constructions.order(run, GROVE_PLACE, GROVE_BIT)
    run.point_at(*level.NEUTRAL_POINT)
    seen_drops, seen_lines, fixed, baked, shown = 0, 0, None, 0, False
    deadline = time.monotonic() + 150

    def ended():
        return (run.state() or 0) >= 3

    while not ended():
        e2e.check(time.monotonic() < deadline, "the level did not end: stock %s" % run.stock())
        # A flood waiting for its click: a click on its button pumps it away.
        problems, read = active_problems(run, seen_lines)
        for cell, point in problems:
            if fixed is None and problem_state(run, cell) == 2:
                run.shot("flood")
                run.point_at(*point)
                # A loaded machine may drop a click on the button: clicked again then.
                for attempt in range(3):
                    e2e.click(1)
                    try:
                        run.wait("the flood on %d,%d pumped away" % cell,
                                 lambda: problem_state(run, cell) in (FIXING, 0) or ended(),
                                 timeout=20)
                        break
                    except e2e.Failure:
                        if attempt == 2:
                            raise
                fixed = cell
                run.point_at(*level.NEUTRAL_POINT)
        seen_lines = read
        stock = run.stock()
        workers = run.free_workers()
        # The bakery's cakes for the food: the second batch once a flood was fixed,
        # so that the level cannot end before one came up.
        if (workers >= 2 and free_to_order(run, BAKERY) and stock.get(FOOD, 0) < 100 and
                stock.get(WOOD, 0) >= 8 and stock.get(ROCKS, 0) >= 6 and
                (baked == 0 or fixed)):
            baked += 1 if order_unless_ended(run, BAKERY, PRODUCE3, ended) else 0
        elif (workers >= 1 and free_to_order(run, MARKET) and stock.get(ROCKS, 0) < 52 and
              stock.get(WOOD, 0) >= 20 + (8 if stock.get(FOOD, 0) < 100 else 0)):
            order_unless_ended(run, MARKET, PRODUCE2, ended)
        if not shown and baked and not ended() and run.objects()[BAKERY][3] == PRODUCE3:
            run.shot("lvl03")  # the village at work, for the README's picture
            shown = True
        seen_drops = level.take_drops(run, seen_drops)
        time.sleep(0.2)
    e2e.check(fixed is not None, "no flood came up on a working building before the end")
    run.shot("tasks-met")
    run.wait_state(5, timeout=120)
    run.wait("the statistics window done", lambda: level.click_until(run, 6), timeout=120)
    users = os.path.join(game.profile_folder(), "users", "profile_1.sav")
    offset = level.GRADE_OFFSET + LEVEL_INDEX
    run.wait("the profile with level %d" % LEVEL_INDEX, lambda: os.path.exists(users) and len(
        game.read(users)) == game.PROFILE_SIZE and game.read(users)[offset] in (2, 5))
    game.profile_check(game.read(users))
    run.close()


CASES = {
    "lvl03": case_lvl03,
    "lvl03_end": case_lvl03_end,
}

if __name__ == "__main__":
    sys.exit(e2e.main(sys.argv, __doc__, CASES))
