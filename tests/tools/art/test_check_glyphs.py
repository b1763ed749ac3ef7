import json
import os
import subprocess
import tempfile
import unittest

import support
from PIL import Image

from artkit import fontset, glyphs

STRINGS = (
    "\ufeffLANG_ID;EN;DE\n"
    "greeting;Hello;Gr\u00fc\u00df dich\n"
    "quoted;\"a;b\";\"x\"\"y\"\n"
    "markup;^960%1^C\\n%LEVEL_NUMBER%;^I\u00e9\n"
)


def write(folder, name, text):
    path = os.path.join(folder, name)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return path


def declaration(folder, fonts):
    Image.new("RGBA", (8, 8), (0, 0, 200, 255)).save(os.path.join(folder, "food.png"))
    return write(folder, "fonts.json", json.dumps({"folder": "localized/fonts", "fonts": fonts}))


def check(folder, strings_text, fonts, bake_strings=None):
    """Bakes the fonts from bake_strings (default: the checked texts) and checks them."""
    strings = write(folder, "strings.csv", strings_text)
    decl = fontset.load(declaration(folder, fonts))
    baked_from = glyphs.read_strings(write(folder, "bake.csv", bake_strings or strings_text))
    fontset.bake_all(decl, baked_from, folder, folder, lambda line: None)
    return subprocess.run(
        ["/usr/bin/python3", os.path.join(support.TOOLS, "check-glyphs"),
         os.path.join(folder, "fonts.json"), strings, folder],
        capture_output=True, text=True)


class ShownCharactersTest(unittest.TestCase):
    def test_what_a_text_draws(self):
        cases = [
            ("^960%1^C", set()),
            ("^9x0", set("^9x0")),
            ("a\\nb\\tc", set("abc")),
            ("%LEVEL_NUMBER% %2", {" "}),
            ("100%", set("100%")),
            ("\\\\", {"\\"}),
            ("^I\u00e9^C", {"\u00e9"}),
        ]
        for text, chars in cases:
            self.assertEqual(glyphs.shown_characters(text), {ord(c) for c in chars}, text)

    def test_every_language_column_is_read(self):
        with tempfile.TemporaryDirectory() as folder:
            texts = glyphs.read_strings(write(folder, "s.csv", STRINGS))
        found = {(t.key, t.language): t.text for t in texts}
        self.assertEqual(found[("greeting", "DE")], "Gr\u00fc\u00df dich")
        self.assertEqual(found[("quoted", "EN")], "a;b")
        self.assertEqual(found[("quoted", "DE")], "x\"y")
        self.assertIn(ord("\u00df"), glyphs.all_characters(texts))


class CheckTest(unittest.TestCase):
    FONT = {"name": "body20", "ttf": "DejaVuSans.ttf", "size": 20}

    def test_fonts_baked_from_the_texts_pass(self):
        with tempfile.TemporaryDirectory() as folder:
            result = check(folder, STRINGS, [self.FONT])
            self.assertEqual(result.returncode, 0, result.stderr)

    def test_character_missing_from_a_font_fails(self):
        with tempfile.TemporaryDirectory() as folder:
            wider = STRINGS + "new;fine;\u0444\u0449\n"
            result = check(folder, wider, [self.FONT], bake_strings=STRINGS)
        self.assertEqual(result.returncode, 1)
        self.assertIn("font 'body20' has no glyph for '\u0444' (U+0444) used by 'new' (DE)",
                      result.stderr)

    def test_character_the_truetype_font_lacks_fails(self):
        with tempfile.TemporaryDirectory() as folder:
            result = check(folder, STRINGS + "far;\u4e2d;x\n", [self.FONT])
        self.assertEqual(result.returncode, 1)
        self.assertIn("no glyph for '\u4e2d' (U+4E2D) used by 'far' (EN)", result.stderr)

    def test_letter_drawn_as_an_icon_fails_only_where_shown(self):
        icon_font = dict(self.FONT, icons={"H": "food"}, texts=["markup"])
        with tempfile.TemporaryDirectory() as folder:
            passing = check(folder, STRINGS, [icon_font])
            self.assertEqual(passing.returncode, 0, passing.stderr)
            icon_font["texts"] = ["greet*"]
            failing = check(folder, STRINGS, [icon_font])
        self.assertEqual(failing.returncode, 1)
        self.assertIn("shows an icon for 'H' (U+0048) used by 'greeting' (EN)", failing.stderr)

    def test_unreadable_font_fails(self):
        with tempfile.TemporaryDirectory() as folder:
            write(folder, "strings.csv", STRINGS)
            declaration(folder, [self.FONT])
            result = subprocess.run(
                ["/usr/bin/python3", os.path.join(support.TOOLS, "check-glyphs"),
                 os.path.join(folder, "fonts.json"), os.path.join(folder, "strings.csv"), folder],
                capture_output=True, text=True)
        self.assertEqual(result.returncode, 1)
        self.assertIn("font 'body20': cannot read", result.stderr)


class ContentTest(unittest.TestCase):
    def check_staging(self, staging):
        fonts = os.path.join(staging, "localization", "localized", "fonts")
        for name in ("candarab32", "candarab40", "candarab40_tooltip", "candara55_tooltip",
                     "candara38_context", "candarab55", "adlibbt64", "adlibbt75"):
            for extension in (".png", ".tai", ".fnt"):
                self.assertTrue(os.path.isfile(os.path.join(fonts, name + extension)),
                                name + extension)
        _, images, animations = support.read_tai(
            os.path.join(staging, "data", "units", "demo_sailor.tai"))
        self.assertGreater(len(images), 1)
        self.assertIn("walk_right", [a["name"] for a in animations])

    def test_repository_content_builds_its_atlases_and_fonts(self):
        # The build's own content staging when CTest names it (the build ran the same
        # tool over the same sources); a build of its own otherwise.
        built = os.environ.get("ORVU_CONTENT_STAGING")
        if built:
            self.check_staging(built)
            return
        with tempfile.TemporaryDirectory() as staging:
            result = subprocess.run(
                ["/usr/bin/python3", os.path.join(support.TOOLS, "art-build"),
                 os.path.join(support.ROOT, "content"), staging],
                capture_output=True, text=True)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.check_staging(staging)


if __name__ == "__main__":
    unittest.main()
