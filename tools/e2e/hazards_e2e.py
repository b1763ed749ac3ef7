#!/usr/bin/python3
"""End-to-end cases of the level's enemies on the test entry's haunted level
(tests/orvu/app/entry/levels/lvl94.xml): ghosts fly in and strike the hut, one
clicked where it hovers loses lives, the statue flashes at a ghost in its square,
and the soldier the script runs reaches his goal and cheers; and the game's own
haunted level ("levels/lvl04.xml") as it starts, then played to its end by
clicks: the upgrades and the new hut ordered, every ghost kicked where it
hovers, against golden images (tools/e2e/golden/hazards) at its checkpoints.

usage: hazards_e2e.py <orvu2level.exe> <case> [<artifact folder>]
Runs inside tools/wine-env, like level_e2e.py, whose run of the test entry and
helpers it uses; it judges by the entry's log lines ("ghost ...", "flash ...",
"soldier ...") and by screenshots.
"""

import os
import re
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))  # tools/
import kavrion_e2e as e2e  # noqa: E402
import level_e2e as level  # noqa: E402
import game_e2e as game  # noqa: E402
from artkit import levelmap  # noqa: E402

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


def ghostly(rgb):
    """A ghost's pale blue or purple, which grass, sand and huts lack."""
    return rgb[2] > 170 and rgb[2] > rgb[1] + 15 and rgb[2] > rgb[0] + 15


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


# --- the haunted level played to its end ---------------------------------------------------

GOLDEN = os.path.join(level.HERE, "golden", "hazards")
GHOSTS = re.compile(r"^orvu2level: ghosts (\d+)$")
# The entry's start of a level, or the world map's.
LEVEL_INDEX = re.compile(r"(?:LevelEntryApp::init: level '.*', index|"
                         r"orvu::WorldMap::startLevel: level) (\d+)(?: starts)?$")
UPGRADE, BUILD_HUT = 8, 512
VILLAGE_STATUE, VILLAGE_HUT, VILLAGE_PLACE = (12, 17), (9, 13), (14, 10)
WATCH = ((17, 9), (18, 10))  # the soldiers' goals by the shore
BUILDINGS = (VILLAGE_STATUE, VILLAGE_HUT, VILLAGE_PLACE)  # what ghosts strike
VILLAGE_FLASH = re.compile(FLASH.pattern.replace("%d,%d" % STATUE, "%d,%d" % VILLAGE_STATUE))
# What the haunted village's player orders, one after the other as each is done:
# the statue and the old hut to their second grade, a hut on the empty place by
# the road, and that to its second grade.
VILLAGE_ORDERS = ((VILLAGE_STATUE, UPGRADE), (VILLAGE_HUT, UPGRADE), (VILLAGE_PLACE, BUILD_HUT),
                  (VILLAGE_PLACE, UPGRADE))


def menu_buttons_since(run, count):
    """{action: (x, y)} of the last menu opened after the first count log lines."""
    buttons = {}
    for line in run.program.diagnostics()[count:]:
        m = level.MENU_BUTTONS.search(line)
        if m:
            buttons = dict((int(a), tuple(int(v) for v in at.split(",")))
                           for a, at in (item.split("@") for item in m.group(3).split()))
    return buttons


def order_action(run, cell, action, aim=level.AIM):
    """The object's action ordered by a click on it, through its ring when one
    opens, and running; aim lifts the click above the object's cell point."""
    x, y = run.objects()[cell][:2]
    label = "%d,%d" % cell
    run.point_at(x, y + aim, lambda: run.hovered() == label)
    count = len(run.program.diagnostics())
    e2e.click(1)

    def running():
        return run.objects().get(cell, (0, 0, 0, 0))[3] == action

    run.wait("the order on %s" % label, lambda: running() or run.menu_open(), timeout=30)
    if not running():
        run.program.wait_line(level.MENU_BUTTONS.pattern, timeout=10)
        buttons = menu_buttons_since(run, count)
        e2e.check(action in buttons, "%s offers %s" % (label, sorted(buttons)))
        run.point_at(*buttons[action])
        e2e.click(1)
    run.wait("%d running on %s" % (action, label), running, timeout=30)


