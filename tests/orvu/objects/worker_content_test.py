#!/usr/bin/python3
"""The worker's content as the content build made it: every animation the worker
can choose is in both looks (once over the seven atlases) and in their shadows
with the same length and rate, the work animations carry the tags their sounds
hang on, no image is empty, and every sound the worker plays was made; every
frame the obstacle table's rows and the trees show is in their atlases.

usage: worker_content_test.py <content staging folder> <obstacles.xml>
"""

import os
import sys
import unittest
import xml.etree.ElementTree as ET

from PIL import Image

STAGING = sys.argv[1] if len(sys.argv) > 1 else ""
OBSTACLES = sys.argv[2] if len(sys.argv) > 2 else ""
DIRS = ["up", "right", "down", "left"]
SIDES = ["right", "down", "left"]

# What the worker plays, by state, facing and job.
CHOSEN = (["idle_up", "idle_right", "idle_left", "idle_down", "idle_look", "idle_head_up",
           "idle_head_down", "thanks", "final", "ask_help", "take_water", "put_on_fire",
           "pray", "pray_fast", "construct_up", "waterpump_right", "waterpump_left"] +
          ["idle_standup_" + d for d in SIDES] + ["idle_sitdown_" + d for d in SIDES] +
          ["idle_sit_" + d for d in SIDES] +
          [p + d for p in ("walk_", "walk_pain_", "run_", "run_with_bucket_", "chopping_",
                           "fishing_", "construct_down_", "kirka_") for d in DIRS])
# Animations whose loop or tag events play a sound; fishing bites at position 36.
TAGGED = ([p + d for p in ("chopping_", "kirka_", "construct_down_") for d in DIRS] +
          ["construct_up", "put_on_fire"])
SOUNDS = ["worker_ask_help", "praying_fast", "worker_chopping_tree", "road_hammer",
          "construct_repair", "worker_open_chest", "worker_kirka", "worker_fishing_1",
          "worker_fishing_2", "pouring_water"]
LOOKS = ["units/worker%d", "units/worker%d_girl"]


def animations(name):
    root = ET.parse(os.path.join(STAGING, "data", name + ".tai")).getroot()
    return {a.get("name"): a for a in root.iter("animation")}


def images(name):
    base = os.path.join(STAGING, "data", name)
    root = ET.parse(base + ".tai").getroot()
    texture = Image.open(base + ".png").convert("RGBA")
    for i in root.iter("image"):
        x, y, w, h = (int(i.get(k)) for k in ("x", "y", "width", "height"))
        yield i.get("name"), texture.crop((x, y, x + w, y + h))


def look(pattern):
    """Animation name -> (atlas number, element) over the seven atlases."""
    found = {}
    for k in range(1, 8):
        for name, element in animations(pattern % k).items():
            assert name not in found, "%s is in two atlases of %s" % (name, pattern)
            found[name] = (k, element)
    return found


class WorkerAtlases(unittest.TestCase):
    def test_every_chosen_animation_in_both_looks_and_shadows(self):
        for pattern in LOOKS:
            main = look(pattern)
            shadow = look(pattern + "_shadow")
            for name in CHOSEN:
                self.assertIn(name, main, pattern)
                self.assertIn(name, shadow, pattern + "_shadow")
                a, b = main[name][1], shadow[name][1]
                self.assertEqual(main[name][0], shadow[name][0], name)
                self.assertEqual(a.get("frames_count"), b.get("frames_count"), name)
                self.assertEqual(a.get("fps"), b.get("fps"), name)

    def test_work_animations_carry_their_tags(self):
        for pattern in LOOKS:
            main = look(pattern)
            for name in TAGGED:
                self.assertGreater(int(main[name][1].get("tags_count", "0")), 0, name)
            for side in ("left", "right"):
                tags = main["fishing_" + side][1].get("tags", "").split()
                self.assertIn("36", tags, side)

    def test_no_image_is_empty(self):
        for pattern in LOOKS + [p + "_shadow" for p in LOOKS]:
            for k in range(1, 8):
                for name, picture in images(pattern % k):
                    self.assertGreater(picture.getchannel("A").getextrema()[1], 60,
                                       "%s: %s" % (pattern % k, name))


class WorkerSounds(unittest.TestCase):
    def test_every_sound_was_made(self):
        for name in SOUNDS:
            path = os.path.join(STAGING, "sounds", "sound", name + ".ogg")
            self.assertTrue(os.path.isfile(path), path)
            self.assertGreater(os.path.getsize(path), 100, path)


def image_count(path):
    """Images of the packed atlas a table path names ("trees/x.tai")."""
    base = os.path.join(STAGING, "data", path[:-4] if path.endswith(".tai") else path)
    return len(list(ET.parse(base + ".tai").getroot().iter("image")))


class ObstacleAtlases(unittest.TestCase):
    # Frames past a subtype's record: the clearing steps, the cleared crystals, and
    # the stone dam's four stages.
    EXTRA = {"crystals": 1, "green_crystall": 1, "stonedam": 3}

    def test_every_frame_the_rows_show_exists(self):
        text = open(OBSTACLES, encoding="utf-8").read().split("?>", 1)[-1]
        root = ET.fromstring("<rows>" + text + "</rows>")
        rows = list(root.iter("obstacle"))
        self.assertGreater(len(rows), 0)
        for row in rows:
            name = row.get("name")
            extra = self.EXTRA.get(name, int(row.get("steps", "1")) - 1)
            for subtype in row.iter("subtype"):
                for key, attr in (("sprite", "spriteframeindex"), ("shadow", "shadowframeindex"),
                                  ("ground", "groundframeindex")):
                    if row.get(key) and subtype.get(attr) is not None:
                        last = int(subtype.get(attr)) + (extra if key != "ground" or name != "stonedam"
                                                         else int(row.get("steps", "1")) - 1)
                        self.assertLess(last, image_count(row.get(key)), "%s %s" % (name, key))

    def test_palms_and_stumps(self):
        self.assertEqual(image_count("trees/trees.tai"), 18)
        self.assertEqual(image_count("trees/trees_shadow.tai"), 6)
        for name in ("trees/trees", "trees/trees_shadow", "spring/rock_heap", "spring/crystals"):
            for image_name, picture in images(name):
                self.assertGreater(picture.getchannel("A").getextrema()[1], 60, image_name)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
