#!/usr/bin/python3
"""End-to-end cases of the engine's widget sample (kavrion_ui_sample).

usage: ui_sample_e2e.py <kavrion_ui_sample.exe> <case> [<artifact folder>]
Runs inside tools/wine-env. The sample draws a window docked at the centre of a
full-screen 1366x768 view (client pixels are screen pixels), logs each named
widget's rectangle once it has docked and every event of the window's list;
xdotool aims at the logged rectangles. Exit code 0 when the case holds; the
reason otherwise.
"""

import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kavrion_e2e as e2e  # noqa: E402

TITLE = "^Kavrion UI sample$"
PREFIX = "kavrion_ui_sample: "
RECT = re.compile(r"rect (\S+) (-?\d+) (-?\d+) (\d+) (\d+)$")
# The flat face colours of content/art/widgets/draw.py, as Direct3D shows them.
BUTTON_NORMAL = (70, 120, 180)
BUTTON_HOVER = (110, 165, 225)
SLIDER_KNOB = (70, 120, 180)
SLIDER_FILLED = (215, 170, 70)
SLIDER_EMPTY = (115, 80, 45)
MARK_HOVER = (20, 90, 175)
MARK_NORMAL = (35, 125, 50)
BOX_HOVER = (255, 214, 120)
BUTTON_PUSHED = (40, 80, 135)
BADGE = (200, 60, 50)
PIE = (60, 150, 160)
PROGRESS = (80, 160, 70)
TROUGH = (70, 50, 30)
TOLERANCE = 12
# A point far from every widget.
AWAY = (20, 20)


def xdotool(*args):
    e2e.run_tool(["xdotool"] + [str(a) for a in args], check_rc=True)


def near(colour, wanted):
    return all(abs(a - b) <= TOLERANCE for a, b in zip(colour, wanted))


class Run:
    def __init__(self, exe, folder, label):
        self.folder = folder
        self.label = label
        self.program = e2e.Program(exe, os.path.join(folder, label + ".log"))
        self.program.wait_window(name=TITLE)
        self.program.wait_line(PREFIX + "docked")
        self.rects = {}
        for line in self.lines():
            m = RECT.match(line)
            if m:
                self.rects[m.group(1)] = tuple(int(v) for v in m.group(2, 3, 4, 5))
        for name in ("mb_btn_ok", "ui_sample_locked", "sld_music", "chk_full_scr"):
            e2e.check(name in self.rects, "no rectangle logged for %s" % name)
        e2e.point_until_seen(self.program, *AWAY, lambda: self.pointer_at(*AWAY))
        self.shots = 0

    def lines(self):
        """The sample's lines after the prefix, in order."""
        return [l[len(PREFIX):] for l in self.program.diagnostics() if l.startswith(PREFIX)]

    def events(self):
        return [l for l in self.lines() if l.startswith("event ")]

    def wait_events(self, wanted, start=0, timeout=15):
        """Waits until the wanted event lines (regular expressions) appear in this
        order among the events from index start on; returns those lines."""
        def found():
            matched = []
            for line in self.events()[start:]:
                if len(matched) < len(wanted) and re.fullmatch(wanted[len(matched)], line):
                    matched.append(line)
            return matched if len(matched) == len(wanted) else None
        try:
            return self.program.wait_for("the events %s" % wanted, found, timeout)
        except e2e.Failure:
            raise e2e.Failure("events %s not seen in order; the log has %s" %
                              (wanted, self.events()[start:][-40:]))

    def centre(self, name):
        x, y, w, h = self.rects[name]
        return x + w // 2, y + h // 2

    def pointer_at(self, x, y):
        """Whether the sample's tree last saw the pointer at (x, y)."""
        pointers = [l for l in self.lines() if l.startswith("pointer ")]
        return pointers[-1:] == ["pointer %d %d" % (x, y)]

    def move(self, x, y):
        """Moves the pointer and waits until the sample's tree sees it there, so that a
        press that follows lands where it was aimed."""
        xdotool("mousemove", x, y)
        self.program.wait_for("the sample's pointer at %d %d" % (x, y),
                              lambda: self.pointer_at(x, y), timeout=15)

    def button(self, down, code, x, y):
        """Press (down) or release of the left button at (x, y), waiting until the
        sample's tree got it, so that what follows reaches the sample in a later frame."""
        seen = len([l for l in self.lines() if l.startswith("mouse ")])
        if down:
            e2e.mouse_down(1)
        else:
            e2e.mouse_up(1)
        wanted = "mouse %d at %d %d" % (code, x, y)

        def arrived():
            return wanted in [l for l in self.lines() if l.startswith("mouse ")][seen:]
        try:
            self.program.wait_for(wanted, arrived, timeout=10)
        except e2e.Failure:
            raise e2e.Failure("the sample did not log '%s'; its mouse lines: %s" %
                              (wanted, [l for l in self.lines() if l.startswith("mouse ")]))

    def click(self, x, y):
        """Press and release in separate frames, as a player clicks."""
        self.move(x, y)
        time.sleep(0.1)
        self.button(True, 16, x, y)
        time.sleep(0.1)
        self.button(False, 0, x, y)

    def shot(self, name=None, settle=0.4):
        """A screenshot after the sample has drawn a few frames."""
        time.sleep(settle)
        self.shots += 1
        path = os.path.join(self.folder, "%s-%d.png" % (name or self.label, self.shots))
        return e2e.screenshot(path)

    def close(self):
        e2e.key("Escape")
        code = self.program.wait_exit(timeout=30)
        e2e.check(code == 0, "exit code %d, expected 0" % code)
        e2e.check(self.program.find_line(PREFIX + "stopped"), "shutdown did not run")


