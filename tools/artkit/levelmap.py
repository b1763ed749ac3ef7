"""Level maps: a level written as text, one line per grid row, read into cells,
objects and workers. The level tool (tools/level-make) turns a map into the level
file the game loads; the level's drawing script paints its terrain from the same
map, so that what looks blocked is what the navigation blocks.

A map file is a header of "key: value" lines ("#" starts a comment line), then a
line "map:" and the grid's 27 rows. A row line puts the cell of column c at
character c, so each line is indented to its row's first column; a character
outside the row's columns other than a space is refused.

Terrain characters (navigation digit, look):
  .  grass          0   walkable
  ,  sand           0   walkable
  :  mud            2   slow ground
  =  road           0   a sandy road (the road string marks it)
  ~  water          1   blocked
  ^  cliff          1   blocked
  %  flooded grass  0   under the level's flood water: blocked until it is
                        pumped out (the water layer's tiles), grass beneath
Objects stand on grass. An object's own cell is the one with the greatest column
and row of its footprint (the navigation counts a footprint back from it); that
cell holds the object's upper-case letter, the others of its footprint the same
letter in lower case:
  H hut  O construction place  R rock heap  D dry tree (lying along a row)
  V dry tree (lying along a column)  C crystals  G green crystals
  P Q U palms of the three kinds  W a worker standing on grass
  S a ruined storehouse  B a construction place overgrown with bushes
A map may add letters of its own, or give a letter another meaning for that map,
with header lines "legend: <letter> <element> [<type>] [<w>x<h>] [name=value ...]"
(an element of the level file's object categories, its type in the data tables, a
fixed footprint, attributes the object's element carries). A ghost spawn place
stands on one cell and must limit its ghosts (a positive "spawn_ghost_limit" or
"ghosts_on_level_limit"); the tasks it names are the level's three (0 to 3).

An alternative voyage stands on a main level's map: its header names that map
("main: lvl01", the file lvl01.map beside it) and its rows give objects and
workers only, "-" keeping the main's terrain (grass, sand, mud, road, water,
cliff and flood as the main has them). Its objects stand where the main's
terrain bears them: not on water or cliff (a bridge excepted), a road or
flooded grass. The main must exist and be a main map itself.
"""

import os
import re
import xml.etree.ElementTree as ET

# corner x, corner y, cells, first column: the game's grid, row by row.
ROWS = (
    (1284, 12, 3, 17), (1076, 2, 6, 14), (928, 7, 9, 12), (780, 12, 11, 10), (572, 2, 15, 7),
    (424, 7, 17, 5), (276, 12, 20, 3), (68, 2, 23, 0), (40, 37, 24, 0), (12, 72, 24, 0),
    (-16, 107, 24, 0), (16, 157, 24, 1), (-12, 192, 24, 1), (20, 242, 24, 2), (-8, 277, 24, 2),
    (24, 327, 24, 3), (-4, 362, 24, 3), (28, 412, 24, 4), (0, 447, 24, 4), (-28, 482, 23, 4),
    (4, 532, 19, 5), (-24, 567, 17, 5), (8, 617, 14, 6), (-20, 652, 11, 6), (12, 702, 8, 7),
    (-16, 737, 6, 7), (16, 787, 2, 8),
)
ROW_COUNT = len(ROWS)
CELL_COUNT = sum(r[2] for r in ROWS)
COLUMN_STEP = (60, 15)
ROW_STEP = (-28, 35)

TERRAIN = {".": ("grass", 0), ",": ("sand", 0), ":": ("mud", 2), "=": ("road", 0),
           "~": ("water", 1), "^": ("cliff", 1)}
# letter: (element, type, fixed footprint or None for the data table's)
OBJECTS = {
    "H": ("construction", "hut", None),
    "O": ("construction_place", "", (2, 2)),
    "R": ("obstacle", "rockheap", None),
    "D": ("obstacle", "drytreeh", None),
    "V": ("obstacle", "drytreev", None),
    "C": ("obstacle", "crystals", None),
    "G": ("obstacle", "green_crystall", None),
    "P": ("tree", "palm01", (1, 1)),
    "Q": ("tree", "palm02", (1, 1)),
    "U": ("tree", "palm03", (1, 1)),
    "S": ("construction", "storehouse", None),
    "B": ("construction_place", "", (2, 2)),
    "F": ("building", "grove", (2, 2)),
}
# What some letters' elements carry besides their type and cell.
ATTRIBUTES = {
    "S": [("destroyed", "true")],
    "B": [("overgrown", "true")],
}
WORKER = "W"
# The level file's object categories a legend line may name.
ELEMENTS = ("building", "construction", "construction_place", "decoration", "exchanger", "lake",
            "obstacle", "tree", "ghostspawnplace", "totem")
