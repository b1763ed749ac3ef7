#!/usr/bin/python3
"""End-to-end cases of the exchangers' level ("levels/lvl06.xml") from the level
test entry: the bandit's offer bubble over his head when the pointer rests on
him, then the chest by the huts ordered and opened, against golden images.

usage: quests_exch_e2e.py <orvu2level.exe> <case> [<artifact folder>]
Runs inside tools/wine-env, like level_e2e.py, whose run of the test entry and
helpers it uses; it judges by the entry's log lines and by screenshots.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kavrion_e2e as e2e  # noqa: E402
import level_e2e as level  # noqa: E402

EXCHANGERS = "levels/lvl06.xml"
BANDIT = (5, 15)
CHEST = (11, 10)
GIANT = (10, 8)


def case_exchangers(exe, folder):
    """The level starts with its visitors; the bandit hovered shows his offer
    bubble; the chest clicked is worked and opens."""
    run = level.LevelRun(exe, folder, EXCHANGERS)
    run.wait_state(1, timeout=90)
    run.wait("the level's visitors",
             lambda: {BANDIT, CHEST, GIANT} <= set(run.objects()))
    x, y = run.hover_object(BANDIT)
    level.matches_golden(run, "bandit-bubble", "exchangers_bubble",
                         [(x - 90, y - 200, x + 90, y + 20)])
    run.hover_object(CHEST)
    e2e.click(1)
    run.wait_state(2, timeout=30)
    run.wait("the chest worked", lambda: run.ever_running(CHEST), timeout=60)
    run.wait("the chest opened", lambda: CHEST in run.objects() and
             not run.objects()[CHEST][3] and not run.objects()[CHEST][4], timeout=60)
    level.clear_tooltip(run)
    run.shot("chest-open")
    level.check_loaded_whole(run.program)
    run.close()


CASES = {
    "exchangers": case_exchangers,
}

if __name__ == "__main__":
    sys.exit(e2e.main(sys.argv, __doc__, CASES))
