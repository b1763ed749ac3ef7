#!/usr/bin/python3
"""End-to-end case of the rocks and stockades level (levels/lvl08.xml) from the
test entry and a fresh profile: the row of four stockades standing, one of them
ordered (the whole row starts with it), and the row felled together, left as
rubble that offers nothing; screenshots of the row before and after match their
golden images. Then the chest, the rocks, the row of three and the single
stockades are ordered, every task is met, the end windows (the stone ring's
new-artefact window, the statistics) lead to the world map and the profile on
disk records the level's grade.

usage: quests_build_e2e.py <orvu2level.exe> <case> [<artifact folder>]
Runs inside tools/wine-env, like level_e2e.py, whose run of the test entry and
helpers it uses; it judges by the entry's log lines and by screenshots.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))  # tools/
import game_e2e as game  # noqa: E402
import kavrion_e2e as e2e  # noqa: E402
import level_e2e as level  # noqa: E402
import constructions_e2e as constructions  # noqa: E402
import flood_e2e as flood  # noqa: E402

LEVEL = "levels/lvl08.xml"
ROW = [(10, 14), (11, 14), (12, 14), (13, 14)]
ORDERED = ROW[1]
# The rest, one order each: the rocks, the row of three (by its middle) and the
# two stockades standing alone.
REST = [(9, 8), (6, 10), (19, 12), (16, 10), (15, 14), (20, 17)]
CHEST = (7, 17)  # the stone ring in it
DEFAULT = 1
# Each stockade draws its look from the generator as the level loads: one seed,
# the looks the golden images show.
SEED = 8


def row_boxes(run):
    return [level.object_box(run.objects()[cell], (40, 90)) for cell in ROW]


def case_stockade(exe, folder):
    game.fresh_profile()
    run = level.LevelRun(exe, folder, LEVEL, seed=SEED)
    run.wait_state(1, timeout=90)
    # The entry numbers the level among the level files there are.
    m = run.last(r"LevelEntryApp::init: level '%s', index (\d+)" % re.escape(LEVEL))
    e2e.check(m, "the entry did not name the level's index")
    index = int(m.group(1))
    run.wait("the row of four", lambda: all(cell in run.objects() for cell in ROW))
    for cell in ROW:
        e2e.check(run.objects()[cell][2] & DEFAULT, "the stockade at %d,%d cannot be felled" % cell)
    boxes = row_boxes(run)
    run.point_at(*level.NEUTRAL_POINT)
    level.matches_golden(run, "row_standing", "stockade_row_standing", boxes)

    flood.order_default(run, ORDERED)
    for cell in ROW:
        e2e.check(run.objects()[cell][3] == DEFAULT, "%d,%d did not start with its row" % cell)
    constructions.at_rest(run, ORDERED, DEFAULT)
    run.wait("the row felled", lambda: all(run.objects().get(c, (0, 0, 1))[2] == 0 for c in ROW),
             timeout=60)
    run.point_at(*level.NEUTRAL_POINT)
    level.matches_golden(run, "row_felled", "stockade_row_felled", boxes)

    for cell in [CHEST] + REST:
        flood.order_default(run, cell)
    run.wait("every task met", lambda: all(constructions.met(run)), timeout=240)
    run.wait_state(3, timeout=60)
    run.wait("the statistics window done", lambda: level.click_until(run, 6), timeout=120)
    e2e.check("orvu2level: state 4" in run.program.diagnostics(),
              "the stone ring's new-artefact window did not come before the statistics")
    game.wait_screen(run.program, level.WORLD_MAP, timeout=60)
    users = os.path.join(game.profile_folder(), "users", "profile_1.sav")
    run.wait("the profile with the level's grade", lambda: os.path.exists(users) and len(
        game.read(users)) == game.PROFILE_SIZE and
        game.read(users)[level.GRADE_OFFSET + index] in (2, 5), timeout=60)
    game.profile_check(game.read(users))
    run.close()


CASES = {
    "stockade": case_stockade,
}

if __name__ == "__main__":
    sys.exit(e2e.main(sys.argv, __doc__, CASES))
