#!/usr/bin/python3
"""End-to-end cases of the level's enemies on the test entry's haunted level
(tests/orvu/app/entry/levels/lvl94.xml): ghosts fly in and strike the hut, one
clicked where it hovers loses lives, the statue flashes at a ghost in its square,
and the soldier the script runs reaches his goal and cheers; and the game's own
haunted level ("levels/lvl04.xml") as it starts.

usage: hazards_e2e.py <orvu2level.exe> <case> [<artifact folder>]
Runs inside tools/wine-env, like level_e2e.py, whose run of the test entry and
helpers it uses; it judges by the entry's log lines ("ghost ...", "flash ...",
"soldier ...") and by screenshots.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kavrion_e2e as e2e  # noqa: E402
import level_e2e as level  # noqa: E402

HAUNTED = "levels/lvl94.xml"
RUIN = (12, 18)  # its repair is the first order: the level plays from then on
STATUE = (14, 13)
SOLDIER_GOAL = (15, 17)
GHOST = re.compile(r"^orvu2level: ghost (\d+) state (\d) lives (\d+) cell (-?\d+),(-?\d+)"
                   r"(?: at (-?\d+),(-?\d+))?$")
FLASH = re.compile(r"^orvu2level: flash %d,%d (on at (-?\d+),(-?\d+)|off)$" % STATUE)
SOLDIER = r"^orvu2level: soldier %d state (\d) cell (-?\d+),(-?\d+)$"
ATTACKING = 2
RUNNING, CUSTOM, IDLE = 1, 3, 0


def bolt(rgb):
    return rgb[2] > 230 and rgb[1] > 200 and rgb[0] > 170


def ghost_lines(run):
    return [m for m in (GHOST.match(line) for line in run.program.diagnostics()) if m]


def soldier_states_of(run, number):
    """(state, cell) of each line of that soldier, in order."""
    pattern = re.compile(SOLDIER % number)
    return [(int(m.group(1)), (int(m.group(2)), int(m.group(3))))
            for m in (pattern.match(line) for line in run.program.diagnostics()) if m]


def soldier_states(run):
    return soldier_states_of(run, 0)


def case_haunted(exe, folder):
    """The first order starts play; the statue's flash shows over a ghost in its
    square; a ghost from the north-west strikes the hut and, clicked where it
    hovers, loses the kick's lives; the soldier runs to the shore, cheers and
    stands idle."""
    run = level.LevelRun(exe, folder, HAUNTED, mount=level.TEST_LEVELS)
    run.wait_state(1, timeout=90)
    run.wait("the level's objects", lambda: RUIN in run.objects() and STATUE in run.objects())
    run.hover_object(RUIN)
    e2e.click(1)
    run.wait_state(2, timeout=30)
    # Away from the ruin, so that no tooltip covers the statue's square.
    level.clear_tooltip(run)
    _, calm = run.shot("playing")

    # The bolt flickers: a screenshot taken while the last flash line says it shows,
    # with pale blue and white over the ghost it lands on that the calm one lacks.
    def flash_shown():
        lines = [m for m in (FLASH.match(line) for line in run.program.diagnostics()) if m]
        if not lines or not lines[-1].group(2):
            return None
        fx, fy = int(lines[-1].group(2)), int(lines[-1].group(3))
        box = (fx - 40, fy - 140, fx + 40, fy + 10)
        shot = e2e.screenshot(os.path.join(folder, "statue-flash.png"))
        return level.count_pixels(shot, box, bolt) > level.count_pixels(calm, box, bolt) + 12
    run.wait("the statue's lightning over a ghost", flash_shown, timeout=40)

    def attacker():
        found = None
        for m in ghost_lines(run):
            if int(m.group(2)) == ATTACKING and m.group(6) and int(m.group(4)) < 10:
                found = m
        return found
    at = run.wait("a ghost striking the hut", attacker, timeout=60)
    x, y, lives = int(at.group(6)), int(at.group(7)), int(at.group(3))
    run.shot("ghost-at-hut")
    run.point_at(x, y)
    before = len(ghost_lines(run))
    e2e.click(1)

    def kicked():
        return any(int(m.group(3)) < lives and int(m.group(4)) < 10
                   for m in ghost_lines(run)[before:])
    run.wait("the clicked ghost's lives lower than %d" % lives, kicked, timeout=20)

    def cheered():
        states = soldier_states(run)
        seen = [s for s, _ in states]
        return (RUNNING in seen and CUSTOM in seen and states[-1] == (IDLE, SOLDIER_GOAL))
    run.wait("the soldier at his goal after his cheer", cheered, timeout=60)
    run.point_at(*level.NEUTRAL_POINT)
    run.shot("soldier-at-goal")
    e2e.check(not run.program.find_line(r"loadByIterations: "), "the level load reported a problem")
    e2e.check(not run.program.find_line(r"playAnimation: animation '.*' not found"),
              "an animation the enemies play is missing")
    run.close()


def case_haunted_level(exe, folder):
    """The game's own haunted level ("levels/lvl04.xml") as it starts: the statue on
    the old storehouse's place, both soldiers at their cells, loaded without a word."""
    run = level.LevelRun(exe, folder, "levels/lvl04.xml")
    run.wait_state(1, timeout=90)
    run.wait("the statue", lambda: (12, 17) in run.objects())
    run.wait("both soldiers", lambda: {(IDLE, (11, 14)), (IDLE, (12, 14))} <=
             set(soldier_states_of(run, 0) + soldier_states_of(run, 1)))
    level.clear_tooltip(run)
    run.shot("haunted-village")
    e2e.check(not run.program.find_line(r"loadByIterations: "), "the level load reported a problem")
    e2e.check(not run.program.find_line(r"not found in sprite"), "an animation is missing")
    run.close()


CASES = {
    "haunted": case_haunted,
    "haunted_level": case_haunted_level,
}

if __name__ == "__main__":
    sys.exit(e2e.main(sys.argv, __doc__, CASES))
