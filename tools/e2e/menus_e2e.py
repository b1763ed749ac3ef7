#!/usr/bin/python3
"""End-to-end cases of the level's windows: the in-game menu over the dimmed and
stilled level, the replay question, and the settings menu's music slider, OK,
Cancel and cursor box.

usage: menus_e2e.py <orvu2level.exe> <case> [<artifact folder>]
Runs inside tools/wine-env. The program is the test entry (orvu2level.exe) on the
menus' test level, "levels/lvl97.xml" from the folder ORVU_MENUS_LEVEL names (made
at build time by tools/level-make and tools/make-sounds: the first level's clearing
with a steady tone for its music). The music cases give the run its own sound sink
and judge the music's level there. The window stays active throughout (the game
pauses while inactive). Cases judge by log lines, screenshots, the sink and the
settings file.
"""

import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game_e2e as game  # noqa: E402
import kavrion_e2e as e2e  # noqa: E402
import level_e2e as level  # noqa: E402

LEVEL = "levels/lvl97.xml"
PALM = (4, 10)  # the first order: chopping it starts the clock
# The windows' 720 x 540 panel, centred on the 1366 x 768 view.
PANEL = (323, 114, 1043, 654)
PARCHMENT = (245, 232, 200)
PANEL_PROBE = (100, 300)  # a point of the panel's parchment, clear of every widget


def on_screen(x, y):
    return (PANEL[0] + x, PANEL[1] + y)


def button(x, y):
    """The middle of a 160 x 48 button whose corner the scheme puts at (x, y)."""
    return on_screen(x + 80, y + 24)


CONTINUE, SETTINGS, REPLAY = button(280, 130), button(280, 200), button(280, 270)
YES, OK_BUTTON, CANCEL = button(160, 440), button(160, 440), button(400, 440)
MUSIC_SLIDER = on_screen(300, 140)  # its 320 x 28 groove; the knob is 20 wide
SLIDER_WIDTH = 320
KNOB_HALF = (10, 14)
CURSOR_BOX = on_screen(300 + 16, 326 + 16)
PUSHED_FACE = (30, 60, 104)  # the windows' pushed button face
BUTTON_FACE_FROM_MIDDLE = 62  # a face point left of the caption
# Probe points of the level outside the panel, the bar and the task panel.
PROBES = [(x, y) for x in (120, 200, 1120, 1200, 1280) for y in (200, 330, 460, 590)] + [
    (600, 700), (760, 700), (600, 80), (900, 80)]
PIXEL_TOLERANCE = 12
STILL_SPAN = 2.0  # seconds of shots of the stilled level
# The engine's volume law: a factor f becomes 2500 * log10(f) hundredths of a
# decibel, so the amplitude goes as f ** 1.25.
VOLUME_EXPONENT = 1.25
LEVEL_TOLERANCE = 0.12  # relative, on a level ratio
MUSIC_SCALE = 0.75  # the program's scale of the music setting
SINK_SETTLE = 44100  # frames of sink after a change before its level counts
SINK_SPAN = 22050  # frames the level is measured over
SCREEN_LINE = r"orvu::GameApp::changeScreen: screen %d\b" % level.LEVEL_SCREEN
# The pointer's resting places for the cursor case: static ground of the level.
CURSOR_SPOTS = [(60, 600), (160, 500)]
CURSOR_BOX_HALF = 36


class MenusRun(level.LevelRun):
    """The test entry on the menus' level, optionally playing into a sound sink."""

    def __init__(self, exe, folder, sink=None):
        mount = os.environ.get("ORVU_MENUS_LEVEL", "")
        e2e.check(os.path.isfile(os.path.join(mount, LEVEL)),
                  "no menus' test level in ORVU_MENUS_LEVEL (%r): build the tests" % mount)
        self.folder = folder
        self.program = e2e.Program(exe, os.path.join(folder, "level.log"),
                                   [LEVEL, "--mount", level.wine_path(mount)],
                                   env=sink.env() if sink else None)
        self.shots = 0

    def faded_in(self):
        self.wait_state(1, timeout=90)
        self.wait("the objects", lambda: PALM in self.objects())
        self.program.wait_screenshot(os.path.join(self.folder, "fade.png"),
                                     lambda shot: e2e.pixel(shot, 60, 700)[2] > 110,
                                     "the level faded in")

    def press(self, x, y):
        """A click on a window's button: the button held until the program shows it
        pushed, then let go (a button takes no press and release of one frame)."""
        self.point_at(x, y)
        e2e.mouse_down(1)
        try:
            self.program.wait_screenshot(
                os.path.join(self.folder, "pushed.png"),
                lambda shot: near(e2e.pixel(shot, x - BUTTON_FACE_FROM_MIDDLE, y), PUSHED_FACE, 24),
                "the button at %d,%d pushed" % (x, y), timeout=10)
        finally:
            e2e.mouse_up(1)

    def tick(self, x, y):
        """A click on a check box, which takes the release alone."""
        self.point_at(x, y)
        e2e.click(1)


