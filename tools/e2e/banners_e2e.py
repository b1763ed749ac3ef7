#!/usr/bin/python3
"""End-to-end cases of the level's banners, fireworks and water caustics, on the
test entry (orvu2level.exe).

usage: banners_e2e.py <orvu2level.exe> <case> [<artifact folder>]
Runs inside tools/wine-env. Cases:
  caustics    the entry's test level: the caustics over the test workshop's pond
              move inside the pond's mask and nowhere else;
  completion  a level whose task the start stock meets, finished by one order on
              the test workshop: the completion banner with its words, the
              fireworks' sparks around their launch points, and the launch sound
              ("sound/firework_1.ogg") in the run's own sound sink.
The cases judge the entry's log lines, screenshots and the sink; no wait counts on
seconds of game time.
"""

import array
import os
import re
import subprocess
import sys

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kavrion_e2e as e2e  # noqa: E402
import level_e2e as level  # noqa: E402

FINISH_LEVELS = os.path.join(level.ROOT, "tests", "orvu", "app", "entry_finish")
CAUSTICS = re.compile(r"TestWorkshop::update: caustics at (-?\d+),(-?\d+) size (\d+),(\d+)$")
ROCKET = re.compile(r"orvu2level: rocket (\d+) launch (\d+) at (-?\d+),(-?\d+)$")
WORKSHOP = (13, 12)
REPAIR = 4
CHANGE = 24  # a channel sum moved by more than this is a change
# The completion picture (560 x 320) centred on the 1366 x 768 view, and its ribbon.
BANNER = (403, 224, 963, 544)
RIBBON = (500, 425, 866, 500)
SPARK_REACH = 130  # pixels around a launch point its sparks light within half a second
RATE = 44100


def staging(exe):
    return os.path.join(os.path.dirname(exe), "..", "content-generated")


def changed(a, b, x, y):
    return sum(abs(p - q) for p, q in zip(e2e.pixel(a, x, y), e2e.pixel(b, x, y))) > CHANGE


# --- caustics ---------------------------------------------------------------------------------

