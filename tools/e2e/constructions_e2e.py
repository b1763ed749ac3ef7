#!/usr/bin/python3
"""End-to-end cases of the constructions on the test entry's construction level
(tests/orvu/app/entry/levels/lvl98.xml): a hut ordered on a construction place and
built by the workers, the ruined storehouse repaired through its button, and the
test field's flood coming up and fixed with a click; and the game's village level
("levels/lvl02.xml") as it starts, and played through its tasks to the world map
with the profile recording its grade.

usage: constructions_e2e.py <orvu2level.exe> <case> [<artifact folder>]
Runs inside tools/wine-env, like level_e2e.py, whose run of the test entry and
helpers it uses; it judges by the entry's log lines and by screenshots.
"""

import os
import re
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game_e2e as game  # noqa: E402
import kavrion_e2e as e2e  # noqa: E402
import level_e2e as level  # noqa: E402

LEVEL = "levels/lvl98.xml"
PLACE = (15, 12)
RUIN = (12, 18)
FIELD = (19, 16)
HUT_BIT = 512
OLD_HUT = (8, 13)
REPAIR = 4
UPGRADE = 8
DESTROY = 16
WOOD = 1
VILLAGE = "levels/lvl02.xml"
VILLAGE_PLACE = (14, 10)
VILLAGE_SHORE_PLACE = (6, 18)
VILLAGE_BUSHES = (19, 12)
VILLAGE_HUT = (9, 13)
VILLAGE_RUIN = (12, 17)
# The village's task rows, top to bottom: two huts, a hut of grade 3, every ruin repaired.
HUTS_ROW, GRADE_ROW, REPAIR_ROW = level.STRIKE_ROWS


def start(exe, folder):
    run = level.LevelRun(exe, folder, LEVEL, mount=level.TEST_LEVELS)
    run.wait_state(1, timeout=90)
    run.wait("the level's objects", lambda: PLACE in run.objects() and RUIN in run.objects())
    return run


def changed(shot, before, box):
    """Sampled pixels of the box that differ between the two screenshots."""
    x0, y0, x1, y1 = max(box[0], 0), max(box[1], 0), min(box[2], 1366), min(box[3], 768)
    return sum(1 for x in range(x0, x1, 4) for y in range(y0, y1, 4)
               if max(abs(a - b) for a, b in zip(e2e.pixel(shot, x, y), e2e.pixel(before, x, y)))
               > level.PIXEL_TOLERANCE)


def menu_buttons(run, cell):
    """Opens the object's menu; {action: (x, y)} of its ring."""
    run.hover_object(cell)
    count = len(run.program.diagnostics())
    e2e.click(1)
    run.wait("the menu on %d,%d" % cell, run.menu_open)
    opened = run.program.wait_line(level.MENU_BUTTONS.pattern, timeout=10)
    for line in run.program.diagnostics()[count:]:
        m = level.MENU_BUTTONS.search(line)
        if m:
            opened = m
    buttons = {}
    for item in opened.group(3).split():
        action, at = item.split("@")
        bx, by = at.split(",")
        buttons[int(action)] = (int(bx), int(by))
    return buttons


def choose(run, cell, action):
    """The action chosen on the object's ring, and running."""
    buttons = menu_buttons(run, cell)
    e2e.check(action in buttons, "%d,%d offers %s" % (cell + (sorted(buttons),)))
    run.point_at(*buttons[action])
    e2e.click(1)
    run.wait("%d running on %d,%d" % ((action,) + cell),
             lambda: run.objects().get(cell, (0, 0, 0, 0))[3] == action, timeout=60)


def at_rest(run, cell, action):
    run.wait("%d done on %d,%d" % ((action,) + cell),
             lambda: run.objects().get(cell, (0, 0, 0, 1))[3] == 0, timeout=240)


def order(run, cell, action):
    """The action chosen on the object's ring, and the object back at rest after it."""
    choose(run, cell, action)
    at_rest(run, cell, action)


