#!/usr/bin/python3
"""End-to-end cases of the world map, reached by playing the first level to its
end from the test entry (orvu2level.exe).

usage: worldmap_e2e.py <orvu2level.exe> <case> [<artifact folder>]
Runs inside tools/wine-env. Exit code 0 when the case holds; the reason otherwise.
"""

import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kavrion_e2e as e2e  # noqa: E402
import game_e2e as game  # noqa: E402
import level_e2e as level  # noqa: E402

OPENED = r"orvu::WorldMap::open: the flag on (-?\d+), hopping to (-?\d+); the view at (-?\d+),(-?\d+)"
STARTED = r"orvu::WorldMap::startLevel: level (\d+) starts"
LOADING_SCREEN = 8
# Level 0's point on the chart, and where its pennant and the flag's cloth lie
# around it (the markers stand by their middle, the flag by its pole's foot).
POINT_0 = (149, 328)
MARKER_BOX = (135, 320, 164, 337)
PENNANT_BOX = (150, 294, 184, 320)
POINT_1 = (304, 206)
# The flag standing on point 1: the same place over its point as over point 0.
FLAG_BOX = (POINT_1[0] - 3, POINT_1[1] - 76, POINT_1[0] + 29, POINT_1[1] - 40)
DRAG = ((900, 500), (700, 400))


def red(p):
    return p[0] > 150 and p[1] < 120 and p[2] < 110


def pennant(p):
    """Any record's pennant: white (open), red (completed) or gold (gold time)."""
    return min(p) > 225 or red(p) or (p[0] > 180 and p[1] > 130 and p[2] < 110)


def sea(p):
    return p[2] > p[0] + 30 and p[2] > 100


def land(p):
    return p[1] > p[0] + 20 and p[1] > p[2]


def count(shot, box, test):
    return level.count_pixels(shot, box, test)


def chart_shown(shot):
    return game.mostly(shot, sea, game.GRID) > 8 and game.mostly(shot, land, game.GRID) > 8


def drag(start, end, steps=8):
    e2e.run_tool(["xdotool", "mousemove", str(start[0]), str(start[1])], check_rc=True)
    time.sleep(0.2)
    e2e.run_tool(["xdotool", "mousedown", "1"], check_rc=True)
    for i in range(1, steps + 1):
        x = start[0] + (end[0] - start[0]) * i // steps
        y = start[1] + (end[1] - start[1]) * i // steps
        e2e.run_tool(["xdotool", "mousemove", str(x), str(y)], check_rc=True)
        time.sleep(0.05)
    e2e.run_tool(["xdotool", "mouseup", "1"], check_rc=True)
    time.sleep(0.5)


def case_after_first_level(exe, folder):
    """Back from the first level: the chart in its top-left corner with level 0's
    marker and its pennant; level 1 opens and the flag hops to it; a drag scrolls the
    chart away and back; a double click on the flag's point starts level 1."""
    game.fresh_profile()
    run = level.LevelRun(exe, folder, "levels/lvl00.xml")
    level.play(run, checkpoints=False)
    # The pointer in the middle, clear of the edges that scroll the chart.
    e2e.run_tool(["xdotool", "mousemove", "683", "384"], check_rc=True)
    game.wait_screen(run.program, level.WORLD_MAP, timeout=60)
    m = run.program.wait_line(OPENED, timeout=30)
    e2e.check(m.groups() == ("0", "1", "0", "0"),
              "the flag and view after the first level: %s" % (m.groups(),))
    for _ in range(3):  # a dialog line, should one show, goes on
        e2e.key("Return")
        time.sleep(0.3)
    shown = run.program.wait_screenshot(
        os.path.join(folder, "1-map.png"),
        lambda shot: chart_shown(shot) and count(shot, MARKER_BOX, red) > 8 and
        count(shot, PENNANT_BOX, pennant) > 3 and count(shot, FLAG_BOX, red) > 8,
        "the chart with point 0, its pennant and the flag on point 1", 30)
    drag(*DRAG)
    moved = run.program.wait_screenshot(
        os.path.join(folder, "2-dragged.png"),
        lambda shot: chart_shown(shot) and count(shot, FLAG_BOX, red) < 3,
        "the chart scrolled by the drag", 30)
    changed = sum(1 for x, y in game.GRID if e2e.pixel(shown, x, y) != e2e.pixel(moved, x, y))
    e2e.check(changed > len(game.GRID) // 2, "only %d grid points changed" % changed)
    drag((500, 300), (1000, 700))  # back into the corner: the view is clamped there
    run.program.wait_screenshot(
        os.path.join(folder, "3-back.png"), lambda shot: count(shot, FLAG_BOX, red) > 8,
        "the chart back in its corner", 30)
    e2e.run_tool(["xdotool", "mousemove", str(POINT_1[0] + 8), str(POINT_1[1] - 20)],
                 check_rc=True)
    time.sleep(0.3)
    for _ in range(2):  # each press and release a frame apart, the second a double click
        e2e.run_tool(["xdotool", "mousedown", "1"], check_rc=True)
        time.sleep(0.1)
        e2e.run_tool(["xdotool", "mouseup", "1"], check_rc=True)
        time.sleep(0.08)
    started = run.program.wait_line(STARTED, timeout=20)
    e2e.check(started.group(1) == "1", "started: %s" % started.group(0))
    game.wait_screen(run.program, LOADING_SCREEN, timeout=30)
    run.close()


CASES = {
    "after_first_level": case_after_first_level,
}

if __name__ == "__main__":
    sys.exit(e2e.main(sys.argv, __doc__, CASES))
