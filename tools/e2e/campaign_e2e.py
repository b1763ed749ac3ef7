#!/usr/bin/python3
"""End-to-end cases of the campaign as a player meets it, each from a profile file
this script writes (the grades that open a point): the game started, the main
menu's play button, the world map, a click on the level's point and the level
played to the statistics window by clicks that give the solver's orders again
(the test entry's solver plays the level alone first, its play script's orders
among its own where it has one); the grade the profile records, and after the
last main level its closing comic and the flag on 1(A). A shot of the world map
after each chapter against its golden image, and ten minutes of the main menu's
village with no line of trouble.

- level_1, level_10, level_20, level_40, level_5a: levels/lvl00, lvl09, lvl19, lvl39
  and lvl44 (5(A), on lvl04's map) from the map, played to their end.
- chapter_1 .. chapter_4: the map after every level of the chapter is done.
- village: the menu with its village stepped ten minutes on.

usage: campaign_e2e.py <orvu2game.exe> <case> [<artifact folder>]
Runs inside tools/wine-env. The map shots run the game itself; the levels and the
village run the test entry beside it (orvu2level.exe "menu": the game's own
screens from the logos on, with the entry's log lines the play functions read).
Golden images live in tools/e2e/golden/campaign/; ORVU_E2E_UPDATE_GOLDEN=1 writes
them from the run instead of comparing (look at them before committing).
"""

import os
import re
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import constructions_e2e as constructions  # noqa: E402
import game_e2e as game  # noqa: E402
import hazards_e2e as hazards  # noqa: E402
import kavrion_e2e as e2e  # noqa: E402
import level_e2e as level  # noqa: E402
import mainmenu_e2e as mainmenu  # noqa: E402
import meta2_e2e as meta2  # noqa: E402
import profile_read  # noqa: E402
import quests_end_e2e as quests_end  # noqa: E402
import quests_staff_e2e as quests_staff  # noqa: E402
import solver_e2e as solver  # noqa: E402
import solver_orders  # noqa: E402

GOLDEN = os.path.join(level.HERE, "golden", "campaign")
COMICS = 7
PLAY_TO_MAP = r"orvu::MainMenu::onEvent: play: to the world map"
MAP_OPEN = re.compile(r"orvu::WorldMap::open: the flag on (-?\d+), hopping to (-?\d+); "
                      r"the view at (-?\d+),(-?\d+)$")
MAP_STARTED = re.compile(r"orvu::WorldMap::startLevel: level (\d+) starts$")
COMIC_PICTURE = re.compile(r"orvu::Comics::showFrame: picture (\d+) of (\d+), '(.*)'$")
SCREEN = re.compile(game.SCREEN + "$")
# The map points these cases click (map pixels, the middle of each marker); an
# alternative stands at its main point shifted by (-26, -30).
MAIN_POINTS = {0: (149, 328), 4: (971, 259), 9: (1667, 226), 19: (211, 891), 39: (1547, 1558)}
ALTERNATIVE_SHIFT = (-26, -30)
# A click aims at the pennant, above and right of the marker's middle.
PENNANT = (8, -20)
FIRST_ALTERNATIVE, LAST_ALTERNATIVE = 40, 79
DEFAULT, BUILD_HUT, REPAIR, UPGRADE, STOP_FIRE = 1, 512, 4, 8, 32
VILLAGE_STEPS = 48  # the village's extra steps a frame
VILLAGE_SECONDS = 600
# Any line of a problem, besides the menu case's own list.
VILLAGE_TROUBLE = r"error|cannot|can't|failed|missing|not found|refused"


def point_of(index):
    if index < FIRST_ALTERNATIVE:
        return MAIN_POINTS[index]
    x, y = MAIN_POINTS[index - FIRST_ALTERNATIVE]
    return x + ALTERNATIVE_SHIFT[0], y + ALTERNATIVE_SHIFT[1]


# --- prepared profiles --------------------------------------------------------------------

def prepare(opened, current=None):
    """A fresh profile whose player has done every level before index opened (0..39)
    within its gold time: those levels' alternatives are open and so is the level
    itself; the current level is the last one done. Every achievement row stands
    at its target, so that no pop-up or honour dialog comes over the map."""
    game.fresh_profile()
    grades = [0] * 80
    for i in range(opened):
        grades[i], grades[FIRST_ALTERNATIVE + i] = 5, 1
    if opened < FIRST_ALTERNATIVE:
        grades[opened] = 1
    meta2.write_profile(meta2.profile_path(), "Tester", grades=grades,
                        current=max(opened - 1, 0) if current is None else current,
                        progress=list(profile_read.ROW_TARGETS))


