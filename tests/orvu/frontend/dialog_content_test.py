#!/usr/bin/python3
"""The dialog box's and the cursor's content as the content build made it: the
dialog atlas holds the 17 speakers' portraits, mood faces and five animations and
the box, its declaration is what the speaker table makes, the box's text reads on
it; the cursor frames and the flash exist; the first level's start-up dialog has
two speakers whose lines are in every column of the text table; every dialog line
of the levels and the map fits the box's text block without shrinking below
MIN_SCALE.

usage: dialog_content_test.py <content source folder> <content staging folder>
"""

import csv
import json
import os
import re
import subprocess
import sys
import unittest
import xml.etree.ElementTree as ET

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from textcontrast import contrast  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "tools"))
from artkit import fonts  # noqa: E402

SOURCE = sys.argv[1] if len(sys.argv) > 1 else ""
STAGING = sys.argv[2] if len(sys.argv) > 2 else ""
SPEAKERS = ["leader", "luche_zara", "indi_ana", "fimi_am", "podha_lim", "indus", "bandit",
            "ghost", "aukele_nui", "kuhana_miru", "makea_tutara", "miru", "namaka", "vergi_liy",
            "lampman", "wizard", "giant"]
MOODS = ["normal", "evil", "wonder"]
SUFFIXES = ["_eyes_open", "_eyes_blink", "_talk_a", "_talk_e", "_talk_o"]
TEXT_COLOUR = (0x42, 0x20, 0x02)
# What the box's 306 x 99 text block holds in its font: three lines of about 18.
MAX_LINE = 45
# The text block: a line that runs past it shrinks in steps of a twentieth, its
# lines closing up with it (the font's line height at the scale, less 3); a line
# that needs more shrinking than MIN_SCALE reads too small.
DIALOG_FONT = "candarab32"
BOX_WIDTH, BOX_HEIGHT, PITCH_Y = 306, 99, -3
MIN_SCALE = 0.8
DIALOG_KEY = re.compile(r"^(map\d\d_\d\d_dlg\d\d_|lvl\d\d_start\d\d_)")


def dialog_font():
    """(advances by code, line height, glyph height) of the box's font as built."""
    base = os.path.join(STAGING, "localization", "localized", "fonts", DIALOG_FONT)
    with open(base + ".fnt", "rb") as f:
        header, records = fonts.read_fnt(f.read())
    first = ET.parse(base + ".tai").getroot().find("image")
    glyph = float(first.get("height"))
    return {code: advance for code, _, advance in records}, header[0] if header else glyph, glyph


def wrapped(text, advances, width):
    """The lines of a text broken at blanks to a width, as the box does; the pen
    starts half a blank in."""
    lines, line = [], ""
    start = advances.get(32, 0) / 2
    for word in text.split(" "):
        longer = line + " " + word if line else word
        if not line or start + sum(advances.get(ord(c), 0) for c in longer) <= width:
            line = longer
        else:
            lines.append(line)
            line = word
    return lines + [line]


def fitting_scale(text, font):
    """The scale the box shows the text at (1, 0.95, ... 0.5), or None past 0.5."""
    advances, line_height, glyph = font
    for step in range(11):
        scale = 1.0 - 0.05 * step
        pitch = int(line_height * scale) + PITCH_Y
        count = len(wrapped(text, advances, BOX_WIDTH / scale))
        if int((count - 1) * pitch + glyph * scale) <= BOX_HEIGHT:
            return scale
    return None


def atlas(name):
    return ET.parse(os.path.join(STAGING, "data", name + ".tai")).getroot()


def logical(image):
    return int(image.get("width")), int(image.get("height"))


def stored(image):
    return (int(image.get("frame_width", image.get("width"))) *
            int(image.get("frame_height", image.get("height"))))


def strings():
    path = os.path.join(SOURCE, "localization", "localized", "strings.csv")
    with open(path, encoding="utf-8") as f:
        rows = [row for row in csv.reader(f, delimiter=";") if row]
    return len(rows[0]), {row[0]: row for row in rows}


