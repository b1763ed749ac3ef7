#!/usr/bin/python3
"""The level's end windows and loading screen as the content build made them: each
scheme holds the widgets its code finds, by name and kind; every text of them
reads over its window (contrast 4.5:1 or more against the panel's parchment, the
buttons' faces, or the loading screen's picture) and is in every column of the
text table; the 24 artefact pictures are frames 1 to 24 of their atlas, with their
titles; the second level is there with an obstacle that gives an artefact.

usage: endwins_content_test.py <content source folder> <content staging folder>
"""

import csv
import os
import sys
import unittest
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from textcontrast import contrast  # noqa: E402

SOURCE = sys.argv[1] if len(sys.argv) > 1 else ""
STAGING = sys.argv[2] if len(sys.argv) > 2 else ""
DATA = os.path.join(STAGING, "data")
SCHEMES = {
    "statistics.xml": {"perfect_play": None, "statistics_perfect": "text",
                       "statistics_good": "text", "stat_level_val": "text",
                       "stat_time_val": "text", "stat_res_val": "text", "stat_total_val": "text",
                       "btn_continue": "button", "btn_replay": "button"},
    "newartefact.xml": {"artifact": "image", "artifact_name": "text"},
    "loading_screen.xml": {"village_handle": "text", "progress": "progress"},
}
PARCHMENT = (245, 232, 200)  # the panel's face (content/art/widgets)
BUTTON_FACES = {"normaltextcolor": (70, 120, 180), "hovertextcolor": (110, 165, 225),
                "pushedtextcolor": (40, 80, 135), "disabletextcolor": (140, 140, 140)}
ARTEFACTS = 24


def colour(value):
    v = int(value, 16)
    return ((v >> 16) & 255, (v >> 8) & 255, v & 255)


def widgets(scheme):
    """{name: (class, property elements by type)} of a packed scheme."""
    root = ET.parse(os.path.join(DATA, "interface", "schemes", scheme)).getroot()
    out = {}
    for widget in root.iter("widget"):
        props = {p.get("type"): p for p in widget.findall("property")}
        if "widget" in props:
            out[props["widget"].get("name")] = (widget.get("class"), props)
    return out


def strings():
    path = os.path.join(SOURCE, "localization", "localized", "strings.csv")
    with open(path, encoding="utf-8", newline="") as f:
        return {row[0]: row for row in csv.reader(f, delimiter=";") if row}


def frames(name):
    root = ET.parse(os.path.join(DATA, name + ".tai")).getroot()
    return [(int(i.get("width")), int(i.get("height"))) for i in root.iter("image")]


class EndWindowsContent(unittest.TestCase):
    def test_widgets_by_name_and_kind(self):
        for scheme, wanted in SCHEMES.items():
            found = widgets(scheme)
            for name, kind in wanted.items():
                self.assertIn(name, found, f"{scheme}: {name}")
                if kind:
                    self.assertEqual(found[name][0], kind, f"{scheme}: {name}")

    def test_texts_read_over_the_windows(self):
        for scheme in ("statistics.xml", "newartefact.xml"):
            for name, (kind, props) in widgets(scheme).items():
                if kind == "text":
                    for key in ("enablecolor", "disablecolor"):
                        ratio = contrast(colour(props["text"].get(key)), PARCHMENT)
                        self.assertGreaterEqual(ratio, 4.5, f"{scheme}: {name} {key}")
                if kind == "button":
                    for key, face in BUTTON_FACES.items():
                        ratio = contrast(colour(props["button"].get(key)), face)
                        self.assertGreaterEqual(ratio, 4.5, f"{scheme}: {name} {key}")
        # The caption over the loading screen's picture, at its darkest and lightest
        # under the caption (the harbour at dusk lies between them).
        caption = colour(widgets("loading_screen.xml")["village_handle"][1]["text"].get("enablecolor"))
        for ground in ((72, 59, 88), (103, 78, 101)):
            self.assertGreaterEqual(contrast(caption, ground), 4.5, ground)

    def test_texts_in_every_column(self):
        rows = strings()
        columns = len(rows["LANG_ID"])
        keys = ["statistics_title", "statistics_perfect", "statistics_good", "stat_level",
                "stat_time", "stat_res", "stat_total", "btn_continue", "btn_replay",
                "newartefact_title", "btn_take_artefact", "load_lvl_handle",
                "numbers_magnitude_separator", "lvl01_task01", "lvl01_task02"]
        keys += ["artefact%02d_title" % i for i in range(ARTEFACTS)]
        for key in keys:
            self.assertIn(key, rows)
            self.assertEqual(len(rows[key]), columns, key)
            for text in rows[key][1:]:
                self.assertTrue(text, key)
                self.assertNotIn("^", text, f"{key}: a colour of its own over the window")

    def test_artefact_pictures(self):
        pictures = frames("interface/artefacts_menu1")
        self.assertEqual(len(pictures), ARTEFACTS + 1, "the empty place and the 24 artefacts")
        self.assertEqual(len(set(pictures)), 1, "one size for all")
        self.assertGreaterEqual(pictures[1][0], 96)
        medal = frames("interface/statistics")
        self.assertEqual(len(medal), 2, "the medal won and not won")

    def test_second_level(self):
        root = ET.parse(os.path.join(DATA, "levels", "lvl01.xml")).getroot()
        self.assertEqual(root.get("name"), "lvl01")
        kinds = [o.get("type") for o in root.iter("obstacle")]
        self.assertEqual(kinds.count("green_crystall"), 1, kinds)
        with open(os.path.join(SOURCE, "data", "obstacles.xml"), encoding="utf-8") as f:
            text = f.read()
        green = text[text.index('name="green_crystall"'):]
        green = green[:green.index("</obstacle>")]
        self.assertIn('tide_pendant="1"', green, "the green crystals give the tide pendant")

    def test_sounds(self):
        for sound in ("sound/button_push.ogg", "sound/level_final.ogg", "sound/firework_1.ogg"):
            self.assertTrue(os.path.isfile(os.path.join(STAGING, "sounds", sound)), sound)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
