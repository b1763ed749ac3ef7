#!/usr/bin/python3
"""The content of the decorations, the ball columns and the creatures' cave as the
content build made them: every atlas their type rows and classes name is packed
with the frames they show, drawn; the doors' and the creatures' animations are in
their atlases and shadows alike; the effects and sounds were made; every type the
levels and classes use has its row; their texts are in every column. The lamps,
glows and flashes live in the quest objects' atlas, which the quest buildings
declare: once it is packed, its frames are checked too.

usage: deco_content_test.py <content staging folder> <content source folder> <source root>
"""

import os
import re
import sys
import unittest
import xml.etree.ElementTree as ET

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.realpath(__file__)))
import construction_content_test as construction  # noqa: E402
import grove_content_test as grove  # noqa: E402

STAGING = sys.argv[1] if len(sys.argv) > 1 else ""
SOURCE = sys.argv[2] if len(sys.argv) > 2 else ""
ROOT = sys.argv[3] if len(sys.argv) > 3 else ""
grove.STAGING = construction.STAGING = STAGING
construction.SOURCE = SOURCE

DECORATIONS = ["bonfire", "palm3_stump", "particles", "pier", "orvu2lvl20doors", "orvu2lvl40miru",
               "square43", "reeds", "flowerbed"]
COLUMNS = ["questcolumnwithballr", "questcolumnwithballg", "questcolumnwithballb",
           "questcolumnwithballp"]
MIRU = ["units/miru%d" % n for n in range(1, 5)]
MIRU_SHADOWS = [name + "_shadow" for name in MIRU]
# The frames the classes show over the quest objects' atlas: the columns' glow, the
# doors' lamps and glows, the cave's flashes, the staff's glow.
QUEST_OBJECTS = [9, 11, 12, 13, 14, 20, 23, 27, 28, 29, 30, 32]
# The palm stump's glow: its own frame + 6 of the trees' atlas.
STUMP_GLOW_STEP = 6
EFFECTS = ["temple_smoke"]
SOUNDS = ["miru_attack", "miru_laughter", "miru_death", "totem_activated"]
TEXTS = (["lvl20_name", "lvl19_task01", "lvl19_task02", "lvl19_task03", "lvl40_name",
          "lvl39_task01", "lvl39_task02", "lvl39_task03", "lvl39_start01_leader",
          "tooltip_mirucave", "tooltip_mirucave_action", "tooltip_queststaff",
          "tooltip_queststaff_stages"] +
         ["tooltip_" + c for c in COLUMNS] + ["tooltip_%s_repair" % c for c in COLUMNS])
LEVELS = ["lvl19", "lvl39"]


def table(name, element):
    with open(os.path.join(SOURCE, "data", name), encoding="utf-8") as f:
        text = f.read()
    text = re.sub(r"^<\?xml[^>]*\?>", "", text.lstrip("\ufeff").lstrip())
    return {row.get("name"): row for row in ET.fromstring("<rows>" + text + "</rows>").iter(element)}


def atlas_name(path):
    name = path.replace("\\", "/")
    return name[:-4] if name.endswith(".tai") else name


def source(path):
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        return f.read()


def packed(name):
    return os.path.exists(os.path.join(STAGING, "data", name + ".tai"))


class DecoContent(unittest.TestCase):
    def test_every_row_picture_is_packed_and_drawn(self):
        rows = table("decorations.xml", "decoration")
        for name in DECORATIONS:
            row = rows[name]
            frames = [s for s in row.iter("subtype")]
            for key, index in (("sprite", "spriteframeindex"), ("shadow", "shadowframeindex"),
                               ("ground", "groundframeindex")):
                if not row.get(key):
                    continue
                images, _ = construction.atlas(atlas_name(row.get(key)))
                for subtype in frames:
                    n = int(subtype.get(index, "0"))
                    self.assertLess(n, len(images), "%s %s frame %d" % (name, key, n))
                    self.assertIsNotNone(images[n][1].getbbox(), "%s %s %d" % (name, key, n))
        buildings = table("buildings.xml", "building")
        for name in COLUMNS + ["questmirucave", "queststaff"]:
            row = buildings[name]
            for key in ("sprite", "shadow", "ground"):
                images, _ = construction.atlas(atlas_name(row.get(key)))
                self.assertGreaterEqual(len(images), 3, "%s %s" % (name, key))

    def test_the_stumps_glow_follows_its_frame(self):
        row = table("decorations.xml", "decoration")["palm3_stump"]
        self.assertIn(re.search(r'kGlowAtlas = "([^"]+)"',
                                source("src/orvu/objects/LevelDecoration.h")).group(1),
                      {row.get("sprite")})
        images, _ = construction.atlas(atlas_name(row.get("sprite")))
        for subtype in row.iter("subtype"):
            n = int(subtype.get("spriteframeindex")) + STUMP_GLOW_STEP
            self.assertLess(n, len(images), n)

    def test_doors_and_creatures_animations(self):
        code = source("src/orvu/objects/Level20Doors.h")
        self.assertIn('"doors_open"', code)
        doors = table("decorations.xml", "decoration")["orvu2lvl20doors"]
        for key in ("sprite", "shadow"):
            _, found = construction.atlas(atlas_name(doors.get(key)))
            self.assertIn("doors_open", found, key)
        chosen = set(re.findall(r'"(idle\d|laughter|death)"',
                                source("src/orvu/objects/Level40Miru.cpp")))
        self.assertEqual(chosen, {"idle1", "idle2", "laughter", "death"})
        unit, shadow = grove.animations(MIRU), grove.animations(MIRU_SHADOWS)
        for name in sorted(chosen):
            self.assertIn(name, unit, name)
            self.assertIn(name, shadow, name)
            for key in ("fps", "frames_count"):
                self.assertEqual(unit[name].get(key), shadow[name].get(key), "%s %s" % (name, key))
        named = set(re.findall(r'"(units/miru\d(?:_shadow)?)\.tai"',
                               source("src/orvu/objects/Level40Miru.cpp")))
        self.assertEqual(named, set(MIRU + MIRU_SHADOWS))

    def test_the_quest_objects_frames(self):
        images, _ = construction.atlas("buildings/quest_objects1")
        for n in QUEST_OBJECTS:
            self.assertLess(n, len(images), n)
            self.assertIsNotNone(images[n][1].getbbox(), n)

    def test_effects_sounds_and_texts(self):
        data = os.path.join(STAGING, "data")
        for name in EFFECTS:
            self.assertTrue(os.path.getsize(os.path.join(data, "particles", name + ".emt")) > 0)
        for name in SOUNDS:
            path = os.path.join(STAGING, "sounds", "sound", name + ".ogg")
            self.assertTrue(os.path.getsize(path) > 0, path)
        construction.check_texts(self, TEXTS)

    def test_every_type_the_levels_use_has_its_row(self):
        decorations = table("decorations.xml", "decoration")
        buildings = table("buildings.xml", "building")
        for level in LEVELS:
            path = os.path.join(STAGING, "data", "levels", level + ".xml")
            root = ET.parse(path).getroot()
            for node in root.iter("decoration"):
                self.assertIn(node.get("type"), decorations, level)
                if node.get("filename"):
                    self.assertTrue(os.path.exists(os.path.join(STAGING, "data",
                                                                node.get("filename"))), level)
            for node in root.iter("construction"):
                self.assertIn(node.get("type"), buildings, level)
            self.assertTrue(packed("levels/%s_background" % level), level)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