def attackers(run):
    """(index, lives, x, y) of each ghost there is that hovers at its target."""
    # The lines and the count from one reading: a gone ghost's index keeps its last
    # line, which a count read later (after a new ghost came) would bring back.
    last, count = {}, 0
    for line in run.program.diagnostics():
        m = GHOST.match(line)
        if m:
            last[int(m.group(1))] = m
        m = GHOSTS.match(line)
        if m:
            count = int(m.group(1))
    out = []
    for index in range(count):
        m = last.get(index)
        if m and int(m.group(2)) == ATTACKING and int(m.group(3)) > 0 and m.group(6):
            out.append((index, int(m.group(3)), int(m.group(6)), int(m.group(7))))
    return out


def kick(x, y, times=4):
    """Clicks where a ghost hovers, pausing between kicks as a player's hand does."""
    e2e.run_tool(["xdotool", "mousemove", str(x), str(y)], check_rc=True)
    e2e.click(1, count=times, delay_ms=90)


def flashes(run):
    """How many times the village statue's flash has gone on so far."""
    return sum(1 for line in run.program.diagnostics()
               if VILLAGE_FLASH.match(line) and " on " in line)


def statue_flash(run, calm, timeout=6):
    """A screenshot while the statue's bolt shows over the ghost it strikes, more
    pale blue and white there than the calm screenshot has, and the statue as its
    golden image has it; False when none came in time. The bolt flickers for a
    frame or two: the program is held for the grab as soon as its line says on."""
    golden_path = os.path.join(GOLDEN, "lvl04-statue-flash.png")
    update = os.environ.get("ORVU_E2E_UPDATE_GOLDEN")
    golden = None if update else level.read_rgb(golden_path)
    statue = run.objects()[VILLAGE_STATUE][:2]
    statue_box = (statue[0] - 50, statue[1] - 110, statue[0] + 50, statue[1] + 10)
    run.shots += 1
    path = os.path.join(run.folder, "%02d-statue-flash.png" % run.shots)
    seen = flashes(run)
    deadline = time.time() + timeout
    while time.time() < deadline:
        lines = [m for m in (VILLAGE_FLASH.match(line) for line in run.program.diagnostics())
                 if m]
        ons = sum(1 for m in lines if m.group(2))
        if ons == seen or not lines[-1].group(2):
            time.sleep(0.02)
            continue
        seen = ons
        shot = run.program.held_screenshot(path)
        fx, fy = int(lines[-1].group(2)), int(lines[-1].group(3))
        box = (fx - 40, fy - 140, fx + 40, fy + 10)
        if level.count_pixels(shot, box, bolt) <= level.count_pixels(calm, box, bolt) + 12:
            continue
        if golden is not None and level.changed_share(shot, golden, statue_box) > (
                level.SHARE_TOLERANCE):
            continue
        if update:
            os.makedirs(GOLDEN, exist_ok=True)
            shutil.copy(path, golden_path)
        return True
    return False


def level_index(run):
    m = run.last(LEVEL_INDEX.pattern)
    e2e.check(m, "the entry named no level index")
    return int(m.group(1))


def profile_grade(run):
    """Waits for the profile the finished level wrote; its grade of the level."""
    users = os.path.join(game.profile_folder(), "users", "profile_1.sav")
    offset = level.GRADE_OFFSET + level_index(run)
    run.wait("the profile with the level's grade", lambda: os.path.exists(users) and len(
        game.read(users)) == game.PROFILE_SIZE and game.read(users)[offset] in (2, 5), timeout=60)
    data = game.read(users)
    game.profile_check(data)
    return data[offset]


def finish(run):
    """Past the banner and the statistics window to the map (through a chapter's
    closing comic); the profile's record."""
    run.wait_state(5, timeout=120)
    run.wait("the statistics window done", lambda: level.click_until(run, 6), timeout=120)
    game.to_world_map(run.program)
    return profile_grade(run)


