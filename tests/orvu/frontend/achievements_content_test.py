#!/usr/bin/python3
"""The achievements' texts as the content build made them: a title for each of
the 54 rows and the pop-up's caption, in every column of the text table, each
title within the pop-up's title box in the font it is drawn with.

usage: achievements_content_test.py <content source folder> <content staging folder>
"""

import csv
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools"))
from artkit import fonts  # noqa: E402

SOURCE = sys.argv[1] if len(sys.argv) > 1 else ""
STAGING = sys.argv[2] if len(sys.argv) > 2 else ""
ROWS = 54
TITLE_FONT = "candarab32"
TITLE_BOX_WIDTH = 258  # the pop-up's title text box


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


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
