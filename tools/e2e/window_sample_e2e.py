#!/usr/bin/python3
"""End-to-end cases of the engine's window sample (kavrion_window_sample).

usage: window_sample_e2e.py <kavrion_window_sample.exe> <case> [<artifact folder>]
Runs inside tools/wine-env. Exit code 0 when the case holds; the reason otherwise.
"""

import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kavrion_e2e as e2e  # noqa: E402

TITLE = "^Kavrion window sample$"
SETTINGS_FOLDER = "PelmoraEntertainment/HavrelInteractive/kavrion_window_sample"
SETTINGS_NAME = "kavrion_window_sample.ini"
DEFAULTS = (b"game_cursor\t= true\r\n"
            b"snd_volume\t= 0.75\r\n"
            b"scr_windowed\t= false\r\n"
            b"mus_volume\t= 0.45\r\n"
            b"scr_vsync\t= false\r\n")
OPENED = (r"kavrion_window_sample: (\w+) fullscreen=(\d) client=(\d+)x(\d+) "
          r"window=(-?\d+),(-?\d+),(\d+)x(\d+) work=(-?\d+),(-?\d+),(\d+)x(\d+) frame=(\d+)x(\d+)")
FRAMES = r"kavrion_window_sample: (\d+) frames in (\d+) ms"
DESIGN = (1366, 768)


def settings_path():
    return os.path.join(e2e.roaming_folder(), SETTINGS_FOLDER, SETTINGS_NAME)


def write_settings(data):
    path = settings_path()
    if data is None:
        if os.path.exists(path):
            os.remove(path)
        return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def read_settings():
    with open(settings_path(), "rb") as f:
        return f.read()


def windowed_settings(windowed):
    value = b"true" if windowed else b"false"
    return DEFAULTS.replace(b"scr_windowed\t= false", b"scr_windowed\t= " + value)