# A ghost spawn place: the attributes of which one must limit it, those that name a
# level task (0: none).
SPAWN_PLACE = "ghostspawnplace"
SPAWN_LIMITS = ("spawn_ghost_limit", "ghosts_on_level_limit")
SPAWN_TASKS = ("minimum_level_task", "maximumlevel_task")
MAX_TASK_NUMBER = 3
MAX_SOUNDS = 4
# Most values a task kind takes after its kind word; a quest and a drop may leave
# out their count.
TASK_KINDS = {"resource": 2, "resource_use": 2, "quest": 2, "building": 3, "drop": 2}
HEADER_KEYS = ("name", "background", "camera_position", "playtime", "goldtime", "resources",
               "maximum_grade", "music", "sound", "roads", "task", "situation", "dialog", "legend",
               "fog", "units_sick", "problem", "soldier", "main")
# Flooded grass: the water layer's tiles.
FLOOD = "%"
REPEATED = ("sound", "task", "situation", "legend", "soldier")


class MapError(Exception):
    """Every problem of a map, one "file:line: message" per line."""


def inside(column, row):
    if not 0 <= row < ROW_COUNT:
        return False
    first, cells = ROWS[row][3], ROWS[row][2]
    return first <= column < first + cells


def cell_index(column, row):
    return sum(r[2] for r in ROWS[:row]) + column - ROWS[row][3]


def cell_coords(index):
    for row, (_, _, cells, first) in enumerate(ROWS):
        if index < cells:
            return first + index, row
        index -= cells
    raise ValueError("cell index outside the grid")


def cell_corner(column, row):
    """The corner point of a cell; its area spans back by one column and one row step."""
    x, y, _, first = ROWS[row]
    k = column - first
    return x + k * COLUMN_STEP[0], y + k * COLUMN_STEP[1]


def cell_polygon(column, row):
    cx, cy = cell_corner(column, row)
    return [(cx, cy), (cx - COLUMN_STEP[0], cy - COLUMN_STEP[1]),
            (cx - COLUMN_STEP[0] - ROW_STEP[0], cy - COLUMN_STEP[1] - ROW_STEP[1]),
            (cx - ROW_STEP[0], cy - ROW_STEP[1])]


def cell_centre(column, row):
    cx, cy = cell_corner(column, row)
    return cx - (COLUMN_STEP[0] + ROW_STEP[0]) / 2, cy - (COLUMN_STEP[1] + ROW_STEP[1]) / 2


def footprints(data_folder):
    """Footprints (width, height) by object type from the game's data tables."""
    sizes = {}
    for name, element in (("obstacles.xml", "obstacle"), ("buildings.xml", "building")):
        with open(os.path.join(data_folder, name), encoding="utf-8") as f:
            text = re.sub(r"^<\?xml[^>]*\?>", "", f.read().lstrip("\ufeff").lstrip())
        for node in ET.fromstring("<root>" + text + "</root>").iter(element):
            sizes[node.get("name")] = (int(node.get("width", "1")), int(node.get("height", "1")))
    return sizes


class LevelMap:
    """A parsed map: header values, terrain by cell index, objects and workers."""

    def __init__(self):
        self.header = {}
        self.terrain = ["grass"] * CELL_COUNT
        self.navigation = [0] * CELL_COUNT
        self.roads = [0] * CELL_COUNT
        # (letter, column, row, width, height) in cell index order of their own cell
        self.objects = []
        self.workers = []
        self.footprint = {}  # cell index -> letter of the object covering it
        self.flood = [0] * CELL_COUNT  # 1 under the water layer
        # letter -> (element, type, fixed footprint or None); attributes by letter
        self.legend = dict(OBJECTS)
        self.attributes = {k: list(v) for k, v in ATTRIBUTES.items()}
        self.main = None  # an alternative's main LevelMap


