#!/usr/bin/python3
"""The level's three modal windows as the content build made them: each packed
scheme holds the widgets its code looks up, by name and class; every caption,
title and message they show is in every column of the text table; every text
reads over what is under it (contrast 4.5:1 or more, worst pixel of its box, in
every state a button has); the sounds the windows play are there.

usage: level_windows_content_test.py <content source folder> <content staging folder>
"""

import csv
import os
import sys
import unittest
import xml.etree.ElementTree as ET

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from textcontrast import contrast  # noqa: E402

SOURCE = sys.argv[1] if len(sys.argv) > 1 else ""
STAGING = sys.argv[2] if len(sys.argv) > 2 else ""
SCHEMES = os.path.join(STAGING, "data", "interface", "schemes")
# The widgets each window's code finds, with their scheme class.
LOOKED_UP = {
    "ingamemenu.xml": {"btn_continue": "button", "btn_settings": "button", "btn_replay": "button",
                       "btn_map": "button", "btn_exit_to_menu": "button"},
    "settings.xml": {"sld_music": "slider", "sld_sounds": "slider", "chk_full_scr": "checkbox",
                     "chk_cursor": "checkbox", "mb_btn_ok": "button", "mb_btn_cancel": "button"},
    "messagebox.xml": {"title": "text", "text": "text", "mb_btn_ok": "button",
                       "mb_btn_yes": "button", "mb_btn_no": "button"},
}
# Texts the code puts in (the rest show the text of their name).
SET_BY_CODE = {"title", "text"}
QUESTIONS = ["wnd_replay_hndl", "wnd_replay_text", "wnd_exit_to_map_hndl", "wnd_exit_to_map_text",
             "wnd_exit_to_menu_hndl", "wnd_exit_to_menu_text"]
SOUNDS = ["sound/button_push.ogg", "sound/window_appear.ogg", "sound/window_disappear.ogg",
          "sound/problem.ogg"]
# A button's caption sits on its face, inside the bevelled rim.
FACE_INSET = (10, 10)
BUTTON_STATES = [("normalframe", "normaltextcolor"), ("hoverframe", "hovertextcolor"),
                 ("pushedframe", "pushedtextcolor"), ("disableframe", "disabletextcolor")]
TEXT_STATES = ["enablecolor", "disablecolor"]
MIN_CONTRAST = 4.5


def argb(text):
    value = int(text, 16)
    return ((value >> 16) & 255, (value >> 8) & 255, value & 255)


class Atlas:
    """A packed atlas: its images by frame number, each cut out of the page."""

    def __init__(self, name):
        root = ET.parse(os.path.join(STAGING, "data", name + ".tai")).getroot()
        page = Image.open(os.path.join(STAGING, "data", name + ".png")).convert("RGBA")
        self.frames = []
        for image in root.iter("image"):
            x, y, w, h = (int(image.get(k)) for k in ("x", "y", "width", "height"))
            self.frames.append(page.crop((x, y, x + w, y + h)))

    def frame(self, number):
        return self.frames[int(number)]


def properties(widget, kind):
    for prop in widget.findall("property"):
        if prop.get("type") == kind:
            return prop.attrib
    return {}


def children(root):
    """(class, type properties, widget properties) of every widget under the root."""
    out = []
    for widget in root.iter("widget"):
        if widget is root:
            continue
        kind = widget.get("class")
        out.append((kind, properties(widget, kind), properties(widget, "widget")))
    return out


def worst_contrast(colour, image, box, step=4):
    """The lowest contrast of the colour over the opaque pixels of the image in box."""
    x0, y0, x1, y1 = box
    worst = None
    for y in range(max(y0, 0), min(y1, image.height), step):
        for x in range(max(x0, 0), min(x1, image.width), step):
            pixel = image.getpixel((x, y))
            if pixel[3] < 128:
                continue
            ratio = contrast(colour, pixel)
            worst = ratio if worst is None else min(worst, ratio)
    return worst


class LevelWindowsContent(unittest.TestCase):
    def setUp(self):
        path = os.path.join(SOURCE, "localization", "localized", "strings.csv")
        with open(path, encoding="utf-8", newline="") as f:
            self.texts = {row[0]: row for row in csv.reader(f, delimiter=";") if row}
        self.columns = len(self.texts["LANG_ID"])

    def scheme(self, name):
        return ET.parse(os.path.join(SCHEMES, name)).getroot()

    def assert_in_every_column(self, key):
        self.assertIn(key, self.texts)
        self.assertEqual(len(self.texts[key]), self.columns, key)
        for text in self.texts[key][1:]:
            self.assertTrue(text.strip(), key)

    def test_the_looked_up_widgets_are_there_of_their_class(self):
        for scheme, wanted in LOOKED_UP.items():
            found = {props.get("name"): kind for kind, _, props in children(self.scheme(scheme))}
            for name, kind in wanted.items():
                self.assertEqual(found.get(name), kind, "%s: %s" % (scheme, name))

    def test_captions_titles_and_messages_in_every_column(self):
        for scheme in LOOKED_UP:
            for kind, _, props in children(self.scheme(scheme)):
                if kind in ("button", "text") and props["name"] not in SET_BY_CODE:
                    self.assert_in_every_column(props["name"])
        for key in QUESTIONS:
            self.assert_in_every_column(key)

    def test_every_text_reads_over_its_window(self):
        atlas = Atlas("interface/widgets")
        for scheme in LOOKED_UP:
            parts = children(self.scheme(scheme))
            panels = [(atlas.frame(own["enableframe"]), int(props["x"]), int(props["y"]))
                      for kind, own, props in parts if kind == "image"]
            self.assertEqual(len(panels), 1, scheme)
            panel, px, py = panels[0]
            for kind, own, props in parts:
                name = "%s: %s" % (scheme, props["name"])
                if kind == "text":
                    x, y = int(props["x"]) - px, int(props["y"]) - py
                    box = (x, y, x + int(props["width"]), y + int(props["height"]))
                    for state in TEXT_STATES:
                        ratio = worst_contrast(argb(own[state]), panel, box)
                        self.assertIsNotNone(ratio, name)
                        self.assertGreaterEqual(ratio, MIN_CONTRAST, "%s %s" % (name, state))
                elif kind == "button":
                    for frame, colour in BUTTON_STATES:
                        face = atlas.frame(own[frame])
                        box = (FACE_INSET[0], FACE_INSET[1], face.width - FACE_INSET[0],
                               face.height - FACE_INSET[1])
                        ratio = worst_contrast(argb(own[colour]), face, box)
                        self.assertIsNotNone(ratio, name)
                        self.assertGreaterEqual(ratio, MIN_CONTRAST, "%s %s" % (name, colour))

    def test_sounds(self):
        for sound in SOUNDS:
            self.assertTrue(os.path.isfile(os.path.join(STAGING, "sounds", sound)), sound)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
