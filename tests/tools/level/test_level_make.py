import os
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
TOOL = os.path.join(ROOT, "tools", "level-make")
DATA = os.path.join(ROOT, "content", "data")
FIRST = os.path.join(ROOT, "content", "levels", "lvl00.map")
DRAW = os.path.join(ROOT, "content", "art", "level00", "draw.py")
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(ROOT, "tools"))
from artkit import levelmap  # noqa: E402

HEADER = """name: test
playtime: 100
goldtime: 0.5
task: quest remove_obstructions
map:
"""


def grass_rows(edit=None):
    """The 27 rows, all grass, each indented to its first column; edit(rows) may
    change them as lists of characters indexed by column."""
    rows = [[" "] * first + ["."] * cells for _, _, cells, first in levelmap.ROWS]
    if edit:
        edit(rows)
    return "\n".join("".join(r).rstrip() for r in rows) + "\n"


def put(column, row, char):
    def edit(rows):
        while len(rows[row]) <= column:
            rows[row].append(" ")
        rows[row][column] = char
    return edit


def several(*edits):
    def edit(rows):
        for e in edits:
            e(rows)
    return edit


def run(text, folder):
    path = os.path.join(folder, "test.map")
    with open(path, "w") as f:
        f.write(text)
    out = os.path.join(folder, "out")
    done = subprocess.run(["/usr/bin/python3", TOOL, "--data", DATA, "--out", out, path],
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=60)
    return done, os.path.join(out, "test.xml")


STAFF_LEGEND = ("legend: K construction queststaff\n"
                "legend: Z exchanger wizard 1x1 subtype=0 cost_mana=2\n"
                "legend: M decoration orvu2lvl40miru 1x1\n")