def expected_client(fullscreen, screen, work, frame):
    """The client size the window must get: the whole screen, or the design size
    fitted into the work area with the frame around it."""
    if fullscreen:
        return screen
    available = (work[0] - frame[0], work[1] - frame[1])
    if DESIGN[0] <= available[0] and DESIGN[1] <= available[1]:
        return DESIGN
    height = min(DESIGN[1], available[1])
    width = min(height * DESIGN[0] // DESIGN[1], available[0]) & ~1
    height = min(width * DESIGN[1] // DESIGN[0], height) & ~1
    return (width, height)


class Run:
    """One start of the sample, with its placement line parsed."""

    def __init__(self, exe, folder, label):
        self.program = e2e.Program(exe, os.path.join(folder, label + ".log"))
        self.folder = folder
        self.label = label

    def open(self):
        self.window = self.program.wait_window(name=TITLE)
        m = self.program.wait_line(OPENED)
        v = [int(g) if re.match(r"-?\d+$", g) else g for g in m.groups()]
        self.fullscreen = v[1] == 1
        self.client = (v[2], v[3])
        self.frame_window = (v[4], v[5], v[6], v[7])
        self.work = (v[10], v[11])
        self.frame = (v[12], v[13])
        return self

    def close(self):
        e2e.key("alt+F4")
        code = self.program.wait_exit(timeout=30)
        e2e.check(code == 0, "%s: exit code %d, expected 0" % (self.label, code))
        m = self.program.find_line(FRAMES)
        e2e.check(m, "%s: no frame count in the log (shutdown did not run)" % self.label)
        return int(m.group(1)), int(m.group(2))


# Windowed client sizes on the test desktops, measured once: they pin the fitting
# rule against the screen itself, not only against what the program reports.
WINDOWED_CLIENT = {(1366, 768): (1316, 738), (1920, 1080): (1366, 768)}


def check_placement(run, fullscreen, screen):
    e2e.check(run.fullscreen == fullscreen, "%s: fullscreen=%d, expected %d" %
              (run.label, run.fullscreen, fullscreen))
    want = expected_client(fullscreen, screen, run.work, run.frame)
    e2e.check(run.client == want, "%s: client %s, expected %s (work %s, frame %s)" %
              (run.label, run.client, want, run.work, run.frame))
    if not fullscreen and screen in WINDOWED_CLIENT:
        e2e.check(run.client == WINDOWED_CLIENT[screen], "%s: client %s on %s, expected %s" %
                  (run.label, run.client, screen, WINDOWED_CLIENT[screen]))
    geometry = e2e.window_geometry(run.window)
    e2e.check(geometry[2:] == run.frame_window[2:],
              "%s: X window %s differs from the system window %s" %
              (run.label, geometry, run.frame_window))
    if fullscreen:
        e2e.check(geometry == (0, 0) + screen, "%s: full-screen window at %s" %
                  (run.label, geometry))


def check_frames(label, frames, ms):
    e2e.check(frames >= 50, "%s: only %d frames in %d ms" % (label, frames, ms))
    # A 1 ms sleep between frames: never more frames than milliseconds.
    e2e.check(frames <= ms + 2, "%s: %d frames in %d ms, faster than the 1 ms sleep" %
              (label, frames, ms))


def case_first_run(exe, folder):
    write_settings(None)
    run = Run(exe, folder, "first_run").open()
    check_placement(run, True, (1366, 768))
    points = ((0, 0), (683, 384), (1365, 767))
    run.program.wait_screenshot(
        os.path.join(folder, "first_run.png"),
        lambda shot: all(e2e.pixel(shot, *point) == (0, 0, 0) for point in points),
        "the full-screen window black at %s" % (points,))
    time.sleep(1.0)  # frames run meanwhile
    frames, ms = run.close()
    check_frames("first_run", frames, ms)
    data = read_settings()
    e2e.check(data == DEFAULTS, "settings file %r, expected the defaults %r" % (data, DEFAULTS))


def case_windowed(exe, folder):
    write_settings(windowed_settings(True))
    run = Run(exe, folder, "windowed").open()
    check_placement(run, False, (1366, 768))
    x, y, w, h = run.frame_window
    centre = (x + w // 2, y + h // 2)
    shot = run.program.wait_screenshot(os.path.join(folder, "windowed.png"),
                                       lambda shot: e2e.pixel(shot, *centre) == (0, 0, 0),
                                       "the client black at %s" % (centre,))
    e2e.check(e2e.pixel(shot, 0, 0) != (0, 0, 0), "the desktop corner is covered")
    run.close()


def case_sized(exe, folder, size, fullscreen):
    program = e2e.program_for_screen(exe, "%dx%d" % size, os.path.join(folder, "programs"))
    write_settings(windowed_settings(not fullscreen))
    label = "%s_%dx%d" % ("fullscreen" if fullscreen else "windowed", size[0], size[1])
    run = Run(program, folder, label).open()
    check_placement(run, fullscreen, size)
    run.close()


def case_second_instance(exe, folder):
    write_settings(windowed_settings(True))
    first = Run(exe, folder, "first_instance").open()
    windows = len(e2e.find_windows(name=TITLE))
    # Another program takes the foreground, so that bringing the first back shows.
    other = e2e.Program("notepad", os.path.join(folder, "notepad.log"))
    try:
        first.program.wait_line(r"kavrion_window_sample: active=0")
        activations = len([l for l in first.program.diagnostics() if l.endswith("active=1")])
        second = e2e.Program(exe, os.path.join(folder, "second_instance.log"))
        code = second.wait_exit(timeout=60)
        e2e.check(code == 0, "second instance exit code %d, expected 0" % code)
        e2e.check(not second.find_line(OPENED), "the second instance opened a window")
        e2e.check(len(e2e.find_windows(name=TITLE)) == windows, "a second window appeared")
        first.program.wait_for(
            "the first instance to come to the front",
            lambda: len([l for l in first.program.diagnostics()
                         if l.endswith("active=1")]) > activations, timeout=15)
    finally:
        other.kill()
    first.close()


def case_portrait(exe, folder):
    program = e2e.program_for_screen(exe, "768x1366", os.path.join(folder, "programs"))
    write_settings(None)
    run = e2e.Program(program, os.path.join(folder, "portrait.log"))
    run.wait_window(name="^Error$")
    line = run.wait_line(r"kavrion::os::messageBox: (.*?): (.*)$")
    e2e.check(line.groups() == ("Error", "Game doesn't support portrait mode!"),
              "box %s" % (line.groups(),))
    code = run.wait_exit(timeout=30)
    e2e.check(code == 0, "exit code %d after the portrait box" % code)
    e2e.check(run.answered == ["Error"], "boxes answered: %s" % run.answered)
    e2e.check(not run.find_line(OPENED), "the main window opened on a portrait screen")


def case_setting_survives(exe, folder):
    prepared = windowed_settings(True).replace(b"snd_volume\t= 0.75", b"snd_volume\t= 0.5")
    write_settings(prepared)
    run = Run(exe, folder, "switch").open()
    check_placement(run, False, (1366, 768))
    e2e.key("alt+Return")
    run.program.wait_line(r"kavrion_window_sample: switched fullscreen=1 client=1366x768")
    run.close()
    data = read_settings()
    e2e.check(b"scr_windowed\t= false\r\n" in data, "mode not stored: %r" % data)
    e2e.check(b"snd_volume\t= 0.5\r\n" in data, "a loaded value was lost: %r" % data)
    again = Run(exe, folder, "restart").open()
    check_placement(again, True, (1366, 768))
    again.close()
    e2e.check(read_settings() == data, "the restart changed the file")


CASES = {
    "first_run": case_first_run,
    "windowed": case_windowed,
    "fullscreen_1920": lambda exe, folder: case_sized(exe, folder, (1920, 1080), True),
    "windowed_1920": lambda exe, folder: case_sized(exe, folder, (1920, 1080), False),
    "second_instance": case_second_instance,
    "portrait": case_portrait,
    "setting_survives": case_setting_survives,
}


if __name__ == "__main__":
    sys.exit(e2e.main(sys.argv, __doc__, CASES))
