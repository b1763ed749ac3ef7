#!/usr/bin/python3
"""The content of the quest ruins, the rock and the stockade as the content build
made it: every atlas their classes name was packed, every frame their stage tables
show is in it and drawn, the rock's idle animation is there, their tuning entries
give the interface points, the action points and the costs the classes take, their
texts and their two levels' texts are in every column, and both levels were made
with their pictures.

usage: qbuild_content_test.py <content staging folder> <content source folder> <source root>
"""

import os
import re
import sys
import unittest
import xml.etree.ElementTree as ET

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.realpath(__file__)))
import construction_content_test as construction  # noqa: E402

STAGING = sys.argv[1] if len(sys.argv) > 1 else ""
SOURCE = sys.argv[2] if len(sys.argv) > 2 else ""
ROOT = sys.argv[3] if len(sys.argv) > 3 else ""
construction.STAGING = STAGING
construction.SOURCE = SOURCE

# Atlas -> the frames the stage tables show with something on them (the ram's
# missing roof, frame 10, and the rock's resting glint, frame 10, are empty).
DRAWN = {
    "spring/quest_barrier": [0, 1], "spring/quest_barrier_shadow": [0, 1],
    "spring/quest_ram": [0, 1, 2, 3, 4, 5, 11, 12], "spring/quest_ram_shadow": [0, 1, 2],
    "spring/quest_road": [0, 1],
    "spring/quest_statue": range(9), "spring/quest_statue_shadow": [0, 1, 2, 4],
    "spring/quest_statue2": range(7), "spring/quest_statue_shadow2": range(4),
    "buildings/quest_objects1": range(4),
    "buildings/quest_objects1_shadow": [0, 1, 2, 3, 4, 6, 8, 11],
    "buildings/quest_objects2": [0, 1, 3, 5, 8],
    "spring/quest_rock": [0, 1, 2, 11, 12, 13], "spring/quest_rock_shadow": [0, 1],
    "spring/stockade": range(8), "spring/stockade_shadow": range(6),
}
# The highest frame each atlas must hold.
LAST = {"spring/quest_ram": 12, "spring/quest_rock": 13}
CLASSES = ["src/orvu/objects/LevelSimpleBuildings.cpp", "src/orvu/objects/LevelSimpleBuildings.h",
           "src/orvu/objects/LevelStockade.cpp"]
# Tuning entry -> its cost records.
COSTS = {"barrier": ["repair"], "ram": ["repair"], "road": ["repair"], "statue": ["repair"],
         "statue2": ["repair"], "questdam": ["repair1", "repair2", "repair3"],
         "questwizardstatue": ["repair1", "repair2", "repair3"], "rock": ["destroy"],
         "stockade": ["default"]}
TEXTS = ["tooltip_repair", "tooltip_questdam", "tooltip_questwizardstatue", "tooltip_rocks",
         "tooltip_stockade"] + ["tooltip_questdam_stage%d" % i for i in range(3)] + \
        ["tooltip_questwizardstatue_stage%d" % i for i in range(3)] + \
        ["lvl08_name", "lvl09_name"] + ["lvl0%d_task0%d" % (n, i) for n in (7, 8) for i in (1, 2, 3)]


def named_atlases():
    found = set()
    for path in CLASSES:
        with open(os.path.join(ROOT, path), encoding="utf-8") as f:
            found |= set(re.findall(r'"((?:spring|buildings)/[a-z0-9_]+?)(?:\.tai)?"', f.read()))
    return found


class QuestBuildingsContent(unittest.TestCase):
    def test_every_named_atlas_is_packed_with_its_frames_drawn(self):
        named = named_atlases()
        self.assertEqual(named - set(DRAWN), set(), "named but not checked")
        for name, frames in DRAWN.items():
            images, _ = construction.atlas(name)
            self.assertGreater(len(images), LAST.get(name, max(frames)), name)
            for n in frames:
                self.assertIsNotNone(images[n][1].getbbox(), "%s frame %d is empty" % (name, n))

    def test_the_rock_idles(self):
        with open(os.path.join(ROOT, CLASSES[1]), encoding="utf-8") as f:
            idle = re.search(r'kIdleAnimation = "([a-z_0-9]+)"', f.read()).group(1)
        _, animations = construction.atlas("spring/quest_rock")
        self.assertIn(idle, animations)

    def test_the_tuning_entries(self):
        objects = ET.parse(os.path.join(SOURCE, "data", "settings.xml")).getroot().find("objects")
        for entry, costs in COSTS.items():
            node = objects.find(entry)
            self.assertIsNotNone(node, entry)
            ui = node.find("ui")
            for key in ("progress_shift", "lives_shift", "central_point"):
                self.assertEqual(len(ui.get(key, "").split()), 2, "%s %s" % (entry, key))
            self.assertGreaterEqual(len(node.find("points").findall("point")), 1, entry)
            for cost in costs:
                record = node.find(cost)
                self.assertIsNotNone(record, "%s %s" % (entry, cost))
                self.assertGreater(float(record.get("time")), 0, "%s %s" % (entry, cost))
        # A stockade row lends two points of each member.
        self.assertEqual(len(objects.find("stockade").find("points").findall("point")), 2)

    def test_texts_and_levels(self):
        construction.check_texts(self, TEXTS)
        data = os.path.join(STAGING, "data")
        for level, pictures in (("lvl07", ["background", "flood"]), ("lvl08", ["background"])):
            root = ET.parse(os.path.join(data, "levels", level + ".xml")).getroot()
            self.assertEqual(len(root.find("tasks")), 3, level)
            for picture in pictures:
                images, _ = construction.atlas("levels/%s_%s" % (level, picture))
                self.assertEqual(len(images), 1, "%s %s" % (level, picture))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
