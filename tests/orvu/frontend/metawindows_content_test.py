#!/usr/bin/python3
"""The achievements and artefacts screens' content as the content build made it:
their schemes with every widget the windows find, of its kind; the pieces of
"interface/achievements_menu" in their frames (the rings and plates of one size,
the scroll bar long enough for its slider's run); each row's description in every
column, naming its target as the rules count it (tiers cumulative) and within its
box; every artefact's bonus text; the texts readable on what lies under them.

usage: metawindows_content_test.py <content source folder> <content staging folder>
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
DATA = os.path.join(STAGING, "data")
ROWS = 54
# The row view's boxes and fonts (AchievementsWindow.cpp).
TEXT_X, TITLE_Y, DESCRIPTION_Y, TEXT_WIDTH = 127, 7, 43, 273
TITLE_HEIGHT, DESCRIPTION_HEIGHT = 34, 90
TITLE_FONT, TITLE_SCALE = "candarab40_tooltip", 0.7
DESCRIPTION_FONT, DESCRIPTION_SCALE = "candarab32", 0.56
DESCRIPTION_LINES = 4  # of the font's 32-pixel lines at that scale, in 90 pixels
COLOURS = {  # title, description: done, then open
    "done": ((250, 208, 73), (66, 32, 2)),
    "open": ((205, 205, 205), (39, 39, 39)),
}
# The targets the descriptions name, as the completion thresholds of the counters.
TARGETS = {
    1: 30000, 2: 60000, 3: 100000, 4: 200000, 5: 400000, 6: 600000, 7: 800000, 8: 1000000,
    9: 1250000, 14: 40, 15: 300, 16: 10000, 17: 5000, 18: 3000, 19: 5000, 20: 5000, 21: 100,
    22: 100, 23: 100, 24: 100, 25: 20, 26: 400, 27: 250, 28: 500, 29: 750, 30: 100, 31: 200,
    32: 400, 33: 50, 34: 200, 35: 500, 36: 50, 37: 150, 38: 350, 39: 50, 40: 50, 41: 100,
    43: 72, 44: 30, 46: 38, 51: 40, 52: 24, 53: 48,
}
MENU_FRAMES = ["corner_top", "corner_bottom", "amulet_0", "amulet_1", "amulet_2", "amulet_3",
               "slider", "bar", "row_done", "row_open", "ring", "ring_grey"]
SLIDER_RUN = (4, 545)  # the slider's top on the bar at 0 and at 1


def strings():
    with open(os.path.join(SOURCE, "localization", "localized", "strings.csv"), encoding="utf-8") as f:
        return {row[0]: row for row in csv.reader(f, delimiter=";") if row}


def advances(font):
    path = os.path.join(STAGING, "localization", "localized", "fonts", font + ".fnt")
    with open(path, "rb") as f:
        _, records = fonts.read_fnt(f.read())
    return {code: advance for code, _, advance in records}


def atlas(name):
    """The frames of a packed atlas by image name, in frame order."""
    root = ET.parse(os.path.join(DATA, name + ".tai")).getroot()
    texture = Image.open(os.path.join(DATA, name + ".png")).convert("RGBA")
    out = {}
    for image in root.findall("image"):
        x, y = int(image.get("x")), int(image.get("y"))
        out[image.get("name")] = texture.crop(
            (x, y, x + int(image.get("width")), y + int(image.get("height"))))
    return out


def scheme(name):
    """{widget name: (class, property elements by type)} of a packed scheme."""
    root = ET.parse(os.path.join(DATA, "interface", "schemes", name)).getroot()
    out = {}
    for widget in root.iter("widget"):
        props = {p.get("type"): p for p in widget.findall("property")}
        out[props["widget"].get("name")] = (widget.get("class"), props)
    return out


def wrapped_lines(text, pen, scale, width):
    lines, line = 0, 0.0
    for paragraph in text.split("\\n"):
        lines += 1
        line = 0.0
        for word in paragraph.split(" "):
            w = sum(pen[ord(c)] for c in word) * scale
            space = pen[32] * scale if line > 0 else 0.0
            if line > 0 and line + space + w > width:
                lines += 1
                line = w
            else:
                line += space + w
    return lines


def ground(image, box, light_text):
    """The pixel of the box that is hardest on the text: the lightest tenth of the
    opaque ground under a light text, the darkest tenth under a dark one."""
    pixels = [p for p in image.crop(box).getdata() if p[3] >= 200]
    pixels.sort(key=lambda p: sum(p[:3]))
    return pixels[int(len(pixels) * 0.9)] if light_text else pixels[int(len(pixels) * 0.1)]


def colour(text):
    value = int(text, 16)
    return ((value >> 16) & 255, (value >> 8) & 255, value & 255)


class Schemes(unittest.TestCase):
    def test_the_achievements_window_has_its_widgets(self):
        widgets = scheme("achievementswindow.xml")
        expected = {"btn_leaderboard": "button", "btn_back": "button", "scores": "text",
                    **{"amulet%d" % i: "image" for i in range(4)}}
        for name, kind in expected.items():
            self.assertEqual(widgets.get(name, (None,))[0], kind, name)
        top = int(widgets["btn_leaderboard"][1]["widget"].get("y"))
        self.assertLess(top, int(widgets["btn_back"][1]["widget"].get("y")), "the band runs down")

    def test_the_artefacts_window_has_its_slots(self):
        widgets = scheme("artefactswindow.xml")
        names = ["btn_artefact_slot%02d" % i for i in range(24)] + [
            "btn_artefact_" + p for p in ("head", "neck", "hand_left", "hand_right", "belt", "feet")]
        places = set()
        for name in names + ["btn_back"]:
            self.assertEqual(widgets.get(name, (None,))[0], "button", name)
        for name in names:
            w = widgets[name][1]["widget"]
            x, y = int(w.get("x")), int(w.get("y"))
            self.assertTrue(0 <= x <= 1366 - 128 and 0 <= y <= 768 - 128, name)
            places.add((x, y))
        self.assertEqual(len(places), len(names), "no two slots on one place")
        self.assertEqual(widgets.get("artefacts_count", (None,))[0], "text")
        self.assertEqual(widgets["artefactswindow"][1]["window"].get("dockArea"), "0",
                         "the design area is placed by the code, not docked")


class MenuArt(unittest.TestCase):
    def test_the_frames_in_their_order_and_sizes(self):
        root = ET.parse(os.path.join(DATA, "interface", "achievements_menu.tai")).getroot()
        self.assertEqual([i.get("name") for i in root.findall("image")][:12], MENU_FRAMES)
        art = atlas("interface/achievements_menu")
        self.assertEqual(art["row_done"].size, art["row_open"].size)
        self.assertEqual(art["ring"].size, (113, 113))
        self.assertEqual(art["ring_grey"].size, (113, 113))
        plate = art["row_done"]
        # The mirrored layout's icon at x 305 stays on the plate; rows 150 apart do not overlap.
        self.assertGreaterEqual(plate.width, 305 + 113)
        self.assertLessEqual(plate.height, 150)
        self.assertGreaterEqual(art["bar"].height, SLIDER_RUN[1] + art["slider"].height)
        self.assertGreaterEqual(art["bar"].width, 5 + art["slider"].width)

    def test_row_texts_read_on_their_plates(self):
        art = atlas("interface/achievements_menu")
        for state, (title, description) in COLOURS.items():
            plate = art["row_" + state]
            for flipped in (False, True):
                image = plate.transpose(Image.FLIP_LEFT_RIGHT) if flipped else plate
                x = 27 if flipped else TEXT_X
                boxes = ((title, (x, TITLE_Y, x + TEXT_WIDTH, TITLE_Y + TITLE_HEIGHT), True),
                         (description,
                          (x, DESCRIPTION_Y, x + TEXT_WIDTH, DESCRIPTION_Y + DESCRIPTION_HEIGHT), False))
                for text, box, light in boxes:
                    under = ground(image, box, light)
                    self.assertGreaterEqual(contrast(text, under), 4.5, (state, flipped, box, under))

    def test_scheme_texts_read_on_the_screens(self):
        background = atlas("interface/menu_background")["menu_background"]
        menu = list(atlas("interface/achievements_menu").values())  # by frame number
        for name, text in (("achievementswindow.xml", "scores"),
                           ("artefactswindow.xml", "artefacts_count")):
            widgets = scheme(name)
            screen = background.copy()
            for _, (kind, props) in widgets.items():
                if kind == "image" and props["image"].get("textureatlas") == "interface/achievements_menu":
                    w = props["widget"]
                    if w.get("name") == "img_panel":
                        screen.alpha_composite(menu[int(props["image"].get("enableframe"))],
                                               (int(w.get("x")), int(w.get("y"))))
            w = widgets[text][1]["widget"]
            x, y = int(w.get("x")), int(w.get("y"))
            box = (x, y, x + int(w.get("width")), y + int(w.get("height")))
            ink = colour(widgets[text][1]["text"].get("enablecolor"))
            self.assertGreaterEqual(contrast(ink, ground(screen, box, True)), 4.5, name)


class Texts(unittest.TestCase):
    def in_every_column(self, rows, key):
        self.assertIn(key, rows)
        self.assertEqual(len(rows[key]), len(rows["LANG_ID"]), key)
        self.assertTrue(all(cell.strip() for cell in rows[key][1:]), key)

    def test_every_key_in_every_column(self):
        rows = strings()
        keys = ["total_scores", "tooltip_amulet", "btn_back", "btn_leaderboard", "total_artefacts"]
        keys += ["achievement%02d_text" % i for i in range(ROWS)]
        keys += ["artefact%02d_text" % i for i in range(24)]
        for key in keys:
            self.in_every_column(rows, key)
        self.assertTrue(all("%TOTAL_SCORES%" in c for c in rows["total_scores"][1:]))
        self.assertTrue(all("%ARTIFACT_COUNT%" in c for c in rows["total_artefacts"][1:]))

    def test_each_description_names_its_target(self):
        rows = strings()
        languages = rows["LANG_ID"][1:]
        separators = dict(zip(languages, rows["numbers_magnitude_separator"][1:]))
        for row, target in TARGETS.items():
            for language, text in zip(languages, rows["achievement%02d_text" % row][1:]):
                number = "{:,}".format(target).replace(",", separators[language])
                self.assertIn(number, text, (row, language))

    def test_titles_and_descriptions_fit_their_boxes(self):
        rows = strings()
        titles, descriptions = advances(TITLE_FONT), advances(DESCRIPTION_FONT)
        for i in range(ROWS):
            for title in rows["achievement%02d_title" % i][1:]:
                self.assertLessEqual(sum(titles[ord(c)] for c in title) * TITLE_SCALE, TEXT_WIDTH, title)
            for text in rows["achievement%02d_text" % i][1:]:
                self.assertFalse([c for c in text if ord(c) not in descriptions], text)
                self.assertLessEqual(
                    wrapped_lines(text, descriptions, DESCRIPTION_SCALE, TEXT_WIDTH), DESCRIPTION_LINES, text)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
