"""The campaign check of the content build (tools/content, tools/datacheck
--campaign, tools/level-make): the build over a small content tree of three
levels packs it clean, and fails on each planted fault with a line naming the
level and the fault. Each row plants one fault in a fresh tree."""

import glob
import importlib.machinery
import importlib.util
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
CONTENT = os.path.join(ROOT, "tools", "content")
DATACHECK = os.path.join(ROOT, "tools", "datacheck")
DATA = os.path.join(ROOT, "content", "data")
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, "..", "level"))
from test_level_make import grass_rows, put, several  # noqa: E402

# A hut, a rock heap to clear and a worker; the level's name is filled in.
MAP = """name: {name}
playtime: 300
goldtime: 0.5
resources: food=20
maximum_grade: hut=1
music: music/loop.ogg
sound: sound/waves.ogg 0.6 0.8
task: quest remove_obstructions
dialog: {name}_start
""" + "map:\n" + grass_rows(several(put(9, 12, "h"), put(10, 12, "h"), put(9, 13, "h"),
                                    put(10, 13, "H"), put(11, 13, "W"),
                                    put(14, 14, "r"), put(15, 14, "r"), put(14, 15, "r"),
                                    put(15, 15, "R")))
LEVELS = 3
STRINGS = "LANG_ID;EN;DE\n" + "".join(
    "lvl%02d_name;Voyage %d;Reise %d\nlvl%02d_task01;Clear the way;Den Weg frei\n"
    "lvl%02d_start01_leader;Ashore!;An Land!\n" % (n + 1, n + 1, n + 1, n, n)
    for n in range(LEVELS))
# What the levels name, packed from the tree's data folder.
PACKED = ["music/loop.ogg", "sound/waves.ogg", "roads/sands.png"] + [
    "levels/lvl%02d_background.%s" % (n, e) for n in range(LEVELS) for e in ("tai", "jpg")]


def tree():
    """path -> text of the clean tree."""
    files = {"localization/localized/strings.csv": STRINGS}
    files.update({"levels/lvl%02d.map" % n: MAP.format(name="lvl%02d" % n)
                  for n in range(LEVELS)})
    files.update({"data/" + p: "stand-in\n" for p in PACKED})
    return files


def edit(path, old, new):
    def change(files):
        assert old in files[path], (path, old)
        files[path] = files[path].replace(old, new, 1)
    return change


def header(level, line):
    """A header line added to a level's map."""
    return edit("levels/lvl%02d.map" % level, "task:", line + "\ntask:")


def remove(path):
    return lambda files: files.pop(path)


def add(path, text):
    return lambda files: files.__setitem__(path, text)


