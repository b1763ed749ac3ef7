#!/usr/bin/python3
"""End-to-end cases of a level: the first level played to its end, the test
workshop's context menu, and the main menu's way into the first level.

usage: level_e2e.py <orvu2level.exe> <case> [<artifact folder>]
Runs inside tools/wine-env. The program is the test entry (orvu2level.exe, beside
orvu2game.exe in the program folder): it starts the game at the loading screen of
the level its command line names and logs, as "orvu2level: ..." lines, the level's
state, stock, objects (cell, screen point, shown actions, running action, busy),
the hovered object, new drops and the context menu. The cases act on those lines
and on screenshots only; every wait has a timeout and none waits on seconds of
game time (dt is capped at 0.04 s, so game time trails the wall clock).

Golden images live in tools/e2e/golden/level/; ORVU_E2E_UPDATE_GOLDEN=1 writes
them from the run instead of comparing (look at them before committing).
"""

import os
import re
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game_e2e as game  # noqa: E402
import kavrion_e2e as e2e  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
GOLDEN = os.path.join(HERE, "golden", "level")
TEST_LEVELS = os.path.join(ROOT, "tests", "orvu", "app", "entry")
OBJECT = re.compile(r"^object (-?\d+),(-?\d+) at (-?\d+),(-?\d+) actions (\d+) running (\d+) "
                    r"busy (\d)$")
DROP = re.compile(r"orvu2level: drop (-?\d+) of (\d+) at (-?\d+),(-?\d+)")
MENU_BUTTONS = re.compile(r"orvu::ObjectContextMenu::open: at (-?\d+) (-?\d+);(.*)$")
TUTORIAL = re.compile(r"orvu2level: tutorial (object (\d+),(\d+)|drop|point|fading|gone)"
                      r"(?: at (-?\d+),(-?\d+))?$")
FLIGHT = re.compile(r"orvu2level: flight (\d+) (from (-?\d+),(-?\d+) to (-?\d+),(-?\d+)|landed)$")
TOOLTIP = re.compile(r"orvu2level: tooltip (?:(.*)\|(.*) price (\d) income (\d) at (-?\d+),(-?\d+) "
                     r"size (\d+),(\d+)|none)$")
TASK_PANEL = re.compile(r"orvu2level: task panel at (-?\d+),(-?\d+) size (\d+),(\d+)$")
DIALOG = re.compile(r"orvu::DialogSystemPresenter::(showLine|close): (\S+)$")
START_DIALOG_FIRST_LINE = "lvl00_start01_leader"
PALM = (14, 16)  # the palm by the path, with room above it
PALM_TEXT = "A palm: chop it for wood."
FOOD_TEXT = "Food in store."
TASKS_TEXT = "The voyage's tasks."
NEUTRAL_POINT = (60, 700)  # the sea at the bottom-left: nothing under it
DRY_TREE = (6, 16)  # the tutorial's tree
# A click on an object aims above its sprite's foot point, inside every bound polygon.
AIM = -40
# Pixels whose channels differ by more than this count as changed; a checkpoint
# allows this share of changed pixels in its box (workers walk through boxes).
PIXEL_TOLERANCE = 48
SHARE_TOLERANCE = 0.10
LEVEL_SCREEN = 9
WORLD_MAP = 3
GRADE_OFFSET = 30  # the profile's grade of level 0


def wine_path(path):
    return "Z:" + os.path.abspath(path)


class LevelRun:
    """One run of the test entry on a level, read through its log lines."""

    def __init__(self, exe, folder, level, mount=None, soak=False, seed=None):
        args = [level] + (["--mount", wine_path(mount)] if mount else [])
        args += ["--soak"] if soak else []
        args += ["--seed", str(seed)] if seed is not None else []
        self.folder = folder
        self.program = e2e.Program(exe, os.path.join(folder, "level.log"), args)
        self.shots = 0

    def lines(self, prefix="orvu2level: "):
        return [line[len(prefix):] for line in self.program.diagnostics() if line.startswith(prefix)]

    def last(self, pattern):
        found = None
        for line in self.program.diagnostics():
            m = re.search(pattern, line)
            if m:
                found = m
        return found

    def state(self):
        m = self.last(r"^orvu2level: state (\d+)$")
        return int(m.group(1)) if m else None

    def stock(self):
        m = self.last(r"^orvu2level: stock(.*)$")
        out = {}
        for item in (m.group(1).split() if m else []):
            kind, amount = item.split("=")
            out[int(kind)] = int(amount)
        return out

    def objects(self):
        """{(column, row): (x, y, actions, running, busy)} from the last whole listing
        (the newest may be read while its lines are still being written)."""
        lines = self.program.diagnostics()
        starts = [i for i, line in enumerate(lines) if re.match(r"^orvu2level: objects \d+$", line)]
        for start in reversed(starts):
            count = int(lines[start].split()[-1])
            found = [OBJECT.match(line[len("orvu2level: "):])
                     for line in lines[start + 1:start + 1 + count]]
            if len(found) == count and all(found):
                return {(int(m.group(1)), int(m.group(2))): tuple(int(g) for g in m.groups()[2:])
                        for m in found}
        return {}

    def ever_running(self, cell):
        """Whether any object listing so far shows an action running on the cell's object."""
        for line in self.lines():
            m = OBJECT.match(line)
            if m and (int(m.group(1)), int(m.group(2))) == cell and int(m.group(6)):
                return True
        return False

    def free_workers(self):
        m = self.last(r"^orvu2level: free workers (-?\d+)$")
        return int(m.group(1)) if m else 0

    def hovered(self):
        m = self.last(r"^orvu2level: hover (.*)$")
        return m.group(1) if m else "none"

    def menu_open(self):
        m = self.last(r"^orvu2level: menu (open|closed)$")
        return bool(m) and m.group(1) == "open"

    def tooltip(self):
        """The tooltip's last logged state: None while hidden, else (title, text,
        price shown, income shown, x, y, width, height)."""
        lines = [m for m in (TOOLTIP.search(line) for line in self.program.diagnostics()) if m]
        if not lines or lines[-1].group(1) is None:
            return None
        m = lines[-1]
        return (m.group(1), m.group(2), m.group(3) == "1", m.group(4) == "1") + tuple(
            int(m.group(i)) for i in range(5, 9))

    def wait(self, what, probe, timeout=60):
        return self.program.wait_for(what, probe, timeout)

    def wait_state(self, state, timeout=120):
        self.wait("level state %d" % state, lambda: (self.state() or 0) >= state, timeout)

    def pointer(self):
        m = self.last(r"^orvu2level: pointer (-?\d+),(-?\d+)$")
        return (int(m.group(1)), int(m.group(2))) if m else None

    def point_at(self, x, y, seen=lambda: True):
        """The pointer at (x, y) as the program sees it, and then seen()."""
        return e2e.point_until_seen(self.program, x, y,
                                    lambda: self.pointer() == (x, y) and seen())

    def hover_object(self, cell):
        objects = self.objects()
        e2e.check(cell in objects, "the object at %d,%d is gone" % cell)
        x, y = objects[cell][:2]
        label = "%d,%d" % cell
        self.point_at(x, y + AIM, lambda: self.hovered() == label)
        return x, y + AIM

    def shot(self, name):
        self.shots += 1
        path = os.path.join(self.folder, "%02d-%s.png" % (self.shots, name))
        return path, e2e.screenshot(path)

    def close(self):
        if self.program.process.poll() is None:
            game.close(self.program)


