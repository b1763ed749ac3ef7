#!/usr/bin/python3
"""End-to-end cases of three quest levels played to their end from the level test
entry and a fresh profile, by clicks on the objects and the pointer over the drops:
the exchangers' level ("levels/lvl06.xml": the lamp man's lamp lit, the giant's
bridge laid, both chests opened), the doors level ("levels/lvl19.xml": the rocks
cleared, the four columns given their balls, the doors open) and the blown door's
level ("levels/lvl29.xml": the storehouse rebuilt, the script's blast, the palms and
rocks cleared). What each quest shows is matched against golden images; the end
windows lead to the world map and the profile on disk records the level's grade.

usage: quests_end_e2e.py <orvu2level.exe> <case> [<artifact folder>]
Runs inside tools/wine-env, like level_e2e.py, whose run of the test entry and
helpers it uses; it judges by the entry's log lines and by screenshots.
"""

import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))  # tools/
import constructions_e2e as constructions  # noqa: E402
import game_e2e as game  # noqa: E402
import hazards_e2e as hazards  # noqa: E402
import kavrion_e2e as e2e  # noqa: E402
import level_e2e as level  # noqa: E402
from artkit import levelmap  # noqa: E402

DEFAULT, REPAIR = 1, 4

EXCHANGERS = "levels/lvl06.xml"
LAMP_MAN, GIANT, CHEST, GOLD_CHEST = (15, 11), (10, 8), (11, 10), (20, 11)
GIANTS_TASK, LAMP_TASK = 1, 2  # after the chests

DOORS = "levels/lvl19.xml"
COLUMNS = [(6, 11), (21, 11), (9, 14), (18, 14)]
DOORS_CELL = (13, 8)
BALLS_TASK = 0

BLOWN_DOOR = "levels/lvl29.xml"
STOREHOUSE, GATE = (14, 16), (19, 11)
RUINS_TASK = 0  # the storehouse rebuilt, the gate blown


def start(exe, folder, name):
    """A fresh profile and the level's run at its first order; its index among the
    level files there are."""
    game.fresh_profile()
    run = level.LevelRun(exe, folder, name)
    run.wait_state(1, timeout=90)
    m = run.last(r"LevelEntryApp::init: level '%s', index (\d+)" % re.escape(name))
    e2e.check(m, "the entry did not name the level's index")
    return run, int(m.group(1))


def order(run, cell, action):
    """The action ordered by a click on the object, through its ring when one opens:
    the object busy with it (queued for the workers); False when the click met a
    worker or a drop in the way or the object is gone (an open ring is closed)."""
    def busy():
        return run.objects().get(cell, (0, 0, 0, 0, 0))[4] == 1
    try:
        x, y = run.objects()[cell][:2]
        label = "%d,%d" % cell
        run.point_at(x, y + level.AIM, lambda: run.hovered() == label)
        count = len(run.program.diagnostics())
        e2e.click(1)
        run.wait("the order on %s" % label, lambda: busy() or run.menu_open(), timeout=20)
        if not busy():
            run.program.wait_line(level.MENU_BUTTONS.pattern, timeout=10)
            buttons = hazards.menu_buttons_since(run, count)
            e2e.check(action in buttons, "%s offers %s" % (label, sorted(buttons)))
            run.point_at(*buttons[action])
            e2e.click(1)
            run.wait("%s busy with %d" % (label, action), busy, timeout=20)
        return True
    except (e2e.Failure, KeyError):
        if run.menu_open():
            run.point_at(*level.NEUTRAL_POINT)
            e2e.click(1)
        return False


