#!/usr/bin/python3
"""The credits' and the comics' content as the content build made them: the
credits' background of the design size, its scheme with "btn_menu", its title and
every page's texts in every column (page 1 at least, each page's names with its
headers); every comics file's pictures packed at 1366 x 768, its captions in every
column, its voices and music made, one caption long enough to grow the band.

usage: meta_content_test.py <content source folder> <content staging folder>
"""

import csv
import glob
import os
import re
import sys
import unittest
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools"))
from artkit import fonts  # noqa: E402

SOURCE = sys.argv[1] if len(sys.argv) > 1 else ""
STAGING = sys.argv[2] if len(sys.argv) > 2 else ""
DATA = os.path.join(STAGING, "data")
SOUNDS = os.path.join(STAGING, "sounds")
# A caption's band holds three lines of the caption font across the view: a longer
# caption grows it.
BAND_LINE_CHARACTERS = 3 * 56
COLUMN_FONT, COLUMN_SCALE = "candarab40_tooltip", 0.6  # the credits' columns (CreditsScreen.cpp)
COLUMN_WIDTH = 353  # 706 when a page has one column


def strings():
    with open(os.path.join(SOURCE, "localization", "localized", "strings.csv"), encoding="utf-8") as f:
        return {row[0]: row for row in csv.reader(f, delimiter=";") if row}


def in_every_column(test, rows, key):
    test.assertIn(key, rows)
    test.assertEqual(len(rows[key]), len(rows["LANG_ID"]), key)
    test.assertTrue(all(cell.strip() for cell in rows[key][1:]), key)


def single_image(name):
    root = ET.parse(os.path.join(DATA, name + ".tai")).getroot()
    images = root.findall("image")
    return len(images), (int(images[0].get("width")), int(images[0].get("height")))


class Credits(unittest.TestCase):
    def test_background_and_scheme(self):
        self.assertEqual(single_image("interface/credits_background"), (1, (1366, 768)))
        root = ET.parse(os.path.join(DATA, "interface", "schemes", "credits.xml")).getroot()
        names = {w.find("property[@type='widget']").get("name"): w.get("class") for w in root.iter("widget")}
        self.assertEqual(names.get("btn_menu"), "button")

    def test_every_page_in_every_column(self):
        rows = strings()
        for key in ("btn_autors", "btn_menu"):
            in_every_column(self, rows, key)
        pages = sorted({int(m.group(1)) for m in (re.match(r"credits(\d\d)_1_headers$", k) for k in rows) if m})
        self.assertEqual(pages[:1], [1])
        self.assertEqual(pages, list(range(1, len(pages) + 1)), "no gap ends the show early")
        for page in pages:
            for column in (1, 2):
                headers = "credits%02d_%d_headers" % (page, column)
                if column == 2 and headers not in rows:
                    continue
                for part in ("headers", "names"):
                    in_every_column(self, rows, "credits%02d_%d_%s" % (page, column, part))


def advances(font):
    path = os.path.join(STAGING, "localization", "localized", "fonts", font + ".fnt")
    with open(path, "rb") as f:
        _, records = fonts.read_fnt(f.read())
    return {code: advance for code, _, advance in records}


class CreditsLayout(unittest.TestCase):
    def test_every_line_fits_its_column(self):
        rows, pen = strings(), advances(COLUMN_FONT)
        for key, row in rows.items():
            m = re.match(r"credits(\d\d)_\d_(headers|names)$", key)
            if not m:
                continue
            one_column = "credits%s_2_headers" % m.group(1) not in rows
            box = COLUMN_WIDTH * (2 if one_column else 1)
            for cell in row[1:]:
                for line in cell.split("\\n"):
                    width = sum(pen.get(ord(c), 0) for c in line) * COLUMN_SCALE
                    self.assertLessEqual(width, box, (key, line))

    def test_headers_and_names_take_turns_line_by_line(self):
        rows = strings()
        for key in rows:
            if not key.endswith("_headers") or not key.startswith("credits"):
                continue
            names = key[:-len("headers")] + "names"
            for headers_cell, names_cell in zip(rows[key][1:], rows[names][1:]):
                for header, name in zip(headers_cell.split("\\n"), names_cell.split("\\n")):
                    self.assertFalse(header.strip() and name.strip(), (key, header, name))


class ComicsFiles(unittest.TestCase):
    def test_the_intro_is_there(self):
        self.assertTrue(os.path.isfile(os.path.join(SOURCE, "data", "comics", "lvl00.xml")))

    def test_pictures_captions_voices_and_music(self):
        rows = strings()
        longest = 0
        for path in sorted(glob.glob(os.path.join(SOURCE, "data", "comics", "lvl*.xml"))):
            root = ET.parse(path).getroot()
            self.assertEqual(root.tag, "comics", path)
            self.assertTrue(root.get("name"), path)
            music = root.find("music")
            self.assertIsNotNone(music, path)
            self.assertTrue(os.path.isfile(os.path.join(SOUNDS, music.get("filename"))), path)
            frames = [f.get("image") for f in root.findall("frame")]
            self.assertTrue(frames and all(frames), path)
            for image in frames:
                self.assertEqual(single_image(image), (1, (1366, 768)), image)
                title = os.path.splitext(os.path.basename(image))[0]
                in_every_column(self, rows, "cmx_" + title)
                self.assertTrue(os.path.isfile(os.path.join(SOUNDS, "sound", "vo", "cmx_%s.ogg" % title)),
                                title)
                longest = max(longest, len(rows["cmx_" + title][1]))
        self.assertGreater(longest, BAND_LINE_CHARACTERS, "no caption grows the band")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
