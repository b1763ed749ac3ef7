#!/usr/bin/python3
"""End-to-end case of the blown door's level (levels/lvl29.xml) from the test entry:
the barred gate as the level starts, the storehouse rebuilt by the player's order,
then the level's script blowing the gate open: the gate offers nothing any more and
its opening shows, matching the golden image once the ground has stopped shaking.

usage: quests_constr_e2e.py <orvu2level.exe> <case> [<artifact folder>]
Runs inside tools/wine-env, like level_e2e.py, whose run of the test entry and
helpers it uses; it judges by the entry's log lines and by screenshots.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kavrion_e2e as e2e  # noqa: E402
import level_e2e as level  # noqa: E402
import constructions_e2e as constructions  # noqa: E402

LEVEL = "levels/lvl29.xml"
STOREHOUSE = (14, 16)
GATE = (19, 11)
REPAIR, DEFAULT = 4, 1


def dark(rgb):
    """The blown gate's arch: nearly black, where the door was wood."""
    return max(rgb) < 70


def case_blown_door(exe, folder):
    run = level.LevelRun(exe, folder, LEVEL)
    run.wait_state(1, timeout=90)
    run.wait("the storehouse and the gate",
             lambda: STOREHOUSE in run.objects() and GATE in run.objects())
    e2e.check(run.objects()[GATE][2] & DEFAULT, "the barred gate offers nothing")
    x, y = run.objects()[GATE][:2]
    level.clear_tooltip(run)
    _, barred = run.shot("barred_gate")

    constructions.order(run, STOREHOUSE, REPAIR)
    # The script sets the charge at once (the gate offers nothing from then on) and
    # blows it four seconds later: the dark arch shows where the door stood.
    # (A listing read while the game still writes it may lack the gate: look again.)
    run.wait("the charge set", lambda: not run.objects().get(GATE, (0, 0, DEFAULT))[2] & DEFAULT,
             timeout=60)
    level.clear_tooltip(run)
    box = (x - 60, y - 130, x + 60, y + 10)
    closed = level.count_pixels(barred, box, dark)
    run.program.wait_screenshot(
        os.path.join(folder, "opened.png"),
        lambda shot: level.count_pixels(shot, box, dark) > closed + 300, "the gate's opening shown",
        timeout=60)  # the blast's four seconds and the shake: long on a loaded machine
    time.sleep(2.5)  # the shake runs out and the camera is handed back
    level.matches_golden(run, "the blown gate", "blown_gate", [box], timeout=30)
    e2e.check(not run.program.find_line(r"loadByIterations: "), "the level load reported a problem")
    e2e.check(not run.program.find_line(r"animation 'doors30_open' not found"),
              "the gate's opening animation is missing")
    run.close()


CASES = {
    "blown_door": case_blown_door,
}

if __name__ == "__main__":
    sys.exit(e2e.main(sys.argv, __doc__, CASES))