def dialog_events(program):
    """The dialog box's lines and closes so far: ("showLine" or "close", line key)."""
    return [m.groups() for m in (DIALOG.search(line) for line in program.diagnostics()) if m]


def closed_dialogs(program):
    return sum(1 for kind, _ in dialog_events(program) if kind == "close")


def walk_dialog(program, closed_before, timeout=90):
    """Walks the dialog that follows closed_before closed ones with Enter, pressed
    again and again: the box takes one press per line once it is ready and leaves
    the others. The keys of its lines, in order."""
    def closed():
        if closed_dialogs(program) > closed_before:
            return True
        e2e.key("Return")
        return False
    program.wait_for("the dialog walked with Enter", closed, timeout, interval=0.3)
    keys, closes = [], 0
    for kind, key in dialog_events(program):
        if kind == "close":
            closes += 1
        elif closes == closed_before:
            keys.append(key)
    return keys


# --- screenshots against golden images -------------------------------------------------

def read_rgb(path):
    raw = subprocess.run(["convert", path, "-depth", "8", "RGB:-"], stdout=subprocess.PIPE,
                         check=True, timeout=30).stdout
    size = subprocess.run(["identify", "-format", "%w %h", path], stdout=subprocess.PIPE,
                          check=True, timeout=30, text=True).stdout.split()
    return int(size[0]), int(size[1]), raw


def changed_share(shot, golden, box):
    """The share of pixels in box (x0, y0, x1, y1) that differ beyond the tolerance."""
    x0, y0, x1, y1 = box
    changed = total = 0
    for y in range(y0, y1, 2):
        for x in range(x0, x1, 2):
            a, b = e2e.pixel(shot, x, y), e2e.pixel(golden, x, y)
            total += 1
            if max(abs(p - q) for p, q in zip(a, b)) > PIXEL_TOLERANCE:
                changed += 1
    return changed / max(total, 1)


def matches_golden(run, label, name, boxes, timeout=60, folder=GOLDEN):
    """Waits until every box has matched the golden image of the name in some screenshot
    (pixels, not seconds: a worker or a drop passing through a box moves on, and with five
    workers wandering by a row of boxes all of them may seldom be clear at once; what a box
    judges is still by then); with ORVU_E2E_UPDATE_GOLDEN set the first screenshot becomes
    the golden image."""
    golden_path = os.path.join(folder, name + ".png")
    if os.environ.get("ORVU_E2E_UPDATE_GOLDEN"):
        path, _ = run.shot(label)
        os.makedirs(folder, exist_ok=True)
        subprocess.run(["cp", path, golden_path], check=True)
        return
    e2e.check(os.path.exists(golden_path), "no golden image %s" % golden_path)
    golden = read_rgb(golden_path)
    run.shots += 1
    path = os.path.join(run.folder, "%02d-%s.png" % (run.shots, label))
    worst = [None]
    waiting = list(boxes)

    def matches(shot):
        e2e.check(golden[:2] == shot[:2], "the golden image %s is %dx%d" % ((name,) + golden[:2]))
        shares = [(changed_share(shot, golden, box), box) for box in waiting]
        worst[0] = max(share for share, _ in shares)
        waiting[:] = [box for share, box in shares if share > SHARE_TOLERANCE]
        return not waiting
    try:
        run.program.wait_screenshot(path, matches, "the screen to match %s" % name, timeout)
    except e2e.Failure:
        raise e2e.Failure("%s: %.1f %% of a box differ from the golden image (%s)" %
                          (name, 100 * (worst[0] or 1), path))


def object_box(point, half=(80, 120)):
    x, y = point[:2]
    return (max(x - half[0], 0), max(y - half[1], 0), min(x + half[0], 1366), min(y + 40, 768))


def rock_box(point):
    """The heap's own stones, narrower than the cells its workers stand on."""
    x, y = point[:2]
    return (max(x - 50, 0), max(y - 90, 0), min(x + 50, 1366), min(y + 10, 768))


# --- the main bar and the task panel ----------------------------------------------------------

