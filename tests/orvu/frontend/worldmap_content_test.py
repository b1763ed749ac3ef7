#!/usr/bin/python3
"""The world map's content as the content build made it: the chart of 2048 x 2048
whose sand trail runs through the 40 level points, the 28 overlays of the chart's
size, the markers placed by their middle, the flag's animations, the avatars that
fit the status tooltip's rectangle, the three water masks, the window's scheme
with its captions (readable on their buttons) and every text and dialog line the
map names, the dialogs at the story's turns among them, in every column of the text
table.

usage: worldmap_content_test.py <content source folder> <content staging folder>
"""

import csv
import os
import re
import sys
import unittest
import xml.etree.ElementTree as ET

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from textcontrast import contrast  # noqa: E402
from dialog_content_test import MOODS, SPEAKERS  # noqa: E402  (the dialog box's tables)

SOURCE = sys.argv[1] if len(sys.argv) > 1 else ""
STAGING = sys.argv[2] if len(sys.argv) > 2 else ""
DATA = os.path.join(STAGING, "data")
POINTS = [
    (149, 328), (304, 206), (537, 212), (769, 230), (971, 259), (1000, 415), (1197, 345),
    (1366, 250), (1478, 121), (1667, 226), (1793, 391), (1627, 465), (1455, 593), (1380, 730),
    (1109, 697), (944, 822), (719, 765), (476, 750), (248, 741), (211, 891), (196, 1103),
    (409, 1188), (641, 1165), (871, 1187), (1065, 1250), (813, 1331), (624, 1388), (432, 1480),
    (366, 1660), (231, 1753), (526, 1885), (723, 1759), (937, 1671), (1186, 1660), (1208, 1830),
    (1429, 1871), (1699, 1859), (1771, 1703), (1844, 1567), (1547, 1558)]
TEXTS = {"lvl_tooltip": "%LEVEL_NUMBER%", "lvl_tooltip_firstplay": "", "lvl_tooltip_replay": "",
         "status_tooltip": "%STATUS_NAME%", "nextstatus_scres_tooltip": "%NEXT_STATUS_SCORES%",
         **{"status_%02d" % i: "" for i in range(10)}}
# The dialogs' lines: the tutorial table names the second and third ones.
DIALOG_LINES = ["map01_01_dlg01_podha_lim_normal", "map01_02_dlg01_podha_lim_normal",
                "map01_02_dlg02_podha_lim_normal", "map03_01_dlg01_podha_lim_normal",
                "map03_01_dlg02_podha_lim_normal", "map03_01_dlg03_podha_lim_normal",
                "map04_01_dlg01_podha_lim_normal", "map04_01_dlg02_podha_lim_wonder"]
# The chart's dialogs at the story's turns (content/levels/plan.md): as the player
# reaches the level that turns the story and as the chart shows the change.
TURN_DIALOGS = ["map%02d_01_dlg" % n for n in (8, 9, 10, 11, 18, 19, 20, 21, 30, 31, 35, 36)]
WIDGETS = {"avatar": "image", "avatar_prev": "image", "btn_artefacts": "button",
           "btn_achivements": "button", "btn_menu": "button", "btn_start": "button"}
# The trail's light sand and its footprints.
TRAIL = [(226, 200, 146), (144, 123, 84)]



def atlas(name):
    root = ET.parse(os.path.join(DATA, name + ".tai")).getroot()
    return root.findall("image"), {a.get("name"): a for a in root.findall("animation")}


def strings():
    with open(os.path.join(SOURCE, "localization", "localized", "strings.csv"), encoding="utf-8") as f:
        return {row[0]: row for row in csv.reader(f, delimiter=";") if row}


