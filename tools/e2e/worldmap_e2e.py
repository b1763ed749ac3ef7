#!/usr/bin/python3
"""End-to-end cases of the world map, reached by playing the first level to its
end from the test entry (orvu2level.exe).

usage: worldmap_e2e.py <orvu2level.exe> <case> [<artifact folder>]
Runs inside tools/wine-env. Exit code 0 when the case holds; the reason otherwise.
"""

import glob
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kavrion_e2e as e2e  # noqa: E402
import dialog_e2e as dialog  # noqa: E402
import game_e2e as game  # noqa: E402
import level_e2e as level  # noqa: E402
import profile_read  # noqa: E402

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


def first_level_to_map(exe, folder):
    """A fresh profile's first level played to its end from the test entry, which
    lands on the map: the flag on point 0 hopping to point 1, the chart in its
    top-left corner. The run."""
    game.fresh_profile()
    run = level.LevelRun(exe, folder, "levels/lvl00.xml")
    level.play(run, checkpoints=False)
    # The pointer in the middle, clear of the edges that scroll the chart.
    e2e.run_tool(["xdotool", "mousemove", "683", "384"], check_rc=True)
    game.wait_screen(run.program, level.WORLD_MAP, timeout=60)
    m = run.program.wait_line(OPENED, timeout=30)
    e2e.check(m.groups() == ("0", "1", "0", "0"),
              "the flag and view after the first level: %s" % (m.groups(),))
    return run


def case_after_first_level(exe, folder):
    """Back from the first level: the chart in its top-left corner with level 0's
    marker and its pennant; level 1 opens and the flag hops to it; a drag scrolls the
    chart away and back; a double click on the flag's point starts level 1."""
    run = first_level_to_map(exe, folder)
    walk_honour_dialog(run)  # the map takes no pointer while a line shows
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


# --- the map's tutorial, its menu button, the profile across a restart ----------------

# Level 0's grade completes the first achievement on the map, whose pop-up starts
# the honour dialog; its second line aims the arrow at the achievements button.
HONOUR_LINES = ("map01_02_dlg01_podha_lim_normal", "map01_02_dlg02_podha_lim_normal")
ARROW_AT = (1366 - 320, 150)
# The arrow's picture stands within its length of the point it aims at; aimed up
# and right (5/4 pi), it lies below and left of it.
ARROW_BOX = (ARROW_AT[0] - 110, ARROW_AT[1] - 110, ARROW_AT[0] + 110, ARROW_AT[1] + 110)
BELOW_LEFT = (ARROW_AT[0] - 110, ARROW_AT[1], ARROW_AT[0], ARROW_AT[1] + 110)
MENU_BUTTON = (1271, 46)  # the top-right window's first button
MAIN_MENU = 2
ALTERNATIVE_OF_FIRST = 40
RESULT = (r"orvu2level: result grade (\d+) score (-?\d+) booster ([01]) counters"
          r"((?: -?\d+){%d})$" % (len(profile_read.COUNTERS) - 1))
SCREEN_LINE = r"orvu::GameApp::changeScreen: screen %d$"


def line_keys(run):
    return [key for kind, key in level.dialog_events(run.program) if kind == "showLine"]


def arrow_pixels(shot):
    return count(shot, ARROW_BOX, level.gold)


def box_with_text(shot):
    return (dialog.parchment_pixels(shot, dialog.MAP_RISE) > 2000 and
            dialog.text_pixels(shot, dialog.MAP_RISE) > 1200)


def press_until(run, what, done, attempts=20):
    """Enter, again after a pause while it had no effect (a line takes a press only
    once its box is ready), until done()."""
    for _ in range(attempts):
        if done():
            return
        e2e.key("Return")
        try:
            run.program.wait_for(what, done, timeout=1.5)
            return
        except e2e.Failure:
            if run.program.process.poll() is not None:
                raise
    raise e2e.Failure("%d presses of Enter did not bring %s" % (attempts, what))


