#!/usr/bin/python3
"""The arable's and the oil grove's content as the content build made it: every
animation their classes play (the names their sources give) in the atlases
they play them from, the units' with the same length and rate in their shadow
atlases; the frames their tables name, drawn; no tag on a last frame; the
sounds and texts; and the round lengths of the timing table.

usage: production_content_test.py <content staging folder> <content source folder> <source root>
"""

import os
import re
import sys
import unittest
import xml.etree.ElementTree as ET

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.realpath(__file__)))
import construction_content_test as construction  # noqa: E402
from production_content import DIRS, ROOT, SOURCE, STAGING, animations  # noqa: E402, F401
import production_content as production  # noqa: E402
SHARED = "src/orvu/objects/LevelProductionUnit.cpp"
UNIT_NAME = re.compile(r'"((?:walk|action|idle|head|look|ask|thanks|final|sows|mow)[a-z0-9_]*)"')
WHEAT_NAME = re.compile(r'"(wheat[0-9]+)"')
# Each unit: the class's source, its atlases and both its shadow atlases.
UNITS = {
    "farmer": ("src/orvu/objects/LevelArable.cpp", ["units/farmer1", "units/farmer2"],
               ["units/farmer1_shadow", "units/farmer2_shadow"]),
    "oil gardener": ("src/orvu/objects/LevelOilGrove.cpp", ["units/gardener1", "units/gardener2"],
                     ["units/gardener1_shadow", "units/gardener2_shadow"]),
}
# The field's own animations: the donkey's on both his atlases and his shadow.
DONKEY = (["buildings/arabledonkey1", "buildings/arabledonkey2"],
          ["buildings/arabledonkey1_shadow"])
GROWTH = ["wheat0", "wheat1", "wheat2", "wheat31", "wheat32"]
GROWTH_SHADOWS = ["wheat0", "wheat1", "wheat2", "wheat3"]
# Atlas -> the frame numbers the classes' tables name, and how many frames it has.
FRAMES = {
    "buildings/objects4": (list(range(7, 17)), 34),  # the quarry's blocks follow at 29-33
    "buildings/objects3": (list(range(29, 74)), 74),
    "buildings/objects3_shadow": ([9, 10, 11], 12),
    "buildings/arable_wheat": ([0, 1, 2, 3, 5, 6, 7], None),
    "buildings/arable_wheat_shadow": ([0, 1, 2, 3], None),
    "buildings/arabledonkey1": ([1, 2], None),
    "buildings/arabledonkey1_shadow": ([1, 2], None),
}
ROWS = ["buildings/arable", "buildings/arable_shadow", "buildings/arable_ground",
        "buildings/oil_grove", "buildings/oil_grove_shadow", "buildings/oil_grove_ground"]
SOUNDS = ["arable_donkey", "machete", "worker_ask_help", "worker_thanks"]
TEXTS = ["tooltip_arable", "tooltip_arable_repair", "tooltip_arable_upgrade",
         "tooltip_arable_destroy", "tooltip_oil_grove", "tooltip_oil_grove_repair",
         "tooltip_oil_grove_upgrade", "tooltip_oil_grove_destroy"]
OIL_PERIODS = [14.0, 13.0, 12.0, 11.0]  # the first drop record by grade
# Seconds: a stroke of sowing or mowing, the wheat's growth, the donkey's haul.
LENGTHS = {"sows_left": 1.0, "sows_right": 1.0, "sows_left2": 1.0, "mow_left": 1.0,
           "mow_right": 1.0, "mow_left2": 1.0}


def source(path):
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        return f.read()


def unit_names(path):
    return production.played([path, SHARED], UNIT_NAME)


def seconds(animation):
    return int(animation.get("frames_count")) / float(animation.get("fps"))