# The time bar on the screen (the bar docks at the top left): its column and its rows.
TIME_BAR_X = 35
TIME_BAR_ROWS = (146, 418)
# The counters on the bar's strip, the food counter among them.
COUNTERS_BOX = (150, 0, 740, 70)
FOOD_COUNTER_BOX = (293, 10, 363, 60)
# The task panel docks at the bottom right: its three rows' strike lines and text span.
STRIKE_ROWS = (692, 718, 744)
TASK_TEXT_X = (1004, 1330)


def time_bar_top(shot):
    """The first row of the time bar's blue fill; None when the bar is empty."""
    for y in range(*TIME_BAR_ROWS):
        r, _, b = e2e.pixel(shot, TIME_BAR_X, y)
        if b > 150 and r < 130:
            return y
    return None


def bright_pixels(shot, box):
    x0, y0, x1, y1 = box
    return sum(1 for y in range(y0, y1) for x in range(x0, x1) if min(e2e.pixel(shot, x, y)) > 200)


# The first booster button (the crystals drop a horn of plenty, kind 10) and its box.
HORN = 10
BOOSTER_BUTTON = (790, 32)
BOOSTER_BOX = (758, 0, 822, 64)


def booster_ring(shot):
    """The pixels of the first booster button's clock ring and rim (dimmed orange and gold)."""
    x0, y0, x1, y1 = BOOSTER_BOX
    count = 0
    for y in range(y0, y1):
        for x in range(x0, x1):
            r, g, b = e2e.pixel(shot, x, y)
            count += r > 150 and 90 < g < 170 and b < 90
    return count


def press_booster(run):
    """Presses the booster button once its drop is in the stock: the booster starts and
    its clock ring shrinks."""
    before = run.stock().get(HORN, 0)
    path = os.path.join(run.folder, "booster.png")
    run.program.wait_screenshot(path, lambda shot: booster_ring(shot) > 600, "the booster button shown")
    run.point_at(*BOOSTER_BUTTON)
    e2e.click(1)
    run.wait("the booster started", lambda: run.stock().get(HORN, 0) < before, timeout=20)
    first = booster_ring(e2e.screenshot(path))
    run.program.wait_screenshot(path, lambda shot: booster_ring(shot) < first - 150,
                                "the booster's clock shrinking", timeout=60)


def struck_rows(shot):
    """The task rows that show a red strike line across their text."""
    def red(x, y):
        # By hue, so that the line counts under the statistics window's dimming too.
        r, g, b = e2e.pixel(shot, x, y)
        return r > 60 and r > 2.5 * g and r > 2.5 * b
    return [y for y in STRIKE_ROWS
            if sum(1 for x in range(*TASK_TEXT_X) if any(red(x, y + d) for d in (-1, 0, 1))) > 20]


# --- the interface's drawables, by colour --------------------------------------------------

def count_pixels(shot, box, test, step=2):
    """How many pixels of every step-th row and column in box pass test((r, g, b))."""
    x0, y0, x1, y1 = (max(box[0], 0), max(box[1], 0), min(box[2], shot[0]), min(box[3], shot[1]))
    return sum(1 for y in range(y0, y1, step) for x in range(x0, x1, step)
               if test(e2e.pixel(shot, x, y)))


def gold(rgb):
    r, g, b = rgb
    return r > 180 and 120 < g < 230 and b < 120 and r - b > 100


def pointer_box(x, y):
    """Where the arrow can be over its target: its 62 x 100 picture, bobbing."""
    return (x - 34, y - 140, x + 34, y + 16)


def tutorial_state(run):
    """The last tutorial line as (aim, x, y), or None."""
    found = None
    for line in run.program.diagnostics():
        m = TUTORIAL.search(line)
        if m:
            found = m
    if not found:
        return None
    x, y = found.group(4), found.group(5)
    return found.group(1), (int(x) if x else None), (int(y) if y else None)


def tutorial_object(run):
    """The cell the tutorial's arrow points at, or None (on a drop, gone, none yet)."""
    state = tutorial_state(run)
    m = state and re.match(r"object (\d+),(\d+)$", state[0])
    return (int(m.group(1)), int(m.group(2))) if m else None


def walk_start_dialog(run):
    """The level's start-up dialog walked with Enter; the keys of its lines."""
    run.wait_state(1, timeout=90)
    run.program.wait_line(r"DialogSystemPresenter::showLine: ", timeout=60)
    return walk_dialog(run.program, 0)


def locked(run):
    """How many objects the level's scripts keep locked (None before the first line)."""
    m = run.last(r"^orvu2level: locked (\d+)$")
    return int(m.group(1)) if m else None


def follow_tutorial(run, watch=lambda: None, timeout=180):
    """Orders what the tutorial's arrow points at, step after step, while the level
    keeps every other object locked: until the locks are lifted. The arrow fades
    while the level is busy with its object and comes back on the next step's. A
    click that opens a ring (it offers the arrow's action alone) takes that one
    button. watch() runs at every look. The cells ordered, in order."""
    ordered = []

    def aim():
        watch()
        return tutorial_object(run)

    def busy(cell, running=None):
        """The level busy with the object, or (after a click) its action changed."""
        v = run.objects().get(cell)
        return v is None or v[4] == 1 or (running is not None and v[3] != running)
    run.wait("the tutorial's locks", lambda: (locked(run) or 0) > 0, timeout=30)
    while (locked(run) or 0) > 0:
        cell = aim()
        if cell is None or (ordered and ordered[-1] == cell):
            # Ordered (or the arrow faded over its busy object): the step is done
            # when its event comes.
            run.wait("the tutorial's next step after %s" % (ordered,), lambda: not locked(run) or (
                aim() not in (None, cell)), timeout)
            continue
        run.wait("a free worker for %d,%d" % cell, lambda: aim() != cell or (
            run.free_workers() > 0 and cell in run.objects() and not busy(cell)), timeout)
        if aim() != cell:
            continue
        count = len(run.program.diagnostics())
        running = run.objects()[cell][3]
        run.hover_object(cell)
        e2e.click(1)
        run.wait("the order or the ring on %d,%d" % cell,
                 lambda: run.menu_open() or busy(cell, running) or aim() != cell, timeout=20)
        if run.menu_open():
            run.program.wait_line(MENU_BUTTONS.pattern, timeout=10)
            buttons = []
            for line in run.program.diagnostics()[count:]:
                m = MENU_BUTTONS.search(line)
                if m:
                    buttons = [item.split("@")[1].split(",") for item in m.group(3).split()]
            e2e.check(len(buttons) == 1, "the ring on %d,%d offers %d buttons" % (cell + (len(buttons),)))
            run.point_at(int(buttons[0][0]), int(buttons[0][1]))
            e2e.click(1)
            run.wait("the order on %d,%d" % cell, lambda: busy(cell, running) or aim() != cell,
                     timeout=20)
        ordered.append(cell)
        e2e.run_tool(["xdotool", "mousemove"] + [str(v) for v in NEUTRAL_POINT], check_rc=True)
    return ordered


