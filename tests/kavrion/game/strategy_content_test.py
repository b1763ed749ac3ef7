#!/usr/bin/python3
"""The strategy framework's content as the content build made it: the drops atlas
holds one distinct picture per resource kind, the caustics frames tile and loop,
the fog texture tiles, the pond mask is white inside and black at its edges, and
every column of the text table holds the harbour dialog.

usage: strategy_content_test.py <content staging folder> <strings.csv>
"""

import csv
import os
import sys
import unittest
import xml.etree.ElementTree as ET

from PIL import Image, ImageChops

STAGING = sys.argv[1] if len(sys.argv) > 1 else ""
STRINGS = sys.argv[2] if len(sys.argv) > 2 else ""
DIALOG = ["harbour_dawn01_leader_normal", "harbour_dawn02_lampman", "harbour_dawn03_wizard"]


def atlas(name):
    """(texture, [(x, y, w, h)]) of a packed atlas."""
    base = os.path.join(STAGING, "data", name)
    root = ET.parse(base + ".tai").getroot()
    rects = [tuple(int(i.get(k)) for k in ("x", "y", "width", "height")) for i in root.iter("image")]
    return Image.open(base + ".png").convert("RGBA"), rects


def frames(name):
    texture, rects = atlas(name)
    return [texture.crop((x, y, x + w, y + h)) for x, y, w, h in rects]


def mean_difference(a, b):
    diff = ImageChops.difference(a.convert("RGB"), b.convert("RGB"))
    pixels = list(diff.getdata())
    return sum(sum(p) for p in pixels) / (3.0 * len(pixels))


class DropsAtlas(unittest.TestCase):
    def test_forty_distinct_pictures(self):
        pictures = frames("interface/drops")
        self.assertEqual(len(pictures), 40)
        for i, picture in enumerate(pictures):
            self.assertEqual(picture.size, (32, 32), i)
            self.assertGreater(picture.getchannel("A").getextrema()[1], 200, "drop %d is empty" % i)
        for i in range(40):
            for j in range(i + 1, 40):
                self.assertGreater(mean_difference(pictures[i], pictures[j]), 1.0,
                                   "drops %d and %d look the same" % (i, j))


class Caustics(unittest.TestCase):
    def test_sixteen_frames_that_tile_and_loop(self):
        pictures = frames("levels/caustics")
        self.assertEqual(len(pictures), 16)
        for i, p in enumerate(pictures):
            w, h = p.size
            self.assertEqual(w * 3, h * 4, "frame %d is not 4:3" % i)
            # Across the seam the pattern changes no more than between two inner columns.
            seam = mean_difference(p.crop((w - 1, 0, w, h)), p.crop((0, 0, 1, h)))
            inner = mean_difference(p.crop((w // 2 - 1, 0, w // 2, h)), p.crop((w // 2, 0, w // 2 + 1, h)))
            self.assertLess(seam, inner * 2 + 2, "frame %d does not tile across" % i)
            seam = mean_difference(p.crop((0, h - 1, w, h)), p.crop((0, 0, w, 1)))
            inner = mean_difference(p.crop((0, h // 2 - 1, w, h // 2)), p.crop((0, h // 2, w, h // 2 + 1)))
            self.assertLess(seam, inner * 2 + 2, "frame %d does not tile down" % i)
        steps = [mean_difference(pictures[i], pictures[(i + 1) % 16]) for i in range(16)]
        self.assertLess(max(steps), 3 * min(steps) + 2, "the loop jumps: %s" % steps)


class Fog(unittest.TestCase):
    def test_a_soft_texture_that_tiles(self):
        fog = Image.open(os.path.join(STAGING, "data", "levels", "fog.dds")).convert("RGBA")
        w, h = fog.size
        self.assertEqual((w, h), (128, 128))
        low, high = fog.getchannel("A").getextrema()
        self.assertGreater(low, 120, "the fog has holes")
        self.assertLess(high, 255, "the fog is opaque somewhere")
        seam = mean_difference(fog.crop((w - 1, 0, w, h)), fog.crop((0, 0, 1, h)))
        inner = mean_difference(fog.crop((w // 2 - 1, 0, w // 2, h)), fog.crop((w // 2, 0, w // 2 + 1, h)))
        self.assertLess(seam, inner * 2 + 2, "the fog does not tile across")
        seam = mean_difference(fog.crop((0, h - 1, w, h)), fog.crop((0, 0, w, 1)))
        inner = mean_difference(fog.crop((0, h // 2 - 1, w, h // 2)), fog.crop((0, h // 2, w, h // 2 + 1)))
        self.assertLess(seam, inner * 2 + 2, "the fog does not tile down")


class PondMask(unittest.TestCase):
    def test_white_inside_black_outside(self):
        mask = frames("levels/sample_pond_mask")[0].convert("L")
        w, h = mask.size
        self.assertEqual(mask.getpixel((w // 2, h // 2)), 255)
        for x, y in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1), (w // 2, 0), (0, h // 2)):
            self.assertEqual(mask.getpixel((x, y)), 0, (x, y))


class DialogTexts(unittest.TestCase):
    def test_every_column_holds_the_three_lines(self):
        with open(STRINGS, encoding="utf-8", newline="") as f:
            rows = {row[0]: row for row in csv.reader(f, delimiter=";") if row}
        columns = len(rows["LANG_ID"])
        for key in DIALOG:
            self.assertIn(key, rows)
            self.assertEqual(len(rows[key]), columns, key)
            for column in range(1, columns):
                self.assertTrue(rows[key][column].strip(), "%s is empty in %s" %
                                (key, rows["LANG_ID"][column]))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
