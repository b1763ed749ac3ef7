import os
import struct
import subprocess
import tempfile
import unittest

import support
from PIL import Image, ImageFont

from artkit import fonts, fontset, glyphs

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


def truetype_space_advance(path, size):
    """U+0020's advance width in the font file at size pixels per em, read from
    its own tables (head, hhea, hmtx, cmap format 4), not through Pillow."""
    with open(path, "rb") as f:
        data = f.read()
    count = struct.unpack_from(">H", data, 4)[0]
    tables = {}
    for i in range(count):
        tag, _, offset, _ = struct.unpack_from(">4sIII", data, 12 + 16 * i)
        tables[tag] = offset
    units_per_em = struct.unpack_from(">H", data, tables[b"head"] + 18)[0]
    metrics = struct.unpack_from(">H", data, tables[b"hhea"] + 34)[0]
    cmap = tables[b"cmap"]
    glyph = None
    for i in range(struct.unpack_from(">H", data, cmap + 2)[0]):
        platform, encoding, offset = struct.unpack_from(">HHI", data, cmap + 4 + 8 * i)
        sub = cmap + offset
        if (platform, encoding) in ((3, 1), (0, 3)) and struct.unpack_from(">H", data, sub)[0] == 4:
            segments = struct.unpack_from(">H", data, sub + 6)[0] // 2
            ends = sub + 14
            starts = ends + 2 * segments + 2
            deltas = starts + 2 * segments
            ranges = deltas + 2 * segments
            for k in range(segments):
                end, start = (struct.unpack_from(">H", data, at + 2 * k)[0]
                              for at in (ends, starts))
                if start <= 0x20 <= end:
                    delta, rng = (struct.unpack_from(">H", data, at + 2 * k)[0]
                                  for at in (deltas, ranges))
                    if rng == 0:
                        glyph = (0x20 + delta) & 0xFFFF
                    else:
                        at = ranges + 2 * k + rng + 2 * (0x20 - start)
                        glyph = (struct.unpack_from(">H", data, at)[0] + delta) & 0xFFFF
                    break
            break
    if glyph is None:
        raise AssertionError(f"'{path}' maps no glyph to U+0020")
    advance = struct.unpack_from(">H", data, tables[b"hmtx"] + 4 * min(glyph, metrics - 1))[0]
    return advance * size / units_per_em


def engine_blank_advance(base):
    """The blank's advance as the engine sets it on loading the font: the whole
    pixels of 3/4 of the mean logical width of the records' images."""
    with open(base + ".fnt", "rb") as f:
        _, records = fonts.read_fnt(f.read())
    _, images, _ = support.read_tai(base + ".tai")
    widths = {int(i["name"]): int(i["width"]) for i in images}
    return int(sum(widths[n] for n in range(len(records))) * 3 / (len(records) * 4)), records


