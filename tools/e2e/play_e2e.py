#!/usr/bin/python3
"""End-to-end cases of tools/play: the game's Wine prefix is kept between runs.

usage: play_e2e.py <orvu2game.exe> <case> [<artifact folder>]
Runs inside tools/wine-env. tools/play starts the built game without building
(ORVU_PLAY_PROGRAM) in a kept folder of the case's own (ORVU_WINE_STATE); the
template prefix is the cache's. Cases: on a virtual display tools/play makes
itself (no DISPLAY; with a third run, --fresh-prefix), and on the caller's display
(tools/wine-env's).
"""

import os
import re
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kavrion_e2e as e2e  # noqa: E402
import game_e2e as game  # noqa: E402

PLAY = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "play")
NEW_USER = r"orvu::MainMenu::showNewUser: the new-user window opens"
DISPLAY_LINE = r"^play: \S+ (?:is on|opens in a Wine desktop window on) display (:\d+)"
PREFIX_LINE = r"^play: the Wine prefix, kept between runs .*: (\S+)$"


def play_line(run, pattern):
    """A match of one of tools/play's own lines (not the program's diagnostics)."""
    def probe():
        with open(run.log_path, errors="replace") as f:
            for line in f:
                m = re.search(pattern, line.rstrip("\n"))
                if m:
                    return m
        return None
    return run.wait_for("tools/play's line %r" % pattern, probe, 60)


class Play:
    """One run of tools/play; xdotool and the screenshots go to the display it names
    while it runs."""

    def __init__(self, exe, folder, state, name, own_display, args=()):
        env = dict(os.environ, ORVU_PLAY_PROGRAM=exe, ORVU_WINE_STATE=state,
                   ORVU_WINE_TIMEOUT="120")
        if own_display:
            env.pop("DISPLAY")
        self.outer_display = os.environ["DISPLAY"]
        self.run = e2e.Program(exe, os.path.join(folder, name + ".log"),
                               command=[PLAY] + list(args), env=env)
        display = play_line(self.run, DISPLAY_LINE).group(1)
        e2e.check(own_display or display == self.outer_display,
                  "tools/play names display %s, not the caller's %s" %
                  (display, self.outer_display))
        os.environ["DISPLAY"] = display
        prefix = play_line(self.run, PREFIX_LINE).group(1)
        e2e.check(prefix == os.path.join(state, "prefix"),
                  "tools/play names the prefix %s" % prefix)
        self.profile = os.path.join(prefix, "drive_c", "users", os.environ.get("USER") or "root",
                                    "AppData", "Roaming", game.PROFILE_FOLDER, "users",
                                    "profile_1.sav")

    def close(self):
        try:
            code = game.close(self.run)
        finally:
            os.environ["DISPLAY"] = self.outer_display
        e2e.check(code == 0, "tools/play ended with %d" % code)


def kept_prefix(own_display, fresh):
    def case(exe, folder):
        state = os.path.join(folder, "play")
        shutil.rmtree(state, ignore_errors=True)

        # The first run makes the prefix: the new-user window, Enter makes the captain.
        first = Play(exe, folder, state, "1-first", own_display)
        first.run.wait_line(NEW_USER, 60)
        first.run.wait_screenshot(os.path.join(folder, "1-new-user.png"), game.modal_panel,
                                  "the new-user window")
        e2e.key("Return")
        game.wait_file(first.run, first.profile, game.PROFILE_SIZE)
        captain = game.profile_check(game.read(first.profile))
        first.close()
        e2e.check(os.path.isfile(first.profile), "the profile is gone after the run")

        # The second finds the captain: the menu opens without the new-user window
        # (the screen opens the window before it logs its number).
        second = Play(exe, folder, state, "2-second", own_display)
        game.wait_screen(second.run, 2, 60)
        e2e.check(not second.run.find_line(NEW_USER),
                  "the second run opened the new-user window again")
        second.run.wait_screenshot(os.path.join(folder, "2-main-menu.png"),
                                   lambda shot: game.main_menu(shot) and
                                   not game.modal_panel(shot), "the main menu")
        e2e.check(game.profile_check(game.read(second.profile)) == captain,
                  "the captain changed between the runs")
        second.close()

        # --fresh-prefix starts from the template again: no captain. (The display
        # does not matter to it: one case is enough.)
        if fresh:
            anew = Play(exe, folder, state, "3-fresh", own_display, ["--fresh-prefix"])
            game.wait_screen(anew.run, 2, 60)
            e2e.check(anew.run.find_line(NEW_USER), "--fresh-prefix kept the captain")
            anew.close()
        shutil.rmtree(state)  # a whole prefix; the logs and screenshots stay
    return case


CASES = {
    "virtual_display": kept_prefix(own_display=True, fresh=True),
    "host_display": kept_prefix(own_display=False, fresh=False),
}

if __name__ == "__main__":
    sys.exit(e2e.main(sys.argv, __doc__, CASES))
