#!/usr/bin/python3
"""End-to-end cases of the dialog box: the first level's start-up dialog on screen.

usage: dialog_e2e.py <orvu2level.exe> <case> [<artifact folder>]
Runs inside tools/wine-env with the test entry (see level_e2e.py). The cases read
the dialog box's log lines ("orvu::DialogSystemPresenter::showLine: <key>", and
"close") and judge by screenshots: the portrait, the box and its dark text over
the level, the next line only after Enter, then the start banner.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game_e2e as game  # noqa: E402
import kavrion_e2e as e2e  # noqa: E402
import level_e2e as level  # noqa: E402

# Where the box draws in a level (view pixels): the portrait's head above the box,
# the box, the text block in it, and the start banner's text across the upper half.
PORTRAIT_BOX = (130, 430, 300, 595)
SPEECH_BOX = (180, 605, 520, 725)
TEXT_BOX = (192, 622, 498, 705)  # clear of the rim's dark outline
BANNER_BOX = (200, 100, 1270, 480)
TEXT_COLOUR = (0x42, 0x20, 0x02)


# On the world map the portrait, the box and the text stand this much higher.
MAP_RISE = 100


def risen(box, rise):
    return (box[0], box[1] - rise, box[2], box[3] - rise)


def text_pixels(shot, rise=0):
    """Pixels of the box's dark brown text; rise MAP_RISE for the box on the map."""
    return level.count_pixels(shot, risen(TEXT_BOX, rise), lambda rgb: all(
        abs(a - b) < 40 for a, b in zip(rgb, TEXT_COLOUR)), step=1)


def parchment_pixels(shot, rise=0):
    return level.count_pixels(shot, risen(SPEECH_BOX, rise), lambda rgb: rgb[0] > 225 and
                              rgb[1] > 205 and 160 < rgb[2] < 235)


def line_keys(run):
    return [key for kind, key in level.dialog_events(run.program) if kind == "showLine"]


def case_startup_dialog(exe, folder):
    game.fresh_profile()
    run = level.LevelRun(exe, folder, "levels/lvl00.xml")
    e2e.run_tool(["xdotool", "mousemove", str(level.NEUTRAL_POINT[0]),
                  str(level.NEUTRAL_POINT[1])], check_rc=True)
    run.program.wait_line(r"DialogSystemPresenter::showLine: %s$" % level.START_DIALOG_FIRST_LINE,
                          timeout=90)
    # The first line's box up, its text coming in; no Enter pressed yet.
    first = run.program.wait_screenshot(
        os.path.join(folder, "01-first-line.png"),
        lambda shot: parchment_pixels(shot) > 2000 and text_pixels(shot) > 1200,
        "the box with its first line", timeout=60)
    e2e.check(line_keys(run) == [level.START_DIALOG_FIRST_LINE],
              "the dialog moved on by itself: %s" % line_keys(run))
    # The box is ready: one Enter shows the second line, of the other speaker.
    e2e.key("Return")
    run.program.wait_for("the second line after Enter", lambda: len(line_keys(run)) >= 2, 30)
    e2e.check(len(line_keys(run)) == 2, "one Enter showed %s" % line_keys(run))
    second = run.program.wait_screenshot(
        os.path.join(folder, "02-second-line.png"),
        lambda shot: parchment_pixels(shot) > 2000 and text_pixels(shot) > 1200 and
        level.changed_pixels(shot, first, PORTRAIT_BOX) > 300,
        "the other speaker's portrait with the second line", timeout=60)
    keys = level.walk_dialog(run.program, 0)
    e2e.check(len(keys) >= 2 and len({k.split("_", 2)[2] for k in keys}) >= 2,
              "the start-up dialog's lines: %s" % keys)
    # The box gone, the start banner fades in over the level.
    after = run.program.wait_screenshot(
        os.path.join(folder, "03-banner.png"),
        lambda shot: parchment_pixels(shot) < 200 and text_pixels(shot) < 40 and
        level.changed_pixels(shot, second, BANNER_BOX) > 1500,
        "the start banner after the dialog", timeout=60)
    e2e.check(level.changed_pixels(after, first, PORTRAIT_BOX) > 300,
              "the portrait stayed after the dialog")
    e2e.check(run.state() == 1, "the level left its waiting state: %s" % run.state())
    run.close()


CASES = {
    "startup_dialog": case_startup_dialog,
}

if __name__ == "__main__":
    sys.exit(e2e.main(sys.argv, __doc__, CASES))