def check_pointer_shown(run, label, x, y):
    run.shots += 1
    path = os.path.join(run.folder, "%02d-%s.png" % (run.shots, label))
    run.program.wait_screenshot(path, lambda shot: count_pixels(shot, pointer_box(x, y), gold) > 60,
                                "the tutorial arrow over %d,%d (%s)" % (x, y, label))


# --- the first level --------------------------------------------------------------------------

def clear_tooltip(run):
    """The pointer where nothing is under it: no tooltip stands in a golden box."""
    run.point_at(*NEUTRAL_POINT)
    run.wait("the tooltip hidden", lambda: run.tooltip() is None, timeout=20)


def changed_pixels(shot, before, box, step=2, tolerance=40):
    """Pixels of the box (every step-th) that differ from the earlier shot by more than
    tolerance in a channel."""
    return sum(
        1 for y in range(max(box[1], 0), min(box[3], shot[1]), step)
        for x in range(max(box[0], 0), min(box[2], shot[0]), step)
        if max(abs(p - q) for p, q in zip(e2e.pixel(shot, x, y), e2e.pixel(before, x, y)))
        > tolerance)


def tooltip_box(tip):
    x, y, w, h = tip[4:8]
    return (x, y, x + w, y + h)


def check_tooltip_drawn(run, label, before, tip):
    """The tooltip's frame on screen where its line says it stands."""
    box = tooltip_box(tip)
    area = ((box[2] - box[0]) // 2) * ((box[3] - box[1]) // 2)
    run.program.wait_screenshot(os.path.join(run.folder, label + ".png"),
                                lambda shot: changed_pixels(shot, before, box) > area // 2,
                                "the tooltip drawn (%s)" % label)


def check_hover_tooltips(run):
    """While the level waits for its first order: a palm's tooltip with its cost
    above it and the selection marker under it; a counter's tooltip at the bar's
    anchor and the task panel's over the panel."""
    clear_tooltip(run)
    _, plain = run.shot("no-tooltip")
    x, y = run.hover_object(PALM)
    palm = run.objects()[PALM][:2]
    run.wait("the palm's tooltip", lambda: run.tooltip() and run.tooltip()[0] == PALM_TEXT,
             timeout=20)
    tip = run.tooltip()
    # The palm's cost record asks one worker and no stock (its wood comes with its
    # own finish), so the title stands alone; centred over the palm unless the
    # view's edge holds it.
    e2e.check(tip[5] + tip[7] < palm[1], "the palm's tooltip is not above it: %s at %s" % (tip, palm))
    e2e.check(tip[4] == 0 or tip[4] + tip[6] == 1366 or abs(tip[4] + tip[6] // 2 - palm[0]) < 40,
              "the palm's tooltip is not over it: %s at %s" % (tip, palm))
    check_tooltip_drawn(run, "tooltip-palm", plain, tip)
    # the marker's bright green ring on the ground around the palm's foot
    marker = (palm[0] - 70, palm[1] - 60, palm[0] + 70, palm[1] + 30)

    def ring(rgb):
        return rgb[1] > 200 and rgb[0] < 150 and rgb[2] < 150
    ground = count_pixels(plain, marker, ring)
    run.program.wait_screenshot(os.path.join(run.folder, "palm-marker.png"),
                                lambda shot: count_pixels(shot, marker, ring) > ground + 20,
                                "the selection marker under the palm")
    # the food counter: its tooltip centred under it at the bar's tooltip line
    cx = (FOOD_COUNTER_BOX[0] + FOOD_COUNTER_BOX[2]) // 2
    run.point_at(cx, (FOOD_COUNTER_BOX[1] + FOOD_COUNTER_BOX[3]) // 2,
                 lambda: run.tooltip() is not None and FOOD_TEXT in run.tooltip()[:2])
    tip = run.tooltip()
    e2e.check(tip[5] == 73 and abs(tip[4] + tip[6] // 2 - cx) <= 6,
              "the food counter's tooltip is not at its anchor: %s" % (tip,))
    check_tooltip_drawn(run, "tooltip-counter", plain, tip)
    # the task panel: over the panel's tab, centred on its x + 221
    panels = [m for m in (TASK_PANEL.search(line) for line in run.program.diagnostics()) if m]
    e2e.check(panels, "the entry logged no task panel")
    px, py, pw, ph = (int(panels[-1].group(i)) for i in range(1, 5))
    run.point_at(px + pw // 2, py + ph // 2,
                 lambda: run.tooltip() is not None and run.tooltip()[1] == TASKS_TEXT)
    tip = run.tooltip()
    e2e.check(tip[4] == max(0, min(px + 221 - tip[6] // 2, 1366 - tip[6])) and
              tip[5] == py + 24 - 5 * tip[7] // 4,
              "the task panel's tooltip is not at its anchor: %s, panel %d,%d" % (tip, px, py))
    check_tooltip_drawn(run, "tooltip-tasks", plain, tip)
    clear_tooltip(run)


def check_loaded_whole(program, textures=True):
    """No line of a level load that reported a problem, of a missing animation, or
    (with textures) of a missing texture."""
    e2e.check(not program.find_line(r"loadByIterations: "), "the level load reported a problem")
    e2e.check(not program.find_line(r"not found in sprite"), "an animation is missing")
    if textures:
        e2e.check(not program.find_line(r"can't find texture file"), "a texture is missing")


def take_drops(run, seen_drops, before_taking=None):
    """Moves the pointer over every drop that landed since the last call; with new
    ones, before_taking() runs first (what points at a drop is seen before it goes)."""
    drops = [DROP.search(line) for line in run.program.diagnostics()]
    drops = [m for m in drops if m]
    if before_taking and len(drops) > seen_drops:
        before_taking()
    for m in drops[seen_drops:]:
        x, y = int(m.group(3)), int(m.group(4))
        e2e.run_tool(["xdotool", "mousemove", str(x + 1), str(y - 9)], check_rc=True)
        e2e.run_tool(["xdotool", "mousemove", str(x), str(y - 10)], check_rc=True)
    return len(drops)


# A drop's flight ("drop_upward_shower" time in settings.xml).
FLIGHT_SECONDS = 0.8


def flight_point(start, target, t):
    """Where a drop's icon is at progress t: it swings out along x and climbs evenly."""
    (sx, sy), (tx, ty) = start, target
    x = sx + (tx - sx) * t
    return int(x + (tx - x) * t), int(sy + (ty - sy) * t)


class FlightWatch:
    """Catches one drop's icon on its way: a shot while the flight runs shows the icon
    on its path between drop and counter where a shot after the landing shows the
    ground again. A flight that lands before its shot is taken is passed over for the
    next one."""

    def __init__(self, run):
        self.run, self.seen, self.done, self.tries = run, 0, False, 0

    def lines(self):
        return [m for m in (FLIGHT.search(line) for line in self.run.program.diagnostics()) if m]

    def landed(self, number, after):
        return any(m.group(2) == "landed" and m.group(1) == number for m in self.lines()[after:])

    def fresh(self, lines):
        return [(i, m) for i, m in enumerate(lines) if m.group(3) and i >= self.seen]

    def look(self, taken):
        """After the pointer took drops (taken), their flights start within a frame or
        two: the first one still on its way is caught."""
        if taken and not self.done:
            try:
                self.run.program.wait_for("a drop's flight", lambda: self.fresh(self.lines()),
                                          3, interval=0.02)
            except e2e.Failure:
                pass
        lines = self.lines()
        fresh = self.fresh(lines)
        self.seen = len(lines)
        if self.done or not fresh:
            return
        index, start = fresh[-1]
        number = start.group(1)
        if self.landed(number, index + 1):
            return
        self.tries += 1
        # The game is held still for each shot and let run a little between them, so
        # that shots land along the flight however slow a grab is on a busy machine.
        pid = self.run.program.process.pid
        paths = []
        try:
            while len(paths) < 8 and not self.landed(number, index + 1):
                time.sleep(FLIGHT_SECONDS / 8)
                os.kill(pid, signal.SIGSTOP)
                paths.append(os.path.join(self.run.folder, "flight-%d-%d.png" % (self.tries, len(paths))))
                e2e.grab(paths[-1])
                os.kill(pid, signal.SIGCONT)
        finally:
            os.kill(pid, signal.SIGCONT)
        self.run.wait("flight %s landed" % number, lambda: self.landed(number, index + 1),
                      timeout=10)
        after = e2e.screenshot(os.path.join(self.run.folder, "flight-%d-landed.png" % self.tries))
        x0, y0, x1, y1 = (int(v) for v in start.group(3, 4, 5, 6))
        boxes = [(x - 16, y - 16, x + 16, y + 16)
                 for x, y in (flight_point((x0, y0), (x1, y1), t / 20) for t in range(3, 18))]
        for path in paths:
            flying = e2e.read_shot(path)
            if max(changed_pixels(flying, after, box, tolerance=60) for box in boxes) > 15:
                self.done = True
                os.replace(path, os.path.join(self.run.folder, "flight.png"))
                return


def play(run, checkpoints=True):
    """Plays the level on screen to its end: every object that offers an action is
    ordered whenever the level is free of it, every drop is taken by moving the
    pointer over it, and the statistics window is closed by a click. With
    checkpoints the screen is compared with the golden images: the level shown, a
    rock heap at its next step's frame and the cleared level. The level's start-up
    dialog is walked with Enter first."""
    dialogs_before = closed_dialogs(run.program)
    run.wait_state(1, timeout=90)
    run.wait("the objects", lambda: len(run.objects()) >= 10)
    lines = walk_dialog(run.program, dialogs_before)
    e2e.check(len(lines) >= 2 and lines[0] == START_DIALOG_FIRST_LINE,
              "the start-up dialog showed %s" % lines)
    start = run.objects()
    rocks = [cell for cell, v in start.items() if v[2] == 1 and cell in ((15, 9), (11, 19))]
    e2e.check(len(rocks) == 2, "the rock heaps are not where the map puts them: %s" % start)
    if checkpoints:
        # the fade into the level is over: the sea at the bottom-left is bright
        run.program.wait_screenshot(os.path.join(run.folder, "fade.png"),
                                    lambda shot: e2e.pixel(shot, 60, 700)[2] > 110,
                                    "the level faded in")
        clear_tooltip(run)
        matches_golden(run, "level-shown", "lvl00-shown",
                       [object_box(start[c]) for c in sorted(start)] + [COUNTERS_BOX])
        _, hud_start = run.shot("hud-start")
        start_fill = time_bar_top(hud_start)
        e2e.check(start_fill is not None, "the time bar shows no time")
        e2e.check(bright_pixels(hud_start, FOOD_COUNTER_BOX) > 20, "the food counter shows nothing")
        e2e.check(not struck_rows(hud_start), "a task is struck before play")
        # The tutorial's arrow over the dry tree, from the level's start.
        m = run.program.wait_line(r"orvu2level: tutorial object %d,%d at (-?\d+),(-?\d+)$" % DRY_TREE,
                                  timeout=30)
        check_pointer_shown(run, "tutorial-tree", int(m.group(1)), int(m.group(2)))
    seen_drops = len([1 for line in run.program.diagnostics() if DROP.search(line)])
    rock_step_shot, clicks = not checkpoints, 0

    def ended():
        return (run.state() or 0) >= 3

    rock_worked = False
    booster_pressed = not checkpoints
    tutorial = {"drop": not checkpoints, "gone": not checkpoints}
    flights = FlightWatch(run)
    def watch_tutorial():
        """Shots of the arrow over the tree's drop and then gone, as they come."""
        state = tutorial_state(run)
        if not tutorial["drop"] and state and state[0] == "drop":
            check_pointer_shown(run, "tutorial-drop", state[1], state[2])
            tutorial["drop"] = state[1:]
            state = tutorial_state(run)
        if tutorial["drop"] not in (True, False) and not tutorial["gone"] and state and (
                state[0] == "gone"):
            x, y = tutorial["drop"]
            run.shots += 1
            path = os.path.join(run.folder, "%02d-tutorial-gone.png" % run.shots)
            run.program.wait_screenshot(
                path, lambda shot: count_pixels(shot, pointer_box(x, y), gold) < 20,
                "the tutorial arrow gone from its drop")
            tutorial["gone"] = True

    # The tree first: everything else stays locked until its drop falls.
    e2e.check(follow_tutorial(run, watch_tutorial) == [DRY_TREE], "the tutorial did not "
              "point at the dry tree alone")
    if checkpoints:
        check_hover_tooltips(run)
    while not ended():
        watch_tutorial()
        if not booster_pressed and run.stock().get(HORN, 0) > 0:
            press_booster(run)
            booster_pressed = True
        rock = run.objects().get(rocks[0])
        rock_worked = rock_worked or run.ever_running(rocks[0])
        if not rock_step_shot and rock_worked and rock and rock[3] == 0 and rock[4] == 0:
            # its first step is done: the heap shows its next frame
            clear_tooltip(run)
            matches_golden(run, "rock-next-step", "lvl00-rock-step", [rock_box(rock)])
            rock_step_shot = True
        for cell in [c for c, v in sorted(run.objects().items()) if v[2] != 0 and not v[4]]:
            # a heap needs two workers at once, everything else one
            if ended() or run.free_workers() < (2 if cell in rocks else 1):
                continue
            if cell == rocks[0] and rock_worked and not rock_step_shot:
                continue  # its checkpoint first
            # A tree felled since the list was read still offers its action for a frame,
            # and hovering it takes the drop lying on it: the tutorial's arrow over that
            # drop is looked at first.
            watch_tutorial()
            try:
                run.hover_object(cell)
            except e2e.Failure:
                continue  # a worker or a drop in the way; the next round tries again
            e2e.click(1)
            clicks += 1

            def busy():
                return run.objects().get(cell, (0, 0, 0, 0, 1))[4] == 1 or ended()
            # Off the object once the click is taken (or a second on): a drop that falls
            # where the pointer rests is taken at once, before a slow round could see the
            # tutorial's arrow over it, and a tree is felled within a slow round's wait.
            try:
                run.wait("the level busy with %d,%d" % cell, busy, timeout=1)
            except e2e.Failure:
                pass
            e2e.run_tool(["xdotool", "mousemove"] + [str(v) for v in NEUTRAL_POINT], check_rc=True)
            try:
                run.wait("the level busy with %d,%d" % cell, busy, timeout=20)
            except e2e.Failure:
                pass  # the click met a drop or a moving worker; the next round tries again
        watch_tutorial()
        taken = take_drops(run, seen_drops, watch_tutorial)
        if tutorial["gone"] is True and checkpoints:
            flights.look(taken > seen_drops)  # after the tutorial: its shots must not wait
        seen_drops = taken
        e2e.check(clicks < 400, "the level did not end after %d clicks" % clicks)
        run.wait("a free object and worker, a drop or the end", lambda: ended() or (
            run.free_workers() > 0 and any(v[2] != 0 and not v[4] for v in run.objects().values()))
            or len([1 for line in run.program.diagnostics() if DROP.search(line)]) > seen_drops,
            timeout=240)
    if checkpoints:
        e2e.check(tutorial["drop"] not in (True, False) and tutorial["gone"] is True,
                  "the tutorial did not move to the tree's drop and go: %s" % (tutorial,))
        starts = [m for m in (FLIGHT.search(line) for line in run.program.diagnostics()) if m]
        e2e.check(any(m.group(3) for m in starts) and any(not m.group(3) for m in starts),
                  "no drop flew to its counter")
        e2e.check(flights.done, "none of %d shots caught a drop's icon between its drop and "
                  "its counter" % flights.tries)
        # the dry tree gone, the palms stumps: boxes clear of the end windows
        matches_golden(run, "cleared", "lvl00-cleared",
                       [object_box(start[c]) for c in ((6, 16), (4, 10))])
        # every task met: each row struck through within half a second, and the clock ran
        hud_end = run.program.wait_screenshot(os.path.join(run.folder, "hud-end.png"),
                                              lambda shot: len(struck_rows(shot)) == 3,
                                              "the met tasks struck through", timeout=30)
        e2e.check(booster_pressed, "no booster came with the crystals")
        end_fill = time_bar_top(hud_end)
        e2e.check(end_fill is None or end_fill > start_fill + 3,
                  "the time bar did not shrink (%s, then %s)" % (start_fill, end_fill))
    run.wait_state(5, timeout=240)
    run.wait("the statistics window done", lambda: click_until(run, 6), timeout=120)


def case_first_level(exe, folder):
    game.fresh_profile()
    run = LevelRun(exe, folder, "levels/lvl00.xml")
    play(run)
    game.wait_screen(run.program, WORLD_MAP, timeout=60)
    users = os.path.join(game.profile_folder(), "users", "profile_1.sav")
    run.wait("the profile with level 0", lambda: os.path.exists(users) and len(
        game.read(users)) == game.PROFILE_SIZE and game.read(users)[GRADE_OFFSET] in (2, 5))
    game.profile_check(game.read(users))
    e2e.check(not run.program.find_line(r"loadByIterations: "),
              "the level load reported a problem")
    run.close()


def private_bytes(run, after):
    """The first private-memory figure logged at or after the given second."""
    for line in run.program.diagnostics():
        m = re.search(r"orvu2level: private bytes (\d+) after (\d+) s", line)
        if m and int(m.group(2)) >= after:
            return int(m.group(1)), int(m.group(2))
    return None


def case_soak(exe, folder):
    """The first level played again and again for ORVU_SOAK_MINUTES (10) minutes;
    the private memory at 1 minute and at the end."""
    minutes = float(os.environ.get("ORVU_SOAK_MINUTES", "10"))
    run = LevelRun(exe, folder, "levels/lvl00.xml", soak=True)
    plays = 0
    while not private_bytes(run, int(minutes * 60)):
        play(run, checkpoints=False)
        plays += 1
        run.wait("the level again", lambda: run.lines().count("replay") >= plays, timeout=120)
        run.wait("a new level", lambda: run.state() == 1 or run.state() == 0, timeout=120)
    first, last = private_bytes(run, 60), private_bytes(run, int(minutes * 60))
    growth = (last[0] - first[0]) / first[0]
    print("soak: %d plays; private memory %.1f MB after %d s, %.1f MB after %d s (%+.1f %%)" %
          (plays, first[0] / 2 ** 20, first[1], last[0] / 2 ** 20, last[1], 100 * growth))
    e2e.check(growth < 0.05, "the private memory grew by %.1f %%" % (100 * growth))
    run.close()


def click_until(run, state):
    """Clicks past the completion banner and confirms the end windows with Enter
    (the statistics window's Continue) until the level reaches the state."""
    if (run.state() or 0) >= state:
        return True
    e2e.run_tool(["xdotool", "mousemove", "683", "700"], check_rc=True)
    e2e.click(1)
    e2e.key("Return")
    return (run.state() or 0) >= state


# --- the test workshop's menu -----------------------------------------------------------------

def workshop_said(run, what):
    """The workshop's last word on its area frame or offer: "shown", "gone" or None."""
    m = run.last(r"TestWorkshop::update: %s (shown|gone)$" % what)
    return m.group(1) if m else None


def check_workshop_showers(run, workshop):
    """Its grade flag and offer bubble over it; its area frame once it is hovered."""
    x, y = run.objects()[workshop][:2]
    run.point_at(40, 740)
    flags_box, bubble_box, area_box = (x - 70, y - 260, x + 70, y - 60), (x - 20, y - 330, x + 280, y - 40), (
        x - 200, y - 120, x + 120, y + 60)

    def red(rgb):
        return rgb[0] > 150 and rgb[1] < 90 and rgb[2] < 80

    def white(rgb):
        return min(rgb) > 235

    def blue(rgb):
        return rgb[2] > 170 and rgb[2] - rgb[0] > 40 and rgb[1] > 140

    run.program.wait_screenshot(os.path.join(run.folder, "workshop-flags.png"),
                                lambda shot: count_pixels(shot, flags_box, red, 1) > 20,
                                "the workshop's grade flag")
    run.wait("the offer shown", lambda: workshop_said(run, "offer") == "shown", timeout=30)
    run.program.wait_screenshot(os.path.join(run.folder, "workshop-offer.png"),
                                lambda shot: count_pixels(shot, bubble_box, white) > 200,
                                "the workshop's offer bubble")
    _, plain = run.shot("workshop-unhovered")
    ground = count_pixels(plain, area_box, blue)
    run.hover_object(workshop)
    run.wait("the area frame shown", lambda: workshop_said(run, "area frame") == "shown", timeout=30)
    run.program.wait_screenshot(os.path.join(run.folder, "workshop-area.png"),
                                lambda shot: count_pixels(shot, area_box, blue) > ground + 150,
                                "the area frame around the workshop")

def case_workshop_menu(exe, folder):
    run = LevelRun(exe, folder, "levels/lvl99.xml", mount=TEST_LEVELS)
    run.wait_state(1, timeout=90)
    # The start stock's quest item (2 "sun_compass", kind 48) reaches the stock, and the
    # item plate at the screen's top right shows its glyph, a blue gem, and its count.
    run.wait("the quest item in the stock", lambda: run.stock().get(48) == 2)
    plate = (1240, 0, 1366, 120)
    run.program.wait_screenshot(
        os.path.join(run.folder, "quest-item.png"),
        lambda shot: count_pixels(shot, plate, lambda p: p[2] > p[0] + 60 and p[2] > p[1] + 30) > 60
        and count_pixels(shot, plate, lambda p: min(p) > 235) > 20, "the quest-item counter")
    workshop = (13, 12)
    run.wait("the workshop", lambda: workshop in run.objects())
    check_workshop_showers(run, workshop)
    x, y = run.hover_object(workshop)
    _, before = run.shot("before-menu")
    e2e.click(1)
    run.wait("the menu open", run.menu_open)
    # The area frame and the offer bubble give way to the menu.
    run.wait("the area frame and the offer gone", lambda: workshop_said(run, "area frame") == "gone"
             and workshop_said(run, "offer") == "gone", timeout=30)
    opened = run.program.wait_line(MENU_BUTTONS.pattern, timeout=10)
    centre = (int(opened.group(1)), int(opened.group(2)))
    buttons = {}
    for item in opened.group(3).split():
        action, at = item.split("@")
        bx, by = at.split(",")
        buttons[int(action)] = (int(bx), int(by))
    e2e.check(sorted(buttons) == [4, 8, 16], "the ring shows %s" % sorted(buttons))
    # The ring grows in for a quarter of a second; then its buttons show.
    path = os.path.join(run.folder, "ring.png")

    def changed_near(shot, bx, by):
        return sum(1 for dx in range(-24, 25, 4) for dy in range(-24, 25, 4) if max(
            abs(p - q) for p, q in zip(e2e.pixel(shot, bx + dx, by + dy),
                                       e2e.pixel(before, bx + dx, by + dy))) > 60) >= 15

    def ring_shown(shot):
        return all(changed_near(shot, bx, by) for bx, by in buttons.values())
    run.program.wait_screenshot(path, ring_shown, "the ring's three buttons")
    matches_golden(run, "ring", "lvl99-ring", [(centre[0] - 130, centre[1] - 130,
                                               centre[0] + 130, centre[1] + 130)])
    # Destroy costs 900 rocks: its button neither chooses nor closes.
    before = run.stock()
    run.point_at(*buttons[16])
    e2e.click(1)
    # The program sees the next move only after the click: the click has been judged.
    run.point_at(*buttons[8])
    e2e.check(run.menu_open(), "the unaffordable button closed the menu")
    e2e.check(run.objects()[workshop][4] == 0, "the unaffordable button ordered the action")
    e2e.check(run.stock() == before, "the unaffordable button spent %s" % run.stock())
    # Upgrade (10 wood) is affordable: chosen, paid, worked, done.
    e2e.click(1)
    run.wait("the menu closed by the choice", lambda: not run.menu_open())
    run.wait("the upgrade paid", lambda: run.stock().get(1, 0) == before.get(1, 0) - 10)
    run.program.wait_line(r"TestWorkshop::finishAction: action 8 done, grade 2", timeout=120)
    # A click 121 pixels from the menu's point closes it.
    x, y = run.hover_object(workshop)
    e2e.click(1)
    run.wait("the menu open again", run.menu_open)
    opened = run.last(MENU_BUTTONS.pattern)
    centre = (int(opened.group(1)), int(opened.group(2)))
    outside = (centre[0], centre[1] + 121) if centre[1] + 121 < 768 else (centre[0], centre[1] - 121)
    run.point_at(*outside)
    e2e.click(1)
    run.wait("the menu closed by the far click", lambda: not run.menu_open())
    run.close()


# --- the product's way in ---------------------------------------------------------------------

PLAY_ASKED = r"orvu::MainMenu::onEvent: play: the intro comics"
MAP_STARTED = r"orvu::WorldMap::startLevel: level (\d+) starts"
MAP_POINT_0 = (149, 328)  # level 0 on the chart, its view in the corner


def start_from_map(run):
    """Level 0 started from the world map: the first visit's dialog lines go on with
    Enter; then a double click on the point of level 0."""
    def started():
        return run.find_line(MAP_STARTED)

    def tried():
        if started():
            return True
        e2e.key("Return")
        e2e.point_until_seen(run, MAP_POINT_0[0] + 8, MAP_POINT_0[1] - 20, lambda: True)
        time.sleep(0.3)
        # Each press and release a frame apart; the second press makes it double.
        for press in (1, 2):
            e2e.mouse_down(1)
            time.sleep(0.1)
            e2e.mouse_up(1)
            time.sleep(0.08 * press)
        return started()
    run.wait_for("level 0 started from the world map", tried, 60)
    m = started()
    e2e.check(m.group(1) == "0", "the map started %s" % m.group(0))


def case_main_menu(exe, folder):
    # A first start: the map opens on level 0, its point in view.
    game.fresh_profile()
    product = os.path.join(os.path.dirname(exe), "orvu2game.exe")
    run = e2e.Program(product, os.path.join(folder, "game.log"))
    game.wait_screen(run, 2, timeout=60)
    # A first start asks for the captain's name over the menu: Enter takes the
    # account's name.
    shot_path = os.path.join(folder, "menu.png")

    def menu_free():
        if game.main_menu(e2e.screenshot(shot_path)):
            return True
        e2e.key("Return")
        return False
    run.wait_for("the main menu without a window over it", menu_free, 60)

    def asked():
        return run.find_line(PLAY_ASKED)
    # The play button at the top of the menu's column plays a new captain's intro,
    # then opens the world map.
    run.wait_for("the play button taken",
                 lambda: asked() or game.click_held(*game.MENU_PLAY) or asked(), 30)
    game.through_intro(run)
    start_from_map(run)
    game.wait_screen(run, 8, timeout=30)
    game.wait_screen(run, LEVEL_SCREEN, timeout=120)
    # The map's own dialog lines came before; the level's start-up dialog follows.
    lines = [key for key in walk_dialog(run, closed_dialogs(run)) if not key.startswith("map")]
    e2e.check(lines and lines[0] == START_DIALOG_FIRST_LINE, "the start-up dialog showed %s" % lines)
    e2e.screenshot(os.path.join(folder, "level.png"))
    e2e.check(not run.find_line(r"loadByIterations: "), "the level load reported a problem")
    game.close(run)


CASES = {
    "first_level": case_first_level,
    "workshop_menu": case_workshop_menu,
    "main_menu": case_main_menu,
    "soak": case_soak,
}

if __name__ == "__main__":
    sys.exit(e2e.main(sys.argv, __doc__, CASES))