class WorldMapContent(unittest.TestCase):
    def test_the_chart_and_its_trail(self):
        images, _ = atlas("interface/map")
        self.assertEqual(len(images), 1)
        self.assertEqual((images[0].get("width"), images[0].get("height")), ("2048", "2048"))
        texture = Image.open(os.path.join(DATA, "interface", "map.png")).convert("RGB")
        ox = int(images[0].get("x")) - int(images[0].get("offset_x", "0"))
        oy = int(images[0].get("y")) - int(images[0].get("offset_y", "0"))
        # The trail at every point and halfway to the next one.
        for (x0, y0), (x1, y1) in zip(POINTS, POINTS[1:] + POINTS[-1:]):
            for x, y in ((x0, y0), ((x0 + x1) // 2, (y0 + y1) // 2)):
                pixel = texture.getpixel((x + ox, y + oy))
                distance = min(sum(abs(a - b) for a, b in zip(pixel, c)) for c in TRAIL)
                self.assertLess(distance, 60, (x, y, pixel))

    def test_overlays_have_the_charts_size(self):
        images, _ = atlas("interface/map_overlays")
        self.assertEqual(len(images), 28)
        for image in images:
            self.assertEqual((image.get("width"), image.get("height")), ("2048", "2048"),
                             image.get("name"))
            self.assertIn("offset_x", image.attrib, image.get("name"))

    def test_markers_avatars_and_the_flag(self):
        images, animations = atlas("interface/map_interface")
        self.assertGreaterEqual(len(images), 60)
        for frame in range(19, 58):  # markers, pennants and glows
            image = images[frame]
            self.assertEqual((image.get("width"), image.get("offset_x"), image.get("offset_y")),
                             ("64", "-32", "-32"), "frame %d %s" % (frame, image.get("name")))
        for frame in range(8, 19):
            image = images[frame]
            self.assertLessEqual(int(image.get("width")), 153 - 37, frame)
            self.assertLessEqual(int(image.get("height")), 268 - 149, frame)
        for name, first in (("flag_object", 58), ("flag_shadow", 59)):
            self.assertIn(name, animations)
            self.assertEqual(int(animations[name].get("frames").split()[0].split("-")[0]), first)
        for frame in (58, 59):  # the pole's foot on the point
            self.assertEqual(int(images[frame].get("offset_y")), -int(images[frame].get("height")))

    def test_water_masks(self):
        for name in ("map_mask", "map_mask2", "map_mask3"):
            with open(os.path.join(DATA, "interface", name + ".dds"), "rb") as f:
                self.assertEqual(f.read(4), b"DDS ", name)

    def test_scheme_and_captions(self):
        rows = strings()
        root = ET.parse(os.path.join(DATA, "interface", "schemes", "map_interface.xml")).getroot()
        found = {}
        for widget in root.iter("widget"):
            own = widget.find("property[@type='widget']")
            found[own.get("name")] = (widget, own)
        for name, kind in WIDGETS.items():
            self.assertIn(name, found)
            self.assertEqual(found[name][0].get("class"), kind, name)
        for name in ("avatar", "avatar_prev"):
            own = found[name][1]
            x, y = int(own.get("x")), int(own.get("y"))
            self.assertGreaterEqual(x, 37)
            self.assertGreaterEqual(y, 149)
            self.assertLessEqual(x + int(own.get("width")), 153)
            self.assertLessEqual(y + int(own.get("height")), 268)
        images, _ = atlas("interface/map_interface")
        texture = Image.open(os.path.join(DATA, "interface", "map_interface.png")).convert("RGB")
        for name in ("btn_artefacts", "btn_achivements", "btn_menu", "btn_start"):
            row = rows.get(name)
            self.assertIsNotNone(row, name)
            self.assertTrue(all(row[1:]), name)
            looks = found[name][0].find("property[@type='button']")
            for state, colour in (("normal", "normaltextcolor"), ("hover", "hovertextcolor"),
                                  ("pushed", "pushedtextcolor"), ("disable", "disabletextcolor")):
                image = images[int(looks.get(state + "frame"))]
                middle = (int(image.get("x")) + int(image.get("width")) // 2,
                          int(image.get("y")) + int(image.get("height")) // 2)
                text = int(looks.get(colour), 16)
                rgb = ((text >> 16) & 255, (text >> 8) & 255, text & 255)
                self.assertGreaterEqual(contrast(rgb, texture.getpixel(middle)), 4.5, (name, state))

    def test_texts_and_dialogs_in_every_column(self):
        rows = strings()
        columns = len(rows["LANG_ID"])
        for key, token in list(TEXTS.items()) + [(k, "") for k in DIALOG_LINES]:
            self.assertIn(key, rows)
            self.assertEqual(len(rows[key]), columns, key)
            self.assertTrue(all(rows[key][1:]), key)
            for cell in rows[key][1:]:
                self.assertIn(token, cell, key)

    def test_the_story_turns_have_their_dialogs(self):
        """Each turn's dialog starts at line 1 and numbers its lines without a gap,
        each line once, of a known speaker and mood, in every column."""
        rows = strings()
        columns = len(rows["LANG_ID"])
        for prefix in TURN_DIALOGS:
            numbers = []
            for key in rows:
                m = re.match(re.escape(prefix) + r"(\d\d)_(.+)$", key)
                if not m:
                    continue
                numbers.append(int(m.group(1)))
                self.assertIn(m.group(2), ["%s_%s" % (who, mood) for who in SPEAKERS for mood in MOODS], key)
                self.assertEqual(len(rows[key]), columns, key)
                self.assertTrue(all(cell.strip() for cell in rows[key][1:]), key)
            self.assertEqual(sorted(numbers), list(range(1, len(numbers) + 1)), prefix)
            self.assertGreaterEqual(len(numbers), 2, prefix)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