def near(a, b, tolerance=PIXEL_TOLERANCE):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


def dimmed_share(shot, before, times):
    """The share of probe points whose colour is the earlier one dimmed by half
    the given number of times (the fill is black at alpha 127 over each)."""
    factor = (1 - 127 / 255.0) ** times
    hits = sum(1 for x, y in PROBES
               if near(e2e.pixel(shot, x, y), [c * factor for c in e2e.pixel(before, x, y)]))
    return hits / float(len(PROBES))


def panel_shown(shot):
    return near(e2e.pixel(shot, *on_screen(*PANEL_PROBE)), PARCHMENT, 16)


def time_bar_column(shot):
    return [e2e.pixel(shot, level.TIME_BAR_X, y) for y in range(*level.TIME_BAR_ROWS)]


def open_menu(run, label):
    """Escape, then the menu fully in over the dimmed level; the shots before and after."""
    run.point_at(*level.NEUTRAL_POINT)
    _, before = run.shot(label + "-before")
    e2e.key("Escape")
    path = os.path.join(run.folder, "%s-open.png" % label)
    shown = run.program.wait_screenshot(
        path, lambda shot: panel_shown(shot) and dimmed_share(shot, before, 1) >= 0.75,
        "the in-game menu over the level dimmed to half")
    return before, shown


def start_clock(run):
    """The first order (the palm chopped) and the time bar seen draining."""
    run.hover_object(PALM)
    e2e.click(1)
    run.wait_state(2, timeout=30)
    path = os.path.join(run.folder, "clock.png")
    first = level.time_bar_top(run.program.wait_screenshot(
        path, lambda shot: level.time_bar_top(shot) is not None, "the time bar"))
    run.program.wait_screenshot(path, lambda shot: (level.time_bar_top(shot) or 0) > first,
                                "the time bar draining", timeout=60)


def case_ingame_menu(exe, folder):
    game.fresh_profile()
    run = MenusRun(exe, folder)
    run.faded_in()
    start_clock(run)
    _, shown = open_menu(run, "menu")
    # The level stands still under the menu: the time bar keeps its rows over
    # shots that span STILL_SPAN seconds (the bar drains by 3 rows a second).
    bar = time_bar_column(shown)
    started, shots = time.monotonic(), 0
    while shots < 3 or time.monotonic() - started < STILL_SPAN:
        _, later = run.shot("menu-still")
        shots += 1
        e2e.check(all(near(a, b, 4) for a, b in zip(bar, time_bar_column(later))),
                  "the time bar moved under the in-game menu")
    e2e.key("Escape")
    closed = run.program.wait_screenshot(os.path.join(run.folder, "menu-closed.png"),
                                         lambda shot: not panel_shown(shot) and
                                         level.time_bar_top(shot) is not None, "the menu closed")
    top = level.time_bar_top(closed)
    run.program.wait_screenshot(os.path.join(run.folder, "clock-again.png"),
                                lambda shot: (level.time_bar_top(shot) or 0) > top,
                                "the time bar draining again", timeout=60)
    e2e.check(not run.program.find_line(r"orvu::GameWindow::findPart"),
              "a window lacks a widget")
    run.close()