def stored_grade(index):
    return profile_read.read(meta2.profile_path()).grades[index]


# --- the way in: the menu, the map, the point -------------------------------------------------

def screens(program):
    """The screens changed to so far, in order."""
    return [int(m.group(1)) for m in (SCREEN.search(line) for line in program.diagnostics()) if m]


def menu_to_map(program, folder):
    """The main menu free of windows, its play button, the world map opened: its
    flag and scroll offset."""
    game.wait_screen(program, 2, timeout=60)
    program.wait_screenshot(os.path.join(folder, "menu.png"), game.main_menu, "the main menu",
                            timeout=60)

    def asked():
        return program.find_line(PLAY_TO_MAP)
    program.wait_for("the play button taken",
                     lambda: asked() or game.click_held(*game.MENU_PLAY) or asked(), 30)
    m = program.wait_line(MAP_OPEN.pattern, timeout=60)
    return int(m.group(1)), int(m.group(2)), (int(m.group(3)), int(m.group(4)))


class CampaignRun(level.LevelRun):
    """The test entry from its logos on, read through its log lines."""

    def __init__(self, exe, folder, args=("menu",)):
        self.folder = folder
        entry = os.path.join(os.path.dirname(exe), "orvu2level.exe")
        self.program = e2e.Program(entry, os.path.join(folder, "campaign.log"), list(args))
        self.shots = 0


def start_from_map(exe, folder, index):
    """The level of the index started by clicks on its point: the flag moves there
    and the next click, once it stands, starts the level. The run at its loading."""
    run = CampaignRun(exe, folder)
    _, _, offset = menu_to_map(run.program, folder)
    x, y = point_of(index)
    x, y = x - offset[0] + PENNANT[0], y - offset[1] + PENNANT[1]
    e2e.check(0 <= x < 1366 and 0 <= y < 768, "point %d is off the screen at %d,%d" % (index, x, y))

    def started():
        return run.last(MAP_STARTED.pattern)

    def clicked():
        if started():
            return True
        run.point_at(x, y)
        meta2.press(x, y)
        # A hop takes a second; a click on the standing flag's point starts.
        try:
            run.wait("level %d started" % index, started, timeout=1.5)
        except e2e.Failure:
            pass
        return started()
    run.wait("level %d started from its point" % index, clicked, timeout=60)
    m = started()
    e2e.check(int(m.group(1)) == index, "the map started %s" % m.group(0))
    run.map_lines = len(run.program.diagnostics())
    game.wait_screen(run.program, level.LEVEL_SCREEN, timeout=120)
    return run


def through_to_map(run):
    """After the statistics window: the world map again, through a chapter's closing
    comic (its pictures let go with Enter). The comic's pictures."""
    def back():
        later = screens_since(run)
        if level.WORLD_MAP in later:
            return True
        if later and later[-1] == COMICS:
            e2e.key("Return")
            time.sleep(0.5)
        return False
    run.wait("the world map after the level", back, timeout=120)
    return [m.groups() for m in (COMIC_PICTURE.search(line)
                                 for line in run.program.diagnostics()[run.map_lines:]) if m]


def screens_since(run):
    return [int(m.group(1)) for m in (SCREEN.search(line)
                                      for line in run.program.diagnostics()[run.map_lines:]) if m]


def finish(run, index):
    """The statistics window left, the world map back; the grade the profile records."""
    run.wait_state(3, timeout=120)
    run.wait("the statistics window done", lambda: level.click_until(run, 6), timeout=120)
    pictures = through_to_map(run)
    run.wait("the profile with the level's grade",
             lambda: os.path.exists(meta2.profile_path()) and stored_grade(index) in (2, 5),
             timeout=60)
    return stored_grade(index), pictures