_FOOTPRINT = re.compile(r"^(\d+)x(\d+)$")
_ATTRIBUTE = re.compile(r"^([A-Za-z_][A-Za-z0-9_]*)=(.*)$")


def _legend_line(level, value, where, problems):
    """A "legend:" line: letter, element, then a type, a footprint and attributes."""
    words = value.split()
    if len(words) < 2 or len(words[0]) != 1 or not words[0].isalpha() or not words[0].isupper():
        problems.append("%s: a legend line is '<upper-case letter> <element> [type] [WxH] "
                        "[name=value ...]', not '%s'" % (where, value))
        return
    letter, element = words[0], words[1]
    if letter == WORKER:
        problems.append("%s: '%s' stands for a worker" % (where, letter))
        return
    if element not in ELEMENTS:
        problems.append("%s: '%s' is not an object element (%s)" %
                        (where, element, ", ".join(ELEMENTS)))
        return
    kind, fixed, attributes = "", None, []
    for word in words[2:]:
        size, attribute = _FOOTPRINT.match(word), _ATTRIBUTE.match(word)
        if size:
            fixed = (int(size.group(1)), int(size.group(2)))
            if not (1 <= fixed[0] <= 8 and 1 <= fixed[1] <= 8):
                problems.append("%s: the footprint %s is outside 1x1 to 8x8" % (where, word))
                return
        elif attribute:
            attributes.append((attribute.group(1), attribute.group(2)))
        elif not kind and not fixed and not attributes:
            kind = word
        else:
            problems.append("%s: '%s' is no footprint (WxH) or attribute (name=value)" %
                            (where, word))
            return
    if element == SPAWN_PLACE and not _spawn_place_checked(attributes, where, problems):
        return
    if element == SPAWN_PLACE and not fixed:
        fixed = (1, 1)
    level.legend[letter] = (element, kind, fixed)
    level.attributes[letter] = attributes


def _spawn_place_checked(attributes, where, problems):
    """A spawn place limits its ghosts and names only the level's tasks."""
    values = dict(attributes)
    if not any(values.get(name, "").isdigit() and int(values[name]) > 0 for name in SPAWN_LIMITS):
        problems.append("%s: a ghost spawn place needs a limit: %s as a positive count" %
                        (where, " or ".join(SPAWN_LIMITS)))
        return False
    for name in SPAWN_TASKS:
        if name in values and not (values[name].isdigit() and
                                   int(values[name]) <= MAX_TASK_NUMBER):
            problems.append("%s: %s names a level task, 0 to %d, not '%s'" %
                            (where, name, MAX_TASK_NUMBER, values[name]))
            return False
    return True


def _header_line(level, key, value, where, problems):
    if key not in HEADER_KEYS:
        problems.append("%s: unknown header key '%s'" % (where, key))
    elif key in REPEATED:
        level.header.setdefault(key, []).append((value, where))
    elif key in level.header:
        problems.append("%s: '%s' is given twice" % (where, key))
    else:
        level.header[key] = (value, where)


# Bridges stand over water: their footprint's cells are water beneath them, so that
# only the standing bridge is walked across.
BRIDGE_TYPES = ("bridge1_horizontal", "bridge1_vertical", "quest_bridge1_horizontal",
                "quest_bridge1_vertical", "quest_bridge2")


def _water_under_bridges(level):
    for char, column, row, width, height in level.objects:
        if level.legend[char][1] not in BRIDGE_TYPES:
            continue
        for j in range(width):
            for k in range(height):
                if inside(column - j, row - k):
                    index = cell_index(column - j, row - k)
                    level.terrain[index], level.navigation[index] = TERRAIN["~"]


# The quest staff: a wizard's deal charges it by the first amount of his price and
# its full charge dissolves the creatures, so a map with a staff holds the wizard,
# a price that charges (a positive first "cost_<resource>", or the type's own) and
# the creatures; without them the level could never be won. Its "charge=N" is
# what it starts with: below full, since only a deal fires the beam.
STAFF = ("construction", "queststaff")
STAFF_FULL_CHARGE = 10
WIZARD = ("exchanger", "wizard")
CREATURES = ("decoration", "orvu2lvl40miru")


