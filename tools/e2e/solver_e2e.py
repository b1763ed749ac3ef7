#!/usr/bin/python3
"""End-to-end cases of the solver in the test entry (orvu2level --solve): the
solver plays through the game's own level screen with a fake mouse.

usage: solver_e2e.py <orvu2level.exe> <case> [<artifact folder>]
Runs inside tools/wine-env. Cases:
  first_level  the first level (its tutorial's locks and dialog lines) played to
               its end: state 6, every task met, gold, the orders logged;
  campaign     every level of the game in one process, started from the world map
               as a new player and on from it: each level to state 6 with its
               tasks met and a grade line, no line of trouble in the game's
               log, the private bytes after the last level within FIRST_BOUND
               of the first level's and within MEMORY_BOUND of the middle figure
               of the run's first half, and the textures the game holds on the
               map after the last level no more than after the first (each
               logged after every level). It runs on the stub video driver: a
               real device's driver keeps the code it compiles for each new way
               of drawing, which says nothing of the game. The levels with a
               play script beside their maps have the solver give its orders
               first.
The table of the run (level, the solver's game time, play time, gold time, grade)
goes to levels.txt in the artifact folder.
"""

import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kavrion_e2e as e2e  # noqa: E402
import level_e2e as level  # noqa: E402
import solver_orders  # noqa: E402

CAMPAIGN = re.compile(r"LevelEntryApp::init: the campaign, (\d+) levels$")
MEMORY_BOUND = 0.05  # growth allowed over the run's second half
FIRST_BOUND = 0.05  # and from the first level's figure to the last one's
# A line of trouble from the game: a level that loads or plays with one fails.
TROUBLE = re.compile(r"error|cannot|can't|failed|missing|not found|refused", re.IGNORECASE)
# But for the sound device's: a machine with no sound card runs on the silent driver.
NO_SOUND_CARD = re.compile(r"^kavrion::sound::(DriverDSound8Win32|createDriver): ")
GOLD = 5


def scripts_folder(exe):
    """The play scripts the content build wrote beside the program's folder."""
    return level.wine_path(os.path.join(os.path.dirname(os.path.abspath(exe)), os.pardir,
                                        "content-generated", "play"))


def table(results, left):
    rows = ["level  file               solver s  used s  play s  gold s  grade  tasks"
            "  wall s  with map and load s"]
    for index in sorted(set(results) | set(left)):
        r = results.get(index)
        if r:
            rows.append("%5d  %-17s  %8.1f  %6.1f  %6d  %6d  %5d  %3d/%d  %6.1f  %6.1f" %
                        (index, r.file, r.game, r.used, r.play, r.gold, r.grade, r.met, r.tasks,
                         r.wall, r.whole))
        else:
            rows.append("%5d  %s" % (index, left[index]))
    return "\n".join(rows) + "\n"


def judge_levels(results, indexes):
    for index in indexes:
        r = results.get(index)
        e2e.check(r is not None, "level %d has no result line" % index)
        e2e.check(r.tasks > 0 and r.met == r.tasks, "level %d: %d of %d tasks met" %
                  (index, r.met, r.tasks))
        e2e.check(r.grade == GOLD, "level %d: grade %d after %.0f s (gold within %d s)" %
                  (index, r.grade, r.used, r.gold))


def run_solver(exe, folder, args, timeout):
    program = e2e.Program(exe, os.path.join(folder, "solver.log"),
                          args + ["--solve", "--scripts", scripts_folder(exe)])
    started = time.monotonic()
    code = program.wait_exit(timeout=timeout)
    wall = time.monotonic() - started
    lines = program.diagnostics()
    return code, wall, lines


def case_first_level(exe, folder):
    code, wall, lines = run_solver(exe, folder, ["levels/lvl00.xml"], timeout=120)
    results = solver_orders.results(lines)
    with open(os.path.join(folder, "levels.txt"), "w") as f:
        f.write(table(results, {}) + "wall %.0f s\n" % wall)
    e2e.check(code == 0, "the entry ended with code %d" % code)
    judge_levels(results, [0])
    e2e.check(solver_orders.orders(lines).get(0), "no order logged")


def case_campaign(exe, folder):
    code, wall, lines = run_solver(exe, folder, ["campaign", "--video", "stub"], timeout=1500)
    results = solver_orders.results(lines)
    left = solver_orders.left(lines)
    memory = solver_orders.memory(lines)
    with open(os.path.join(folder, "levels.txt"), "w") as f:
        f.write(table(results, left))
        for index, bytes_ in memory:
            f.write("private bytes %d after level %d\n" % (bytes_, index))
        for index, count, bytes_ in solver_orders.textures(lines):
            f.write("textures %d of %d bytes after level %d\n" % (count, bytes_, index))
        f.write("wall %.0f s\n" % wall)
    count = next((int(m.group(1)) for m in (CAMPAIGN.search(line) for line in lines) if m), 0)
    e2e.check(count > 0, "the campaign did not start")
    e2e.check(code == 0, "the entry ended with code %d" % code)
    stuck = [index for index, why in left.items() if why == "stuck"]
    e2e.check(not stuck, "the solver did not finish levels %s" % stuck)
    judge_levels(results, range(count))
    trouble = [line for line in lines if TROUBLE.search(line) and not NO_SOUND_CARD.match(line)]
    e2e.check(not trouble, "the game's log has %d lines of trouble: %s" % (len(trouble), trouble[:5]))
    e2e.check(solver_orders.campaign_done(lines) == len(results), "no campaign end line")
    e2e.check(len(memory) >= 2, "no private bytes after the first and the last level")
    # A leak grows on: the last level's figure against the first one's and the middle
    # one of the run's first half (a heap may take a step up once).
    settled = sorted(bytes_ for _, bytes_ in memory[:max(1, len(memory) // 2)])
    middle, last = settled[len(settled) // 2], memory[-1][1]
    e2e.check(last <= middle * (1 + MEMORY_BOUND),
              "private bytes grew from %d (the first half's middle) to %d (%.1f %%)" %
              (middle, last, 100.0 * (last - middle) / middle))
    first = memory[0][1]
    e2e.check(last <= first * (1 + FIRST_BOUND),
              "private bytes grew from %d after the first level to %d (%.1f %%)" %
              (first, last, 100.0 * (last - first) / first))
    # The stub device holds no pixels: a level that kept its textures shows here.
    textures = solver_orders.textures(lines)
    e2e.check(len(textures) >= 2, "no textures after the first and the last level")
    (_, first_count, first_bytes), (_, last_count, last_bytes) = textures[0], textures[-1]
    e2e.check(last_count <= first_count and last_bytes <= first_bytes,
              "the map holds %d textures of %d bytes after the last level, %d of %d after the "
              "first" % (last_count, last_bytes, first_count, first_bytes))
    print("private bytes: %.1f MB after the first level, %.1f MB after the last (%+.1f %%), "
          "the first half's middle %.1f MB; textures on the map %d of %.1f MB after the first, "
          "%d of %.1f MB after the last" % (first / 1e6, last / 1e6,
                                            100.0 * (last - first) / first, middle / 1e6,
                                            first_count, first_bytes / 1e6, last_count,
                                            last_bytes / 1e6))


CASES = {
    "first_level": case_first_level,
    "campaign": case_campaign,
}

if __name__ == "__main__":
    sys.exit(e2e.main(sys.argv, __doc__, CASES))
