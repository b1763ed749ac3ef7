#!/usr/bin/python3
"""The achievements' content as the content build made them: a title for each of
the 54 rows and the pop-up's caption, in every column of the text table, each
title within the pop-up's title box in the font it is drawn with; the pop-up's
plank and label (common frames 15 and 16) holding the icon, caption and title
where the pop-up puts them, its light texts readable on them; an icon and a
greyed icon per row; the pop-up's sound.

usage: achievements_content_test.py <content source folder> <content staging folder>
"""

import csv
import os
import sys
import unittest
import xml.etree.ElementTree as ET

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools"))
from artkit import fonts  # noqa: E402
sys.path.insert(0, os.path.join(HERE, "..", "..", "support"))
from textcontrast import contrast  # noqa: E402

SOURCE = sys.argv[1] if len(sys.argv) > 1 else ""
STAGING = sys.argv[2] if len(sys.argv) > 2 else ""
ROWS = 54
TITLE_FONT = "candarab32"
TITLE_BOX_WIDTH = 258  # the pop-up's title text box
BOX_HEIGHT = 43
CAPTION_AT, TITLE_AT, ICON_AT = (100, 10), (100, 53), (10, 10)
ICON_SCALE = 0.7522124
TEXT = (255, 255, 255)  # the texts' colour: the fonts' white glyphs untinted


def strings():
    with open(os.path.join(SOURCE, "localization", "localized", "strings.csv"), encoding="utf-8") as f:
        return {row[0]: row for row in csv.reader(f, delimiter=";") if row}


def advances(font):
    path = os.path.join(STAGING, "localization", "localized", "fonts", font + ".fnt")
    with open(path, "rb") as f:
        _, records = fonts.read_fnt(f.read())
    return {code: advance for code, _, advance in records}


class AchievementTexts(unittest.TestCase):
    def test_every_row_has_a_title_in_every_column(self):
        rows = strings()
        columns = len(rows["LANG_ID"])
        for key in ["new_achievement"] + ["achievement%02d_title" % i for i in range(ROWS)]:
            self.assertIn(key, rows)
            self.assertEqual(len(rows[key]), columns, key)
            self.assertTrue(all(cell.strip() for cell in rows[key][1:]), key)

    def test_each_title_fits_the_pop_ups_box_in_its_font(self):
        rows, pen = strings(), advances(TITLE_FONT)
        for i in range(ROWS):
            for title in rows["achievement%02d_title" % i][1:]:
                missing = [c for c in title if ord(c) not in pen]
                self.assertFalse(missing, (title, missing))
                width = sum(pen[ord(c)] for c in title)
                self.assertLessEqual(width, TITLE_BOX_WIDTH, title)


def frames(name):
    """The frames of a packed atlas as images, in frame order."""
    data = os.path.join(STAGING, "data")
    root = ET.parse(os.path.join(data, name + ".tai")).getroot()
    texture = Image.open(os.path.join(data, name + ".png")).convert("RGBA")
    out = []
    for image in root.findall("image"):
        x, y = int(image.get("x")), int(image.get("y"))
        out.append(texture.crop((x, y, x + int(image.get("width")), y + int(image.get("height")))))
    return out


class PopupArt(unittest.TestCase):
    def test_the_plank_holds_the_icon_and_both_text_boxes(self):
        common = frames("interface/common")
        plank, label = common[15], common[16]
        self.assertGreaterEqual(plank.width, CAPTION_AT[0] + TITLE_BOX_WIDTH)
        self.assertGreaterEqual(plank.height, TITLE_AT[1] + BOX_HEIGHT)
        self.assertLessEqual(ICON_AT[0] + label.width, plank.width)
        self.assertLessEqual(ICON_AT[1] + label.height, plank.height)
        # Four pop-ups stacked from y 75 stay on a 768 view.
        self.assertLessEqual(75 + 4 * plank.height, 768)

    def test_its_texts_read_on_the_plank_and_label(self):
        common = frames("interface/common")
        popup = common[15].copy()
        popup.alpha_composite(common[16], ICON_AT)
        for x, y in (CAPTION_AT, TITLE_AT):
            box = popup.crop((x, y, x + TITLE_BOX_WIDTH, y + BOX_HEIGHT))
            opaque = [p for p in box.getdata() if p[3] >= 200]
            self.assertGreater(len(opaque), 0.95 * TITLE_BOX_WIDTH * BOX_HEIGHT, (x, y))
            # the lightest tenth of the ground, against the light text
            ground = sorted(opaque, key=lambda p: sum(p[:3]))[int(len(opaque) * 0.9)]
            self.assertGreaterEqual(contrast(TEXT, ground), 4.5, ((x, y), ground))

    def test_an_icon_and_a_greyed_icon_per_row(self):
        icons = frames("interface/achievements")
        self.assertEqual(len(icons), 2 * ROWS)
        label = frames("interface/common")[16]
        for i in range(ROWS):
            icon, grey = icons[i], icons[ROWS + i]
            # the greyed one, scaled by 1.1078432, covers the icon's place
            self.assertEqual(round(grey.width * 1.1078432), icon.width, i)
            # shrunk, the icon sits inside the label's ring
            self.assertLessEqual(round(icon.width * ICON_SCALE), label.height, i)
            self.assertNotEqual(icon.getpixel((icon.width // 2, icon.height // 2))[3], 0, i)
        seen = {icons[i].tobytes() for i in range(ROWS)}
        self.assertEqual(len(seen), ROWS, "every row its own icon")

    def test_the_pop_ups_sound(self):
        self.assertTrue(os.path.isfile(os.path.join(STAGING, "sounds", "sound", "achieve.ogg")))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
