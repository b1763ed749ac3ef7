#!/usr/bin/python3
"""End-to-end case of the main menu's village (orvu2game.exe): it works on by
itself behind the buttons.

usage: mainmenu_e2e.py <orvu2game.exe> <case> [<artifact folder>]
Runs inside tools/wine-env. Exit code 0 when the case holds; the reason otherwise.
"""

import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kavrion_e2e as e2e  # noqa: E402
import frontend_e2e as frontend  # noqa: E402
import game_e2e as game  # noqa: E402

# The village under the buttons' column and the logo: the grove, the field, the
# lake, the huts and the strolling workers.
VILLAGE = (300, 250, 1200, 640)
# What would say the scene lost a piece or stopped: a missing file, picture or
# animation, a refused sound, a load that failed.
TROUBLE = r"can't find|did not load|is missing|not support|loadByIterations: |loadScene: "


def changed(first, second, box, step=4):
    x0, y0, x1, y1 = box
    return sum(1 for x in range(x0, x1, step) for y in range(y0, y1, step)
               if e2e.pixel(first, x, y) != e2e.pixel(second, x, y))


def case_village_works(exe, folder):
    """Half a minute of the menu: the village's units walk and work (the picture
    changes where nothing but the scene moves), and the log has no line of a
    missing piece."""
    run = frontend.on_menu(exe, folder)
    time.sleep(1.0)  # the buttons' and the logo's fades done
    first = frontend.frozen_shot(run, os.path.join(folder, "1-village.png"))
    time.sleep(30.0)
    second = frontend.frozen_shot(run, os.path.join(folder, "2-village-later.png"))
    moved = changed(first, second, VILLAGE)
    e2e.check(moved > 150, "the village stood still: %d points changed" % moved)
    trouble = [line for line in run.diagnostics() if re.search(TROUBLE, line)]
    e2e.check(not trouble, "the log: %s" % trouble[:5])
    code = game.close(run)
    e2e.check(code == 0, "exit code %d" % code)


CASES = {
    "village_works": case_village_works,
}

if __name__ == "__main__":
    sys.exit(e2e.main(sys.argv, __doc__, CASES))