def red_flags(shot, x, y):
    return level.count_pixels(shot, (x - 90, y - 230, x + 90, y - 60),
                              lambda p: p[0] > 150 and p[1] < 90 and p[2] < 80, 1)


def case_place_hut(exe, folder):
    """The place's ring offers the hut; chosen, it is paid, built by two workers
    with dust and the loop, and the hut that stands brings two more workers; two
    upgrades raise it to three flags, and the old hut torn down leaves a place and
    sends its workers away."""
    run = start(exe, folder)
    e2e.check(run.objects()[PLACE][2] & HUT_BIT, "the place offers %d" % run.objects()[PLACE][2])
    workers = run.free_workers()
    wood = run.stock().get(WOOD, 0)
    x, y = run.hover_object(PLACE)
    _, before = run.shot("place")
    e2e.click(1)
    run.wait("the place's menu", run.menu_open)
    opened = run.program.wait_line(level.MENU_BUTTONS.pattern, timeout=10)
    buttons = {}
    for item in opened.group(3).split():
        action, at = item.split("@")
        bx, by = at.split(",")
        buttons[int(action)] = (int(bx), int(by))
    e2e.check(HUT_BIT in buttons, "the ring shows %s" % sorted(buttons))
    box = (x - 130, y - 160, x + 130, y + 100)
    run.program.wait_screenshot(os.path.join(folder, "place-ring.png"),
                                lambda shot: changed(shot, before, box) > 40, "the place's ring")
    run.point_at(*buttons[HUT_BIT])
    e2e.click(1)
    run.wait("the hut paid", lambda: run.stock().get(WOOD, 0) == wood - 15)
    run.wait("the build running", lambda: run.ever_running(PLACE), timeout=60)
    _, site = run.shot("site")
    # The place goes and the hut takes its cell, with actions of its own.
    run.wait("the hut built and its two workers out", lambda: run.free_workers() >= workers + 2,
             timeout=180)
    run.program.wait_screenshot(os.path.join(folder, "hut.png"),
                                lambda shot: changed(shot, site, box) > 20, "the built hut")
    # Two upgrades raise it to grade 3, the level's highest: three flags over it.
    hx, hy = run.objects()[PLACE][:2]
    run.point_at(*level.NEUTRAL_POINT)
    _, one = run.shot("grade-1")
    for _ in range(2):
        order(run, PLACE, UPGRADE)
    run.wait("the hut at its highest grade", lambda: not run.objects()[PLACE][2] & UPGRADE)
    run.point_at(*level.NEUTRAL_POINT)
    run.program.wait_screenshot(os.path.join(folder, "grade-3.png"),
                                lambda shot: red_flags(shot, hx, hy) > 2 * red_flags(one, hx, hy),
                                "three grade flags")
    # The old hut torn down leaves a construction place; its two workers leave.
    present = run.free_workers()
    order(run, OLD_HUT, DESTROY)
    run.wait("a place where the old hut stood", lambda: run.objects()[OLD_HUT][2] & HUT_BIT)
    run.wait("its workers gone", lambda: run.free_workers() <= present - 2, timeout=120)
    run.close()


def case_ruin_repair(exe, folder):
    """The ruin that the level does not allow shows only its repair button; a click
    on it orders the repair, and the repaired storehouse stands."""
    run = start(exe, folder)
    x, y, actions = run.objects()[RUIN][:3]
    e2e.check(actions == REPAIR, "the ruin offers %d" % actions)
    run.hover_object(RUIN)
    e2e.click(1)
    run.wait("the repair running", lambda: run.ever_running(RUIN), timeout=60)
    _, during = run.shot("repairing")
    run.wait("the repair done", lambda: run.objects()[RUIN][2] == 0 and run.objects()[RUIN][3] == 0,
             timeout=180)
    box = (x - 90, y - 160, x + 90, y + 30)
    run.program.wait_screenshot(os.path.join(folder, "repaired.png"),
                                lambda shot: changed(shot, during, box) > 20, "the repaired storehouse")
    run.close()


