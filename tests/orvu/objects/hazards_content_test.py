#!/usr/bin/python3
"""The content of the temple, the altar, the lake, the tree of love, the water
pumps and the totem as the content build made it: every frame their classes
show is in its atlas and not empty, every animation they choose (the names
their sources give) is in their atlases and the shaman's shadows, every effect,
mask and sound they load was made, their texts are in every column, and the
building table gives the temple its prayer point and the small pump its lever
points and record.

usage: hazards_content_test.py <content staging folder> <content source folder> <source root>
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

# Atlas -> the frames the classes show of it.
FRAMES = {
    "spring/altar": range(6), "spring/altar_shadow": range(4),
    "spring/love_tree": range(6), "spring/love_tree_shadow": range(2),
    "spring/water_pump": range(6), "spring/water_pump_shadow": range(6),
    "spring/lake": range(6), "spring/totem": range(3), "spring/totem_shadow": range(1),
    "buildings/temple": range(3), "buildings/temple_shadow": range(3),
    "buildings/water_pump_small": range(5), "buildings/objects1": [6],
    "buildings/objects2": [3, 4], "buildings/objects2_shadow": [3, 4],
    "interface/ingame_new": [40, 41, 46, 47, 52],
}
SHAMAN = ["units/shaman1", "units/shaman2", "units/shaman3"]
SHAMAN_SHADOWS = [name + "_shadow" for name in SHAMAN]
EFFECTS = ["temple_fire", "temple_smoke", "cure", "tree_of_love", "totem_fire"]
MASKS = ["spring/lake1_mask.dds", "spring/lake2_mask.dds", "spring/lake3_mask.dds"]
SOUNDS = ["shaman_pray", "worker_thanks", "lake_fish", "totem_activated", "waterpumpsmall_action"]
TEXTS = ["tooltip_temple", "tooltip_temple_produce1", "tooltip_temple_produce2",
         "tooltip_temple_produce3", "tooltip_altar", "tooltip_cure", "tooltip_lake", "tooltip_totem",
         "tooltip_tree_of_love", "tooltip_waterpump", "tooltip_waterpump_action",
         "tooltip_waterpumpsmall"]


def names_in(path, pattern):
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        return set(re.findall(pattern, f.read()))


def rows():
    text = open(os.path.join(SOURCE, "data", "buildings.xml"), encoding="utf-8").read()
    return {row.get("name"): row for row in ET.fromstring("<rows>" + text + "</rows>").iter("building")}


class HazardsContent(unittest.TestCase):
    def test_shown_frames_are_drawn(self):
        for name, frames in FRAMES.items():
            images, _ = construction.atlas(name)
            for n in frames:
                self.assertLess(n, len(images), "%s frame %d" % (name, n))
                if name != "buildings/water_pump_small" or n > 0:
                    self.assertIsNotNone(images[n][1].getbbox(), "%s frame %d is empty" % (name, n))

    def test_the_shamans_animations_and_shadows(self):
        chosen = names_in("src/orvu/objects/LevelTemple.cpp",
                          r'"(idle\d|ask_help|thanks|final|pray)"')
        self.assertEqual(chosen, {"idle1", "idle2", "ask_help", "thanks", "final", "pray"})
        unit, shadow = grove.animations(SHAMAN), grove.animations(SHAMAN_SHADOWS)
        for name in sorted(chosen):
            self.assertIn(name, unit, name)
            self.assertIn(name, shadow, name)
            for key in ("fps", "frames_count"):
                self.assertEqual(unit[name].get(key), shadow[name].get(key), "%s %s" % (name, key))

    def test_the_lakes_and_the_levers_animations(self):
        lake = names_in("src/orvu/objects/LevelWaterObjects.cpp", r'"((?:fish|rings|splash)\d+)"')
        self.assertEqual(len(lake), 14, sorted(lake))
        _, found = construction.atlas("spring/lake")
        self.assertFalse(lake - found, sorted(lake - found))
        for name in ("buildings/objects2", "buildings/objects2_shadow"):
            _, found = construction.atlas(name)
            self.assertIn("waterpump_lever", found, name)

    def test_effects_masks_and_sounds_were_made(self):
        data = os.path.join(STAGING, "data")
        for name in EFFECTS:
            self.assertTrue(os.path.getsize(os.path.join(data, "particles", name + ".emt")) > 0, name)
        for name in MASKS:
            self.assertTrue(os.path.getsize(os.path.join(data, name)) > 0, name)
        for name in SOUNDS:
            path = os.path.join(STAGING, "sounds", "sound", name + ".ogg")
            self.assertTrue(os.path.getsize(path) > 0, path)
        construction.check_texts(self, TEXTS)

    def test_the_building_table_gives_the_prayer_and_the_lever(self):
        table = rows()
        self.assertGreaterEqual(len(table["temple"].findall("actionpoint")), 7)
        pump = table["waterpumpsmall"]
        self.assertGreaterEqual(len(pump.findall("actionpoint")), 4)
        first = pump.find("gameplay[@grade='1']/default")
        self.assertIsNotNone(first)
        self.assertGreater(float(first.get("time")), 0)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
