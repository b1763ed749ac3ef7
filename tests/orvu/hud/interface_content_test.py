#!/usr/bin/python3
"""The in-level interface's content as the content build made it: every frame of
"interface/ingame_new" and "interface/common" the interface shows is drawn (the
others are the 2 x 2 reserved stand-ins), the ring button's width gives its
30-pixel hit radius, the end windows' schemes are there, the sounds the context
menu plays exist, every text key the interface shows is in every column of the
text table and every level's task text fits one line of the task panel.

usage: interface_content_test.py <content source folder> <content staging folder>
"""

import csv
import os
import re
import sys
import unittest
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "tools"))
from artkit import fonts  # noqa: E402

SOURCE = sys.argv[1] if len(sys.argv) > 1 else ""
STAGING = sys.argv[2] if len(sys.argv) > 2 else ""
SHOWN = [12] + list(range(24, 46)) + [51] + list(range(65, 71)) + [74, 75, 76, 131, 132, 133, 134]
# The offer bubble, the tutorial pointer and the area frame; the tooltip's frame
# and title separator of "interface/common".
SHOWN_SHOWERS = [53, 54, 73] + list(range(136, 145))
SHOWN_COMMON = list(range(17, 28))
KEYS = ["start_level", "statistics_title", "newartefact_title", "level_end_continue",
        "numbers_magnitude_separator", "level_complette", "pause_text"]
# The main bar's and the task panel's frames, common frames and texts.
BAR_SHOWN = [0] + list(range(5, 12)) + list(range(13, 24)) + [77]
BAR_COMMON = [2, 3, 4, 5]
BAR_KEYS = ["btn_menu", "tooltip_menubutton", "tooltip_timebar", "tooltip_resources_rocks",
            "tooltip_resources_food", "tooltip_resources_wood", "tooltip_resources_mana",
            "tooltip_resources_oil", "tooltip_resources_workers", "tooltip_sandals",
            "tooltip_cup_of_fertility", "tooltip_scales", "tooltip_horn_of_plenty", "tooltip_shield",
            "ingame_lvl_handle", "task_not_complette", "lvl00_task01", "lvl00_task02", "lvl00_task03"]
SOUNDS = ["sound/dialog_open.ogg", "sound/dialog_close.ogg"]
SCHEMES = ["statistics.xml", "newartefact.xml"]
# A task row's text box (orvu::TaskPanelLine::kTextWidth) and font; a text wider
# than the box wraps onto the next row. Counts are shown as up to three digits.
TASK_TEXT_WIDTH = 320
TASK_FONT = "localization/localized/fonts/candarab32.fnt"
TASK_KEY = re.compile(r"^lvl\d+_task\d+$")


def images(name):
    """The (width, height) of every image of a packed atlas, in frame order."""
    root = ET.parse(os.path.join(STAGING, "data", name + ".tai")).getroot()
    return [(int(i.get("width")), int(i.get("height"))) for i in root.iter("image")]


def text_rows():
    path = os.path.join(SOURCE, "localization", "localized", "strings.csv")
    with open(path, encoding="utf-8", newline="") as f:
        return {row[0]: row for row in csv.reader(f, delimiter=";") if row}


class InterfaceContent(unittest.TestCase):
    def test_ingame_frames(self):
        frames = images("interface/ingame_new")
        self.assertGreaterEqual(len(frames), 135)
        for frame in SHOWN + BAR_SHOWN:
            self.assertGreater(frames[frame][0] * frames[frame][1], 4, f"frame {frame} is drawn")
        self.assertEqual(frames[27], (60, 60), "the ring button: a 30-pixel hit radius, clear of its neighbours")
        self.assertEqual(frames[26], frames[25], "the info frame fits its backdrop")

    def test_shower_frames(self):
        frames = images("interface/ingame_new")
        for frame in SHOWN_SHOWERS:
            self.assertGreater(frames[frame][0] * frames[frame][1], 4, f"frame {frame} is drawn")
        self.assertGreaterEqual(frames[73][0], 62, "the pointer's pivot (31, 94) lies on it")
        self.assertGreaterEqual(frames[73][1], 95)
        root = ET.parse(os.path.join(STAGING, "data", "interface/ingame_new.tai")).getroot()
        flags = [a for a in root.iter("animation") if a.get("name") == "grade_flag"]
        self.assertEqual(len(flags), 1, "the grade flags' animation")
        self.assertGreater(float(flags[0].get("fps")), 0)
        frames_common = images("interface/common")
        for frame in SHOWN_COMMON:
            self.assertGreater(frames_common[frame][0] * frames_common[frame][1], 4,
                               f"common frame {frame} is drawn")
        corners = [frames_common[f] for f in (17, 19, 23, 25)]
        self.assertEqual(len(set(corners)), 1, "the tooltip's corners are of one size")

    def test_common_separator(self):
        frames = images("interface/common")
        self.assertGreater(frames[27][1], frames[27][0], "a standing separator")
        for frame in BAR_COMMON:
            self.assertGreater(frames[frame][0] * frames[frame][1], 4, f"frame {frame} is drawn")
        self.assertEqual(frames[0][0], 1, "the strike line is stretched from one pixel")

    def test_bar_pieces_fit_their_places(self):
        frames = images("interface/ingame_new")
        self.assertGreaterEqual(frames[0][0], 902 + frames[9][0], "the strip holds the third booster")
        self.assertGreaterEqual(frames[5][1], 76 + frames[6][1], "the time bar inside its frame")
        self.assertLessEqual(frames[8][0] + 4, frames[5][0], "the coin inside the frame")
        self.assertGreaterEqual(frames[21][1], 121 + frames[22][1], "the task panel holds its third row")

    def test_schemes(self):
        for scheme in SCHEMES:
            path = os.path.join(STAGING, "data", "interface", "schemes", scheme)
            self.assertTrue(os.path.isfile(path), scheme)

    def test_sounds(self):
        for sound in SOUNDS:
            self.assertTrue(os.path.isfile(os.path.join(STAGING, "sounds", sound)), sound)

    def test_task_texts_fit_their_row(self):
        with open(os.path.join(STAGING, TASK_FONT), "rb") as f:
            _, glyphs = fonts.read_fnt(f.read())
        advance = {code: width for code, _, width in glyphs}
        for key, row in text_rows().items():
            if not TASK_KEY.match(key):
                continue
            for text in row[1:]:
                shown = text.replace("%COUNT%", "999").replace("%LEFT_COUNT%", "999")
                # The line starts half a blank in.
                width = advance[ord(" ")] / 2 + sum(advance.get(ord(c), 0) for c in shown)
                self.assertLessEqual(width, TASK_TEXT_WIDTH, "%s: '%s' is %d pixels wide" %
                                     (key, shown, width))

    def test_texts_in_every_column(self):
        rows = text_rows()
        columns = len(rows["LANG_ID"])
        for key in KEYS + BAR_KEYS:
            self.assertIn(key, rows)
            self.assertEqual(len(rows[key]), columns, key)
            for text in rows[key][1:]:
                self.assertTrue(text, key)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