def case_field_problem(exe, folder):
    """The test field's flood comes up after its rounds, pulsing; a click on its
    button starts the pump, and the round after it takes the encouragement."""
    run = start(exe, folder)
    # The level waits for a first order before its clock and its objects run.
    run.hover_object(RUIN)
    e2e.click(1)
    run.wait_state(2, timeout=30)
    up = run.program.wait_line(r"TestField::tick: problem state 2 at (-?\d+),(-?\d+)$", timeout=120)
    bx, by = int(up.group(1)), int(up.group(2))
    _, active = run.shot("flood")
    run.point_at(bx, by)
    e2e.click(1)
    run.program.wait_line(r"TestField::tick: problem state 3", timeout=30)
    box = (bx - 120, by - 160, bx + 80, by + 40)
    run.program.wait_screenshot(os.path.join(folder, "pump.png"),
                                lambda shot: changed(shot, active, box) > 20, "the water pump")
    run.program.wait_line(r"TestField::tick: problem state 0", timeout=30)
    run.program.wait_line(r"TestField::tick: round with factor 1\.[1-9]", timeout=120)
    run.close()


def case_village_level(exe, folder):
    """The game's own "levels/lvl02.xml": the free places offer the hut, the overgrown
    one nothing, the ruined storehouse only its repair, and three workers stand; the
    tutorial's arrow points at the place by the old hut."""
    run = start_village(exe, folder)
    objects = run.objects()
    for cell, offered in ((VILLAGE_PLACE, HUT_BIT), (VILLAGE_SHORE_PLACE, HUT_BIT),
                          (VILLAGE_BUSHES, 0), (VILLAGE_RUIN, REPAIR)):
        e2e.check(objects[cell][2] == offered, "%d,%d offers %d" % (cell + (objects[cell][2],)))
    e2e.check(run.free_workers() == 3, "%d workers" % run.free_workers())
    run.wait("the tutorial on the place", lambda: level.tutorial_object(run) == VILLAGE_PLACE,
             timeout=30)
    run.close()


def start_village(exe, folder):
    """The village level started, its six objects listed (the chest among them) and
    the screen faded in (the field's grass around the hut in sight)."""
    run = level.LevelRun(exe, folder, VILLAGE)
    run.wait_state(1, timeout=90)
    run.wait("the village's objects", lambda: len(run.objects()) == 6)
    x, y = run.objects()[VILLAGE_HUT][:2]
    run.program.wait_screenshot(
        os.path.join(folder, "village.png"),
        lambda shot: level.count_pixels(shot, (x - 150, y - 150, x + 150, y + 100),
                                        lambda p: p[1] > 80 and p[1] > p[2], 4) > 500,
        "the village in sight")
    return run


def tasks(run):
    """[(progress, target)] of the level's tasks from the entry's last line."""
    m = run.last(r"^orvu2level: tasks(.*)$")
    e2e.check(m, "the entry logged no tasks")
    return [tuple(int(v) for v in item.split("/")) for item in m.group(1).split()]


def met(run):
    return [progress >= target for progress, target in tasks(run)]


def wait_still_screenshot(run, path, ready, what, timeout=60):
    """Screenshots taken with the game held still, until ready(shot) holds: the
    grab sees one frame however slowly it runs on a busy machine."""
    pid = run.program.process.pid

    def probe():
        os.kill(pid, signal.SIGSTOP)
        try:
            e2e.grab(path)
        finally:
            os.kill(pid, signal.SIGCONT)
        shot = e2e.read_shot(path)
        if ready(shot):
            return shot
        time.sleep(0.1)  # a few frames on before the next one
        return None
    return run.wait(what, probe, timeout)