def probe_colour(run, shot, point, wanted, what):
    colour = e2e.pixel(shot, *point)
    e2e.check(near(colour, wanted), "%s: pixel %s is %s, expected about %s" %
              (what, point, colour, wanted))


def case_hover(run):
    x, y, w, h = run.rects["mb_btn_ok"]
    probe = (x + 12, y + h // 2)   # the face beside the caption
    inside = (x + w - 30, y + h // 2)
    probe_colour(run, run.shot(), probe, BUTTON_NORMAL, "normal button")
    run.move(*inside)
    probe_colour(run, run.shot(), probe, BUTTON_HOVER, "hovered button")
    run.move(*AWAY)
    probe_colour(run, run.shot(), probe, BUTTON_NORMAL, "button after leaving")
    # The lantern's tooltip, in the text table's English.
    run.move(*run.centre("img_lantern"))
    run.program.wait_line(PREFIX + r"tooltip img_lantern: The harbour lantern", timeout=10)


def case_click(run):
    run.click(*run.centre("mb_btn_ok"))
    run.wait_events([r"event 1 mb_btn_ok"])
    start = len(run.events())
    run.click(*run.centre("ui_sample_locked"))
    run.wait_events([r"event 3 ui_sample_locked"], start)
    e2e.check(not any(l.startswith("event 1 ui_sample_locked") for l in run.events()),
              "the disabled button clicked")


def drag_arrow(run, name, distance, steps=8):
    """Drags a slider's arrow (at value 0) distance pixels to the right."""
    x, y, w, h = run.rects[name]
    grab = (x + 10, y + h // 2)
    run.move(*grab)
    time.sleep(0.1)
    run.button(True, 16, *grab)
    for step in range(1, steps + 1):
        time.sleep(0.08)
        run.move(grab[0] + distance * step // steps, grab[1])
    time.sleep(0.2)
    run.button(False, 0, grab[0] + distance, grab[1])


def case_slider(run):
    x, y, w, h = run.rects["sld_music"]
    drag_arrow(run, "sld_music", 160)
    run.wait_events([r"event 4 sld_music value=.*"])
    values = [float(l.split("value=")[1]) for l in run.events() if l.startswith("event 6 sld_music")]
    e2e.check(len(values) >= 2, "only %d value changes: %s" % (len(values), run.events()))
    e2e.check(all(b > a for a, b in zip(values, values[1:])), "values not rising: %s" % values)
    ends = [l for l in run.events() if l.startswith("event 4 ")]
    e2e.check(len(ends) == 1, "drag ends: %s" % ends)
    # Grabbed 10 px into the arrow at value 0 and moved 160 px: the arrow's left
    # edge is 160 px along, the bar filled up to it.
    moved = round(values[-1] * w)
    e2e.check(abs(moved - 160) <= 2, "the arrow moved %d px, expected 160" % moved)
    run.move(*AWAY)
    shot = run.shot()
    probe_colour(run, shot, (x + moved + 4, y + 6), SLIDER_KNOB, "arrow after the drag")
    probe_colour(run, shot, (x + moved // 2, y + 14), SLIDER_FILLED, "filled part")
    probe_colour(run, shot, (x + moved + 60, y + 14), SLIDER_EMPTY, "empty part")


def case_checkbox(run):
    x, y, w, h = run.rects["chk_full_scr"]
    centre = run.centre("chk_full_scr")
    run.click(*centre)
    run.wait_events([r"event 5 chk_full_scr checked=true"])
    shot = run.shot()
    # The mark's stroke runs through (13, 23) of the box; the box around it.
    probe_colour(run, shot, (x + 13, y + 21), MARK_HOVER, "check mark")
    probe_colour(run, shot, (x + 6, y + 6), BOX_HOVER, "box")
    start = len(run.events())
    run.click(*centre)
    run.wait_events([r"event 5 chk_full_scr checked=false"], start)
    shot = run.shot()
    probe_colour(run, shot, (x + 13, y + 21), BOX_HOVER, "box without its mark")


def case_tour(run):
    """Every widget at work, for the picture: the progress bar follows the music
    slider, the pie the sound slider, the badge counts the OK clicks."""
    drag_arrow(run, "sld_music", 200)
    run.wait_events([r"event 4 sld_music value=.*"])
    start = len(run.events())
    drag_arrow(run, "sld_sounds", 160)
    run.wait_events([r"event 4 sld_sounds value=0\.5000"], start)
    run.click(*run.centre("chk_full_scr"))
    run.wait_events([r"event 5 chk_full_scr checked=true"])
    run.click(*run.centre("ui_sample_tool"))
    run.wait_events([r"event 1 ui_sample_tool"])
    for _ in range(3):
        # Apart by more than the double-click time: a double click's second press
        # arrives as code 32, which buttons do not take.
        time.sleep(0.6)
        start = len(run.events())
        run.click(*run.centre("mb_btn_ok"))
        run.wait_events([r"event 1 mb_btn_ok"], start)
    run.move(*AWAY)
    shot = run.shot("ui-sample", settle=0.6)
    x, y, w, h = run.rects["prg_cargo"]
    probe_colour(run, shot, (x + w // 2, y + 16), PROGRESS, "cargo bar at 5/8")
    probe_colour(run, shot, (x + w - 20, y + 16), TROUGH, "cargo bar's empty end")
    x, y, w, h = run.rects["bdg_clicks"]
    probe_colour(run, shot, (x + 6, y + h // 2), BADGE, "badge")
    x, y, _, _ = run.rects["csp_pie"]
    probe_colour(run, shot, (x + 48, y + 32), PIE, "pie's filled half")
    probe_colour(run, shot, (x + 16, y + 32), (245, 232, 200), "pie's empty half")
    x, y, w, h = run.rects["chk_full_scr"]
    probe_colour(run, shot, (x + 13, y + 21), MARK_NORMAL, "check mark")
    x, y, w, h = run.rects["ui_sample_tool"]
    probe_colour(run, shot, (x + 12, y + h // 2), BUTTON_PUSHED, "tool button on")


CASES = e2e.cases_in_runs(Run, (
    ("hover", case_hover),
    ("click", case_click),
    ("slider", case_slider),
    ("checkbox", case_checkbox),
    ("tour", case_tour),
))


if __name__ == "__main__":
    sys.exit(e2e.main(sys.argv, __doc__, CASES))
