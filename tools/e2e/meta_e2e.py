#!/usr/bin/python3
"""End-to-end cases of the meta screens through the test entry (orvu2level.exe): the
new-achievement pop-up on the world map after the first level (the entry plays it to
its end); the credits (the entry opens them at once): page 1 over its background, a
click hurries it, Escape goes to the main menu; the intro comics (the entry plays it
at once): each picture fades in with its band and caption, Enter skips it, the world
map follows.

usage: meta_e2e.py <orvu2level.exe> <case> [<artifact folder>]
Runs inside tools/wine-env. Exit code 0 when the case holds; the reason otherwise.
"""

import os
import re
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kavrion_e2e as e2e  # noqa: E402
import game_e2e as game  # noqa: E402
import level_e2e as level  # noqa: E402

SHOWN = r"orvu::AchievementPopups::show: achievement (\d+) in slot (\d+)"
# Slot 0 when fully in, on the 1366 x 768 view: the plank 372 x 106 centred at the
# top from y 75; the label's ribbon across its top right, its ring round the icon
# at its left, the title on the dark plank below the ribbon.
PLANK = (497, 75, 869, 181)
# A grid over the ribbon and one over the plank under it; the texts cover a part
# of each.
RIBBON = [(x, y) for x in range(590, 850, 4) for y in range(96, 124, 3)]
PLANK_FOOT = [(x, y) for x in range(600, 850, 4) for y in range(128, 170, 3)]
# Above slot 0's place, where the plank passes as it slides up and out.
TOP_STRIP = [(x, y) for x in range(600, 850, 4) for y in range(16, 70, 3)]
ICON_MIDDLE = (497 + 10 + 42, 75 + 10 + 42)


def ribbon(p):
    return 100 < p[0] < 170 and p[1] < 75 and p[2] < 60


def plank(p):
    """The plank's dark wood, not the chart's dark greens."""
    return abs(p[0] - 70) < 14 and abs(p[1] - 42) < 12 and abs(p[2] - 20) < 12


def parchment(p):
    return min(p) > 150 and p[0] >= p[2]


def share(shot, points, test):
    return sum(1 for x, y in points if test(e2e.pixel(shot, x, y))) / len(points)


def popup_in(shot):
    return share(shot, RIBBON, ribbon) > 0.5 and share(shot, PLANK_FOOT, plank) > 0.6


def still_shots(run, folder, name, ready, what, timeout, pause=0.05):
    """Screenshots with the game held still for each grab, a few frames apart, until
    ready(shot): a grab can take longer than the pop-up's slide."""
    deadline = time.monotonic() + timeout
    n = 0
    while time.monotonic() < deadline:
        path = os.path.join(folder, "%s-%02d.png" % (name, n))
        os.kill(run.process.pid, signal.SIGSTOP)
        try:
            shot = e2e.screenshot(path)
        finally:
            os.kill(run.process.pid, signal.SIGCONT)
        if ready(shot):
            return path, shot
        n += 1
        time.sleep(pause)
    raise e2e.Failure("timed out after %s s waiting for %s" % (timeout, what))


def case_popup_after_first_level(exe, folder):
    """Back on the world map from the first level, the first achievement completes:
    its pop-up slides in at the top middle (plank, ribbon, the icon in its ring) and
    leaves again after its 4.3 s."""
    game.fresh_profile()
    run = level.LevelRun(exe, folder, "levels/lvl00.xml")
    level.play(run, checkpoints=False)
    e2e.run_tool(["xdotool", "mousemove", "683", "600"], check_rc=True)
    game.wait_screen(run.program, level.WORLD_MAP, timeout=60)
    shown = run.program.wait_line(SHOWN, timeout=30, interval=0.02)
    e2e.check(shown.groups() == ("0", "0"), "the first pop-up: %s" % shown.group(0))
    # The game's clock runs slower than the wall's under Wine: the slide's 0.4 s may
    # take a few seconds here.
    path, shot = still_shots(run.program, folder, "popup", popup_in, "the pop-up slid in", 60)
    e2e.check(parchment(e2e.pixel(shot, *ICON_MIDDLE)),
              "%s: no icon in the ring: %s" % (os.path.basename(path),
                                               e2e.pixel(shot, *ICON_MIDDLE)))
    # 4.3 s of the game's time after it showed, slot 0 is free again.
    still_shots(run.program, folder, "gone",
                lambda s: share(s, RIBBON, ribbon) < 0.2 and share(s, TOP_STRIP, plank) < 0.1,
                "the pop-up gone again", 180, pause=1.0)
    shows = [re.search(SHOWN, line).groups() for line in run.program.diagnostics()
             if re.search(SHOWN, line)]
    e2e.check(len({row for row, _ in shows}) == len(shows), "an achievement shown twice: %s" % shows)
    run.close()