def _quest_staff_checked(level, problems):
    present = {level.legend[char][:2] for char, _, _, _, _ in level.objects}
    if STAFF not in present:
        return
    for needed, what in ((WIZARD, "a wizard to charge it"), (CREATURES, "the creatures")):
        if needed not in present:
            problems.append("%s: the quest staff needs %s (%s %s)" % (level.path, what, *needed))
    for char, _, _, _, _ in level.objects:
        charges = [v for k, v in level.attributes.get(char, []) if k == "charge"]
        if level.legend[char][:2] == STAFF and charges and not (
                charges[0].isdigit() and int(charges[0]) < STAFF_FULL_CHARGE):
            problems.append("%s: the quest staff '%s' starts with a charge from 0 to %d, not '%s'"
                            % (level.path, char, STAFF_FULL_CHARGE - 1, charges[0]))
        if level.legend[char][:2] != WIZARD:
            continue
        prices = [v for k, v in level.attributes.get(char, []) if k.startswith("cost_")]
        if prices and not (prices[0].isdigit() and int(prices[0]) > 0):
            problems.append("%s: the wizard '%s' charges the staff by his first price, a "
                            "positive count, not '%s'" % (level.path, char, prices[0]))


# An alternative's rows: this character keeps the main's terrain in its cell.
NEUTRAL = "-"


def _main_map(level, path, sizes, problems):
    """The LevelMap of the main map an alternative's header names, or None."""
    name, where = level.header["main"]
    main_path = os.path.join(os.path.dirname(path), name + ".map")
    if not re.match(r"[A-Za-z0-9_]+$", name) or not os.path.isfile(main_path):
        problems.append("%s: there is no main map '%s' (%s)" % (where, name, main_path))
        return None
    with open(main_path, encoding="utf-8") as f:
        try:
            # An alternative's own main is not followed: it is refused below.
            main = parse(f.read(), main_path, sizes, follow_main=False)
        except MapError as problem:
            problems.append("%s: the main map '%s' has problems:\n%s" % (where, name, problem))
            return None
    if "main" in main.header:
        problems.append("%s: the main map '%s' is itself an alternative (it names '%s')" %
                        (where, name, main.header["main"][0]))
        return None
    level.terrain, level.navigation = list(main.terrain), list(main.navigation)
    level.roads, level.flood = list(main.roads), list(main.flood)
    return main


def _ground_checked(level, main, path, problems):
    """Each object and worker of an alternative on ground its main's terrain bears."""
    def unfit(index, bridge=False):
        if bridge and main.terrain[index] == "water":
            return None
        if main.navigation[index] == 1:
            return "the main's %s" % main.terrain[index]
        if main.roads[index]:
            return "the main's road"
        if main.flood[index]:
            return "the main's flooded grass"
        return None
    for char, column, row, width, height in level.objects:
        bridge = level.legend[char][1] in BRIDGE_TYPES
        for j in range(width):
            for k in range(height):
                why = unfit(cell_index(column - j, row - k), bridge)
                if why:
                    problems.append("%s: the %s at column %d, row %d stands on %s at (%d, %d)" %
                                    (path, level.legend[char][1] or level.legend[char][0],
                                     column, row, why, column - j, row - k))
                    break
            else:
                continue
            break
    for index in level.workers:
        why = unfit(index)
        if why:
            problems.append("%s: the worker at (%d, %d) stands on %s" %
                            ((path,) + cell_coords(index) + (why,)))