def walk_opening_dialog(run, wait=5):
    """The level's opening dialog walked with Enter when one shows within a few
    seconds of its start; its line keys."""
    def shown():
        return any(level.DIALOG.search(line) for line in run.program.diagnostics()[run.map_lines:])
    try:
        run.wait("an opening dialog", shown, timeout=wait)
    except e2e.Failure:
        return []
    return level.walk_dialog(run.program, level.closed_dialogs(run.program))


# --- playing by orders ----------------------------------------------------------------------

def play_by_orders(run, choose, timeout=300, until=None):
    """The level to its end: every ghost that strikes kicked, the drops taken, and on
    each object at rest the action choose(cell, actions) names ordered (an order
    that does not take is tried again, three times at most). A choice with a
    look(objects) hears of each round's listing first, and one with
    taken(cell, action, ok) of how each order it named went. until() ends it
    sooner."""
    seen, failures, deadline = 0, {}, time.time() + timeout
    look, taken = getattr(choose, "look", None), getattr(choose, "taken", None)
    while (run.state() or 0) < 3 and not (until and until()):
        e2e.check(time.time() < deadline, "the level was not won; tasks %s" %
                  constructions.tasks(run))
        for _, lives, x, y in hazards.attackers(run):
            hazards.kick(x, y, times=min(max(lives // 2, 1), 6))
        seen = level.take_drops(run, seen)
        if look:
            look(run.objects())
        for cell, v in sorted(run.objects().items()):
            if (run.state() or 0) >= 3 or hazards.attackers(run) or run.free_workers() < 1:
                break
            if v[3] or v[4]:
                continue  # busy: asked nothing
            action = choose(cell, v[2])
            if not action:
                continue
            if failures.get((cell, action), 0) >= 3:
                if taken:
                    taken(cell, action, False)  # given up: the choice hears so
                continue
            ok = quests_end.order(run, cell, action)
            if not ok:
                failures[(cell, action)] = failures.get((cell, action), 0) + 1
            if taken:
                taken(cell, action, ok)
        run.point_at(*level.NEUTRAL_POINT)
        time.sleep(0.3)


class Replay:
    """The solver's orders on a level (the test entry's own play of it, through the
    level screen), given again as clicks in their sequence: the next one's action
    on its object once that object is at rest and offers it. One whose object has
    gone is passed, and so is one its object has not offered in PATIENCE looks at
    it at rest (this play's timing is not the solver's). An order that did not
    take is tried again, REFUSALS times at most (play_by_orders asks no more), then
    passed. Once every order is given, fallback chooses (or nothing).
    While hold(cell, action, goes) says so (goes: the orders given on that cell so
    far) the next order waits, and that wait is no look."""

    PATIENCE = 40
    REFUSALS = 3

    def __init__(self, orders, fallback=None, hold=None):
        self.orders = [(o.cell, o.action) for o in orders]
        self.next, self.looks, self.refusals, self.passed, self.goes = 0, 0, 0, [], {}
        self.fallback, self.hold = fallback, hold

    def done(self):
        return self.next >= len(self.orders)

    def _pass(self):
        self.passed.append(self.orders[self.next])
        self.next, self.looks, self.refusals = self.next + 1, 0, 0

    def look(self, objects):
        while not self.done() and self.orders[self.next][0] not in objects:
            self._pass()

    def __call__(self, cell, actions):
        if self.done():
            return self.fallback(cell, actions) if self.fallback else None
        head, action = self.orders[self.next]
        if cell != head or (self.hold and self.hold(cell, action, self.goes.get(cell, 0))):
            return None
        if not actions & action:
            self.looks += 1
            if self.looks >= self.PATIENCE:
                self._pass()
            return None
        return action

    def taken(self, cell, action, ok):
        if self.done() or self.orders[self.next] != (cell, action):
            return
        if not ok:
            self.refusals += 1
            if self.refusals >= self.REFUSALS:
                self._pass()
            return
        self.next, self.looks, self.refusals = self.next + 1, 0, 0
        self.goes[cell] = self.goes.get(cell, 0) + 1


def solver_orders_of(exe, folder, index):
    """The orders the test entry's solver gives on the level of the index, played
    alone from its loading (a play script's first, where the level has one), its
    tasks met."""
    entry = os.path.join(os.path.dirname(exe), "orvu2level.exe")
    code, _, lines = solver.run_solver(entry, folder, ["levels/lvl%02d.xml" % index], timeout=240)
    e2e.check(code == 0, "the solver's run ended with code %d" % code)
    result = solver_orders.results(lines).get(index)
    e2e.check(result is not None and result.met == result.tasks,
              "the solver did not win level %d: %s" % (index, result))
    orders = solver_orders.orders(lines).get(index, [])
    e2e.check(orders, "the solver gave no order on level %d" % index)
    print("level %d: %d orders of the solver to replay" % (index, len(orders)))
    return orders


def check_replayed(replay, index):
    """The replay gave the solver's orders: most of them (the level may end before
    its last few, as this play's timing is not the solver's)."""
    given = replay.next - len(replay.passed)
    e2e.check(given * 2 >= len(replay.orders), "level %d: %d of the solver's %d orders given"
              % (index, given, len(replay.orders)))
    print("level %d: %d of the solver's %d orders replayed, %d passed" %
          (index, given, len(replay.orders), len(replay.passed)))


def first_offered(preferred):
    """A choice of the first action of preferred the object offers."""
    def choose(_, actions):
        return next((a for a in preferred if actions & a), None)
    return choose


def offered_ever(run, cell, action):
    """Whether any object listing so far showed the cell's object offering the action."""
    for line in run.lines():
        m = level.OBJECT.match(line)
        if m and (int(m.group(1)), int(m.group(2))) == cell and int(m.group(5)) & action:
            return True
    return False


def flag_red(p):
    return p[0] > 150 and p[1] < 90 and p[2] < 90


def check_grade(grade, index):
    e2e.check(grade in (2, 5), "the profile records grade %d for level %d" % (grade, index))
    print("level %d: grade %d in the profile" % (index, grade))


# --- the levels -----------------------------------------------------------------------------

class ArrowWatch(threading.Thread):
    """Beside the play: a screenshot with the tutorial's arrow over the dry tree as
    soon as the entry says it points there (the play itself takes no shots)."""

    def __init__(self, level_run):
        super().__init__(daemon=True)
        self.level_run, self.failure, self.done = level_run, None, False

    def run(self):
        try:
            m = self.level_run.program.wait_line(
                r"orvu2level: tutorial object %d,%d at (-?\d+),(-?\d+)$" % level.DRY_TREE,
                timeout=180)
            level.check_pointer_shown(self.level_run, "tutorial-tree", int(m.group(1)),
                                      int(m.group(2)))
            self.done = True
        except e2e.Failure as failure:
            self.failure = failure

    def result(self):
        self.join(timeout=60)
        if self.failure:
            raise self.failure
        e2e.check(self.done, "no screenshot showed the tutorial's arrow")


def case_level_1(exe, folder):
    """The first level from its open point, the solver's orders replayed, with the
    tutorial's arrow over the dry tree, then over its drop, and gone."""
    orders = solver_orders_of(exe, folder, 0)
    prepare(0)
    run = start_from_map(exe, folder, 0)
    watch = ArrowWatch(run)
    watch.start()
    run.wait_state(1, timeout=90)
    walk_opening_dialog(run)
    replay = Replay(orders, first_offered((DEFAULT,)))
    play_by_orders(run, replay)
    watch.result()
    aims = [m.group(1).split()[0] for m in (level.TUTORIAL.search(line) for line in
                                            run.program.diagnostics()[run.map_lines:]) if m]
    e2e.check(aims[:1] == ["object"] and "drop" in aims and aims[-1] == "gone",
              "the tutorial's arrow went %s, not from the tree to its drop and away" % aims)
    check_replayed(replay, 0)
    grade, _ = finish(run, 0)
    check_grade(grade, 0)
    level.check_loaded_whole(run.program)
    run.close()


BURNING_HUT = (20, 16)


def case_level_10(exe, folder):
    """The burning hut's level, the solver's orders replayed (its play script's among
    them): the prayer, the fire put out (the hut offered its
    stop-fire order and offers none at the end), the hut rebuilt, the rocks cleared."""
    orders = solver_orders_of(exe, folder, 9)
    prepare(9)
    run = start_from_map(exe, folder, 9)
    run.wait_state(1, timeout=90)
    walk_opening_dialog(run)
    replay = Replay(orders, first_offered((DEFAULT, REPAIR, STOP_FIRE)))
    play_by_orders(run, replay)
    e2e.check(all(constructions.met(run)), "tasks %s" % constructions.tasks(run))
    check_replayed(replay, 9)
    e2e.check(offered_ever(run, BURNING_HUT, STOP_FIRE), "the hut never burned")
    hut = run.objects().get(BURNING_HUT)
    e2e.check(hut and not hut[2] & STOP_FIRE, "the hut still burns: %s" % (hut,))
    run.shot("hut-saved")
    grade, _ = finish(run, 9)
    check_grade(grade, 9)
    level.check_loaded_whole(run.program, textures=False)
    run.close()


def case_level_20(exe, folder):
    """The doors level, the solver's orders replayed: the columns' balls, the doors
    open against their golden image (each rock heap held at two goes until then, so
    that the level does not end first), then the rest."""
    orders = solver_orders_of(exe, folder, 19)
    prepare(19)
    run = start_from_map(exe, folder, 19)
    run.wait_state(1, timeout=90)
    walk_opening_dialog(run)

    def balls_set():
        return quests_end.task_met(run, quests_end.BALLS_TASK)

    def hold(cell, action, goes):
        heap = run.objects().get(cell, (0, 0, 0))[2] == DEFAULT and action == DEFAULT
        return heap and goes >= 2 and not balls_set()
    replay = Replay(orders, lambda cell, actions: (quests_end.heap_or_default(actions) or
                                                   (None,))[0], hold)
    play_by_orders(run, replay, until=balls_set)
    quests_end.check_doors_open(run)
    play_by_orders(run, replay)
    check_replayed(replay, 19)
    grade, _ = finish(run, 19)
    check_grade(grade, 19)
    level.check_loaded_whole(run.program, textures=False)
    run.close()


def case_level_40(exe, folder):
    """The cave of the Miru, the solver's orders given again (the cave's repair, the
    wizard's five deals): the staff charged, the swarm gone; then the closing comic
    and the map with the flag on 1(A) (index 40, over point 1) and 40(A) open."""
    orders = solver_orders_of(exe, folder, 39)
    prepare(39)
    run = start_from_map(exe, folder, 39)
    grade = quests_staff.play_staff(run, [(o.cell, o.action) for o in orders])
    check_grade(grade, 39)
    pictures = through_to_map(run)
    e2e.check(pictures, "no closing comic after the last main level")
    print("closing comic: %s" % ", ".join("%s/%s %s" % p for p in pictures))
    opened = [m for m in (MAP_OPEN.search(line) for line in
                          run.program.diagnostics()[run.map_lines:]) if m]
    e2e.check(opened and opened[-1].group(1, 2) == ("40", "40"),
              "the map after the comic: %s" % (opened and opened[-1].group(0)))
    run.program.wait_screenshot(os.path.join(folder, "map-again.png"), map_shown,
                                "the map faded in", timeout=60)
    time.sleep(1.0)
    shot = run.program.held_screenshot(os.path.join(folder, "flag-on-1A.png"))
    x, y = point_of(0)
    x, y = x - int(opened[-1].group(3)), y - int(opened[-1].group(4))
    flag = level.count_pixels(shot, (x - 30, y - 90, x + 40, y + 20), flag_red)
    e2e.check(flag > 40, "no red flag over point 1 (%d red pixels)" % flag)
    # 40(A) opens with 40, unless its level file is not packed yet.
    packed = os.path.exists(os.path.join(os.path.dirname(exe), "..", "content-generated", "data",
                                         "levels", "lvl%02d.xml" % LAST_ALTERNATIVE))
    if packed:
        run.wait("40(A) open in the profile", lambda: stored_grade(LAST_ALTERNATIVE) == 1,
                 timeout=30)
    else:
        e2e.check(stored_grade(LAST_ALTERNATIVE) == 0, "40(A) opened without its level file")
    level.check_loaded_whole(run.program)
    run.close()


GHOST_TASK = 0


def case_level_5a(exe, folder):
    """5(A), the haunted village the other way round, the solver's orders replayed:
    the ghosts kicked until the six are gone, the statue to its second grade, huts on
    the places."""
    orders = solver_orders_of(exe, folder, 44)
    prepare(5)
    run = start_from_map(exe, folder, 44)
    run.wait_state(1, timeout=90)
    walk_opening_dialog(run)
    statue = (12, 17)
    upgraded = []

    def choose(cell, actions):
        if cell == statue and actions & UPGRADE and not upgraded:
            upgraded.append(cell)
            return UPGRADE
        return next((a for a in (BUILD_HUT, DEFAULT, REPAIR) if actions & a), None)
    replay = Replay(orders, choose)
    play_by_orders(run, replay)
    e2e.check(constructions.met(run)[GHOST_TASK], "tasks %s" % constructions.tasks(run))
    check_replayed(replay, 44)
    grade, _ = finish(run, 44)
    check_grade(grade, 44)
    level.check_loaded_whole(run.program, textures=False)
    run.close()


# --- the map after each chapter -------------------------------------------------------------

class GameRun:
    """The game itself, with what level.matches_golden asks of a run."""

    def __init__(self, exe, folder):
        self.folder, self.shots = folder, 0
        self.program = e2e.Program(exe, os.path.join(folder, "game.log"))

    def shot(self, name):
        self.shots += 1
        path = os.path.join(self.folder, "%02d-%s.png" % (self.shots, name))
        return path, self.program.held_screenshot(path)


def map_shown(shot):
    """The map's picture over the screen, no longer black from the fade."""
    return game.mostly(shot, game.dark, game.GRID) < len(game.GRID) // 8


def chapter_map(chapter):
    """The chapter's ten main levels done and the next open: the map as the player
    finds it then, its progress overlays turned at the chapter's key levels. After
    the last chapter the flag stands on 40(A), over point 40, where the chapter's
    region is in view (1(A), where it goes first, stands over point 1)."""
    def case(exe, folder):
        flag = LAST_ALTERNATIVE if chapter == 4 else 10 * chapter
        prepare(10 * chapter, current=flag if chapter == 4 else None)
        run = GameRun(exe, folder)
        at, _, _ = menu_to_map(run.program, folder)
        e2e.check(at == flag, "the flag stands on %d, not %d" % (at, flag))
        run.program.wait_screenshot(os.path.join(folder, "map-shown.png"), map_shown,
                                    "the map faded in", timeout=60)
        time.sleep(1.0)  # the fade's end
        level.matches_golden(run, "map", "chapter%d-map" % chapter, [(0, 0, 1366, 768)],
                             folder=GOLDEN)
        code = game.close(run.program)
        e2e.check(code == 0, "exit code %d" % code)
    return case


# --- the main menu's village ------------------------------------------------------------------

def case_village(exe, folder):
    """Ten minutes of the village's own time behind the menu (the entry gives it
    more steps a frame): its units still at work at the end, no line of trouble."""
    run = CampaignRun(exe, folder, ["menu", "--village-steps", str(VILLAGE_STEPS)])
    game.wait_screen(run.program, 2, timeout=60)
    run.program.wait_screenshot(os.path.join(folder, "menu.png"), game.main_menu,
                                "the main menu", timeout=60)
    first = e2e.screenshot(os.path.join(folder, "1-village.png"))
    run.program.wait_line(r"^orvu2level: village %d s$" % VILLAGE_SECONDS, timeout=240)
    second = e2e.screenshot(os.path.join(folder, "2-village-later.png"))
    moved = mainmenu.changed(first, second, mainmenu.VILLAGE)
    e2e.check(moved > 150, "the village stood still: %d points changed" % moved)
    lines = run.program.diagnostics()
    # From the menu on: the start's own report of the missing sound card comes before.
    menu = next(i for i, line in enumerate(lines) if SCREEN.search(line) and
                SCREEN.search(line).group(1) == "2")
    trouble = [line for line in lines[menu:] if re.search(mainmenu.TROUBLE, line) or
               re.search(VILLAGE_TROUBLE, line, re.IGNORECASE)]
    e2e.check(not trouble, "the log: %s" % trouble[:5])
    code = game.close(run.program)
    e2e.check(code == 0, "exit code %d" % code)


CASES = {
    "level_1": case_level_1,
    "level_10": case_level_10,
    "level_20": case_level_20,
    "level_40": case_level_40,
    "level_5a": case_level_5a,
    "chapter_1": chapter_map(1),
    "chapter_2": chapter_map(2),
    "chapter_3": chapter_map(3),
    "chapter_4": chapter_map(4),
    "village": case_village,
}

if __name__ == "__main__":
    sys.exit(e2e.main(sys.argv, __doc__, CASES))
