import os
import struct
import subprocess
import tempfile
import unittest

import support
from PIL import Image, ImageFont

from artkit import fonts

SIZE = 40
TTF = "DejaVuSans.ttf"
CHARS = "Agj\u00c4\u20ac .W"


def source_font():
    return ImageFont.truetype(fonts.font_path(TTF), SIZE, layout_engine=ImageFont.Layout.BASIC)


class BakedFontTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        icon = Image.new("RGBA", (30, 20), (200, 30, 30, 255))
        codes = [ord(c) for c in CHARS] + [0x4E2D]
        cls.baked = fonts.bake(fonts.font_path(TTF), SIZE, codes, {ord("G"): icon, 0xE000: icon})
        cls.base = os.path.join(cls.folder.name, "test40")
        fonts.write(cls.baked, cls.base)
        with open(cls.base + ".fnt", "rb") as f:
            cls.header, cls.records = fonts.read_fnt(f.read())
        _, images, _ = support.read_tai(cls.base + ".tai")
        cls.images = {int(i["name"]): i for i in images}
        cls.texture = Image.open(cls.base + ".png").convert("RGBA")

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def record(self, char):
        for index, (code, x_offset, advance) in enumerate(self.records):
            if code == ord(char):
                return index, x_offset, advance
        self.fail(f"no record for {char!r}")

    def cell(self, index):
        i = self.images[index]
        x, y, w, h = (int(i[k]) for k in ("x", "y", "width", "height"))
        return self.texture.crop((x, y, x + w, y + h))

    def test_metrics_match_the_truetype_source(self):
        font = source_font()
        for char in "Agj\u00c4\u20ac":
            with self.subTest(char=char):
                index, x_offset, advance = self.record(char)
                left, top, right, bottom = font.getbbox(char, anchor="ls")
                self.assertAlmostEqual(advance, font.getlength(char), delta=1 / 128)
                self.assertEqual(x_offset, left)
                self.assertEqual(int(self.images[index]["width"]), right - left)
                ink = self.cell(index).getchannel("A").getbbox()
                # the ink sits on the common baseline, as the source places it
                self.assertLessEqual(abs(ink[1] - (self.baked.baseline + top)), 1)
                self.assertLessEqual(abs(ink[3] - (self.baked.baseline + bottom)), 1)

    def test_cells_share_one_height_and_are_untrimmed(self):
        ascent, descent = source_font().getmetrics()
        heights = {int(i["height"]) for i in self.images.values()}
        self.assertEqual(heights, {self.baked.cell_height})
        self.assertGreaterEqual(self.baked.cell_height, ascent + descent)
        for i in self.images.values():
            self.assertNotIn("frame_width", i)
        self.assertEqual(self.header, (self.baked.cell_height, ascent + descent))

    def test_records_are_numbered_like_the_images(self):
        self.assertEqual(sorted(self.images), list(range(len(self.records))))
        codes = [code for code, _, _ in self.records]
        self.assertEqual(codes, sorted(codes))

    def test_glyphs_are_white_with_alpha_coverage(self):
        index, _, _ = self.record("W")
        pixels = [p for p in self.cell(index).getdata() if p[3] > 0]
        self.assertTrue(pixels)
        self.assertEqual({p[:3] for p in pixels}, {(255, 255, 255)})
        self.assertEqual(self.texture.getpixel((0, 0))[3], 0)

    def test_icons_sit_at_their_code_points(self):
        for code in (ord("G"), 0xE000):
            index, x_offset, advance = self.record(chr(code))
            self.assertEqual(x_offset, 0)
            self.assertGreater(advance, int(self.images[index]["width"]) - 1)
            colours = {p[:3] for p in self.cell(index).getdata() if p[3] == 255}
            self.assertIn((200, 30, 30), colours)

    def test_characters_the_source_lacks_are_left_out(self):
        self.assertEqual(self.baked.missing, [0x4E2D])
        self.assertNotIn(0x4E2D, [code for code, _, _ in self.records])

    def test_file_layout(self):
        with open(self.base + ".fnt", "rb") as f:
            data = f.read()
        self.assertEqual(struct.unpack_from("<H", data)[0], 2)
        self.assertEqual((len(data) - 2) // 6, len(self.records))
        self.assertEqual(len(data), 6 + 6 * len(self.records))


class RefusalTest(unittest.TestCase):
    def test_bad_requests_are_refused(self):
        path = fonts.font_path(TTF)
        cases = [
            ("size 0", lambda: fonts.bake(path, 0, [65])),
            ("size above the largest", lambda: fonts.bake(path, 1000, [65])),
            ("code beyond 16 bits", lambda: fonts.bake(path, 20, [0x1F600])),
            ("surrogate", lambda: fonts.bake(path, 20, [0xD800])),
            ("font outside DejaVu's folder", lambda: fonts.font_path("../x/DejaVuSans.ttf")),
            ("name of 32 bytes", lambda: fonts.check_font_name("f" * 32)),
            ("name with a folder", lambda: fonts.check_font_name("fonts/a")),
        ]
        for what, call in cases:
            with self.subTest(what):
                with self.assertRaises(fonts.FontError):
                    call()

    def test_metric_that_does_not_fit_is_refused(self):
        with self.assertRaises(fonts.FontError):
            fonts.fixed(600.0, "advance", False)
        self.assertEqual(fonts.fixed(-2.0, "x offset", True), -256)


class CommandTest(unittest.TestCase):
    def test_one_font_from_the_command_line(self):
        with tempfile.TemporaryDirectory() as folder:
            icon = os.path.join(folder, "icon.png")
            Image.new("RGBA", (8, 8), (0, 200, 0, 255)).save(icon)
            base = os.path.join(folder, "out", "small20")
            result = subprocess.run(
                ["/usr/bin/python3", os.path.join(support.TOOLS, "font-bake"), "--ttf", TTF,
                 "--size", "20", "--chars", "\u00e9\u00df", "--icon", f"U+E001={icon}", base],
                capture_output=True, text=True)
            self.assertEqual(result.returncode, 0, result.stderr)
            with open(base + ".fnt", "rb") as f:
                _, records = fonts.read_fnt(f.read())
        codes = {code for code, _, _ in records}
        self.assertTrue({0xE9, 0xDF, 0xE001, 32, ord("~")} <= codes)


if __name__ == "__main__":
    unittest.main()
