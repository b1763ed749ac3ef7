#!/usr/bin/python3
"""The content of the burning hut, the quest door, the bridges, the script's
bridges and the ceremonial area as the content build made it: every frame their
rows and classes show is in its atlas and not empty, the door's opening and the
level-26 bridge's laying animations are in their atlases, every effect and sound
the classes load was made, their texts are in every column, and the building
table gives the ceremonial area six action points and every bridge two.

usage: quest_constructions_content_test.py <content staging folder> <content source folder> <source root>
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

TYPES = ["quest_burning_hut", "questdoor2", "bridge1_horizontal", "bridge1_vertical",
         "quest_bridge1_horizontal", "quest_bridge1_vertical", "quest_bridge2", "ceremonialarea"]
# Frames the classes show beyond their rows': the door's charge, the glow and the icons.
FRAMES = {"buildings/quest_door": [3], "buildings/quest_door_shadow": [3],
          "buildings/objects1": [58], "interface/ingame_new": [40, 41, 44, 45, 129, 130, 158, 159]}
ANIMATIONS = {"buildings/quest_door": ["doors30_open"], "buildings/quest_door_shadow": ["doors30_open"],
              "buildings/quest_bridge2_ground": ["quest_bridge2_0", "quest_bridge2_1"],
              "interface/ingame_new": ["sun_shine"]}
SOURCES = "src/orvu/objects/LevelQuestConstructions.h"
TEXTS = ["tooltip_10questhut", "tooltip_10questhut_action_1", "tooltip_10questhut_action_2",
         "tooltip_quest_burning_hut", "tooltip_quest_burning_hut_repair", "tooltip_30questdoor",
         "tooltip_30questdoor_action", "tooltip_ceremonialarea", "tooltip_ceremonialarea_action",
         "tooltip_bridge1_horizontal", "tooltip_bridge1_vertical"]


def rows():
    with open(os.path.join(SOURCE, "data", "buildings.xml"), encoding="utf-8") as f:
        text = f.read()
    return {row.get("name"): row for row in ET.fromstring("<rows>" + text + "</rows>").iter("building")}


def named(pattern):
    with open(os.path.join(ROOT, SOURCES), encoding="utf-8") as f:
        return sorted(set(re.findall(pattern, f.read())))


class QuestConstructionsContent(unittest.TestCase):
    def test_every_row_frame_is_drawn(self):
        table = rows()
        for kind in TYPES:
            row = table[kind]
            for key, attribute in (("sprite", "spriteframeindex"), ("shadow", "shadowframeindex"),
                                   ("ground", "groundframeindex")):
                name = row.get(key)[:-len(".tai")]
                images, _ = construction.atlas(name)
                for state in row.iter():
                    if state.get(attribute) is None:
                        continue
                    n = int(state.get(attribute))
                    self.assertLess(n, len(images), "%s frame %d" % (name, n))
                    if key == "sprite":
                        self.assertIsNotNone(images[n][1].getbbox(), "%s frame %d is empty" % (name, n))

    def test_the_classes_own_frames_and_animations(self):
        for name, frames in FRAMES.items():
            images, _ = construction.atlas(name)
            for n in frames:
                self.assertLess(n, len(images), "%s frame %d" % (name, n))
                self.assertIsNotNone(images[n][1].getbbox(), "%s frame %d is empty" % (name, n))
        for name, wanted in ANIMATIONS.items():
            _, found = construction.atlas(name)
            for animation in wanted:
                self.assertIn(animation, found, name)

    def test_effects_and_sounds_were_made(self):
        data = os.path.join(STAGING, "data")
        effects = named(r'"particles/([a-z_0-9]+)\.emt"')
        self.assertEqual(len(effects), 5, effects)
        for name in effects:
            self.assertTrue(os.path.getsize(os.path.join(data, "particles", name + ".emt")) > 0, name)
        sounds = named(r'"(sound/[a-z_0-9]+\.ogg)"')
        self.assertEqual(sounds, ["sound/lvl30_bang.ogg"])
        for name in sounds:
            path = os.path.join(STAGING, "sounds", name)
            self.assertTrue(os.path.getsize(path) > 0, path)
        construction.check_texts(self, TEXTS)

    def test_the_table_gives_prayer_and_bridge_points(self):
        table = rows()
        self.assertGreaterEqual(len(table["ceremonialarea"].findall("actionpoint")), 6)
        for kind in ("bridge1_horizontal", "bridge1_vertical"):
            self.assertGreaterEqual(len(table[kind].findall("actionpoint")), 2, kind)
            self.assertIsNotNone(table[kind].find("gameplay[@grade='1']/repair"), kind)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