def case_caustics(exe, folder):
    run = level.LevelRun(exe, folder, "levels/lvl99.xml", mount=level.TEST_LEVELS)
    run.wait_state(1, timeout=90)
    m = run.program.wait_line(CAUSTICS.pattern, timeout=30)
    run.program.wait_screenshot(os.path.join(folder, "fade.png"),
                                lambda shot: e2e.pixel(shot, 60, 700)[2] > 110, "the level faded in")
    run.point_at(*level.NEUTRAL_POINT)
    x, y, w, h = (int(g) for g in run.last(CAUSTICS.pattern).groups())
    e2e.check(x >= 0 and y >= 0 and x + w <= 1366 and y + h <= 768,
              "the pond is not in the view: %d,%d %dx%d" % (x, y, w, h))
    mask = Image.open(os.path.join(staging(exe), "work", "pond", "pond_mask.png")).convert("L")
    mask = mask.resize((w, h), Image.BILINEAR)
    inside = [(x + px, y + py) for py in range(0, h, 3) for px in range(0, w, 3)
              if mask.getpixel((px, py)) >= 250]
    outside = [(x + px, y + py) for py in range(0, h, 3) for px in range(0, w, 3)
               if mask.getpixel((px, py)) == 0]
    e2e.check(len(inside) > 500 and len(outside) > 500, "too few pixels to judge")
    # Three shots: at 15 frames a second two of them show different frames.
    shots = [run.shot("caustics")[1] for _ in range(3)]
    best = None
    for a, b in ((0, 1), (1, 2), (0, 2)):
        moved_in = sum(changed(shots[a], shots[b], px, py) for px, py in inside) / len(inside)
        moved_out = sum(changed(shots[a], shots[b], px, py) for px, py in outside) / len(outside)
        if best is None or moved_in > best[0]:
            best = (moved_in, moved_out)
    with open(os.path.join(folder, "caustics.txt"), "w") as f:
        f.write("moved inside %.3f, outside %.4f\n" % best)
    e2e.check(best[0] > 0.15, "the light inside the pond's mask does not move (%.3f)" % best[0])
    e2e.check(best[1] < 0.02, "light moves outside the pond's mask (%.4f)" % best[1])
    # The water under it: blue inside the mask.
    blue = sum(1 for px, py in inside if e2e.pixel(shots[0], px, py)[2] > e2e.pixel(shots[0], px, py)[0])
    e2e.check(blue > len(inside) // 2, "no water under the caustics")
    e2e.check(not run.program.find_line(r"CausticsQuad"), "the caustics reported a problem")
    run.close()


# --- completion --------------------------------------------------------------------------------

class SinkRun(level.LevelRun):
    """A run of the test entry that plays into the sound sink."""

    def __init__(self, exe, folder, level_file, mount, sink):
        self.folder = folder
        self.program = e2e.Program(exe, os.path.join(folder, "level.log"),
                                   [level_file, "--mount", level.wine_path(mount)], env=sink.env())
        self.shots = 0


def order_repair(run):
    """The workshop's menu opened and its repair chosen: the level's first order."""
    run.wait("the workshop", lambda: WORKSHOP in run.objects())
    run.hover_object(WORKSHOP)
    e2e.click(1)
    run.wait("the menu open", run.menu_open)
    opened = run.last(level.MENU_BUTTONS.pattern)
    buttons = {}
    for item in opened.group(3).split():
        action, at = item.split("@")
        bx, by = at.split(",")
        buttons[int(action)] = (int(bx), int(by))
    e2e.check(REPAIR in buttons, "the menu offers no repair: %s" % sorted(buttons))
    for _ in range(10):
        run.point_at(*buttons[REPAIR])
        e2e.click(1)
        try:
            run.wait("the order", lambda: (run.state() or 0) >= 2, timeout=3)
            return
        except e2e.Failure:
            pass  # the ring was still growing in
    raise e2e.Failure("the repair was not ordered")


def ribbon_and_words(shot):
    def red(p):
        return p[0] > 120 and p[1] < 70 and p[2] < 70

    def cream(p):
        return min(p) > 190 and p[0] > p[2]
    reds = level.count_pixels(shot, RIBBON, red)
    creams = level.count_pixels(shot, RIBBON, cream)
    return reds > 1500 and creams > 300


def sparks_around(shot, before, launches):
    """The launch whose surroundings outside the banner lit up most, with that count."""
    best = (0, None)
    for x, y in launches:
        lit = 0
        for py in range(max(0, y - SPARK_REACH), min(768, y + SPARK_REACH), 3):
            for px in range(max(0, x - SPARK_REACH), min(1366, x + SPARK_REACH), 3):
                if BANNER[0] - 4 <= px < BANNER[2] + 4 and BANNER[1] - 4 <= py < BANNER[3] + 4:
                    continue
                now, then = e2e.pixel(shot, px, py), e2e.pixel(before, px, py)
                lit += sum(now) - sum(then) > 90
        if best[1] is None or lit > best[0]:
            best = (lit, (x, y))
    return best


def left_channel(path, start):
    with open(path, "rb") as f:
        f.seek(max(0, start) * 4)
        data = f.read()
    samples = array.array("h")
    samples.frombytes(data[:len(data) // 4 * 4])
    if sys.byteorder != "little":
        samples.byteswap()
    return samples[0::2]


def firework_template(exe, folder):
    """The left channel of the launch sound as the game has it, from its start."""
    ogg = os.path.join(staging(exe), "sounds", "sound", "firework_1.ogg")
    raw = os.path.join(folder, "firework_1.raw")
    subprocess.run(["oggdec", "-Q", "-R", "-o", raw, ogg], check=True, timeout=30)
    samples = left_channel(raw, 0)
    first = next(i for i, v in enumerate(samples) if abs(v) > 200)
    return samples[first:first + 2048]


def correlation(a, b):
    n = len(b)
    ma, mb = sum(a) / n, sum(b) / n
    num = sum((p - ma) * (q - mb) for p, q in zip(a, b))
    da = sum((p - ma) ** 2 for p in a) ** 0.5
    db = sum((q - mb) ** 2 for q in b) ** 0.5
    return num / (da * db) if da > 0 and db > 0 else 0.0


def launch_sounds(samples, template, limit=12):
    """The best match of the template at each of the first onsets in the samples:
    [(position, correlation)]. An onset is a 64-frame block loud and six times louder
    than three blocks before: a sound that starts inside a block, or over the tail of
    another, rises over two or three blocks."""
    block = 64
    rms = [(sum(v * v for v in samples[i:i + block]) / block) ** 0.5
           for i in range(0, len(samples) - block, block)]
    found = []
    last = None
    for b in range(3, len(rms)):
        if rms[b] > 600 and rms[b - 3] < rms[b] / 6 and (last is None or b * block - last > len(template)):
            last = b * block
            starts = [at for at in range(max(0, last - 400), last + 200)
                      if at + len(template) <= len(samples)]
            if not starts:
                break  # the sound is still arriving: the sink ends inside this one
            best = max((correlation(samples[at:at + len(template)], template), at)
                       for at in starts)
            found.append((best[1], best[0]))
            if len(found) >= limit:
                break
    return found


def case_completion(exe, folder):
    sink = e2e.SoundSink(folder)
    run = SinkRun(exe, folder, "levels/lvl98.xml", FINISH_LEVELS, sink)
    run.wait_state(1, timeout=90)
    run.program.wait_screenshot(os.path.join(folder, "fade.png"),
                                lambda shot: e2e.pixel(shot, 60, 700)[2] > 110, "the level faded in")
    run.point_at(*level.NEUTRAL_POINT)
    _, before = run.shot("before")
    e2e.check(not ribbon_and_words(before), "the completion banner shows before the end")
    order_repair(run)
    run.wait_state(3, timeout=30)
    mark = sink.size()
    run.program.wait_line(r"orvu2level: completion banner shown$", timeout=10)
    run.point_at(*level.NEUTRAL_POINT)
    run.program.wait_screenshot(os.path.join(folder, "banner.png"), ribbon_and_words,
                                "the completion banner's ribbon and words", timeout=30)
    # The sparks around a launch point, outside the banner.
    seen = {}

    def sparks():
        launches = [tuple(int(g) for g in m.groups()[2:]) for m in
                    (ROCKET.search(line) for line in run.program.diagnostics()) if m][-6:]
        if not launches:
            return False
        path = os.path.join(folder, "fireworks.png")
        lit, point = sparks_around(e2e.screenshot(path), before, launches)
        seen["best"] = (lit, point)
        return lit > 60
    run.wait("the fireworks' sparks around a launch point", sparks, timeout=60)
    rockets = {int(m.group(1)) for m in
               (ROCKET.search(line) for line in run.program.diagnostics()) if m}
    run.wait("every rocket launched", lambda: len({int(m.group(1)) for m in (
        ROCKET.search(line) for line in run.program.diagnostics()) if m}) == 6, timeout=60)
    # The launch sound in the sink, from a little before the completion was seen.
    run.wait("a few seconds of sound after the end", lambda: sink.size() > mark + 4 * RATE,
             timeout=60)
    template = firework_template(exe, folder)
    matches = launch_sounds(left_channel(sink.path, mark - RATE // 2), template)
    with open(os.path.join(folder, "sounds.txt"), "w") as f:
        f.write("sparks %s; rockets seen first %s\n" % (seen.get("best"), sorted(rockets)))
        for at, corr in matches:
            f.write("onset at %d: correlation %.3f\n" % (at, corr))
    e2e.check(any(corr > 0.9 for _, corr in matches),
              "no launch sound in the sink: %s" % ["%.2f" % c for _, c in matches])
    e2e.check(not run.program.find_line(r"firework_1.ogg"), "the launch sound reported a problem")
    run.close()


CASES = {
    "caustics": case_caustics,
    "completion": case_completion,
}

if __name__ == "__main__":
    sys.exit(e2e.main(sys.argv, __doc__, CASES))
