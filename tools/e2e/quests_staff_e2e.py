#!/usr/bin/python3
"""End-to-end case of the cave of the Miru (levels/lvl39.xml) from the test entry
and a fresh profile: the opening line walked, the cave sealed with stones, the
ghosts kicked where they strike the hut, the wizard's deals clicked one after the
other until the staff is full, its beam over the swarm against a golden image,
the swarm dissolved; the statistics window leads to the world map and the profile
on disk records the level's grade.

usage: quests_staff_e2e.py <orvu2level.exe> <case> [<artifact folder>]
Runs inside tools/wine-env, like level_e2e.py, whose run of the test entry and
helpers it uses; it judges by the entry's log lines and by screenshots.
"""

import os
import re
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))  # tools/
import constructions_e2e as constructions  # noqa: E402
import game_e2e as game  # noqa: E402
import hazards_e2e as hazards  # noqa: E402
import kavrion_e2e as e2e  # noqa: E402
import level_e2e as level  # noqa: E402

LEVEL = "levels/lvl39.xml"
CAVE = (13, 10)
WIZARD = (10, 17)
STAFF = (11, 17)
SWARM = (10, 11)
DEFAULT, REPAIR = 1, 4
FULL = 10
MANA, PRICE = 5, 2  # the resource kind of mana; what a deal costs and charges
STAFF_LINE = re.compile(r"^orvu2level: staff %d,%d charge (\d+) beam (on|off)"
                        r"(?: at (-?\d+),(-?\d+))?$" % STAFF)
GOLDEN = level.GOLDEN


def staff_lines(run):
    return [m for m in (STAFF_LINE.match(line) for line in run.program.diagnostics()) if m]


def charge(run):
    lines = staff_lines(run)
    return int(lines[-1].group(1)) if lines else 0


def light(rgb):
    """The beam's white core: over grass only a few flowers are as white."""
    return min(rgb) > 235


def dusky(rgb):
    """The swarm's dusky violet, which grass, the cave's stone and the pale ghosts lack."""
    return rgb[2] > rgb[1] + 40 and rgb[1] < 130