def parse(text, path, sizes, follow_main=True):
    """The LevelMap of a map's text; MapError with every problem found."""
    level = LevelMap()
    problems = []
    lines = text.splitlines()
    number = 0
    while number < len(lines):
        line = lines[number].strip()
        number += 1
        if line == "map:":
            break
        if not line or line.startswith("#"):
            continue
        key, colon, value = line.partition(":")
        if not colon:
            problems.append("%s:%d: a header line is 'key: value', not '%s'" % (path, number, line))
            continue
        _header_line(level, key.strip(), value.strip(), "%s:%d" % (path, number), problems)
    else:
        problems.append("%s: no 'map:' line" % path)
        raise MapError("\n".join(problems))
    for value, where in level.header.get("legend", []):
        _legend_line(level, value, where, problems)
    alternative = "main" in level.header
    level.main = _main_map(level, path, sizes, problems) if alternative and follow_main else None
    rows = lines[number:]
    while rows and not rows[-1].strip():
        rows.pop()
    if len(rows) != ROW_COUNT:
        problems.append("%s:%d: the map has %d rows; the %sgrid has %d" %
                        (path, number + 1, len(rows), "main's " if alternative else "",
                         ROW_COUNT))
    anchors = {}
    for row, line in enumerate(rows[:ROW_COUNT]):
        where = "%s:%d" % (path, number + 1 + row)
        line = line.rstrip()
        _, _, cells, first = ROWS[row]
        last = first + cells - 1
        for column, char in enumerate(line):
            if char == " " and not inside(column, row):
                continue
            if not inside(column, row):
                problems.append("%s: column %d of row %d is outside the grid (row %d holds "
                                "columns %d to %d)" % (where, column, row, row, first, last))
                continue
            index = cell_index(column, row)
            if alternative and (char in TERRAIN or char == FLOOD):
                problems.append("%s: column %d: '%s' is terrain; an alternative's rows give "
                                "objects only, '%s' the main's terrain" %
                                (where, column, char, NEUTRAL))
            elif alternative and char == NEUTRAL:
                pass
            elif char in TERRAIN:
                level.terrain[index], level.navigation[index] = TERRAIN[char]
                level.roads[index] = 1 if char == "=" else 0
            elif char == FLOOD:
                level.terrain[index], level.navigation[index] = "grass", 0
                level.flood[index] = 1
            elif char == WORKER:
                level.workers.append(index)
            elif char.upper() in level.legend:
                if char.isupper():
                    anchors[index] = (char, column, row)
                else:
                    level.footprint[index] = char.upper()
            else:
                problems.append("%s: column %d: '%s' is no terrain, object or worker" %
                                (where, column, char))
        if len(line) <= last:
            problems.append("%s: row %d stops at column %d; it runs to column %d" %
                            (where, row, len(line) - 1, last))
    covered = {}
    for index in sorted(anchors):
        char, column, row = anchors[index]
        element, kind, fixed = level.legend[char]
        size = fixed or sizes.get(kind)
        if size is None:
            problems.append("%s: the data tables have no object type '%s' (%s at column %d, "
                            "row %d)" % (path, kind, char, column, row))
            continue
        width, height = size
        for j in range(width):
            for k in range(height):
                c, r = column - j, row - k
                if not inside(c, r):
                    problems.append("%s: the %s at column %d, row %d needs the cell (%d, %d), "
                                    "which is outside the grid" % (path, kind or element, column,
                                                                   row, c, r))
                    continue
                i = cell_index(c, r)
                if i in covered:
                    problems.append("%s: the cell (%d, %d) is under two objects" % (path, c, r))
                covered[i] = char
                if (j or k) and level.footprint.get(i) != char:
                    problems.append("%s: the %s at column %d, row %d covers (%d, %d): mark it "
                                    "'%s'" % (path, kind or element, column, row, c, r,
                                              char.lower()))
        level.objects.append((char, column, row, width, height))
    for index, char in level.footprint.items():
        if covered.get(index) != char:
            c, r = cell_coords(index)
            problems.append("%s: '%s' at (%d, %d) belongs to no '%s'" %
                            (path, char.lower(), c, r, char))
    for index in level.workers:
        c, r = cell_coords(index)
        if index in covered:
            problems.append("%s: the worker at (%d, %d) stands under an object" % (path, c, r))
    level.footprint = covered
    if level.main:
        _ground_checked(level, level.main, path, problems)
    _water_under_bridges(level)
    if "name" not in level.header:
        problems.append("%s: the header has no 'name'" % path)
    level.path = path
    _quest_staff_checked(level, problems)
    if problems:
        raise MapError("\n".join(problems))
    return level


def read(path, data_folder):
    with open(path, encoding="utf-8") as f:
        return parse(f.read(), path, footprints(data_folder))
