#!/usr/bin/python3
"""The content of the chests, the visitors and the quest staff as the content
build made it: every atlas the classes name is packed, the frames their type rows
show are drawn, every animation they play (by facing) is in the visitor's
atlases and in his shadows with the same timing, the giant's bridge frames are
drawn, every effect, image and sound they load was made, their texts are in
every column, and every exchanger type of the levels has its row.

usage: exchangers_content_test.py <content staging folder> <content source folder> <source root>
"""

import glob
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

FACINGS = ("right", "down", "left")
# Kind -> (main atlases, shadow atlases, the animation stems it plays).
KINDS = {
    "bandit": (4, 5, ["idle1_", "idle2_", "idle3_", "talk_"]),
    "ghostexchanger": (3, 3, ["idle1_", "idle2_", "idle3_", "talk_"]),
    "giant": (7, 7, ["idle1_", "idle2_", "idle3_", "talk_", "make_bridge_"]),
    "indus": (5, 5, ["idle1_", "idle2_", "idle3_", "dialog_"]),
    "lampman": (7, 5, ["idle1_", "idle2_", "idle3_", "talk_", "action_", "idle1_light_",
                       "idle2_light_"]),
    "wizard": (6, 6, ["idle1_", "idle2_", "idle3_", "talk_", "action_"]),
}
CODE = ["src/orvu/objects/LevelExchangerUnit.cpp", "src/orvu/objects/LevelGiant.cpp",
        "src/orvu/objects/LevelLampMan.cpp", "src/orvu/objects/LevelWizard.cpp",
        "src/orvu/objects/LevelQuestStaff.cpp"]
EFFECTS = ["bandit_talk", "giant_talk", "indus_talk", "quest_staff_light"]
TEXTURES = ["interface/lensflare.dds"]
TEXTS = ["tooltip_queststaff", "tooltip_queststaff_stages"]


def source(path):
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        return f.read()


def exchanger_rows():
    with open(os.path.join(SOURCE, "data", "exchangers.xml"), encoding="utf-8") as f:
        text = f.read()
    text = re.sub(r"<\?xml[^>]*\?>", "", text)
    return {row.get("name"): row for row in ET.fromstring("<rows>" + text + "</rows>").iter("exchanger")}


class ExchangersContent(unittest.TestCase):
    def test_the_visitors_play_what_their_atlases_hold(self):
        code = "".join(source(p) for p in CODE)
        for stems in KINDS.values():
            for stem in stems[2]:
                self.assertIn('"%s' % stem, code, stem)
        for kind, (mains, shadows, stems) in KINDS.items():
            unit = grove.animations(["units/%s%d" % (kind, i) for i in range(1, mains + 1)])
            shadow = grove.animations(["units/%s%d_shadow" % (kind, i) for i in range(1, shadows + 1)])
            for stem in stems:
                for facing in FACINGS:
                    name = stem + facing
                    self.assertIn(name, unit, "%s %s" % (kind, name))
                    self.assertIn(name, shadow, "%s shadow %s" % (kind, name))
                    for key in ("fps", "frames_count"):
                        self.assertEqual(unit[name].get(key), shadow[name].get(key),
                                         "%s %s %s" % (kind, name, key))
        lamp = grove.animations(["units/lampman%d" % i for i in range(1, 8)])
        shine = grove.animations(["units/lampman_shine"])
        self.assertEqual(set(lamp), set(shine), "the shine follows every look")
        for facing in FACINGS:
            self.assertIsNotNone(lamp["action_" + facing].get("tags"), "the wick catches")

    def test_the_giants_bridge_frames(self):
        frames, found = construction.atlas("units/giant7")
        self.assertGreaterEqual(len(frames), 81)
        for n in (78, 79, 80):
            self.assertIsNotNone(frames[n][1].getbbox(), "bridge frame %d" % n)
            self.assertTrue(frames[n][0].startswith("giant_bridge_"), frames[n][0])
        self.assertIn('"units/giant7.tai"', source("src/orvu/objects/LevelGiant.cpp"))

    def test_the_rows_frames_are_drawn(self):
        for name, row in exchanger_rows().items():
            for key in ("sprite", "shadow", "ground"):
                path = row.get(key)
                if not path:
                    continue
                frames, _ = construction.atlas(path[:-4] if path.endswith(".tai") else path)
                chest = name in ("chest", "gold_chest")
                if not chest:
                    continue  # the visitors' frames span their multi-atlas looks
                for sub in row.iter("subtype"):
                    n = int(sub.get(key + "frameindex", sub.get("spriteframeindex")))
                    self.assertLess(n + 1, len(frames), "%s %s %d: and its open one" % (name, key, n))
                    self.assertIsNotNone(frames[n][1].getbbox(), "%s %s %d" % (name, key, n))
            self.assertIsNotNone(row.find("action[@type='default']"), name)

    def test_effects_images_sounds_and_texts(self):
        data = os.path.join(STAGING, "data")
        for name in EFFECTS:
            self.assertIn('"particles/%s.emt"' % name, "".join(source(p) for p in CODE))
            self.assertGreater(os.path.getsize(os.path.join(data, "particles", name + ".emt")), 0)
        for name in TEXTURES:
            self.assertGreater(os.path.getsize(os.path.join(data, name)), 0, name)
        sounds = set(re.findall(r'"(sound/[a-z_]+\.ogg)"', "".join(source(p) for p in CODE)))
        self.assertGreaterEqual(len(sounds), 10, sorted(sounds))
        for name in sounds:
            path = os.path.join(STAGING, "sounds", name)
            self.assertGreater(os.path.getsize(path), 0, path)
        construction.check_texts(self, TEXTS + ["tooltip_%s_action_handle" % t
                                                for t in exchanger_rows()])

    def test_every_level_exchanger_has_its_row(self):
        rows = exchanger_rows()
        for path in glob.glob(os.path.join(STAGING, "data", "levels", "*.xml")):
            for node in ET.parse(path).getroot().iter("exchanger"):
                self.assertIn(node.get("type"), rows, path)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
