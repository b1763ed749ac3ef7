#!/usr/bin/python3
"""End-to-end cases of the engine's input sample (kavrion_input_sample).

usage: input_sample_e2e.py <kavrion_input_sample.exe> <case> [<artifact folder>]
Runs inside tools/wine-env. The sample opens a full-screen window (client pixels are
screen pixels) and logs the input events it polls each frame; xdotool drives it.
Exit code 0 when the case holds; the reason otherwise.
"""

import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kavrion_e2e as e2e  # noqa: E402

TITLE = "^Kavrion input sample$"
PREFIX = "kavrion_input_sample: "


def xdotool(*args):
    e2e.run_tool(["xdotool"] + [str(a) for a in args], check_rc=True)


class Run:
    def __init__(self, exe, folder, label):
        self.program = e2e.Program(exe, os.path.join(folder, label + ".log"))
        self.window = self.program.wait_window(name=TITLE)
        self.program.wait_line(PREFIX + "started")
        # The pointer shows only after the first mouse-move message.
        e2e.point_until_seen(self.program, 683, 384, lambda: self.program.find_line(
            PREFIX + r"pointer 683,384 inside=1 source=2"))

    def events(self):
        """The sample's event lines after the prefix, in order."""
        return [l[len(PREFIX):] for l in self.program.diagnostics() if l.startswith(PREFIX)]

    def wait_events(self, wanted, timeout=15):
        """Waits until the wanted lines (regular expressions) appear in this order."""
        def found():
            lines = self.events()
            i = 0
            for line in lines:
                if i < len(wanted) and re.fullmatch(wanted[i], line):
                    i += 1
            return i == len(wanted)
        try:
            self.program.wait_for("the events %s" % wanted, found, timeout)
        except e2e.Failure:
            raise e2e.Failure("events %s not seen in order; the log has %s" %
                              (wanted, self.events()[-40:]))

    def close(self):
        e2e.key("Escape")
        code = self.program.wait_exit(timeout=30)
        e2e.check(code == 0, "exit code %d, expected 0" % code)
        e2e.check(self.program.find_line(PREFIX + "stopped"), "shutdown did not run")


def case_keys(run):
    # The key code is the virtual key, plus 0x8000 while it goes down.
    # Held until its character is in, as a player's press is: a press and release
    # sent back to back can put the release ahead of the character under Wine.
    xdotool("keydown", "a")
    run.wait_events([r"key 0x8041", r"char 0x0061"])
    xdotool("keyup", "a")
    run.wait_events([r"key 0x8041", r"char 0x0061", r"key 0x0041"])
    e2e.key("Return")
    run.wait_events([r"key 0x800D", r"key 0x000D"])
    e2e.key("F5")
    run.wait_events([r"key 0x8074", r"key 0x0074"])
    # Alt arrives as a system key: recorded, and still left to the system.
    xdotool("keydown", "alt")
    time.sleep(0.1)
    xdotool("keyup", "alt")
    run.wait_events([r"key 0x8012", r"key 0x0012"])


def case_characters(run):
    xdotool("type", "--delay", 60, "Hi!")
    run.wait_events([r"char 0x0048", r"char 0x0069", r"char 0x0021"])
    e2e.key("shift+a")
    run.wait_events([r"key 0x8010", r"key 0x8041", r"char 0x0041"])


def case_clicks(run):
    for button, pressed, released in ((1, 16, 0), (3, 17, 1), (2, 18, 2)):
        e2e.mouse_down(button)
        time.sleep(0.1)
        e2e.mouse_up(button)
        run.wait_events([r"mouse %d wheel=0,0" % pressed, r"mouse %d wheel=0,0" % released])


def case_double_click(run):
    e2e.click(1, count=2, delay_ms=80)
    run.wait_events([r"mouse 16 .*", r"mouse 0 .*", r"mouse 32 .*", r"mouse 0 .*"])


def case_wheel(run):
    # One notch is 3 lines by default: one event per message, the steps in the counter.
    e2e.click(4)
    run.wait_events([r"mouse 8 wheel=0,3"])
    e2e.click(5)
    run.wait_events([r"mouse 24 wheel=0,-3"])
    # Buttons 6 and 7 turn the horizontal wheel: 3 characters per notch.
    e2e.click(6)
    run.wait_events([r"mouse 40 wheel=-3,0"])
    e2e.click(7)
    run.wait_events([r"mouse 56 wheel=3,0"])


def case_pointer(run):
    for x, y in ((100, 50), (1365, 767), (700, 400)):
        xdotool("mousemove", x, y)
        run.wait_events([r"pointer %d,%d inside=1 source=2" % (x, y)])


CASES = e2e.cases_in_runs(Run, (
    ("keys", case_keys),
    ("characters", case_characters),
    ("clicks", case_clicks),
    ("double_click", case_double_click),
    ("wheel", case_wheel),
    ("pointer", case_pointer),
))


if __name__ == "__main__":
    sys.exit(e2e.main(sys.argv, __doc__, CASES))
