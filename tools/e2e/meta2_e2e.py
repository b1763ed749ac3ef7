#!/usr/bin/python3
"""End-to-end cases of the achievements and artefacts screens through the test
entry (orvu2level.exe "map": the world map at once), each from a profile file this
script writes as the profile's documented layout gives it (profile_read.py reads
the same layout back):

- achievements_screen: a profile with a total score of 45000 (row 1 done, row 2 at
  15000 of 30000); the map's achievements button opens the screen in two columns
  with row 2's icon half filled, the wheel moves the list, Escape returns to the map.
- artefacts_wear: a profile with level 1 open; the entry gives it the reed amulet
  (artefact 4) as a level's stock would ("--gain 4"): the map's badge shows 1, the
  artefacts screen shows the amulet in its slot, a click wears it, back on the map
  the badge is gone and the profile on disk has the amulet in its body slot.

usage: meta2_e2e.py <orvu2level.exe> <case> [<artifact folder>]
Runs inside tools/wine-env. Exit code 0 when the case holds; the reason otherwise.
"""

import os
import re
import struct
import sys
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kavrion_e2e as e2e  # noqa: E402
import game_e2e as game  # noqa: E402
import level_e2e as level  # noqa: E402
import profile_read  # noqa: E402
import worldmap_e2e as worldmap  # noqa: E402

ACHIEVEMENTS, ARTEFACTS = 4, 5
SCREEN_LINE = r"orvu::GameApp::changeScreen: screen %d$"
REFRESHED = r"orvu::AchievementsWindow::refresh: (\d+) rows in (one column|two columns), back to (.*)$"
WHEEL = r"orvu::AchievementsWindow::update: the wheel moves the list to ([\d.]+)$"
WORN = r"orvu::ArtefactsWindow::onEvent: artefact (\d+) worn in body slot (\d+)$"
GAINED = r"LevelEntryApp::gain: artefact (\d+) gained$"
# The map's buttons on the 1366 x 768 view (content/ui/map_interface.xml), 170 x 52.
ACHIEVEMENTS_BUTTON = (986 + 40 + 85, 98 + 26)
ARTEFACTS_BUTTON = (160 + 85, 98 + 26)
# The badge over the artefacts button's top right: its red disc.
BADGE_BOX = (160 + 170 - 40, 98 - 20, 160 + 170 + 20, 98 + 20)
# Row 2 in two columns at the list's top: k = 2, the left column's second line.
ROW2 = (392, 95 + 150)
ICON = (ROW2[0] + 9, ROW2[1] + 7, ROW2[0] + 9 + 113, ROW2[1] + 7 + 113)
# The artefacts screen (content/ui/artefactswindow.xml), the design area = the view.
REED_SLOT = (544 + 1 * 136 + 64, 150 + 0 * 136 + 64)  # artefact 4: column 1, row 0
NECK_SLOT = (392 + 64, 110 + 64)
BACK_BUTTON = (874 + 70, 714 + 20)
REED_AMULET = 4


def write_profile(path, name, grades=(), current=0, owned=(), equipped=(), progress=None,
                  total_score=0):
    """A valid profile file of the documented layout: the name, volumes, flags, the
    current level, 80 grades, the owned and equipped bits, the achievement block and
    the CRC-32 of the rest."""
    units = name.encode("utf-16-le")[:2 * (profile_read.NAME_UNITS - 1)]
    head = units.ljust(2 * profile_read.NAME_UNITS, b"\0")
    head += struct.pack("<HHBB", int(0.45 * 65535), int(0.75 * 65535), 2, current)
    head += bytes(list(grades) + [0] * (profile_read.LEVELS - len(grades)))
    head += struct.pack("<II", sum(1 << a for a in owned), sum(1 << a for a in equipped))
    rows = list(progress or []) + [0] * (profile_read.ROWS - len(progress or []))
    block = struct.pack("<%di" % profile_read.ROWS, *rows)
    statistics = struct.pack("<i", total_score).ljust(profile_read.STATISTICS_SIZE, b"\0")
    data = head + block + statistics
    data += struct.pack("<I", zlib.crc32(data))
    e2e.check(len(data) == game.PROFILE_SIZE, "the written profile has %d bytes" % len(data))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def profile_path():
    return os.path.join(game.profile_folder(), "users", "profile_1.sav")


def screen_count(run, screen):
    return len([1 for line in run.program.diagnostics() if re.search(SCREEN_LINE % screen, line)])


def press(x, y):
    """A press and a release a frame apart at a point (one frame's press and release
    is no click)."""
    e2e.run_tool(["xdotool", "mousemove", str(x + 1), str(y + 1)], check_rc=True)
    e2e.run_tool(["xdotool", "mousemove", str(x), str(y)], check_rc=True)
    time.sleep(0.2)
    e2e.mouse_down(1)
    time.sleep(0.15)
    e2e.mouse_up(1)


def click_until(run, point, what, done, timeout=30):
    """Clicks the point until done(): a screen fading in takes no click yet."""
    def clicked():
        if done():
            return True
        press(*point)
        try:
            run.program.wait_for(what, done, timeout=3)
        except e2e.Failure:
            pass
        return done()
    run.program.wait_for(what, clicked, timeout)


class MapRun(level.LevelRun):
    """The test entry on the world map, read through its log lines."""

    def __init__(self, exe, folder, args=()):
        self.folder = folder
        self.program = e2e.Program(exe, os.path.join(folder, "map.log"), ["map"] + list(args))
        self.shots = 0