class FirstLevelTest(unittest.TestCase):
    """The first level's map against the file made from it."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        out = os.path.join(cls.folder.name, "out")
        subprocess.run(["/usr/bin/python3", TOOL, "--data", DATA, "--out", out, FIRST],
                       check=True, timeout=60)
        cls.root = ET.parse(os.path.join(out, "lvl00.xml")).getroot()
        cls.map = levelmap.read(FIRST, DATA)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_strings_cover_the_grid_and_follow_the_terrain(self):
        navigation = self.root.find("navigation").text
        roads = self.root.find("roads").text
        self.assertEqual(len(navigation), levelmap.CELL_COUNT)
        self.assertEqual(len(roads), levelmap.CELL_COUNT)
        digits = {"grass": "0", "sand": "0", "road": "0", "mud": "2", "water": "1", "cliff": "1"}
        for index, look in enumerate(self.map.terrain):
            self.assertEqual(navigation[index], digits[look], "cell %d (%s)" % (index, look))
            self.assertEqual(roads[index], "1" if look == "road" else "0", "cell %d" % index)
        self.assertIn("1", navigation)
        self.assertIn("1", roads)

    def test_a_hut_three_workers_and_what_they_clear(self):
        kinds = [(e.tag, e.get("type")) for e in self.root
                 if e.tag in ("construction", "obstacle", "tree")]
        self.assertEqual(kinds.count(("construction", "hut")), 1)
        for wanted in (("obstacle", "rockheap"), ("obstacle", "crystals"), ("tree", "palm01")):
            self.assertIn(wanted, kinds)
        self.assertTrue(any(t in ("drytreeh", "drytreev") for _, t in kinds))
        self.assertEqual(len(self.root.find("units").findall("worker")), 3)
        # objects in draw order: by the index of their own cell
        cells = [levelmap.cell_index(int(e.get("x")), int(e.get("y"))) for e in self.root
                 if e.get("x") is not None]
        self.assertEqual(cells, sorted(cells))

    def test_three_tasks_of_clearing_and_gathering(self):
        tasks = [(t.tag, t.get("type")) for t in self.root.find("tasks")]
        self.assertEqual(len(tasks), 3)
        self.assertIn(("quest", "remove_obstructions"), tasks)
        self.assertIn(("quest", "chop_trees"), tasks)
        self.assertEqual(tasks[2][0], "resource")

    def test_the_level_opens_with_its_dialog(self):
        self.assertEqual([d.get("id") for d in self.root.findall("dialogs/startup")],
                         ["lvl00_start"])

    def test_the_tutorial_locks_all_but_the_dry_tree_then_points_at_its_drop(self):
        situations = self.root.findall("scripts/situation")
        got = [(s.find("trigger").get("type"), s.find("trigger").get("params"),
                [(a.get("type"), a.get("params")) for a in s.findall("action")],
                s.get("onetime")) for s in situations]
        tree = next((c, r) for char, c, r, _, _ in self.map.objects if char == "D")
        where = "%d %d" % tree
        self.assertEqual(got, [
            ("level_start", "", [("lock_all_objecs", ""), ("unlock_objecs", where),
                                 ("show_tutorial_object", "0 %s DEFAULT" % where)], "true"),
            ("drop_spawn", where, [("unlock_all_objecs", ""), ("show_tutorial_drop", "0 " + where)],
             "true"),
            ("drop_taken_from", where, [("hide_tutorial", "")], "true"),
        ])

    def test_footprints_stand_on_walkable_ground_inside_the_grid(self):
        for char, column, row, width, height in self.map.objects:
            for j in range(width):
                for k in range(height):
                    self.assertTrue(levelmap.inside(column - j, row - k))
                    index = levelmap.cell_index(column - j, row - k)
                    self.assertEqual(self.map.navigation[index], 0, (char, column, row))

    def test_the_drawing_shows_what_the_navigation_blocks(self):
        from PIL import Image
        with tempfile.TemporaryDirectory() as folder:
            subprocess.run(["/usr/bin/python3", DRAW, folder], check=True, timeout=120)
            image = Image.open(os.path.join(folder, "lvl00_background.png")).convert("RGB")
        looks = {"water": lambda p: p[2] > p[0] + 40,
                 "cliff": lambda p: max(p) - min(p) < 40 and p[2] <= p[0] + 10,
                 "grass": lambda p: p[1] > p[0] + 20 and p[1] > p[2] + 20,
                 "sand": lambda p: p[0] > p[2] + 40 and p[0] > 125,
                 "mud": lambda p: p[0] > p[2] and p[0] < 125}
        wrong = []
        for index, look in enumerate(self.map.terrain):
            x, y = levelmap.cell_centre(*levelmap.cell_coords(index))
            if not (0 <= x < image.width and 0 <= y < image.height):
                continue
            pixel = image.getpixel((int(x), int(y)))
            if look in looks and not looks[look](pixel):
                wrong.append((index, look, pixel))
        self.assertLessEqual(len(wrong), 3, wrong[:10])


class MalformedMapTest(unittest.TestCase):
    """A map with a problem writes nothing and names the line and the problem."""

    CASES = [
        ("outside the grid", HEADER + grass_rows(put(5, 0, ".")),
         r"test.map:6: column 5 of row 0 is outside the grid \(row 0 holds columns 17 to 19\)"),
        ("past the row's end", HEADER + grass_rows(put(20, 0, "~")),
         r"test.map:6: column 20 of row 0 is outside"),
        ("a short row", HEADER + grass_rows(lambda rows: rows[3].pop()),
         r"test.map:9: row 3 stops at column 19; it runs to column 20"),
        ("a missing row", HEADER + "\n".join(grass_rows().splitlines()[:26]) + "\n",
         r"the map has 26 rows; the grid has 27"),
        ("an unknown character", HEADER + grass_rows(put(10, 10, "x")),
         r"test.map:16: column 10: 'x' is no terrain"),
        ("a footprint cell of nobody", HEADER + grass_rows(put(10, 10, "r")),
         r"'r' at \(10, 10\) belongs to no 'R'"),
        ("a footprint left unmarked", HEADER + grass_rows(put(10, 10, "R")),
         r"the rockheap at column 10, row 10 covers \(9, 9\): mark it 'r'"),
        ("a footprint outside the grid", HEADER + grass_rows(put(0, 8, "H")),
         r"the hut at column 0, row 8 needs the cell \(-1, 7\), which is outside the grid"),
        ("two objects on a cell", HEADER + grass_rows(several(
            put(10, 10, "R"), put(9, 10, "r"), put(10, 9, "r"), put(9, 9, "C"))),
         r"the cell \(9, 9\) is under two objects"),
        ("a worker under an object", HEADER + grass_rows(several(
            put(10, 10, "R"), put(9, 10, "r"), put(10, 9, "r"), put(9, 9, "W"))),
         r"mark it 'r'"),
        ("no map line", HEADER.replace("map:\n", ""), r"no 'map:' line"),
        ("an unknown key", "colour: red\n" + HEADER + grass_rows(),
         r"test.map:1: unknown header key 'colour'"),
        ("a key twice", "name: x\n" + HEADER + grass_rows(), r"test.map:2: 'name' is given twice"),
        ("no name", HEADER.replace("name: test\n", "") + grass_rows(), r"the header has no 'name'"),
        ("a name that is a path", HEADER.replace("name: test", "name: ../test") + grass_rows(),
         r"'\.\./test' is not a level name"),
        ("a bad play time", HEADER.replace("playtime: 100", "playtime: -3") + grass_rows(),
         r"'playtime' must be a number"),
        ("an unknown resource", "resources: gold=3\n" + HEADER + grass_rows(),
         r"'gold' is not a name the game knows here"),
        ("a bad amount", "resources: food=lots\n" + HEADER + grass_rows(),
         r"'food=lots' is not name=amount"),
        ("four tasks", "task: quest chop_trees\n" * 3 + HEADER + grass_rows(),
         r"a level has at most 3 tasks"),
        ("an unknown quest", HEADER.replace("remove_obstructions", "sail_away") + grass_rows(),
         r"'sail_away' is not a quest"),
        ("a task without its count", HEADER.replace("quest remove_obstructions", "resource wood")
         + grass_rows(), r"'resource wood' has the wrong number of values"),
        ("five sounds", "sound: sound/a.ogg 0 1\n" * 5 + HEADER + grass_rows(),
         r"test.map:5: a level has at most 4 sounds"),
        ("a sound without volume", "sound: sound/a.ogg 0\n" + HEADER + grass_rows(),
         r"a sound is 'file panning volume'"),
        ("a path with a space", "music: my music.ogg\n" + HEADER + grass_rows(),
         r"'my music.ogg' is not a content path"),
        ("a situation without commands", "situation: level_start\n" + HEADER + grass_rows(),
         r"test.map:1: a situation is 'event \[text\] \| command \[text\]; \.\.\.'"),
        ("a situation with an empty command", "situation: level_start | hide_tutorial;\n" + HEADER
         + grass_rows(), r"a situation is"),
        ("an unknown event", "situation: level_end | hide_tutorial\n" + HEADER + grass_rows(),
         r"'level_end' is not a level event"),
        ("an unknown command", "situation: level_start | sail 3\n" + HEADER + grass_rows(),
         r"'sail' is not a command"),
        ("locks never lifted", "situation: level_start | lock_all_objecs\n"
         "situation: drop_spawn 1 2 | unlock_objecs 1 2; hide_tutorial\n" + HEADER + grass_rows(),
         r"test.map:1: the situations lock objects and none runs 'unlock_all_objecs'"),
        ("a trigger text too long", "situation: dialog %s | hide_tutorial\n" % ("x" * 40)
         + HEADER + grass_rows(), r"the trigger's text is over 39 characters"),
        ("a command text too long", "situation: level_start | start_dialog %s\n" % ("x" * 40)
         + HEADER + grass_rows(), r"a command's text is over 39 characters"),
        ("a dialog name with a space", "dialog: lvl start\n" + HEADER + grass_rows(),
         r"test.map:1: 'lvl start' is not a dialog name"),
        ("a dialog name too long", "dialog: %s\n" % ("d" * 40) + HEADER + grass_rows(),
         r"is not a dialog name"),
        ("a legend letter in lower case", "legend: k obstacle rockheap\n" + HEADER + grass_rows(),
         r"test.map:1: a legend line is '<upper-case letter> <element>"),
        ("a legend without element", "legend: K\n" + HEADER + grass_rows(), r"a legend line is"),
        ("a legend for the worker", "legend: W tree palm01\n" + HEADER + grass_rows(),
         r"'W' stands for a worker"),
        ("a legend of an unknown element", "legend: K castle\n" + HEADER + grass_rows(),
         r"'castle' is not an object element"),
        ("a legend footprint too large", "legend: K building grove 9x2\n" + HEADER + grass_rows(),
         r"the footprint 9x2 is outside 1x1 to 8x8"),
        ("a legend word after its attributes", "legend: K building grove a=1 grove\n" + HEADER
         + grass_rows(), r"'grove' is no footprint \(WxH\) or attribute"),
        ("a legend type the tables lack", "legend: K building castle\n" + HEADER
         + grass_rows(put(10, 10, "K")), r"the data tables have no object type 'castle'"),
        # The flood levels' header lines.
        ("a fog without opacity", "fog: thick\n" + HEADER + grass_rows(),
         r"test.map:1: the fog is 'opacity \[0xRRGGBB\]'"),
        ("a fog opacity above 1", "fog: 1.5\n" + HEADER + grass_rows(), r"the fog is"),
        ("a fog colour by name", "fog: 0.5 grey\n" + HEADER + grass_rows(), r"the fog is"),
        ("sickness neither true nor false", "units_sick: maybe\n" + HEADER + grass_rows(),
         r"test.map:1: 'units_sick' is true or false, not 'maybe'"),
        ("a problem past freezing", "problem: 4\n" + HEADER + grass_rows(),
         r"'problem' must be a number from 0 to 3"),
        ("a problem between kinds", "problem: 1.5\n" + HEADER + grass_rows(),
         r"the problem is 0, 1, 2 or 3"),
        ("flooded grass outside the grid", HEADER + grass_rows(put(5, 0, "%")),
         r"column 5 of row 0 is outside the grid"),
        ("a spawn place without a limit", "legend: X ghostspawnplace spawn_period=2\n" + HEADER
         + grass_rows(), r"test.map:1: a ghost spawn place needs a limit"),
        ("a spawn place with a limit of 0", "legend: X ghostspawnplace spawn_ghost_limit=0\n"
         + HEADER + grass_rows(), r"a ghost spawn place needs a limit"),
        ("a spawn place naming a fourth task",
         "legend: X ghostspawnplace spawn_ghost_limit=2 minimum_level_task=4\n" + HEADER
         + grass_rows(), r"minimum_level_task names a level task, 0 to 3, not '4'"),
        ("a spawn place naming no number",
         "legend: X ghostspawnplace ghosts_on_level_limit=2 maximumlevel_task=one\n" + HEADER
         + grass_rows(), r"maximumlevel_task names a level task"),
        ("a soldier without its row", "soldier: 9\n" + HEADER + grass_rows(),
         r"test.map:1: a soldier is 'column row \[facing\]', not '9'"),
        ("a soldier off the grid", "soldier: 0 0\n" + HEADER + grass_rows(),
         r"the soldier's cell \(0, 0\) is outside the grid"),
        ("a soldier facing north", "soldier: 9 12 north\n" + HEADER + grass_rows(),
         r"'north' is not a facing"),
        ("a soldier in the water", "soldier: 9 12\n" + HEADER + grass_rows(put(9, 12, "~")),
         r"the soldier's cell \(9, 12\) cannot be walked"),
        ("a soldier under a rock", "soldier: 9 12\n" + HEADER + grass_rows(several(
            put(10, 13, "R"), put(9, 13, "r"), put(10, 12, "r"), put(9, 12, "r"))),
         r"the soldier's cell \(9, 12\) cannot be walked"),
        # What the campaign check plants in the level tool: huts below grade 1, labels.
        ("a hut at grade 0", "legend: H construction hut grade=0\n" + HEADER + grass_rows(
            several(put(10, 13, "H"), put(9, 13, "h"), put(10, 12, "h"), put(9, 12, "h"))),
         r"the hut at column 10, row 13 needs a grade of at least 1, not '0'"),
        ("a hut without a grade", "legend: H construction hut grade=\n" + HEADER + grass_rows(
            several(put(10, 13, "H"), put(9, 13, "h"), put(10, 12, "h"), put(9, 12, "h"))),
         r"the hut at column 10, row 13 needs a grade of at least 1, not ''"),
        ("a label in lower case", "situation: level_start | show_tutorial_drop 0 @k\n" + HEADER
         + grass_rows(), r"test.map:1: '@k' is no label"),
        ("a label without its letter", "situation: level_start | show_tutorial 0 @\n" + HEADER
         + grass_rows(), r"'@' is no label"),
    ] + [
        # The quest staff: what charges it and what its beam reaches stand on the map.
        (label, STAFF_LEGEND + legend + HEADER + grass_rows(several(*cells)), message)
        for label, legend, cells, message in (
            ("a staff without its wizard", "", [put(9, 9, "K"), put(12, 12, "M")],
             r"the quest staff needs a wizard to charge it"),
            ("a staff without the creatures", "", [put(9, 9, "K"), put(8, 9, "Z")],
             r"the quest staff needs the creatures"),
            ("a wizard whose price charges nothing", "legend: Y exchanger wizard 1x1 cost_mana=0\n",
             [put(9, 9, "K"), put(8, 9, "Y"), put(12, 12, "M")],
             r"the wizard 'Y' charges the staff by his first price, a positive count, not '0'"),
            ("a staff that starts full", "legend: J construction queststaff charge=10\n",
             [put(9, 9, "J"), put(8, 9, "Z"), put(12, 12, "M")],
             r"the quest staff 'J' starts with a charge from 0 to 9, not '10'"),
            ("a staff with a charge below none", "legend: J construction queststaff charge=-1\n",
             [put(9, 9, "J"), put(8, 9, "Z"), put(12, 12, "M")],
             r"the quest staff 'J' starts with a charge from 0 to 9, not '-1'"),
        )
    ]

    def test_each_problem_is_refused_with_its_line(self):
        for label, text, message in self.CASES:
            with self.subTest(label), tempfile.TemporaryDirectory() as folder:
                done, out = run(text, folder)
                self.assertEqual(done.returncode, 1, done.stderr)
                self.assertRegex(done.stderr, message)
                self.assertFalse(os.path.exists(out))

    def test_a_good_map_is_written(self):
        with tempfile.TemporaryDirectory() as folder:
            text = HEADER + grass_rows(several(put(10, 10, "R"), put(9, 10, "r"),
                                               put(10, 9, "r"), put(9, 9, "r"), put(5, 5, "W")))
            done, out = run(text, folder)
            self.assertEqual(done.returncode, 0, done.stderr)
            root = ET.parse(out).getroot()
            self.assertEqual(root.get("name"), "test")
            self.assertEqual(root.get("background"), "levels/test_background.tai")
            self.assertEqual(root.find("obstacle").attrib, {"type": "rockheap", "x": "10", "y": "10"})
            self.assertEqual(root.find("units/worker").get("position"),
                             str(levelmap.cell_index(5, 5)))
            self.assertEqual(root.find("navigation").text, "0" * levelmap.CELL_COUNT)
            self.assertIsNone(root.find("scripts"), "no situation, no scripts")
            self.assertIsNone(root.find("dialogs"), "no dialog, no dialogs")
            done, out = run("situation: dialog_close lvl_b |start_dialog lvl_c ;hide_tutorial\n" + text,
                            folder)
            self.assertEqual(done.returncode, 0, done.stderr)
            situation = ET.parse(out).getroot().find("scripts/situation")
            self.assertEqual(situation.find("trigger").attrib, {"type": "dialog_close", "params": "lvl_b"})
            self.assertEqual([a.attrib for a in situation.findall("action")],
                             [{"type": "start_dialog", "params": "lvl_c"},
                              {"type": "hide_tutorial", "params": ""}])

    def test_a_chest_carries_its_own_drop_and_a_bridge_its_cost(self):
        with tempfile.TemporaryDirectory() as folder:
            text = ("legend: X exchanger chest 1x1 drop_food=5 drop_sun_crown=1\n"
                    "legend: Y exchanger gold_chest 1x1 cost_food=3\n" + HEADER +
                    grass_rows(several(put(10, 10, "X"), put(12, 10, "Y"))))
            done, out = run(text, folder)
            self.assertEqual(done.returncode, 0, done.stderr)
            chest, gold = ET.parse(out).getroot().findall("exchanger")
            self.assertEqual(chest.attrib, {"type": "chest", "x": "10", "y": "10"})
            self.assertEqual([(c.tag, c.attrib) for c in chest],
                             [("drop", {"food": "5", "sun_crown": "1"})])
            self.assertEqual([(c.tag, c.attrib) for c in gold], [("cost", {"food": "3"})])

    def test_a_grove_is_a_building_of_its_own_footprint(self):
        with tempfile.TemporaryDirectory() as folder:
            text = ("maximum_grade: grove=2\n" + HEADER +
                    grass_rows(several(put(10, 10, "F"), put(9, 10, "f"), put(10, 9, "f"),
                                       put(9, 9, "f"))))
            done, out = run(text, folder)
            self.assertEqual(done.returncode, 0, done.stderr)
            root = ET.parse(out).getroot()
            self.assertEqual(root.find("building").attrib, {"type": "grove", "x": "10", "y": "10"})
            self.assertEqual(root.find("maximum_grade").get("grove"), "2")


    def test_a_legend_line_adds_a_letter_and_gives_one_another_meaning(self):
        with tempfile.TemporaryDirectory() as folder:
            text = ("legend: K obstacle rockheap 1x1 destroyed=true\n"
                    "legend: H construction hut grade=3\n" + HEADER +
                    grass_rows(several(put(5, 5, "K"), put(10, 10, "H"), put(9, 10, "h"),
                                       put(10, 9, "h"), put(9, 9, "h"), put(12, 12, "R"),
                                       put(11, 12, "r"), put(12, 11, "r"), put(11, 11, "r"))))
            done, out = run(text, folder)
            self.assertEqual(done.returncode, 0, done.stderr)
            root = ET.parse(out).getroot()
            got = [(e.tag, dict(e.attrib)) for e in root if e.get("x") is not None]
            self.assertEqual(got, [
                ("obstacle", {"type": "rockheap", "x": "5", "y": "5", "destroyed": "true"}),
                ("construction", {"type": "hut", "x": "10", "y": "10", "grade": "3"}),
                ("obstacle", {"type": "rockheap", "x": "12", "y": "12"}),
            ])


class QuestMapTest(unittest.TestCase):
    """Bridges over water with a price of their own, and scripts that name objects
    by their map letters."""

    def test_a_bridge_stands_over_water_and_a_script_names_it_by_its_letter(self):
        with tempfile.TemporaryDirectory() as folder:
            text = ("legend: B construction bridge1_horizontal destroyed=true shift=0.5 cost_wood=15\n"
                    "legend: Q construction quest_bridge1_horizontal\n"
                    "situation: worker_finish_work @B | start_unit_action @Q none\n" + HEADER +
                    grass_rows(several(put(10, 10, "B"), put(9, 10, "b"), put(8, 10, "b"),
                                       put(10, 14, "Q"), put(9, 14, "q"), put(8, 14, "q"))))
            done, out = run(text, folder)
            self.assertEqual(done.returncode, 0, done.stderr)
            root = ET.parse(out).getroot()
            bridge = root.find("construction[@type='bridge1_horizontal']")
            self.assertEqual(bridge.get("shift"), "0.5")
            self.assertEqual(bridge.find("cost").attrib, {"wood": "15"})
            self.assertIsNone(bridge.get("cost_wood"))
            navigation = root.find("navigation").text
            for column in (8, 9, 10):
                self.assertEqual(navigation[levelmap.cell_index(column, 10)], "1")
                self.assertEqual(navigation[levelmap.cell_index(column, 14)], "1")
            self.assertEqual(navigation[levelmap.cell_index(11, 10)], "0")
            situation = root.find("scripts/situation")
            self.assertEqual(situation.find("trigger").get("params"), "10 10")
            self.assertEqual(situation.find("action").get("params"), "10 14 none")

    def test_the_wizard_charges_the_staff_by_his_own_price(self):
        with tempfile.TemporaryDirectory() as folder:
            text = STAFF_LEGEND + HEADER + grass_rows(several(put(9, 9, "K"), put(8, 9, "Z"),
                                                              put(12, 12, "M")))
            done, out = run(text, folder)
            self.assertEqual(done.returncode, 0, done.stderr)
            root = ET.parse(out).getroot()
            wizard = root.find("exchanger[@type='wizard']")
            self.assertEqual(wizard.find("cost").attrib, {"mana": "2"})
            self.assertEqual(root.find("construction[@type='queststaff']").get("grade"), "1")
            self.assertIsNone(root.find("construction[@type='queststaff']").get("charge"))
            self.assertIsNotNone(root.find("decoration[@type='orvu2lvl40miru']"))

    def test_a_staff_starts_with_its_legends_charge(self):
        with tempfile.TemporaryDirectory() as folder:
            text = ("legend: J construction queststaff charge=5\n" + STAFF_LEGEND + HEADER +
                    grass_rows(several(put(9, 9, "J"), put(8, 9, "Z"), put(12, 12, "M"))))
            done, out = run(text, folder)
            self.assertEqual(done.returncode, 0, done.stderr)
            staff = ET.parse(out).getroot().find("construction[@type='queststaff']")
            self.assertEqual(staff.get("charge"), "5")

    def test_a_letter_naming_no_object_is_refused(self):
        with tempfile.TemporaryDirectory() as folder:
            text = "situation: level_start | start_unit_action @Z none\n" + HEADER + grass_rows()
            done, _ = run(text, folder)
            self.assertEqual(done.returncode, 1)
            self.assertIn("'@Z' names 0 objects, not one", done.stderr)


class PlayScriptTest(unittest.TestCase):
    """A play script beside a map: its orders by label or cell, written as cells and
    action bits for the solver; each problem refused with its line, nothing written."""

    CHESTS = ("legend: H exchanger chest 1x1\nlegend: K exchanger gold_chest 1x1\n" + HEADER +
                grass_rows(several(put(9, 9, "H"), put(12, 12, "H"), put(16, 14, "K"))))

    def make(self, script):
        folder = self.enterContext(tempfile.TemporaryDirectory())
        path = os.path.join(folder, "test.map")
        with open(path, "w") as f:
            f.write(self.CHESTS)
        with open(os.path.join(folder, "test.play"), "w") as f:
            f.write(script)
        play = os.path.join(folder, "play")
        done = subprocess.run(["/usr/bin/python3", TOOL, "--data", DATA, "--out",
                               os.path.join(folder, "out"), "--play-out", play, path],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=60)
        written = os.path.join(play, "test.play")
        if not os.path.exists(written):
            return done, None
        with open(written) as f:
            return done, f.read()

    def test_labels_and_cells_become_cells_and_bits(self):
        done, text = self.make("# the fire first\n@K stop_fire\n@K  repair  # then the hut\n"
                               "12 12 upgrade\n\n9 9 produce2\n")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(text.splitlines()[1:], ["16 14 32", "16 14 4", "12 12 8", "9 9 512"])

    def test_each_problem_is_refused_with_its_line(self):
        for script, message in [
            ("@H default\n", "test.play:1: '@H' names 2 objects, not one"),
            ("@Z default\n", "test.play:1: '@Z' names 0 objects, not one"),
            ("@K\n", "test.play:1: an order is a label or a column and row, then an action"),
            ("@K sing\n", "test.play:1: 'sing' is no action"),
            ("\n10 9 default\n", "test.play:2: no object stands at column 10, row 9"),
            ("9 default\n", "test.play:1: an order is a label"),
            ("@k default\n", "test.play:1: an order is a label"),
            ("# nothing\n", "test.play: the play script gives no order"),
        ]:
            with self.subTest(script=script):
                done, text = self.make(script)
                self.assertEqual(done.returncode, 1)
                self.assertIn(message, done.stderr)
                self.assertIsNone(text)


class FloodMapTest(unittest.TestCase):
    """Flooded grass makes the water layer's tiles over walkable ground; the fog,
    sickness and problem lines make the settings."""

    def test_flood_fog_and_sickness(self):
        with tempfile.TemporaryDirectory() as folder:
            text = ("fog: 0.8 0x102030\nunits_sick: true\nproblem: 1\n" + HEADER +
                    grass_rows(several(put(10, 10, "%"), put(11, 10, "%"))))
            done, out = run(text, folder)
            self.assertEqual(done.returncode, 0, done.stderr)
            root = ET.parse(out).getroot()
            settings = root.find("settings").attrib
            self.assertEqual((settings["fog"], settings["fog_opacity"], settings["fog_color"]),
                             ("true", "0.8", str(0x102030)))
            self.assertEqual((settings["units_sick"], settings["problem"]), ("true", "1"))
            water = root.find("waterlayer")
            self.assertEqual(water.get("sprite"), "levels/test_flood.tai")
            tiles = water.find("tiles").text
            self.assertEqual(len(tiles), levelmap.CELL_COUNT)
            flooded = [levelmap.cell_index(10, 10), levelmap.cell_index(11, 10)]
            self.assertEqual([i for i, t in enumerate(tiles) if t == "1"], flooded)
            self.assertEqual(root.find("navigation").text, "0" * levelmap.CELL_COUNT)
            # A quest may give its count, as the flood level's cures and totems do.
            done, out = run("task: quest cure_workers 2\n" + HEADER + grass_rows(), folder)
            self.assertEqual(done.returncode, 0, done.stderr)
            root = ET.parse(out).getroot()
            self.assertEqual(root.find("tasks/quest[@type='cure_workers']").get("count"), "2")
            self.assertIsNone(root.find("waterlayer"), "no flooded grass, no water layer")
            self.assertEqual(root.find("settings").get("fog"), "false")


class HauntedMapTest(unittest.TestCase):
    def test_spawn_places_stand_on_one_cell_and_soldiers_face_their_way(self):
        with tempfile.TemporaryDirectory() as folder:
            text = ("legend: X ghostspawnplace spawn_ghost_limit=3 spawn_period=4 ghost_type=red\n"
                    "soldier: 9 12 right\nsoldier: 11 12\n" +
                    HEADER.replace("quest remove_obstructions", "quest ghosts 5") +
                    grass_rows(several(put(5, 5, "X"), put(14, 14, "X"))))
            done, out = run(text, folder)
            self.assertEqual(done.returncode, 0, done.stderr)
            root = ET.parse(out).getroot()
            places = [dict(e.attrib) for e in root.findall("ghostspawnplace")]
            self.assertEqual(places, [
                {"x": "5", "y": "5", "spawn_ghost_limit": "3", "spawn_period": "4",
                 "ghost_type": "red"},
                {"x": "14", "y": "14", "spawn_ghost_limit": "3", "spawn_period": "4",
                 "ghost_type": "red"}])
            self.assertEqual([dict(e.attrib) for e in root.findall("soldiers/soldier")], [
                {"position": str(levelmap.cell_index(9, 12)), "direction": "right"},
                {"position": str(levelmap.cell_index(11, 12)), "direction": "up"}])
            self.assertEqual(root.find("navigation").text, "0" * levelmap.CELL_COUNT)
            self.assertEqual(root.find("tasks/quest").attrib, {"type": "ghosts", "count": "5"})


# An alternative's main beside it: water, cliff, road and flooded grass in four cells.
MAIN = HEADER.replace("name: test", "name: first") + grass_rows(several(
    put(10, 10, "~"), put(12, 12, "^"), put(14, 14, "="), put(16, 16, "%")))
ALTERNATIVE = HEADER.replace("goldtime: 0.5", "goldtime: 0.45\nmain: first")


def neutral_rows(edit=None):
    """The 27 rows of an alternative, every cell keeping the main's terrain."""
    def neutral(rows):
        for row in rows:
            row[:] = ["-" if c == "." else c for c in row]
        if edit:
            edit(rows)
    return grass_rows(neutral)