def case_village_tasks(exe, folder):
    """The village level from a fresh profile played through its own interface: the
    tutorial's steps first, each on the one object its arrow points at (a hut on the
    place, the old hut's upgrade, the ruin's repair), then the old hut's second
    upgrade to grade 3. Each task's row is struck as it is met; every row struck,
    the end windows lead to the world map, and the profile on disk holds the
    level's grade and a valid CRC."""
    game.fresh_profile()
    run = start_village(exe, folder)
    m = run.last(r"LevelEntryApp::init: level '%s', index (\d+)" % re.escape(VILLAGE))
    e2e.check(m, "the entry did not name the level's index")
    index = int(m.group(1))
    # Two huts, one of grade 3, the one ruin; none counted before the first order.
    e2e.check([target for _, target in tasks(run)] == [2, 1, 1] and not any(met(run)),
              "the tasks start at %s" % tasks(run))
    level.walk_start_dialog(run)
    level.clear_tooltip(run)
    _, start_shot = run.shot("tasks-start")
    e2e.check(not level.struck_rows(start_shot), "a task is struck before play")
    steps = level.follow_tutorial(run)
    e2e.check(steps == [VILLAGE_PLACE, VILLAGE_HUT, VILLAGE_RUIN],
              "the tutorial's steps: %s" % steps)
    run.wait("the ruin repaired", lambda: met(run)[2], timeout=180)
    run.wait("the repaired storehouse at rest, offering nothing",
             lambda: run.objects()[VILLAGE_RUIN][2:4] == (0, 0), timeout=20)
    run.point_at(*level.NEUTRAL_POINT)
    # The old hut back from its first upgrade beside the new one, below grade 3 (a
    # hut counts no more while it is raised): two rows struck.
    at_rest(run, VILLAGE_HUT, UPGRADE)
    e2e.check(met(run) == [True, False, True], "the tasks after the repair: %s" % tasks(run))
    wait_still_screenshot(run, os.path.join(folder, "repair-struck.png"),
                          lambda shot: level.struck_rows(shot) == [HUTS_ROW, REPAIR_ROW],
                          "the huts' and the repair's rows struck")
    choose(run, VILLAGE_HUT, UPGRADE)
    run.wait("every task met", lambda: all(met(run)), timeout=240)
    run.wait("the hut at grade 3, the level's highest, without an upgrade",
             lambda: not run.objects()[VILLAGE_HUT][2] & UPGRADE, timeout=20)
    run.wait_state(3, timeout=60)
    wait_still_screenshot(run, os.path.join(folder, "tasks-struck.png"),
                          lambda shot: level.struck_rows(shot) == [HUTS_ROW, GRADE_ROW, REPAIR_ROW],
                          "every task row struck")
    # Past the banner and the statistics window's Continue to the world map.
    run.wait("the statistics window done", lambda: level.click_until(run, 6), timeout=120)
    game.wait_screen(run.program, level.WORLD_MAP, timeout=60)
    users = os.path.join(game.profile_folder(), "users", "profile_1.sav")
    run.wait("the profile with the level's grade", lambda: os.path.exists(users) and len(
        game.read(users)) == game.PROFILE_SIZE and
        game.read(users)[level.GRADE_OFFSET + index] in (2, 5), timeout=60)
    data = game.read(users)
    game.profile_check(data)
    e2e.check(all(data[level.GRADE_OFFSET + i] == 0 for i in range(index)),
              "the profile records levels not played: %s" %
              list(data[level.GRADE_OFFSET:level.GRADE_OFFSET + index]))
    print("village: grade %d recorded for level %d" % (data[level.GRADE_OFFSET + index], index))
    e2e.check(not run.program.find_line(r"loadByIterations: "),
              "the level load reported a problem")
    short = run.program.find_line(r"queueAction: .* usable points for .*")
    e2e.check(not short, "an order found too few workers' points: %s" % (short and short.group(0)))
    run.close()


CASES = {
    "place_hut": case_place_hut,
    "ruin_repair": case_ruin_repair,
    "field_problem": case_field_problem,
    "village_level": case_village_level,
    "village_tasks": case_village_tasks,
}

if __name__ == "__main__":
    sys.exit(e2e.main(sys.argv, __doc__, CASES))