class ProductionContent(unittest.TestCase):
    def test_units_play_only_what_their_atlases_and_shadows_hold(self):
        for unit, (path, atlases, shadows) in UNITS.items():
            names = unit_names(path)
            self.assertTrue({"head_up", "ask_help", "walk_left", "idle_down"} <= names, unit)
            played = animations(atlases)
            shadow = animations(shadows)
            for name in sorted(names):
                if unit == "farmer" and name in ("idle", "action"):
                    continue  # the donkey's, below
                self.assertIn(name, played, "%s: %s" % (unit, name))
                self.assertIn(name, shadow, "%s: %s in %s" % (unit, name, shadows))
                for key in ("fps", "frames_count"):
                    self.assertEqual(played[name].get(key), shadow[name].get(key),
                                     "%s: %s %s" % (unit, name, key))
                self.assertGreater(seconds(played[name]), 0, name)

    def test_the_wheat_and_the_donkey_have_their_animations(self):
        wheat = set(WHEAT_NAME.findall(source(UNITS["farmer"][0])))
        self.assertEqual(wheat, set(GROWTH) | set(GROWTH_SHADOWS))
        main = animations(["buildings/arable_wheat"])
        shadow = animations(["buildings/arable_wheat_shadow"])
        for name in GROWTH:
            self.assertIn(name, main, name)
            self.assertAlmostEqual(seconds(main[name]), 4.0, msg=name)
        for name in GROWTH_SHADOWS:
            self.assertIn(name, shadow, name)
            self.assertAlmostEqual(seconds(shadow[name]), 4.0, msg=name)
        atlases, shadows = DONKEY
        donkey, donkey_shadow = animations(atlases), animations(shadows)
        for name in ("idle", "action"):
            self.assertIn('"%s"' % name, source(UNITS["farmer"][0]))
            self.assertIn(name, donkey, name)
            self.assertIn(name, donkey_shadow, name)
        self.assertAlmostEqual(seconds(donkey["action"]), 2.0)
        self.assertAlmostEqual(seconds(donkey_shadow["action"]), 2.0)

    def test_the_strokes_last_a_second_each(self):
        farmer = animations(UNITS["farmer"][1])
        for name, length in LENGTHS.items():
            self.assertAlmostEqual(seconds(farmer[name]), length, msg=name)

    def test_named_frames_are_drawn_and_the_rows_complete(self):
        for name, (numbers, count) in FRAMES.items():
            frames, _ = construction.atlas(name)
            if count is not None:
                self.assertEqual(len(frames), count, name)
            for n in numbers:
                self.assertLess(n, len(frames), "%s has no frame %d" % (name, n))
                self.assertIsNotNone(frames[n][1].getbbox(), "%s frame %d is empty" % (name, n))
        for name in ROWS:
            frames, _ = construction.atlas(name)
            self.assertEqual(len(frames), 13, name)  # one a state row

    def test_no_tag_on_a_last_frame(self):
        atlases = ["buildings/arable_wheat", "buildings/arable_wheat_shadow",
                   "buildings/arabledonkey1", "buildings/arabledonkey2",
                   "buildings/arabledonkey1_shadow", "units/farmer1", "units/farmer2"]
        for atlas in atlases:
            for name, a in animations([atlas]).items():
                for tag in a.get("tags", "").split():
                    self.assertLess(int(tag), int(a.get("frames_count")) - 1,
                                    "%s %s" % (atlas, name))

    def test_sounds_and_texts(self):
        for name in SOUNDS:
            path = os.path.join(STAGING, "sounds", "sound", name + ".ogg")
            self.assertTrue(os.path.getsize(path) > 0, path)
        construction.check_texts(self, TEXTS)

    def test_the_oil_groves_rounds_last_their_table_periods(self):
        with open(os.path.join(SOURCE, "data", "buildings.xml"), encoding="utf-8") as f:
            text = f.read()
        root = ET.fromstring("<rows>" + text + "</rows>")
        for row in root.iter("building"):
            if row.get("name") not in ("oil_grove", "arable"):
                continue
            grades = {int(g.get("grade")): g for g in row.iter("gameplay")}
            self.assertEqual(sorted(grades), [1, 2, 3, 4], row.get("name"))
            if row.get("name") != "oil_grove":
                continue
            for grade, period in enumerate(OIL_PERIODS, 1):
                drop = grades[grade].find("drop")
                length = float(drop.get("time")) * float(drop.get("units", "1"))
                self.assertEqual(length, period, grade)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