def case_replay(exe, folder):
    game.fresh_profile()
    run = MenusRun(exe, folder)
    run.faded_in()
    e2e.check(game.count_lines(run.program, SCREEN_LINE) == 1, "the level screen came more than once")
    before, _ = open_menu(run, "replay")
    run.press(*REPLAY)
    run.program.wait_line(r"orvu::MessageBoxW::setup: Sail again\?: Start this voyage again", 10)
    # The question over the menu: the level under two dimmings.
    run.program.wait_screenshot(os.path.join(run.folder, "question.png"),
                                lambda shot: panel_shown(shot) and
                                dimmed_share(shot, before, 2) >= 0.75, "the replay question")
    run.press(*YES)
    run.wait("the level loaded again", lambda: game.count_lines(run.program, SCREEN_LINE) == 2,
             timeout=90)
    run.program.wait_screenshot(os.path.join(run.folder, "replayed.png"),
                                lambda shot: not panel_shown(shot) and
                                e2e.pixel(shot, 60, 700)[2] > 110, "the level again, no window")
    run.close()


# --- the settings menu -------------------------------------------------------------------------

def sink_level(run, sink, after):
    """The music's level in the sink once SINK_SETTLE frames have come after the
    frame given (the sink's size once the change is known to be in the program):
    the median RMS of the blocks of the next SINK_SPAN frames."""
    start = after + SINK_SETTLE
    run.wait("the sink past the change", lambda: sink.size() >= start + SINK_SPAN, timeout=30)
    blocks = sorted(sink.levels(start, 1024)[:SINK_SPAN // 1024])
    e2e.check(blocks, "the sink holds nothing")
    return blocks[len(blocks) // 2]


def expect_ratio(what, measured, volume_ratio):
    wanted = volume_ratio ** VOLUME_EXPONENT
    e2e.check(abs(measured / wanted - 1) <= LEVEL_TOLERANCE,
              "%s: the music's level went by %.3f, the volumes say %.3f" % (what, measured, wanted))


def knob(value):
    return (MUSIC_SLIDER[0] + int(SLIDER_WIDTH * value) + KNOB_HALF[0], MUSIC_SLIDER[1] + KNOB_HALF[1])


def gold(rgb):
    r, g, b = rgb
    return r > 180 and 120 < g < 200 and b < 110


def settings_shown(shot):
    """The music slider's filled groove at its left end (the setting is above 0)."""
    return gold(e2e.pixel(shot, MUSIC_SLIDER[0] + 6, MUSIC_SLIDER[1] + KNOB_HALF[1]))


def wait_settings_gone(run, label):
    """The settings menu faded out over the in-game menu: only then is the menu
    the topmost window again."""
    run.program.wait_screenshot(os.path.join(run.folder, label + ".png"),
                                lambda shot: panel_shown(shot) and not settings_shown(shot),
                                "the settings menu gone from over the in-game menu")


def open_settings(run, label):
    run.press(*SETTINGS)
    run.program.wait_screenshot(os.path.join(run.folder, label + ".png"),
                                lambda shot: settings_shown(shot) and panel_shown(shot),
                                "the settings menu")


def drag_music(run, sink, start, end):
    """Holds the music knob, drags it from one value to the other and measures the
    level while the button is still down; returns it."""
    run.point_at(*knob(start))
    e2e.mouse_down(1)
    try:
        x, y = knob(start)
        tx = knob(end)[0]
        for step in range(1, 9):
            e2e.run_tool(["xdotool", "mousemove", str(x + (tx - x) * step // 8), str(y)],
                         check_rc=True)
        run.wait("the pointer at the drag's end", lambda: run.pointer() == (tx, y), timeout=10)
        held = sink_level(run, sink, sink.size())
    finally:
        e2e.mouse_up(1)
    return held


def settings_values():
    path = os.path.join(game.profile_folder(), "orvu2game.ini")
    text = game.read(path).decode("latin-1") if os.path.exists(path) else ""
    return dict(re.findall(r"^(\w+)\t= (.*?)\r?$", text, re.M))


def case_settings_music(exe, folder):
    game.fresh_profile()
    sink = e2e.SoundSink(folder)
    run = MenusRun(exe, folder, sink)
    run.faded_in()
    run.wait("the music in the sink", lambda: sink.size() > 4 * SINK_SETTLE, timeout=30)
    playing = sink_level(run, sink, sink.size())
    e2e.check(playing > 100, "the music is silent in the sink (%.0f)" % playing)
    open_menu(run, "settings")
    open_settings(run, "settings-open")
    # Opening puts the setting (0.45) on the slider, and the group follows it
    # unscaled: louder than the play's 0.75 x 0.45.
    opened = sink_level(run, sink, sink.size())
    expect_ratio("opening", opened / playing, 1 / MUSIC_SCALE)
    # Cancel after a drag: the level of before the drag comes back.
    lowered = drag_music(run, sink, 0.45, 0.2)
    expect_ratio("dragging to 0.2", lowered / opened, 0.2 / 0.45)
    run.press(*CANCEL)
    cancelled = sink_level(run, sink, sink.size())
    expect_ratio("Cancel", cancelled / opened, 1.0)
    # Again (the slider moves back to the setting, the group with it), a drag and
    # OK: the program applies 0.75 x the slider.
    wait_settings_gone(run, "settings-cancelled")
    open_settings(run, "settings-again")
    reopened = sink_level(run, sink, sink.size())
    expect_ratio("opening again", reopened / opened, 1.0)
    dragged = drag_music(run, sink, 0.45, 0.9)
    expect_ratio("dragging to 0.9", dragged / opened, 0.9 / 0.45)
    run.press(*OK_BUTTON)
    accepted = sink_level(run, sink, sink.size())
    expect_ratio("OK", accepted / opened, MUSIC_SCALE * 0.9 / 0.45)
    run.close()
    stored = settings_values().get("mus_volume")
    e2e.check(stored is not None and abs(float(stored) - 0.9) <= 0.02,
              "OK stored mus_volume %r, Cancel left it" % stored)


def cursor_drawn(run, label):
    """Whether the game draws a cursor at the pointer: two shots with the pointer
    at two resting places differ around each place."""
    shots = []
    for i, spot in enumerate(CURSOR_SPOTS):
        run.point_at(*spot)
        shots.append(run.shot("%s-%d" % (label, i))[1])

    def changed(x, y):
        box = (x - CURSOR_BOX_HALF, y - CURSOR_BOX_HALF, x + CURSOR_BOX_HALF, y + CURSOR_BOX_HALF)
        return sum(
            1 for yy in range(box[1], box[3], 2) for xx in range(box[0], box[2], 2)
            if not near(e2e.pixel(shots[0], xx, yy), e2e.pixel(shots[1], xx, yy), 24))
    return all(changed(*spot) >= 12 for spot in CURSOR_SPOTS), [changed(*s) for s in CURSOR_SPOTS]


def set_cursor_box(run, label):
    """The menu, the settings, a click on the cursor box, OK, the menu closed."""
    open_menu(run, label)
    open_settings(run, label + "-settings")
    run.tick(*CURSOR_BOX)
    run.press(*OK_BUTTON)
    wait_settings_gone(run, label + "-accepted")
    e2e.key("Escape")
    run.program.wait_screenshot(os.path.join(run.folder, label + "-closed.png"),
                                lambda shot: not panel_shown(shot) and
                                e2e.pixel(shot, 60, 700)[2] > 110, "the windows closed")


def case_settings_cursor(exe, folder):
    game.fresh_profile()
    run = MenusRun(exe, folder)
    run.faded_in()
    drawn, counts = cursor_drawn(run, "default")
    e2e.check(drawn, "the default game cursor is not drawn (%s)" % counts)
    set_cursor_box(run, "off")
    drawn, counts = cursor_drawn(run, "off")
    e2e.check(not any(c >= 12 for c in counts), "a cursor is drawn with the box cleared (%s)" % counts)
    set_cursor_box(run, "on")
    drawn, counts = cursor_drawn(run, "on")
    e2e.check(drawn, "ticking the box drew no game cursor (%s)" % counts)
    run.close()
    e2e.check(settings_values().get("game_cursor") == "true", "game_cursor is not stored")


CASES = {
    "ingame_menu": case_ingame_menu,
    "replay": case_replay,
    "settings_music": case_settings_music,
    "settings_cursor": case_settings_cursor,
}

if __name__ == "__main__":
    sys.exit(e2e.main(sys.argv, __doc__, CASES))