def case_haunted_won(exe, folder):
    """The haunted village won by play from its start: the orders one after the
    other, every ghost that hovers at its target kicked until it is gone, the drops
    taken; golden images of the soldiers at their watch, of the first ghost at a
    building and of the statue's bolt; the statistics window, then the profile's
    record of the level."""
    game.fresh_profile()
    run = level.LevelRun(exe, folder, "levels/lvl04.xml")
    run.wait_state(1, timeout=90)
    run.wait("the village", lambda: all(c in run.objects() for c, _ in VILLAGE_ORDERS))
    # The start-up dialog; the tutorial's arrow on the statue, whose upgrade is the
    # first order (everything else waits for it).
    level.walk_start_dialog(run)
    run.wait("the tutorial on the statue",
             lambda: level.tutorial_object(run) == VILLAGE_STATUE, timeout=30)
    orders = list(VILLAGE_ORDERS)
    seen_drops = flashes_seen = 0
    calm = None  # after the first order: the start's banner is as white as a bolt
    shots = {"soldiers": False, "ghost": False, "flash": False}
    started = time.time()

    def ended():
        return (run.state() or 0) >= 3

    while not ended():
        e2e.check(time.time() - started < 240, "the village was not won in four minutes")
        for _, lives, x, y in attackers(run):
            if not shots["ghost"] and calm:
                # The first ghost at a building, before its kicks: the building and
                # its surroundings as the golden image has them (where the ghost
                # hovers and the building's tint under its strikes vary), and the
                # ghost's pale body where it hovers.
                near = min((v[:2] for c, v in run.objects().items() if c in BUILDINGS),
                           key=lambda p: (p[0] - x) ** 2 + (p[1] - y) ** 2)
                body = (x - 30, y - 40, x + 30, y + 40)
                try:
                    run.program.wait_screenshot(
                        os.path.join(run.folder, "ghost-body.png"),
                        lambda shot: level.count_pixels(shot, body, ghostly) >
                        level.count_pixels(calm, body, ghostly) + 20,
                        "the ghost at %d,%d" % (x, y), timeout=5)
                except e2e.Failure:
                    continue  # the statue banished it first; the next one
                level.matches_golden(run, "ghost-at-building", "lvl04-ghost-at-building",
                                     [level.object_box(near, (140, 170))], timeout=20,
                                     folder=GOLDEN)
                shots["ghost"] = True
            kick(x, y, times=min(max(lives // 2, 1), 6))
        if not shots["flash"] and calm and flashes(run) > flashes_seen:
            # The statue strikes again while a ghost stays in its square.
            shots["flash"] = statue_flash(run, calm)
            flashes_seen = flashes(run)
        if not shots["soldiers"] and {(IDLE, WATCH[0]), (IDLE, WATCH[1])} <= set(
                soldier_states_of(run, 0)[-1:] + soldier_states_of(run, 1)[-1:]):
            boxes = []
            for cell in WATCH:
                cx, cy = levelmap_point(cell)
                boxes.append((cx - 50, cy - 100, cx + 50, cy + 20))
            run.point_at(*level.NEUTRAL_POINT)
            level.matches_golden(run, "soldiers-at-watch", "lvl04-soldiers", boxes, timeout=30,
                                 folder=GOLDEN)
            shots["soldiers"] = True
        if orders and run.free_workers() >= 2 and not attackers(run):
            cell, action = orders[0]
            v = run.objects().get(cell)
            if v and not v[4] and v[3] == 0 and v[2] & action:
                try:
                    order_action(run, cell, action)
                    orders.pop(0)
                except e2e.Failure:
                    e2e.key("Escape")  # a ghost or a worker took the click; again later
                if calm is None and len(orders) < len(VILLAGE_ORDERS):
                    level.clear_tooltip(run)
                    time.sleep(1.0)
                    _, calm = run.shot("calm")
        seen_drops = level.take_drops(run, seen_drops)
        run.point_at(*level.NEUTRAL_POINT)
        time.sleep(0.2)
    e2e.check(not orders, "the level ended with orders left: %s" % orders)
    e2e.check(all(shots.values()), "checkpoints not reached: %s" % shots)
    grade = finish(run)
    print("haunted village: won in %.0f s, grade %d" % (time.time() - started, grade))
    e2e.check(not run.program.find_line(r"loadByIterations: "), "the level load reported a problem")
    run.close()


def levelmap_point(cell):
    """The view point of a cell's middle (the camera of these levels does not move)."""
    x, y = levelmap.cell_centre(*cell)
    return int(x), int(y)


CASES = {
    "haunted": case_haunted,
    "haunted_level": case_haunted_level,
    "haunted_won": case_haunted_won,
}

if __name__ == "__main__":
    sys.exit(e2e.main(sys.argv, __doc__, CASES))
