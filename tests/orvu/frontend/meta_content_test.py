#!/usr/bin/python3
"""The credits' and the comics' content as the content build made them: the
credits' background of the design size, its scheme with "btn_menu", its title and
every page's texts in every column (page 1 at least, each page's names with its
headers); the campaign's comics (the intro and the four chapters' ends), every
comics file's pictures packed at 1366 x 768, one of them with a camera position, its
captions in every column, in each column one caption that grows the band, its voices
made from the English captions, a music of its own.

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
# A caption's band (Comics.cpp): 143 pixels high less its margins; the caption is
# laid out across the design view less its side margins, in the caption font.
BAND_TEXT_HEIGHT = 143 - 2
CAPTION_WIDTH = 1366 - 2 * 5
CAPTION_FONT = "candarab40_tooltip"
# Before the first voyage, and after voyages 10, 20, 30 and 40.
CAMPAIGN_COMICS = ["lvl00", "lvl10", "lvl20", "lvl30", "lvl40"]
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


def font_metrics(font):
    """(line height, advances by character) of a baked font."""
    path = os.path.join(STAGING, "localization", "localized", "fonts", font + ".fnt")
    with open(path, "rb") as f:
        header, records = fonts.read_fnt(f.read())
    return header[1], {code: advance for code, _, advance in records}


def advances(font):
    return font_metrics(font)[1]


def wrapped_lines(text, pen, width):
    """How many lines a text takes broken at blanks to the width."""
    lines, line = 1, ""
    for word in text.split(" "):
        longer = line + " " + word if line else word
        if line and sum(pen.get(ord(c), 0) for c in longer) > width:
            lines, longer = lines + 1, word
        line = longer
    return lines


def voice_recipes():
    """The recipe lines of the comics' voices: output name to (kind, arguments)."""
    recipes = {}
    with open(os.path.join(SOURCE, "sound-sources", "sounds.txt"), encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 2 and parts[0].startswith("sound/vo/cmx_"):
                recipes[parts[0]] = (parts[1], parts[2:])
    return recipes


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


def comics_files():
    return sorted(glob.glob(os.path.join(SOURCE, "data", "comics", "lvl*.xml")))


def titles(root):
    return [os.path.splitext(os.path.basename(f.get("image")))[0] for f in root.findall("frame")]


class ComicsFiles(unittest.TestCase):
    def test_the_campaigns_comics_are_there(self):
        for name in CAMPAIGN_COMICS:
            self.assertTrue(os.path.isfile(os.path.join(SOURCE, "data", "comics", name + ".xml")), name)

    def test_pictures_captions_voices_and_music(self):
        rows = strings()
        musics = []
        for path in comics_files():
            root = ET.parse(path).getroot()
            self.assertEqual(root.tag, "comics", path)
            self.assertTrue(root.get("name"), path)
            music = root.find("music")
            self.assertIsNotNone(music, path)
            self.assertTrue(os.path.isfile(os.path.join(SOUNDS, music.get("filename"))), path)
            musics.append(music.get("filename"))
            frames = [f.get("image") for f in root.findall("frame")]
            self.assertTrue(frames and all(frames), path)
            self.assertTrue(2 <= len(frames) <= 4, path)
            for image in frames:
                self.assertEqual(single_image(image), (1, (1366, 768)), image)
                title = os.path.splitext(os.path.basename(image))[0]
                in_every_column(self, rows, "cmx_" + title)
                self.assertTrue(os.path.isfile(os.path.join(SOUNDS, "sound", "vo", "cmx_%s.ogg" % title)),
                                title)
            positions = [float(f.get("camera_position")) for f in root.findall("frame")
                         if f.get("camera_position") is not None]
            self.assertTrue(positions and all(0 <= p <= 1 for p in positions),
                            "%s: a page for views under 1366 needs its camera position" % path)
        self.assertEqual(len(set(musics)), len(musics), "a music per comics")

    def test_a_caption_of_every_comics_grows_the_band_in_every_column(self):
        rows, (line_height, pen) = strings(), font_metrics(CAPTION_FONT)
        for path in comics_files():
            for column in range(1, len(rows["LANG_ID"])):
                heights = [wrapped_lines(rows["cmx_" + t][column], pen, CAPTION_WIDTH) * line_height
                           for t in titles(ET.parse(path).getroot())]
                self.assertGreater(max(heights), BAND_TEXT_HEIGHT, (path, rows["LANG_ID"][column]))

    def test_each_voice_speaks_its_english_caption(self):
        rows, recipes = strings(), voice_recipes()
        english = rows["LANG_ID"].index("EN")
        for path in comics_files():
            for title in titles(ET.parse(path).getroot()):
                key = "cmx_" + title
                kind, arguments = recipes.get("sound/vo/%s.ogg" % key, (None, []))
                if kind == "caption":
                    self.assertEqual(arguments[1:], [key], key)
                else:
                    self.assertEqual(kind, "speak", key)
                    self.assertEqual(" ".join(arguments[1:]), rows[key][english], key)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