def run_alternative(text, folder, mains=(("first", MAIN),)):
    for name, main in mains:
        with open(os.path.join(folder, name + ".map"), "w") as f:
            f.write(main)
    return run(text, folder)


class AlternativeMapTest(unittest.TestCase):
    """An alternative voyage: its main's terrain, flood and picture under objects,
    stock and tasks of its own."""

    CASES = [
        ("a main that does not exist", ALTERNATIVE.replace("main: first", "main: nowhere")
         + neutral_rows(), r"test.map:4: there is no main map 'nowhere'"),
        ("a main named by a path", ALTERNATIVE.replace("main: first", "main: ../first")
         + neutral_rows(), r"there is no main map '\.\./first'"),
        ("a main that is itself an alternative", ALTERNATIVE.replace("main: first", "main: second")
         + neutral_rows(), r"the main map 'second' is itself an alternative \(it names 'first'\)"),
        ("a main that is the alternative itself", ALTERNATIVE.replace("main: first", "main: test")
         + neutral_rows(), r"the main map 'test' is itself an alternative \(it names 'test'\)"),
        ("an object on the main's water", ALTERNATIVE + neutral_rows(put(10, 10, "C")),
         r"the crystals at column 10, row 10 stands on the main's water at \(10, 10\)"),
        ("a footprint on the main's cliff", ALTERNATIVE + neutral_rows(several(
            put(13, 13, "R"), put(12, 13, "r"), put(13, 12, "r"), put(12, 12, "r"))),
         r"the rockheap at column 13, row 13 stands on the main's cliff at \(12, 12\)"),
        ("an object on the main's road", ALTERNATIVE + neutral_rows(put(14, 14, "P")),
         r"the palm01 at column 14, row 14 stands on the main's road"),
        ("an object on the main's flood", ALTERNATIVE + neutral_rows(put(16, 16, "C")),
         r"stands on the main's flooded grass at \(16, 16\)"),
        ("a worker in the main's water", ALTERNATIVE + neutral_rows(put(10, 10, "W")),
         r"the worker at \(10, 10\) stands on the main's water"),
        ("terrain in an alternative's rows", ALTERNATIVE + neutral_rows(put(5, 5, "~")),
         r"test.map:12: column 5: '~' is terrain; an alternative's rows give objects only"),
        ("a row past the main's grid", ALTERNATIVE + neutral_rows() + "-\n",
         r"the map has 28 rows; the main's grid has 27"),
        ("a cell past a row of the main's grid", ALTERNATIVE + neutral_rows(put(20, 0, "-")),
         r"column 20 of row 0 is outside the grid"),
        ("a gold time as loose as the main's", ALTERNATIVE.replace("0.45", "0.46")
         + neutral_rows(), r"test.map:3: an alternative's gold time is 0.35 to 0.45 \(its main's "
         r"0.5 less 0.05\), not 0.46"),
        ("a gold time below the floor", ALTERNATIVE.replace("0.45", "0.34") + neutral_rows(),
         r"an alternative's gold time is 0.35 to 0.45"),
        ("a picture of its own", "background: levels/test_background.tai\n" + ALTERNATIVE
         + neutral_rows(), r"test.map:1: an alternative stands on its main's picture"),
        ("a treasure in the stock", "resources: food=5 tide_pendant=1\n" + ALTERNATIVE
         + neutral_rows(), r"test.map:1: an alternative gives no treasure: 'tide_pendant' in its stock"),
        ("a treasure as a task", "task: drop sun_crown\n" + ALTERNATIVE + neutral_rows(),
         r"an alternative gives no treasure: 'sun_crown' in a task"),
        ("a treasure in a chest", "legend: K exchanger chest 1x1 drop_moon_diadem=1\n"
         + ALTERNATIVE + neutral_rows(put(5, 5, "K")),
         r"an alternative gives no treasure: the chest 'K' gives 'drop_moon_diadem'"),
        ("a treasure in the crystals' table", ALTERNATIVE + neutral_rows(put(5, 5, "G")),
         r"the green_crystall 'G' gives an artefact from its table"),
        # What every map is refused for holds for an alternative too.
        ("an unknown character", ALTERNATIVE + neutral_rows(put(10, 11, "x")),
         r"column 10: 'x' is no terrain, object or worker"),
        ("two objects on a cell", ALTERNATIVE + neutral_rows(several(
            put(6, 6, "R"), put(5, 6, "r"), put(6, 5, "r"), put(5, 5, "C"))),
         r"the cell \(5, 5\) is under two objects"),
        ("a short row", ALTERNATIVE + neutral_rows(lambda rows: rows[3].pop()),
         r"row 3 stops at column 19"),
        ("a command text too long", "situation: level_start | start_dialog %s\n" % ("x" * 40)
         + ALTERNATIVE + neutral_rows(), r"a command's text is over 39 characters"),
    ]

    def test_each_problem_is_refused_with_its_line(self):
        second = ALTERNATIVE.replace("name: test", "name: second") + neutral_rows()
        for label, text, message in self.CASES:
            with self.subTest(label), tempfile.TemporaryDirectory() as folder:
                done, out = run_alternative(text, folder, (("first", MAIN), ("second", second)))
                self.assertEqual(done.returncode, 1, done.stderr)
                self.assertRegex(done.stderr, message)
                self.assertFalse(os.path.exists(out))

    def test_the_main_is_made_alone_and_the_alternative_on_its_terrain(self):
        with tempfile.TemporaryDirectory() as folder:
            done, out = run_alternative(MAIN, folder)
            self.assertEqual(done.returncode, 0, done.stderr)
            main = ET.parse(os.path.join(os.path.dirname(out), "first.xml")).getroot()
            text = ("legend: K exchanger chest 1x1 drop_swift_sandals=1 drop_food=10\n" +
                    ALTERNATIVE.replace("task: quest remove_obstructions", "task: quest chests")
                    + neutral_rows(several(put(5, 5, "K"), put(6, 8, "W"))))
            done, out = run_alternative(text, folder)
            self.assertEqual(done.returncode, 0, done.stderr)
            root = ET.parse(out).getroot()
        self.assertEqual(root.get("background"), "levels/first_background.tai")
        for element in ("navigation", "roads", "waterlayer/tiles"):
            self.assertEqual(root.find(element).text, main.find(element).text, element)
        self.assertEqual(root.find("waterlayer").get("sprite"), "levels/first_flood.tai")
        self.assertEqual(root.find("settings").get("goldtime"), "0.45")
        chests = root.findall("exchanger")
        self.assertEqual([c.attrib for c in chests], [{"type": "chest", "x": "5", "y": "5"}])
        self.assertEqual(chests[0].find("drop").attrib, {"swift_sandals": "1", "food": "10"})
        self.assertEqual([w.get("position") for w in root.findall("units/worker")],
                         [str(levelmap.cell_index(6, 8))])

    def test_the_main_names_the_picture(self):
        with tempfile.TemporaryDirectory() as folder:
            main = "background: levels/lvl00_background.tai\n" + MAIN
            done, out = run_alternative(ALTERNATIVE + neutral_rows(), folder, (("first", main),))
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertEqual(ET.parse(out).getroot().get("background"),
                             "levels/lvl00_background.tai")