def map_run(exe, folder, args=()):
    run = MapRun(exe, folder, args)
    game.wait_screen(run.program, level.WORLD_MAP, timeout=60)
    return run


def badge_pixels(shot):
    """The badge's red over the artefacts button's top right."""
    return game.mostly(shot, lambda p: p[0] > 150 and p[1] < 90 and p[2] < 90,
                       [(x, y) for x in range(BADGE_BOX[0], BADGE_BOX[2], 3)
                        for y in range(BADGE_BOX[1], BADGE_BOX[3], 3)])


def grey(p):
    return max(p) - min(p) < 24


def icon_halves(shot):
    """The share of grey in the left and in the right half of row 2's icon: the
    filled sector of half progress runs from the top clockwise to the bottom."""
    middle = (ICON[0] + ICON[2]) // 2
    halves = []
    for x0, x1 in ((ICON[0] + 24, middle - 6), (middle + 6, ICON[2] - 24)):
        points = [(x, y) for x in range(x0, x1, 2) for y in range(ICON[1] + 24, ICON[3] - 24, 3)]
        halves.append(sum(1 for x, y in points if grey(e2e.pixel(shot, x, y))) / len(points))
    return halves


def case_achievements_screen(exe, folder):
    game.fresh_profile()
    write_profile(profile_path(), "Tester", progress=[0, 30000, 15000], total_score=45000)
    run = map_run(exe, folder)
    click_until(run, ACHIEVEMENTS_BUTTON, "the achievements screen",
                lambda: screen_count(run, ACHIEVEMENTS) > 0)
    shown = run.program.wait_line(REFRESHED, timeout=30)
    e2e.check(shown.groups() == ("49", "two columns", "the world map"), "opened: %s" % shown.group(0))
    path = os.path.join(folder, "1-achievements.png")

    def half_filled(shot):
        left, right = icon_halves(shot)
        return left > 0.9 and right < 0.5
    shot = run.program.wait_held_screenshot(path, half_filled, "row 2's icon half filled", 30)
    print("row 2's icon: grey %.2f on the left, %.2f on the right" % tuple(icon_halves(shot)))
    e2e.run_tool(["xdotool", "mousemove", "800", "400"], check_rc=True)
    e2e.run_tool(["xdotool", "click", "--repeat", "3", "--delay", "80", "5"], check_rc=True)
    moved = run.program.wait_line(WHEEL, timeout=30)
    e2e.check(float(moved.group(1)) > 0.0, "the wheel: %s" % moved.group(0))
    before = e2e.read_shot(path)

    def scrolled(later):
        return any(e2e.pixel(later, x, ROW2[1] + 60) != e2e.pixel(before, x, ROW2[1] + 60)
                   for x in range(ROW2[0] + 130, ROW2[0] + 400, 7))
    run.program.wait_held_screenshot(os.path.join(folder, "2-scrolled.png"), scrolled,
                                     "the list moved up", 30)
    maps = screen_count(run, level.WORLD_MAP)
    e2e.key("Escape")
    run.program.wait_for("the world map again", lambda: screen_count(run, level.WORLD_MAP) > maps, 30)
    run.program.kill()


def case_artefacts_wear(exe, folder):
    game.fresh_profile()
    write_profile(profile_path(), "Tester", current=0)
    run = map_run(exe, folder, ["--gain", str(REED_AMULET)])
    run.program.wait_line(GAINED, timeout=10)
    path = os.path.join(folder, "1-map-badge.png")
    with_badge = run.program.wait_held_screenshot(path, lambda s: worldmap.chart_shown(s) and
                                                  badge_pixels(s) > 10,
                                                  "the badge over the artefacts button", 30)
    click_until(run, ARTEFACTS_BUTTON, "the artefacts screen",
                lambda: screen_count(run, ARTEFACTS) > 0)
    run.program.wait_line(r"orvu::ArtefactsWindow::refresh: 1 of 24 owned$", timeout=30)
    run.program.wait_held_screenshot(os.path.join(folder, "2-artefacts.png"), lambda s: True,
                                     "the artefacts screen", 30)
    click_until(run, REED_SLOT, "the amulet worn", lambda: run.program.find_line(WORN))
    worn = run.program.find_line(WORN)
    e2e.check(worn.groups() == ("4", "1"), "worn: %s" % worn.group(0))
    run.program.wait_held_screenshot(os.path.join(folder, "3-worn.png"), lambda s: True,
                                     "the amulet on the neck", 30)
    maps = screen_count(run, level.WORLD_MAP)
    click_until(run, BACK_BUTTON, "the world map again",
                lambda: screen_count(run, level.WORLD_MAP) > maps)
    run.program.wait_held_screenshot(os.path.join(folder, "4-map-no-badge.png"),
                                     lambda s: worldmap.chart_shown(s) and
                                     badge_pixels(s) < badge_pixels(with_badge) / 4,
                                     "the map again without the badge", 30)

    def stored():
        if not os.path.exists(profile_path()):
            return False
        data = game.read(profile_path())
        return len(data) == game.PROFILE_SIZE and profile_read.Profile(data).equipped == [REED_AMULET]
    run.program.wait_for("the profile with the amulet worn", stored, 30)
    e2e.check(profile_read.Profile(game.read(profile_path())).owned == [REED_AMULET], "owned")
    run.program.kill()


CASES = {
    "achievements_screen": case_achievements_screen,
    "artefacts_wear": case_artefacts_wear,
}

if __name__ == "__main__":
    sys.exit(e2e.main(sys.argv, __doc__, CASES))