def play_out(run, wanted, until=None, timeout=240):
    """Orders what wanted(cell, actions) names (the action and the workers it takes,
    or None) on every object at rest, the level queueing them for its workers, and
    takes the drops as they land, until until() holds (by default: every task met)."""
    until = until or (lambda: all(constructions.met(run)))
    seen, deadline = 0, time.time() + timeout
    while not until():
        e2e.check(time.time() < deadline, "the level stalled; tasks %s" % constructions.tasks(run))
        seen = level.take_drops(run, seen)
        for cell, v in sorted(run.objects().items()):
            want = wanted(cell, v[2])
            if want and not v[3] and not v[4] and run.free_workers() >= want[1]:
                order(run, cell, want[0])
        run.point_at(*level.NEUTRAL_POINT)
        time.sleep(0.3)


def settled(run, box, label):
    """Waits until two screenshots a moment apart show the box alike: what moves in
    it (an animation, drops flying off) has come to rest."""
    path = os.path.join(run.folder, label + "-settling.png")
    last = [e2e.screenshot(path)]

    def still():
        time.sleep(0.5)
        shot = e2e.screenshot(path)
        same = level.changed_pixels(shot, last[0], box) == 0
        last[0] = shot
        return same
    run.wait("the %s at rest" % label, still, timeout=30)


def take_every_drop(run):
    """The pointer over every drop that landed so far; their flights leave the view."""
    level.take_drops(run, 0)
    run.point_at(*level.NEUTRAL_POINT)


def task_met(run, number):
    return constructions.met(run)[number]


def to_the_end(run, index):
    """Every task met: the banner and the end windows, then the world map (through a
    chapter's closing comic, its pictures let go with Enter); the profile holds the
    level's grade."""
    run.wait_state(3, timeout=60)
    run.wait("the statistics window done", lambda: level.click_until(run, 6), timeout=120)
    game.to_world_map(run.program)
    users = os.path.join(game.profile_folder(), "users", "profile_1.sav")
    run.wait("the profile with the level's grade", lambda: os.path.exists(users) and len(
        game.read(users)) == game.PROFILE_SIZE and
        game.read(users)[level.GRADE_OFFSET + index] in (2, 5), timeout=60)
    game.profile_check(game.read(users))
    level.check_loaded_whole(run.program, textures=False)
    run.close()


def heap_or_default(actions):
    """Rock heaps and palms: their default action; a heap takes two workers."""
    return (DEFAULT, 2) if actions == DEFAULT else None


def short_of_the_end(wanted):
    """wanted, with each rock heap given two of its three goes: the heaps keep the
    level from its end while a quest's checkpoint is taken, and the workers are
    busy meanwhile. (A go whose click missed counts too: fewer goes, never more.)"""
    goes = {}

    def limited(cell, actions):
        want = wanted(cell, actions)
        if want and want[1] == 2:
            if goes.get(cell, 0) >= 2:
                return None
            goes[cell] = goes.get(cell, 0) + 1
        return want
    return limited


# --- the exchangers' level ------------------------------------------------------------------

def case_exchangers_end(exe, folder):
    """The lamp man paid: his task is met once his lamp burns, and the eastern fog
    draws back from the gold chest; the giant paid: his task met with his bridge
    laid, he offers nothing more and his planks lie where he stood; then both
    chests opened."""
    run, index = start(exe, folder, EXCHANGERS)
    run.wait("the lamp man, the giant and the chests",
             lambda: {LAMP_MAN, GIANT, CHEST, GOLD_CHEST} <= set(run.objects()))
    e2e.check(not run.objects()[GOLD_CHEST][2], "the gold chest is offered inside the fog")
    lamp = run.objects()[LAMP_MAN][:2]
    giant = run.objects()[GIANT][:2]
    first = {LAMP_MAN: (DEFAULT, 1), GIANT: (DEFAULT, 2)}
    play_out(run, lambda cell, actions: first.get(cell) if actions & DEFAULT else None,
             lambda: task_met(run, GIANTS_TASK) and task_met(run, LAMP_TASK))
    run.wait("the gold chest out of the fog", lambda: run.objects()[GOLD_CHEST][2] & DEFAULT,
             timeout=30)
    e2e.check(not run.objects()[GIANT][2], "the giant offers his bridge again")
    take_every_drop(run)
    level.clear_tooltip(run)
    # The lamp man with his lamp alight and its flare beside him; the flare's glow
    # breathes, so the screen is taken again until it matches.
    x, y = lamp
    level.matches_golden(run, "lamp-light", "quests_end_lamp_light",
                         [(x - 60, y - 150, x + 110, y + 60)])
    # The giant gone and his planks laid down over the next two cells towards the
    # village; the box waits out his fade.
    x, y = giant
    bridge = (x - 110, y - 50, x + 70, y + 100)
    settled(run, bridge, "giant-bridge")
    level.matches_golden(run, "giant-bridge", "quests_end_giant_bridge", [bridge])
    chests = {CHEST: (DEFAULT, 1), GOLD_CHEST: (DEFAULT, 1)}
    play_out(run, lambda cell, actions: chests.get(cell) if actions & DEFAULT else None)
    to_the_end(run, index)


