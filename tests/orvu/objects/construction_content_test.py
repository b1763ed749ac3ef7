#!/usr/bin/python3
"""The constructions' content as the content build made it: every frame and
animation the construction classes, the construction place and the building
problems name is in its atlas and not empty, every row of the building table
finds its frames, every sound they play was made, and their tooltip texts are in
every column of the text table.

usage: construction_content_test.py <content staging folder> <content source folder>
"""

import csv
import os
import sys
import unittest
import xml.etree.ElementTree as ET

from PIL import Image

STAGING = sys.argv[1] if len(sys.argv) > 1 else ""
SOURCE = sys.argv[2] if len(sys.argv) > 2 else ""

# Atlas -> the frame numbers and animations code names of it.
NAMED = {
    "interface/ingame_new": ([48, 49, 50, 52, 53, 63, 64, 76, 157],
                             ["grade_flag", "sun_shine", "problem_waterpump"]),
    "interface/dust": ([], ["dust1"]),
    "buildings/objects1": ([49, 50, 51], []),
    "buildings/objects1_shadow": ([17], []),
}
SOUNDS = ["construct_repair_loop", "construct_finish", "building_destroy", "problem",
          "dialog_close", "oroshenie"]
TEXTS = ["lvl02_task01", "lvl02_task02", "lvl02_task03", "tooltip_hut", "tooltip_storehouse",
         "tooltip_storehouse_repair", "tooltip_build",
         "tooltip_repair", "tooltip_upgrade", "tooltip_destroy", "tooltip_hut_destroy",
         "tooltip_hut_upgrade", "tooltip_constructionplace_overgrown"]


def atlas(name):
    base = os.path.join(STAGING, "data", name)
    root = ET.parse(base + ".tai").getroot()
    texture = Image.open(base + ".png").convert("RGBA")
    frames = []
    for i in root.iter("image"):
        x, y, w, h = (int(i.get(k)) for k in ("x", "y", "width", "height"))
        frames.append((i.get("name"), texture.crop((x, y, x + w, y + h))))
    return frames, {a.get("name") for a in root.iter("animation")}


def construction_rows():
    """The building table's rows of the construction classes' own types; the other
    rows' pictures and points come with their own classes."""
    text = open(os.path.join(SOURCE, "data", "buildings.xml"), encoding="utf-8").read()
    root = ET.fromstring("<rows>" + text + "</rows>")
    return [row for row in root.iter("building") if row.get("name") in ("hut", "storehouse")]


def check_texts(case, keys):
    """Each key is a row of the text table with a text in every column."""
    path = os.path.join(SOURCE, "localization", "localized", "strings.csv")
    with open(path, encoding="utf-8") as f:
        rows = {r[0]: r for r in csv.reader(f, delimiter=";")}
    columns = len(rows["LANG_ID"])
    for key in keys:
        case.assertIn(key, rows)
        case.assertEqual(len(rows[key]), columns, key)
        case.assertTrue(all(cell.strip() for cell in rows[key][1:]), key)


class ConstructionContent(unittest.TestCase):
    def test_named_frames_and_animations(self):
        for name, (numbers, animations) in NAMED.items():
            frames, found = atlas(name)
            for n in numbers:
                self.assertLess(n, len(frames), "%s has no frame %d" % (name, n))
                label, image = frames[n]
                self.assertFalse(label.startswith("reserved"), "%s frame %d is a stand-in" % (name, n))
                self.assertIsNotNone(image.getbbox(), "%s frame %d is empty" % (name, n))
            for a in animations:
                self.assertIn(a, found, "%s lacks the animation %s" % (name, a))

    def test_every_building_row_finds_its_frames(self):
        for row in construction_rows():
            for key, field in (("sprite", "spriteframeindex"), ("shadow", "shadowframeindex"),
                               ("ground", "groundframeindex")):
                path = row.get(key)[:-len(".tai")]
                frames, _ = atlas(path)
                for frame in row.iter():
                    if frame.get(field) is not None:
                        self.assertLess(int(frame.get(field)), len(frames),
                                        "%s: %s frame %s" % (row.get("name"), key, frame.get(field)))

    def test_every_order_finds_its_workers_points(self):
        # An order numbers its workers from 1, one point number each: a point of
        # number 0 (the default) never gets a worker, and an action of n workers
        # without n numbered points is worked by fewer.
        for row in construction_rows():
            numbers = {int(p.get("priority", "0")) for p in row.iter("actionpoint")}
            for action in row.iter():
                if action.get("units") is None:
                    continue
                needed = int(action.get("units"))
                self.assertTrue(set(range(1, needed + 1)) <= numbers,
                                "%s: %s of %d workers finds the point numbers %s" %
                                (row.get("name"), action.tag, needed, sorted(numbers)))

    def test_every_sound_was_made(self):
        for name in SOUNDS:
            path = os.path.join(STAGING, "sounds", "sound", name + ".ogg")
            self.assertTrue(os.path.getsize(path) > 0, path)

    def test_texts_in_every_column(self):
        check_texts(self, TEXTS)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