def kick_attackers(run):
    for _, lives, x, y in hazards.attackers(run):
        hazards.kick(x, y, times=min(max(lives // 2, 1), 6))


def offers_deal(run):
    wizard = run.objects().get(WIZARD)
    return bool(wizard) and bool(wizard[2] & DEFAULT) and not wizard[3] and not wizard[4]


def beam_shot(run, calm, staff, timeout=30):
    """A held screenshot while the beam shines, its white light over the beam's
    box (above and right of the tip the entry logs, or of the staff's point)
    well beyond the calm screenshot's and the staff as the golden image has it;
    with ORVU_E2E_UPDATE_GOLDEN the first such screenshot becomes the golden
    image. The beam shines for a second: the caller starts this before it does,
    and every grab holds the program."""
    golden_path = os.path.join(GOLDEN, "staff_beam.png")
    update = os.environ.get("ORVU_E2E_UPDATE_GOLDEN")
    golden = None if update else level.read_rgb(golden_path)
    run.shots += 1
    path = os.path.join(run.folder, "%02d-staff-beam.png" % run.shots)
    staff_box = (staff[0] - 50, staff[1] - 190, staff[0] + 80, staff[1] + 20)
    deadline = time.time() + timeout
    best, calm_light = None, None
    while time.time() < deadline:
        # One reading of the log for both questions: a line written between two
        # readings would look like a beam that went out unseen.
        lines = staff_lines(run)
        m = lines[-1] if lines and lines[-1].group(2) == "on" else None
        if not m:
            shone = any(line.group(2) == "on" for line in lines)
            e2e.check(not shone, "the beam went out before a screenshot showed it (most white "
                      "pixels %s, calm %s)" % (best, calm_light))
            time.sleep(0.02)
            continue
        origin = (int(m.group(3)), int(m.group(4))) if m.group(3) else (staff[0] + 55,
                                                                          staff[1] - 168)
        # The beam rises to the upper right of the staff's tip.
        beam_box = (origin[0] - 40, origin[1] - 260, origin[0] + 200, origin[1] + 40)
        calm_light = level.count_pixels(calm, beam_box, light)
        shot = run.program.held_screenshot(path)
        shone = level.count_pixels(shot, beam_box, light)
        best = max(best or 0, shone)
        if shone <= calm_light + 60:
            continue
        if golden is not None and level.changed_share(shot, golden, staff_box) > (
                level.SHARE_TOLERANCE):
            continue
        if update:
            os.makedirs(GOLDEN, exist_ok=True)
            shutil.copy(path, golden_path)
        return path
    raise e2e.Failure("no screenshot of the beam in %d s (most white pixels %s, calm %s)" %
                      (timeout, best, calm_light))


def case_staff(exe, folder):
    game.fresh_profile()
    run = level.LevelRun(exe, folder, LEVEL)
    grade = play_staff(run)
    e2e.check(grade == 5, "the profile records grade %d, not the gold grade" % grade)
    level.check_loaded_whole(run.program)
    run.close()


def play_staff(run, orders=None):
    """The cave level from its loading to the statistics window closed (the world
    map's way in starts it too); the grade the profile records. Its orders: the
    cave's repair, then the wizard's deals one by one, each once the staff took the
    last one's charge; orders ((cell, action) pairs, the solver's) must be those."""
    planned = [(CAVE, REPAIR)] + [(WIZARD, DEFAULT)] * (FULL // PRICE)
    if orders is not None:
        e2e.check(orders[:1] == [(CAVE, REPAIR)] and all(o == (WIZARD, DEFAULT) for o in orders[1:]),
                  "the orders to give are not the cave's repair and the wizard's deals: %s" % orders)
        planned = list(orders)
    folder = run.folder
    dialogs_before = level.closed_dialogs(run.program)
    run.wait_state(1, timeout=90)
    run.wait("the cave, the wizard, the staff and the swarm",
             lambda: {CAVE, WIZARD, STAFF, SWARM} <= set(run.objects()))
    e2e.check(charge(run) == 0, "the staff starts charged")
    # The opening line names the cave and the staff; the arrow points at the cave.
    keys = level.walk_dialog(run.program, dialogs_before)
    e2e.check(keys == ["lvl39_start01_leader"], "the opening dialog was %s" % keys)
    run.wait("the arrow at the cave", lambda: run.last(level.TUTORIAL.pattern) and
             run.last(level.TUTORIAL.pattern).group(1) == "object %d,%d" % CAVE, timeout=20)

    hazards.order_action(run, *planned[0])
    started = time.time()
    deals = 0
    calm, beamed = None, None
    while charge(run) < FULL:
        e2e.check(time.time() - started < 120, "the staff was not charged in two minutes "
                  "(%d deals, charge %d)" % (deals, charge(run)))
        kick_attackers(run)
        if offers_deal(run) and (run.stock().get(MANA, 0) >= PRICE):
            if charge(run) == FULL - PRICE and calm is None:
                # Before the last deal: the staff at rest, its beam's box as it is calm.
                # The wizard's tooltip would lie over the swarm: hidden, and its fade
                # out over on a slow machine.
                level.clear_tooltip(run)
                time.sleep(1.0)
                calm = run.program.held_screenshot(os.path.join(folder, "staff-calm.png"))
            before = charge(run)
            hazards.order_action(run, WIZARD, DEFAULT)
            deals += 1
            if before == FULL - PRICE:
                # The last deal: the pointer away and the shot waiting before the staff
                # takes its charge, as its beam shines a second only.
                run.point_at(*level.NEUTRAL_POINT)
                beamed = beam_shot(run, calm, run.objects()[STAFF][:2])
                break
            # The deal worked: the staff takes its charge before the wizard offers again.
            while charge(run) == before:
                e2e.check(time.time() - started < 120, "deal %d gave no charge" % deals)
                kick_attackers(run)
                time.sleep(0.1)
        time.sleep(0.1)
    e2e.check(deals == len(planned) - 1, "the staff took %d deals to charge, not %d" %
              (deals, len(planned) - 1))
    e2e.check(beamed, "no shot of the beam after the last deal")
    # The staff full, the wizard and the staff are scenery and offer nothing more.
    run.wait("the wizard done", lambda: run.objects().get(WIZARD, (0, 0, 1))[2] == 0, timeout=20)
    # Two seconds past the beam the staff's task is met; the swarm has faded away.
    run.wait("the staff's task met", lambda: constructions.met(run)[1], timeout=30)
    swarm = run.objects()[SWARM][:2]
    swarm_box = (swarm[0] - 70, swarm[1] - 80, swarm[0] + 70, swarm[1] + 20)
    level.clear_tooltip(run)
    # A worker in violet walking by shows dusky pixels too: the box is judged in
    # the first screenshot that has the fade, over a few seconds.
    before = level.count_pixels(calm, swarm_box, dusky)
    e2e.check(before > 40, "the swarm showed %d dusky pixels before the beam" % before)
    after = [None]

    def faded(shot):
        after[0] = level.count_pixels(shot, swarm_box, dusky)
        return after[0] * 4 < before
    try:
        run.program.wait_held_screenshot(os.path.join(folder, "swarm-gone.png"), faded,
                                         "the swarm faded", timeout=20)
    except e2e.Failure:
        raise e2e.Failure("the swarm did not fade: %d dusky pixels before the beam, %s after"
                          % (before, after[0]))

    while not all(constructions.met(run)):
        e2e.check(time.time() - started < 180, "the tasks were not met: %s" %
                  constructions.tasks(run))
        kick_attackers(run)
        time.sleep(0.1)
    return hazards.finish(run)


CASES = {
    "staff": case_staff,
}

if __name__ == "__main__":
    sys.exit(e2e.main(sys.argv, __doc__, CASES))