# name, change of the tree, content build options, what the failing build says
# (None: it packs).
ROWS = [
    ("clean", None, ["--levels", "0..2"], None),
    ("a gap in the numbering", remove("levels/lvl01.map"), ["--levels", "0..2"],
     "levels/lvl01.xml: the level is missing"),
    ("an unknown object type", header(1, "legend: X obstacle boulder 1x1"),
     ["--levels", "0..2"], "levels/lvl01.xml:11: <obstacle> type 'boulder' is not a row"),
    ("an unknown decoration type", header(2, "legend: X decoration lantern_pole 1x1"),
     [], "<decoration> type 'lantern_pole' is not a row of the data tables"),
    ("a title missing in one column",
     edit("localization/localized/strings.csv", "lvl02_name;Voyage 2;Reise 2",
          "lvl02_name;Voyage 2;"),
     [], "levels/lvl01.xml:3: the title 'lvl02_name' is empty in column DE"),
    ("a task line missing",
     edit("localization/localized/strings.csv", "lvl02_task01;", "lvl02_task1;"),
     [], "the task's line 'lvl02_task01' is not in the strings table"),
    ("a dialog without its first line",
     edit("localization/localized/strings.csv", "lvl01_start01_leader", "lvl01_start02_leader"),
     [], "the dialog 'lvl01_start' has no line 01"),
    ("a dialog line of an unknown speaker",
     add("localization/localized/strings.csv", STRINGS + "lvl00_start02_captain;Go;Los\n"),
     [], "the dialog line 'lvl00_start02_captain' names no speaker"),
    ("a situation waiting for a line no dialog has",
     header(2, "situation: dialog_close lvl02_start02_leader | hide_tutorial"),
     [], "the trigger's dialog line 'lvl02_start02_leader' is not in the strings table"),
    ("a label no map holds (level tool)",
     header(0, "situation: level_start | show_tutorial_object 0 @Z default"),
     [], "'@Z' names 0 objects, not one"),
    ("a stray label (level tool)",
     header(0, "situation: level_start | show_tutorial_object 0 @h default"),
     [], "'@h' is no label"),
    ("a hut without a grade (level tool)", header(1, "legend: H construction hut grade=0"),
     [], "the hut at column 10, row 13 needs a grade of at least 1"),
    ("a play time of 0 (level tool)", edit("levels/lvl02.map", "playtime: 300", "playtime: 0"),
     [], "'playtime' must be a number"),
    ("a missing background atlas", header(2, "background: levels/nowhere.tai"),
     [], "levels/lvl02.xml:3: the background 'levels/nowhere.tai' is not in the packed content"),
    ("a background without its image", remove("data/levels/lvl01_background.jpg"),
     [], "levels/lvl01.xml:3: the background 'levels/lvl01_background.tai' is not in the packed "
         "content (no image of the name)"),
    ("a missing road atlas", header(2, "roads: roads/ice.tai"),
     [], "the atlas 'roads/ice.tai' is not in the packed content"),
    ("a missing sound", edit("levels/lvl00.map", "sound/waves.ogg", "sound/wind.ogg"),
     [], "the sound 'sound/wind.ogg' is not in the packed content"),
    ("a missing music", remove("data/music/loop.ogg"),
     [], "levels/lvl00.xml:7: the music 'music/loop.ogg' is not in the packed content"),
    ("a missing emitter",
     header(1, "legend: X decoration particles 1x1 filename=particles/smoke.emt"),
     [], "the emitter 'particles/smoke.emt' is not in the packed content"),
    ("an artefact won twice",
     several(edit("levels/lvl00.map", "food=20", "food=20 sun_crown=1"),
             header(2, "legend: X exchanger chest 1x1 drop_food=5 drop_sun_crown=1")),
     [], "the artefact 'sun_crown' is won again (first in levels/lvl00.xml)"),
    ("two artefacts in one level",
     header(1, "legend: X exchanger chest 1x1 drop_stone_ring=1 drop_rope_belt=1"),
     [], "levels/lvl01.xml:11: the level gives 2 artefacts (rope_belt, stone_ring)"),
    ("a chest giving what is no resource",
     header(2, "legend: X exchanger chest 1x1 drop_sunstone=1"),
     [], "<drop> of the chest: 'sunstone' is not a resource"),
    ("an artefact in no level when complete", None, ["--complete"],
     "campaign: the artefact 'sun_crown' is won in no level"),
    ("the 80 files when complete", None, ["--complete"], "levels/lvl79.xml: the level is missing"),
    ("a class in no level when complete", None, ["--complete"], "no level holds a LevelTemple"),
    ("a level past the 80 when complete",
     several(*[add("levels/lvl%02d.map" % n, MAP.format(name="lvl%02d" % n))
               for n in (3, 80)]),
     ["--complete"], "levels/lvl80.xml: a level past lvl79"),
]
# The cell a planted object stands on: free grass in each map.
PLANT = put(5, 10, "X")


def planted(files):
    """The maps with a legend 'X' get their object on a free cell."""
    for path, text in files.items():
        if path.endswith(".map") and "legend: X" in text:
            head, rows = text.split("map:\n")
            lines = rows.split("\n")
            cells = [list(line) for line in lines]
            PLANT(cells)
            files[path] = head + "map:\n" + "\n".join("".join(c) for c in cells)


def write(folder, files):
    for path, text in files.items():
        target = os.path.join(folder, path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "w", encoding="utf-8", newline="\n") as out:
            out.write(text)
    for name in glob.glob(os.path.join(DATA, "*.xml")):
        shutil.copy(name, os.path.join(folder, "data"))


def build(files, options):
    with tempfile.TemporaryDirectory() as work:
        source = os.path.join(work, "content")
        write(source, files)
        program = os.path.join(work, "bin")
        done = subprocess.run([CONTENT, *options, source, program, os.path.join(work, "staging")],
                              capture_output=True, text=True, timeout=120)
        return done, sorted(os.listdir(program)) if os.path.isdir(program) else []