def case_honour_tutorial(exe, folder):
    """The first visit of the map after the first level: the honour dialog's first
    line in its box with no arrow, its second line with the tutorial arrow at the
    achievements button, then box and arrow gone, and the dialog not started again
    while its pop-up may still show."""
    run = first_level_to_map(exe, folder)
    run.program.wait_line(r"DialogSystemPresenter::showLine: %s$" % HONOUR_LINES[0], timeout=60)
    e2e.check(level.tutorial_state(run) in (None, ("gone", None, None)),
              "the arrow aimed before the second line: %s" % (level.tutorial_state(run),))
    first = run.program.wait_held_screenshot(os.path.join(folder, "1-first-line.png"),
                                             box_with_text, "the honour dialog's first line")
    plain = arrow_pixels(first)
    e2e.check(line_keys(run)[-1] == HONOUR_LINES[0], "the dialog moved on: %s" % line_keys(run))
    shown = len(line_keys(run))
    press_until(run, "the second line", lambda: len(line_keys(run)) > shown)
    e2e.check(line_keys(run)[shown:] == [HONOUR_LINES[1]],
              "after the first line: %s" % line_keys(run)[shown:])
    run.program.wait_line(r"orvu2level: tutorial point at %d,%d$" % ARROW_AT, timeout=30)
    aimed = run.program.wait_held_screenshot(
        os.path.join(folder, "2-arrow.png"),
        lambda shot: box_with_text(shot) and arrow_pixels(shot) > plain + 60,
        "the second line with the arrow at %d,%d" % ARROW_AT)
    below_left = count(aimed, BELOW_LEFT, level.gold) - count(first, BELOW_LEFT, level.gold)
    e2e.check(below_left > (arrow_pixels(aimed) - plain) * 2 // 3,
              "the arrow does not come from below left: %d of its %d pixels there" %
              (below_left, arrow_pixels(aimed) - plain))
    closes = level.closed_dialogs(run.program)
    press_until(run, "the dialog closed", lambda: level.closed_dialogs(run.program) > closes)
    run.program.wait_for("the arrow gone",
                         lambda: level.tutorial_state(run) == ("gone", None, None), 30)
    run.program.wait_held_screenshot(
        os.path.join(folder, "3-gone.png"),
        lambda shot: dialog.parchment_pixels(shot, dialog.MAP_RISE) < 200 and
        arrow_pixels(shot) < plain + 20,
        "the box and the arrow gone")
    e2e.check(line_keys(run).count(HONOUR_LINES[0]) == 1,
              "the honour dialog started again: %s" % line_keys(run))
    run.close()


def walk_honour_dialog(run):
    """The honour dialog walked with Enter until the arrow it aims is gone."""
    run.program.wait_line(r"DialogSystemPresenter::showLine: %s$" % HONOUR_LINES[0], timeout=60)
    keys = level.walk_dialog(run.program, level.closed_dialogs(run.program))
    e2e.check(keys == list(HONOUR_LINES), "the honour dialog showed %s" % keys)
    run.program.wait_for("the arrow gone",
                         lambda: level.tutorial_state(run) == ("gone", None, None), 30)


def menu_entries(run):
    return len([1 for line in run.program.diagnostics() if re.search(SCREEN_LINE % MAIN_MENU, line)])


def case_menu_button(exe, folder):
    """The map's menu button leads to the main menu."""
    run = first_level_to_map(exe, folder)
    walk_honour_dialog(run)
    run.program.wait_held_screenshot(os.path.join(folder, "1-map.png"), chart_shown, "the chart")
    before = menu_entries(run)
    e2e.point_until_seen(run.program, MENU_BUTTON[0], MENU_BUTTON[1],
                         lambda: run.pointer() == MENU_BUTTON)
    # A press and a release in one frame do not click: a frame apart.
    e2e.mouse_down(1)
    time.sleep(0.1)
    e2e.mouse_up(1)
    run.program.wait_for("the main menu entered", lambda: menu_entries(run) > before, 30)
    run.program.wait_held_screenshot(os.path.join(folder, "2-main-menu.png"),
                                     lambda shot: game.main_menu(shot) and not chart_shown(shot),
                                     "the main menu in place of the chart")
    code = game.close(run.program)
    e2e.check(code == 0, "exit code %d" % code)


