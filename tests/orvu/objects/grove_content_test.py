#!/usr/bin/python3
"""The grove's content as the content build made it: its 62 frames and 11 shadow
frames, none empty; every animation the gardener plays (the names the grove's
and the production units' sources give) in his two atlases and, with the same
length and rate, in both pairs of shadow atlases; the tags the tree shakes hang
on, never on a last frame; the sounds and texts; and the tuning's round lengths.

usage: grove_content_test.py <content staging folder> <content source folder> <source root>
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
CODE = ["src/orvu/objects/LevelGrove.cpp", "src/orvu/objects/LevelProductionUnit.cpp"]
UNIT = ["units/gardener1", "units/gardener2"]
SHADOWS = [["units/gardener_shadow", "units/gardener_shadow2"],
           ["units/gardener1_shadow", "units/gardener2_shadow"]]
WORK = ["action_left", "action_right", "action_left2"]
SOUNDS = ["worker_ask_help", "worker_thanks", "grove_tend"]
TEXTS = ["tooltip_grove", "tooltip_grove_repair", "tooltip_grove_upgrade", "tooltip_grove_destroy",
         "tooltip_produces"]
PERIODS = {"drop1": 12.0, "drop2": 11.0, "drop3": 10.0, "drop4": 9.0}
NAME = re.compile(r'"((?:walk|action|idle|head|look|ask|thanks|final)[a-z0-9_]*)"')


def played():
    """The animation names in the classes' sources; a walk is one per facing."""
    return production.played(CODE, NAME)


class GroveContent(unittest.TestCase):
    def test_frames_are_drawn(self):
        for name, count in (("spring/grove", 62), ("spring/grove_shadow", 11)):
            frames, _ = construction.atlas(name)
            self.assertEqual(len(frames), count, name)
            for n, (_, image) in enumerate(frames):
                self.assertIsNotNone(image.getbbox(), "%s frame %d is empty" % (name, n))

    def test_every_played_animation_is_there_with_its_shadows(self):
        names = played()
        self.assertTrue({"head_up", "look_loop", "ask_help", "walk_left", "idle_right"} <= names)
        unit = animations(UNIT)
        for pair in SHADOWS:
            shadow = animations(pair)
            for name in sorted(names):
                self.assertIn(name, unit, name)
                self.assertIn(name, shadow, "%s in %s" % (name, pair))
                for key in ("fps", "frames_count"):
                    self.assertEqual(unit[name].get(key), shadow[name].get(key), "%s %s" % (name, key))
                self.assertGreater(float(unit[name].get("fps")), 0, name)

    def test_work_animations_tag_a_frame_before_the_last(self):
        unit = animations(UNIT)
        for name in WORK:
            tags = [int(t) for t in unit[name].get("tags", "").split()]
            self.assertTrue(tags, name)
            for tag in tags:
                self.assertLess(tag, int(unit[name].get("frames_count")) - 1, name)

    def test_sounds_and_texts(self):
        for name in SOUNDS:
            path = os.path.join(STAGING, "sounds", "sound", name + ".ogg")
            self.assertTrue(os.path.getsize(path) > 0, path)
        construction.check_texts(self, TEXTS)

    def test_rounds_last_their_table_periods(self):
        root = ET.parse(os.path.join(SOURCE, "data", "settings.xml")).getroot()
        grove = root.find(".//grove")
        for record, period in PERIODS.items():
            element = grove.find(record)
            seconds = float(element.get("time")) * float(element.get("units", "1"))
            self.assertEqual(seconds, period, record)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
