#!/usr/bin/python3
"""The banners', fireworks' and caustics' content as the content build made it:
the completion picture in every language of the text table and the fallback, in
the localization package's folders, each showing its own words readably; the
fireworks' particle texture and launch sound; the caustics' frames; the pause
banner's scheme (interface_content_test.py checks the banners' texts).

usage: banners_content_test.py <content source folder> <content staging folder>
"""

import csv
import importlib.util
import os
import sys
import unittest
import xml.etree.ElementTree as ET

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from textcontrast import contrast  # noqa: E402

SOURCE = sys.argv[1] if len(sys.argv) > 1 else ""
STAGING = sys.argv[2] if len(sys.argv) > 2 else ""


def strings():
    path = os.path.join(SOURCE, "localization", "localized", "strings.csv")
    with open(path, encoding="utf-8", newline="") as f:
        return {row[0]: row for row in csv.reader(f, delimiter=";") if row}


def atlas_images(path):
    root = ET.parse(path).getroot()
    return [(int(i.get("width")), int(i.get("height"))) for i in root.iter("image")]


class BannersContent(unittest.TestCase):
    def picture(self, folder):
        base = os.path.join(STAGING, "localization", "localized", folder, "level_complette")
        self.assertTrue(os.path.isfile(base + ".tai"), base)
        frames = atlas_images(base + ".tai")
        self.assertEqual(len(frames), 1, base)
        width, height = frames[0]
        self.assertLessEqual(width, 1024)
        self.assertLessEqual(height, 768)
        return Image.open(base + ".png").convert("RGBA")

    def test_completion_picture_per_language_and_fallback(self):
        languages = strings()["LANG_ID"][1:]
        self.assertTrue(languages)
        pictures = {language: self.picture(language).tobytes() for language in languages}
        fallback = self.picture("").tobytes()
        self.assertEqual(fallback, pictures[languages[0]], "the fallback in the first column's words")
        words = strings()["level_complette"][1:]
        for language, text in zip(languages[1:], words[1:]):
            if text != words[0]:
                self.assertNotEqual(pictures[language], fallback, f"{language} shows its own words")

    def test_completion_words_read_on_the_ribbon(self):
        path = os.path.join(SOURCE, "art", "banners", "draw.py")
        found = importlib.util.spec_from_file_location("banners_draw", path)
        module = importlib.util.module_from_spec(found)
        found.loader.exec_module(module)
        self.assertGreaterEqual(contrast(module.WORDS, module.RIBBON), 4.5)

    def test_fireworks_texture_and_sound(self):
        self.assertTrue(os.path.isfile(os.path.join(STAGING, "data", "particles", "particle.dds")))
        self.assertTrue(os.path.isfile(os.path.join(STAGING, "sounds", "sound", "firework_1.ogg")))

    def test_caustics_frames(self):
        frames = atlas_images(os.path.join(STAGING, "data", "levels", "caustics.tai"))
        self.assertGreaterEqual(len(frames), 15, "a second of frames at 15 per second")

    def test_pause_banner_scheme(self):
        path = os.path.join(STAGING, "data", "interface", "schemes", "pause_banner.xml")
        self.assertTrue(os.path.isfile(path))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