def level_files():
    return len(glob.glob(os.path.join(level.ROOT, "content", "levels", "lvl*.map")))


def level_result(run):
    m = run.program.find_line(RESULT)
    e2e.check(m, "the entry logged no result record")
    counters = [int(v) for v in m.group(4).split()]
    return int(m.group(1)), int(m.group(2)), m.group(3) == "1", counters


def check_first_level_recorded(stored, result):
    """What the profile holds after the first level and the map's first visit, by the
    level's own result record."""
    grade, score, booster, counters = result
    e2e.check(grade in (2, 5), "the level's grade is %d" % grade)
    expected_grades = {0: grade, 1: 1}
    if level_files() > ALTERNATIVE_OF_FIRST:
        expected_grades[ALTERNATIVE_OF_FIRST] = 1  # opened only with its level file
    grades = {i: g for i, g in enumerate(stored.grades) if g}
    e2e.check(grades == expected_grades, "grades %s, not %s" % (grades, expected_grades))
    e2e.check(stored.current_level == 0, "the current level is %d" % stored.current_level)
    e2e.check(stored.done(0), "row 0 is not done: %s" % stored.describe())
    scores = [stored.progress[r] for r in profile_read.SCORE_ROWS]
    expected = [profile_read.score_row_progress(score, r) for r in profile_read.SCORE_ROWS]
    e2e.check(scores == expected, "score rows %s for the score %d, not %s" %
              (scores, score, expected))
    added = dict(zip(profile_read.COUNTERS, [score] + counters))
    added = {k: max(v, 0) for k, v in added.items()}
    e2e.check(stored.statistics == added, "statistics %s, the level's %s" %
              (stored.statistics, added))
    e2e.check(stored.no_booster_levels == ([] if booster else [0]),
              "levels without a booster: %s (booster %d)" % (stored.no_booster_levels, booster))
    e2e.check(stored.reserved == b"\0\0", "the reserved bytes are %r" % stored.reserved)


def case_profile_restart(exe, folder):
    """After the first level and the map's first visit, the profile file read by the
    independent reader: level 0's grade, levels 1 and 40 open, the current level, row
    0 done, the score rows and statistics by the level's result record. The game
    started again keeps the file as it was, byte for byte."""
    run = first_level_to_map(exe, folder)
    result = level_result(run)
    users = os.path.join(game.profile_folder(), "users", "profile_1.sav")

    def honoured():
        data = game.read(users) if os.path.exists(users) else b""
        return len(data) == game.PROFILE_SIZE and profile_read.parse(data).done(0)
    run.program.wait_for("row 0 done in the profile", honoured, 60)
    walk_honour_dialog(run)
    code = game.close(run.program)
    e2e.check(code == 0, "exit code %d" % code)
    kept = game.read(users)
    stored = profile_read.parse(kept)
    print("profile after the first level: %s" % stored.describe())
    check_first_level_recorded(stored, result)
    # Started again: the menu loads the user and writes nothing back.
    product = os.path.join(os.path.dirname(exe), "orvu2game.exe")
    again = e2e.Program(product, os.path.join(folder, "again.log"))
    game.wait_screen(again, MAIN_MENU, timeout=90)
    again.wait_held_screenshot(os.path.join(folder, "again-menu.png"), game.main_menu,
                               "the main menu after the restart")
    e2e.check(not again.find_line(r"removed the damaged profile"), "the profile was refused")
    e2e.check(game.read(users) == kept, "the profile changed in the menu after the restart")
    code = game.close(again)
    e2e.check(code == 0, "exit code %d after the restart" % code)
    e2e.check(game.read(users) == kept, "the profile changed over the restart")
    check_first_level_recorded(profile_read.read(users), result)


CASES = {
    "after_first_level": case_after_first_level,
    "honour_tutorial": case_honour_tutorial,
    "menu_button": case_menu_button,
    "profile_restart": case_profile_restart,
}

if __name__ == "__main__":
    sys.exit(e2e.main(sys.argv, __doc__, CASES))