CREDITS = 6
COMICS = 7
MAIN_MENU = 2
PAGE = r"orvu::CreditsScreen::nextPage: page (\d+) in (one column|two columns)"
HURRIED = r"orvu::CreditsScreen::update: page (\d+) hurried from ([\d.]+) s to ([\d.]+) s"
PICTURE = r"orvu::Comics::showFrame: picture (\d+) of (\d+), '([^']*)'"
# The credits' panel behind the columns and its gold headers (design area = view).
PANEL_POINTS = [(x, y) for x in range(340, 1030, 23) for y in range(160, 720, 23)]
# The comics' band across the bottom, over the picture (its colour at 224 of 255).
BAND_POINTS = [(x, y) for x in range(0, 1366, 37) for y in (628, 640, 752, 758)]
CAPTION_POINTS = [(x, y) for x in range(5, 1361, 5) for y in range(640, 750, 3)]


def panel(p):
    return max(p) < 70


def gold(p):
    return p[0] > 200 and 130 < p[1] < 210 and p[2] < 80


def white(p):
    return min(p) > 200


def band(p):
    return abs(p[0] - 50) < 18 and abs(p[1] - 34) < 16 and abs(p[2] - 22) < 16


def lines(run, pattern):
    return [re.search(pattern, line).groups() for line in run.diagnostics() if re.search(pattern, line)]


def case_credits(exe, folder):
    """The credits from the start: page 1 in two columns over the dark panel with
    gold headers; a click while it shows hurries it to its last second; page 2
    follows; Escape goes back to the main menu."""
    game.fresh_profile()
    run = e2e.Program(exe, os.path.join(folder, "credits.log"), ["credits"])
    game.wait_screen(run, CREDITS, timeout=60)
    e2e.run_tool(["xdotool", "mousemove", "683", "400"], check_rc=True)
    page = run.wait_line(PAGE, timeout=30)
    e2e.check(page.groups() == ("1", "two columns"), "the first page: %s" % page.group(0))
    still_shots(run, folder, "page1",
                lambda s: share(s, PANEL_POINTS, panel) > 0.5 and
                share(s, PANEL_POINTS, gold) > 0.005, "page 1's gold headers on the panel", 60)
    e2e.run_tool(["xdotool", "mousedown", "1"], check_rc=True)
    time.sleep(0.15)
    e2e.run_tool(["xdotool", "mouseup", "1"], check_rc=True)
    hurried = run.wait_line(HURRIED, timeout=30)
    e2e.check(hurried.group(1) == "1" and float(hurried.group(3)) <= 1.0,
              "the click: %s" % hurried.group(0))
    second = run.wait_line(r"orvu::CreditsScreen::nextPage: page 2 ", timeout=60)
    e2e.check(second is not None, "no page 2")
    e2e.key("Escape")
    game.wait_screen(run, MAIN_MENU, timeout=60)
    run.kill()


def case_intro_comics(exe, folder):
    """The intro from the start: its three pictures each fade in under the band with
    the caption, Enter lets each go, and the world map follows the last."""
    game.fresh_profile()
    run = e2e.Program(exe, os.path.join(folder, "comics.log"), ["comics/lvl00.xml"])
    game.wait_screen(run, COMICS, timeout=60)
    e2e.run_tool(["xdotool", "mousemove", "683", "300"], check_rc=True)
    for n in (1, 2, 3):
        run.wait_for("picture %d" % n, lambda: len(lines(run, PICTURE)) >= n, 30)
        shown = lines(run, PICTURE)[n - 1]
        e2e.check(shown == (str(n), "3", "lvl00_%d" % n), "picture %d: %s" % (n, shown))
        still_shots(run, folder, "picture%d" % n,
                    lambda s: share(s, BAND_POINTS, band) > 0.6 and share(s, CAPTION_POINTS, white) > 0.01,
                    "picture %d under its band and caption" % n, 60)
        e2e.key("Return")
    game.wait_screen(run, level.WORLD_MAP, timeout=60)
    e2e.check(len(lines(run, PICTURE)) == 3, "pictures: %s" % lines(run, PICTURE))
    run.kill()


CASES = {
    "popup_after_first_level": case_popup_after_first_level,
    "credits": case_credits,
    "intro_comics": case_intro_comics,
}

if __name__ == "__main__":
    sys.exit(e2e.main(sys.argv, __doc__, CASES))