# --- the doors level --------------------------------------------------------------------------

def doors_box():
    """The doors between their pillars, above their cell's corner."""
    x, y = levelmap.cell_corner(*DOORS_CELL)
    x, y = int(x) - 60, int(y) - 10
    return (x - 60, y - 130, x + 80, y)


def case_doors_end(exe, folder):
    """The four columns given their balls by clicks on their repair buttons while
    the rock heaps are broken up; the doors stand open once the fourth ball is set;
    then the heaps' last goes."""
    run, index = start(exe, folder, DOORS)
    play_doors(run)
    to_the_end(run, index)


def play_doors(run):
    """The doors level from its first order to every task met (the world map's way
    in starts it too)."""
    run.wait("the four columns", lambda: all(c in run.objects() for c in COLUMNS))
    for cell in COLUMNS:
        e2e.check(run.objects()[cell][2] & REPAIR, "the column at %d,%d offers no ball" % cell)

    def balls(cell, actions):
        if cell in COLUMNS:
            return (REPAIR, 1) if actions & REPAIR else None
        return heap_or_default(actions)
    play_out(run, short_of_the_end(balls), lambda: task_met(run, BALLS_TASK))
    check_doors_open(run)
    play_out(run, lambda cell, actions: heap_or_default(actions))


def check_doors_open(run):
    """Once the four balls are set: the doors at rest, open, against their golden."""
    take_every_drop(run)
    level.clear_tooltip(run)
    settled(run, doors_box(), "doors")
    level.matches_golden(run, "doors-open", "quests_end_doors_open", [doors_box()])


# --- the blown door's level -------------------------------------------------------------------

def case_blown_door_end(exe, folder):
    """The storehouse rebuilt first, the palms and rocks worked meanwhile: the script
    sets the charge and blows the gate open (the gate itself is never ordered); then
    the heaps' last goes."""
    run, index = start(exe, folder, BLOWN_DOOR)
    run.wait("the storehouse and the gate",
             lambda: STOREHOUSE in run.objects() and GATE in run.objects())
    x, y = run.objects()[GATE][:2]
    run.wait("the storehouse's repair ordered", lambda: order(run, STOREHOUSE, REPAIR), timeout=60)

    def rest(cell, actions):
        return None if cell == GATE else heap_or_default(actions)
    meanwhile = short_of_the_end(rest)
    play_out(run, meanwhile, lambda: not run.objects()[GATE][2] & DEFAULT)  # the charge set
    play_out(run, meanwhile, lambda: task_met(run, RUINS_TASK))  # and blown
    time.sleep(2.5)  # the shake runs out and the camera is handed back
    level.clear_tooltip(run)
    level.matches_golden(run, "blown-gate", "quests_end_blown_gate",
                         [(x - 60, y - 130, x + 60, y + 10)])
    play_out(run, rest)
    to_the_end(run, index)


CASES = {
    "exchangers_end": case_exchangers_end,
    "doors_end": case_doors_end,
    "blown_door_end": case_blown_door_end,
}

if __name__ == "__main__":
    sys.exit(e2e.main(sys.argv, __doc__, CASES))