class CampaignCheckTest(unittest.TestCase):
    def test_each_planted_fault_fails_the_content_build(self):
        for name, change, options, says in ROWS:
            with self.subTest(row=name):
                files = tree()
                if change:
                    change(files)
                planted(files)
                done, packages = build(files, options)
                if says is None:
                    self.assertEqual(done.returncode, 0, done.stderr)
                    self.assertEqual(packages, ["data.hpkg", "localization.hpkg"])
                else:
                    self.assertNotEqual(done.returncode, 0, "the build packed a planted fault")
                    self.assertIn(says, done.stderr)
                    self.assertNotIn("data.hpkg", packages)

    def test_a_level_whose_map_is_gone_is_not_packed_again(self):
        with tempfile.TemporaryDirectory() as work:
            source, staging = os.path.join(work, "content"), os.path.join(work, "staging")
            files = tree()
            write(source, files)
            command = [CONTENT, "--levels", "0..2", source, os.path.join(work, "bin"), staging]
            done = subprocess.run(command, capture_output=True, text=True, timeout=120)
            self.assertEqual(done.returncode, 0, done.stderr)
            os.remove(os.path.join(source, "levels", "lvl02.map"))
            done = subprocess.run(command, capture_output=True, text=True, timeout=120)
            self.assertNotEqual(done.returncode, 0)
            self.assertIn("levels/lvl02.xml: the level is missing", done.stderr)
            self.assertFalse(os.path.exists(os.path.join(staging, "data", "levels", "lvl02.xml")))

    def test_the_level_list_is_read_or_refused(self):
        # An empty folder: every level the list names is missing.
        rows = [("0..2", False), ("0..1, 2", False), ("2..0", True), ("0-2", True),
                ("0..128", True)]
        with tempfile.TemporaryDirectory() as work:
            strings = os.path.join(work, "strings.csv")
            with open(strings, "w", encoding="utf-8") as out:
                out.write(STRINGS)
            for text, refused in rows:
                with self.subTest(levels=text):
                    done = subprocess.run(
                        ["/usr/bin/python3", DATACHECK, "--campaign", "--strings", strings,
                         "--levels", text, DATA, work], capture_output=True, text=True,
                        timeout=60)
                    if refused:
                        self.assertEqual(done.returncode, 2, done.stderr)
                        self.assertIn("is not a list of level indexes", done.stderr)
                    else:
                        self.assertEqual(done.returncode, 1, done.stderr)
                        self.assertIn("levels/lvl02.xml: the level is missing", done.stderr)


def load_datacheck():
    loader = importlib.machinery.SourceFileLoader("datacheck", DATACHECK)
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader("datacheck", loader))
    loader.exec_module(module)
    return module


class FactoryTableTest(unittest.TestCase):
    """The check's tables are the game's: the object classes are the factory's
    rows and building classes, the speakers and moods the dialog box's."""

    def test_the_classes_are_the_factorys_rows(self):
        datacheck = load_datacheck()
        objects = os.path.join(ROOT, "src", "orvu", "objects")
        with open(os.path.join(objects, "GameDataFactory.cpp"), encoding="utf-8") as source:
            factory = source.read()
        with open(os.path.join(objects, "LevelBuilding.cpp"), encoding="utf-8") as source:
            buildings = source.read()
        rows = {(c, None if t == "nullptr" else t.strip('"')) for c, t in
                re.findall(r'\{"([a-z_]+)", (nullptr|"[A-Za-z0-9_]+"),', factory)}
        rows |= {("building", t) for t in re.findall(r'\{"([a-z_0-9]+)", make<', buildings)}
        rows.discard(("building", None))
        table = {row for rows_ in datacheck.OBJECT_CLASSES.values() for row in rows_}
        self.assertGreater(len(rows), 50)
        self.assertEqual(sorted(rows - table, key=str), [], "factory rows the check lacks")
        self.assertEqual(sorted(table - rows, key=str), [], "rows the factory lacks")

    def test_the_speakers_and_moods_are_the_dialog_boxs(self):
        datacheck = load_datacheck()
        path = os.path.join(ROOT, "src", "orvu", "frontend", "DialogSystemPresenter.cpp")
        with open(path, encoding="utf-8") as source:
            text = source.read()
        tables = re.findall(r"k(Speakers|Moods)\[k\w+\] = \{(.*?)\};", text, re.S)
        names = {k: re.findall(r'"([a-z_]+)"', v) for k, v in tables}
        self.assertEqual(names["Speakers"], list(datacheck.SPEAKERS))
        self.assertEqual(names["Moods"], list(datacheck.MOODS))


if __name__ == "__main__":
    unittest.main()