class OutlineTest(unittest.TestCase):
    """An outlined font rings each glyph with a stroke of its colour."""

    WIDTH, COLOUR = 2, (35, 25, 20)

    @classmethod
    def setUpClass(cls):
        codes = [ord(c) for c in "OgW "]
        cls.plain = fonts.bake(fonts.font_path(TTF), SIZE, codes)
        cls.outlined = fonts.bake(fonts.font_path(TTF), SIZE, codes,
                                  outline=fonts.Outline(cls.WIDTH, cls.COLOUR))

    def glyph(self, baked, char):
        return next(g for g in baked.glyphs if g.code == ord(char))

    def test_the_cell_grows_by_the_stroke_and_the_pen_does_not(self):
        self.assertGreaterEqual(self.outlined.cell_height, self.plain.cell_height + 2 * self.WIDTH)
        self.assertEqual(self.outlined.line_height, self.plain.line_height)
        for char in "OgW":
            with self.subTest(char=char):
                plain, outlined = self.glyph(self.plain, char), self.glyph(self.outlined, char)
                self.assertEqual(outlined.advance, plain.advance)
                self.assertEqual(outlined.x_offset, plain.x_offset - self.WIDTH)
                self.assertEqual(outlined.image.width, plain.image.width + 2 * self.WIDTH)

    def test_a_white_fill_inside_a_dark_ring(self):
        image = self.glyph(self.outlined, "O").image
        opaque = [p for p in image.getdata() if p[3] == 255]
        self.assertIn((255, 255, 255, 255), opaque)
        self.assertIn(self.COLOUR + (255,), opaque)
        # across the middle row the first and last inked pixels are the ring's
        row = [image.getpixel((x, image.height // 2)) for x in range(image.width)]
        inked = [p for p in row if p[3] > 128]
        for p in (inked[0], inked[-1]):
            self.assertEqual(p[:3], self.COLOUR)

    def test_clear_texels_take_the_ring_colour(self):
        texture = self.outlined.atlas.texture
        self.assertEqual(texture.getpixel((0, 0)), self.COLOUR + (0,))


class BlankFillerTest(unittest.TestCase):
    def test_the_engine_blank_is_the_space_whatever_the_cells(self):
        font = source_font()
        cases = [
            ("cells wider than the blank's share", "WMQ@%"),
            ("cells narrower than the blank's share", "il.,'|"),
            ("ASCII", "".join(chr(c) for c in range(33, 127))),
        ]
        for what, chars in cases:
            with self.subTest(what):
                baked = fonts.bake(fonts.font_path(TTF), SIZE, [ord(c) for c in chars + " "])
                widths = [g.image.width for g in baked.glyphs]
                self.assertEqual(fonts.engine_blank(widths), round(font.getlength(" ")))
                fillers = [g for g in baked.glyphs if g.code not in {ord(c) for c in chars + " "}]
                for g in fillers:
                    self.assertTrue(0xE000 <= g.code <= 0xF8FF)
                    self.assertEqual((g.advance, g.image.getchannel("A").getextrema()), (0, (0, 0)))


class WordGapTest(unittest.TestCase):
    """The game's own fonts, baked as the content build bakes them."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        art = os.path.join(support.ROOT, "content", "art")
        icons = os.path.join(cls.folder.name, "icons")
        subprocess.run(["/usr/bin/python3", os.path.join(art, "icons", "draw.py"), icons],
                       check=True)
        cls.decl = fontset.load(os.path.join(art, "fonts", "fonts.json"))
        texts = glyphs.read_strings(os.path.join(support.ROOT, "content", "localization",
                                                 "localized", "strings.csv"))
        fontset.bake_all(cls.decl, texts, icons, cls.folder.name, lambda line: None)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_a_blank_advances_as_far_as_the_font_says(self):
        for font in self.decl["fonts"]:
            with self.subTest(font=font["name"]):
                own = truetype_space_advance(fonts.font_path(font["ttf"]), font["size"])
                base = os.path.join(self.folder.name, self.decl["folder"], font["name"])
                blank, records = engine_blank_advance(base)
                record = [advance for code, _, advance in records if code == 32]
                self.assertEqual(len(record), 1)
                # whole pixels either way: hinting rounds, the engine truncates
                self.assertLessEqual(abs(record[0] - own), 0.5)
                self.assertLessEqual(abs(blank - own), 1.0)
                self.assertEqual(blank, round(record[0]))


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
            ("outline of no width",
             lambda: fonts.bake(path, 20, [65], outline=fonts.Outline(0, (0, 0, 0)))),
            ("outline wider than the largest",
             lambda: fonts.bake(path, 20, [65], outline=fonts.Outline(17, (0, 0, 0)))),
            ("outline colour of four values",
             lambda: fonts.bake(path, 20, [65], outline=fonts.Outline(2, (0, 0, 0, 0)))),
            ("outline colour above 255",
             lambda: fonts.bake(path, 20, [65], outline=fonts.Outline(2, (0, 256, 0)))),
        ]
        for what, call in cases:
            with self.subTest(what):
                with self.assertRaises(fonts.FontError):
                    call()

    def test_bad_outline_declarations_are_refused(self):
        cases = [
            ("a number", 3),
            ("no colour", {"width": 3}),
            ("unknown key", {"width": 3, "colour": [0, 0, 0], "blur": 1}),
            ("colour as text", {"width": 3, "colour": "black"}),
            ("width as text", {"width": "3", "colour": [0, 0, 0]}),
        ]
        for what, outline in cases:
            with self.subTest(what):
                with self.assertRaises(fonts.FontError):
                    fontset.check_font("fonts.json", {"name": "f", "ttf": TTF, "size": 20,
                                                      "outline": outline})

    def test_a_fitted_page_ends_at_its_glyphs(self):
        square = fonts.bake(TTF, 20, range(32, 127))
        fitted = fonts.bake(TTF, 20, range(32, 127), fit=True)
        width, height = fitted.atlas.texture.size
        self.assertLess(width * height, square.atlas.texture.size[0] * square.atlas.texture.size[1])
        self.assertEqual(fitted.atlas.texture.tobytes(),
                         square.atlas.texture.crop((0, 0, width, height)).tobytes())
        with self.assertRaises(fonts.FontError):
            fontset.check_font("fonts.json", {"name": "f", "ttf": TTF, "size": 20, "fit": 1})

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
