#!/usr/bin/python3
"""End-to-end cases of the engine's strategy sample (kavrion_strategy_sample).

usage: strategy_sample_e2e.py <kavrion_strategy_sample.exe> <case> [<artifact folder>]
Runs inside tools/wine-env. The sample draws full screen (client pixels are screen
pixels); the cases judge its log and a screenshot against the pictures the content
build drew (build/content-generated/work beside the program's folder). Exit code
0 when the case holds; the reason otherwise.
"""

import os
import re
import sys
import time

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kavrion_e2e as e2e  # noqa: E402

TITLE = "^Kavrion strategy sample$"
PREFIX = "kavrion_strategy_sample: "
GRASS = (0x5E, 0x8C, 0x40)
SCENE = PREFIX + r"hut at (-?\d+),(-?\d+) works for [\d.]+ s; water (\d+),(\d+) (\d+)x(\d+)"
DROP = PREFIX + r"drop kind (\d+) amount (-?\d+) lands at (-?\d+),(-?\d+)"
LINES = [
    (0, 0, "harbour_dawn01_leader_normal"),
    (1, 0, "harbour_dawn02_lampman"),
    (2, 0, "harbour_dawn03_wizard"),
]
DROP_SIZE = 32


def work_folder(exe):
    return os.path.join(os.path.dirname(exe), "..", "content-generated", "work")


def start(exe, folder, label):
    program = e2e.Program(exe, os.path.join(folder, label + ".log"))
    program.wait_window(name=TITLE)
    program.wait_line(PREFIX + "started")
    return program


def over_grass(rgba):
    a = rgba[3] / 255.0
    return tuple(round(c * a + g * (1 - a)) for c, g in zip(rgba[:3], GRASS))


def check_caustics(shot, exe, water, folder):
    """Light is added inside the mask and nowhere else on the pond picture."""
    wx, wy, ww, wh = water
    pond = Image.open(os.path.join(work_folder(exe), "pond", "pond_water.png")).convert("RGBA")
    mask = Image.open(os.path.join(work_folder(exe), "pond", "pond_mask.png")).convert("L")
    mask = mask.resize((ww, wh), Image.BILINEAR)
    e2e.check(pond.size == (ww, wh), "the pond picture is %s, the water %dx%d" % (pond.size, ww, wh))
    inside, outside = [], []
    for y in range(0, wh, 3):
        for x in range(0, ww, 3):
            m = mask.getpixel((x, y))
            if 0 < m < 250:
                continue
            base = over_grass(pond.getpixel((x, y)))
            seen = e2e.pixel(shot, wx + x, wy + y)
            diff = sum(s - b for s, b in zip(seen, base))
            (inside if m >= 250 else outside).append(diff)
    e2e.check(len(inside) > 1000 and len(outside) > 1000, "too few pixels to judge")
    lit = sum(1 for d in inside if d > 30) / len(inside)
    mean_inside = sum(inside) / len(inside)
    mean_outside = sum(abs(d) for d in outside) / len(outside)
    stray = sum(1 for d in outside if abs(d) > 24) / len(outside)
    with open(os.path.join(folder, "caustics.txt"), "w") as f:
        f.write("inside mean %.1f lit %.3f; outside mean %.2f stray %.4f\n" %
                (mean_inside, lit, mean_outside, stray))
    e2e.check(mean_inside > 15 and lit > 0.1,
              "little caustic light inside the mask (mean %.1f, lit %.3f)" % (mean_inside, lit))
    e2e.check(mean_outside < 6 and stray < 0.01,
              "light outside the mask (mean %.2f, stray %.4f)" % (mean_outside, stray))


def check_drops(shot, exe, drops):
    """Every drop that no later drop covers shows its picture at its landing point."""
    checked = 0
    for i, (kind, _, x, y) in enumerate(drops):
        cx, cy = x + DROP_SIZE // 2, y + DROP_SIZE // 2
        covered = any(ox <= cx < ox + DROP_SIZE and oy <= cy < oy + DROP_SIZE
                      for _, _, ox, oy in drops[i + 1:])
        picture = Image.open(os.path.join(work_folder(exe), "drops", "drop_%02d.png" % kind))
        expected = picture.convert("RGBA").getpixel((DROP_SIZE // 2, DROP_SIZE // 2))
        if covered or expected[3] < 255:
            continue
        seen = e2e.pixel(shot, cx, cy)
        e2e.check(all(abs(s - e) <= 40 for s, e in zip(seen, expected[:3])),
                  "drop %d (kind %d) at %d,%d shows %s, its picture %s" % (i, kind, x, y, seen,
                                                                          expected[:3]))
        checked += 1
    e2e.check(checked >= 2, "only %d drops could be judged" % checked)


def case_scene(exe, folder):
    program = start(exe, folder, "scene")
    m = program.wait_line(SCENE)
    water = tuple(int(g) for g in m.groups()[2:])
    program.wait_line(PREFIX + r"action finished; 63 pending", timeout=20)
    program.wait_line(PREFIX + r"\d+ drops landed", timeout=20)
    drops = [tuple(int(g) for g in re.search(DROP, l).groups())
             for l in program.diagnostics() if re.search(DROP, l)]
    e2e.check([d[1] for d in drops] == [8, 13, 7, 13, 13, 9],
              "the drops carried %s" % [d[:2] for d in drops])
    time.sleep(0.3)
    shot = e2e.screenshot(os.path.join(folder, "scene.png"))
    check_caustics(shot, exe, water, folder)
    check_drops(shot, exe, drops)


def press_until(program, pattern, tries=5):
    """Presses Enter until the pattern shows in the log: a press that comes while the
    line is not ready yet is dropped by the sample's input update."""
    for _ in range(tries):
        time.sleep(0.5)
        e2e.key("Return")
        try:
            return program.wait_line(pattern, timeout=3)
        except e2e.Failure:
            continue
    raise e2e.Failure("Enter did not bring %r" % pattern)


def case_dialog(exe, folder):
    program = start(exe, folder, "dialog")
    shown = [PREFIX + r"dialog line %d speaker %d mood %d key %s: \S" % (n, speaker, mood, key)
             for n, (speaker, mood, key) in enumerate(LINES, 1)]
    program.wait_line(shown[0])
    for pattern in shown[1:] + [PREFIX + r"dialog closed after 3 lines"]:
        press_until(program, pattern)
    e2e.check(not program.find_line(PREFIX + r"dialog line 4"), "a fourth line was shown")
    e2e.key("Escape")
    code = program.wait_exit(timeout=30)
    e2e.check(code == 0, "exit code %d, expected 0" % code)
    e2e.check(program.find_line(PREFIX + "stopped"), "shutdown did not run")


if __name__ == "__main__":
    sys.exit(e2e.main(sys.argv, __doc__, {"scene": case_scene, "dialog": case_dialog}))