class CampaignAlternativesTest(unittest.TestCase):
    """The campaign's alternative voyages 1(A) to 40(A): lvl40 to lvl79, each on the
    main map 40 before it."""

    def test_each_stands_on_the_main_forty_before_it(self):
        folder = os.path.join(ROOT, "content", "levels")
        found = 0
        for index in range(40, 80):
            path = os.path.join(folder, "lvl%02d.map" % index)
            if not os.path.exists(path):
                continue
            found += 1
            with self.subTest(path):
                level = levelmap.read(path, DATA)
                self.assertEqual(level.header["main"][0], "lvl%02d" % (index - 40))
                self.assertEqual(level.header["name"][0], "lvl%02d" % index)
        self.assertGreater(found, 0)


class GridTest(unittest.TestCase):
    def test_indexes_and_corners_agree_with_the_game(self):
        self.assertEqual(levelmap.CELL_COUNT, 468)
        self.assertEqual(levelmap.cell_index(17, 0), 0)
        self.assertEqual(levelmap.cell_index(8, 26), 466)
        self.assertEqual(levelmap.cell_coords(467), (9, 26))
        self.assertEqual(levelmap.cell_corner(0, 8), (40, 37))
        for index in range(levelmap.CELL_COUNT):
            column, row = levelmap.cell_coords(index)
            self.assertEqual(levelmap.cell_index(column, row), index)
            # the lattice formula of the corners
            self.assertEqual(levelmap.cell_corner(column, row),
                             (264 + 60 * column - 28 * row, -243 + 15 * column + 35 * row))


if __name__ == "__main__":
    unittest.main()