class DialogContent(unittest.TestCase):
    def test_portraits_faces_and_box(self):
        images = atlas("interface/dialogs").findall("image")
        self.assertGreaterEqual(len(images), 189)
        for s, name in enumerate(SPEAKERS):
            self.assertEqual(logical(images[171 + s]), (190, 250), name)
            for mood in (1, 2):
                self.assertGreater(stored(images[s * 10 + mood]), 16, "%s's face %d" % (name, mood))
        self.assertEqual(logical(images[188]), (350, 146), "the box")
        self.assertLessEqual(stored(images[0]), 4, "the plain mood has no face")

    def test_five_animations_per_speaker(self):
        names = {a.get("name"): a for a in atlas("interface/dialogs").findall("animation")}
        for s, name in enumerate(SPEAKERS):
            prefix = "ghost_leader" if name == "ghost" else name
            for suffix in SUFFIXES:
                self.assertIn(prefix + suffix, names)
                self.assertGreater(float(names[prefix + suffix].get("fps")), 0)

    def test_the_declaration_is_the_speaker_tables(self):
        folder = os.path.join(SOURCE, "art", "dialogs")
        made = subprocess.run(["/usr/bin/python3", "-B", os.path.join(folder, "draw.py"),
                               "--declaration"], stdout=subprocess.PIPE, check=True, text=True)
        with open(os.path.join(folder, "atlas.json"), encoding="utf-8") as f:
            self.assertEqual(json.load(f), json.loads(made.stdout),
                             "atlas.json is draw.py --declaration's output: remake it")

    def test_the_text_reads_on_the_box(self):
        root = atlas("interface/dialogs")
        box = root.findall("image")[188]
        texture = Image.open(os.path.join(STAGING, "data", "interface", "dialogs.png")).convert("RGBA")
        x, y = int(box.get("x")), int(box.get("y"))
        h = int(box.get("frame_height", box.get("height")))
        # Texture pixels of points of the box's frame (its top-left 0, 0): the stored
        # part starts at the offset, counted from the anchor 96 pixels down.
        left, top = int(box.get("offset_x", 0)), int(box.get("offset_y", 0)) + 96
        # The text block lies 18 to 324 across, 22 to 121 down in the frame: three
        # full lines reach its edges, and its corners too must lie on the parchment.
        points = [(40, 40), (175, 66), (300, 100)]
        points += [(fx, fy) for fx in (19, 100, 171, 250, 323) for fy in (23, 120)]
        points += [(fx, fy) for fx in (19, 323) for fy in (50, 72, 100)]
        for fx, fy in points:
            px, py = x + fx - left, y + fy - top
            self.assertLess(py, y + h)
            rgb = texture.getpixel((px, py))
            self.assertEqual(rgb[3], 255)
            self.assertGreaterEqual(contrast(rgb, TEXT_COLOUR), 4.5, (fx, fy, rgb))

    def test_cursor_frames_and_flash(self):
        images = atlas("interface/cursors").findall("image")
        self.assertEqual(len(images), 4)
        for image in images:
            self.assertEqual(logical(image), (32, 32))
        flash = [a for a in atlas("interface/cursor_flash").findall("animation")
                 if a.get("name") == "flash"]
        self.assertEqual(len(flash), 1)
        self.assertGreaterEqual(int(flash[0].get("frames_count")), 2)

    def test_sounds(self):
        for sound in ("sound/dialog_open.ogg", "sound/dialog_close.ogg"):
            self.assertTrue(os.path.isfile(os.path.join(STAGING, "sounds", sound)), sound)

    def test_every_dialog_line_fits_the_box(self):
        font = dialog_font()
        _, table = strings()
        keys = [k for k in table if DIALOG_KEY.match(k)]
        self.assertGreater(len(keys), 100)
        for key in keys:
            for text in table[key][1:]:
                with self.subTest(key=key, text=text):
                    scale = fitting_scale(text, font)
                    self.assertIsNotNone(scale)
                    self.assertGreaterEqual(scale, MIN_SCALE - 1e-6)

    def test_the_first_level_opens_with_two_speakers(self):
        level = ET.parse(os.path.join(STAGING, "data", "levels", "lvl00.xml")).getroot()
        prefix = level.find("dialogs/startup").get("id")
        columns, table = strings()
        speakers = set()
        line = 1
        while True:
            keys = [k for k in table if k.startswith("%s%02d_" % (prefix, line))]
            if not keys:
                break
            self.assertEqual(len(keys), 1, keys)
            rest = keys[0][len("%s%02d_" % (prefix, line)):]
            speaker = next((s for s in SPEAKERS if rest == s or any(
                rest == s + "_" + m for m in MOODS)), None)
            self.assertIsNotNone(speaker, keys[0])
            speakers.add(speaker)
            row = table[keys[0]]
            self.assertEqual(len(row), columns, keys[0])
            for text in row[1:]:
                self.assertTrue(text.strip(), keys[0])
                self.assertLessEqual(len(text), MAX_LINE, text)
            line += 1
        self.assertGreaterEqual(line - 1, 2, "the start-up dialog's lines")
        self.assertEqual(len(speakers), 2, speakers)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
