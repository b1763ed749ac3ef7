import json
import os
import subprocess
import tempfile
import unittest

import support  # noqa: F401  (puts tools/ on the path)
from PIL import Image

from artkit import atlas, declaration


def solid(w, h, colour=(200, 40, 40, 255)):
    return Image.new("RGBA", (w, h), colour)


def framed(w, h, colour=(200, 40, 40, 255)):
    """A drawing with a transparent rim: whole inside its frame."""
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    image.paste(solid(w - 2, h - 2, colour), (1, 1))
    return image


def varied_images():
    sizes = [(30, 20), (7, 45), (64, 64), (1, 1), (50, 3), (17, 17), (33, 9), (12, 40)] * 3
    return [(f"i{n}", solid(w, h, (n * 9 % 256, 100, 200, 255))) for n, (w, h) in enumerate(sizes)]


def cells(result, padding):
    return [(e.x - padding, e.y - padding, e.x + e.stored.width + padding,
             e.y + e.stored.height + padding) for e in result.entries]


class LayoutTest(unittest.TestCase):
    def test_padded_cells_do_not_overlap_and_stay_inside_the_border(self):
        for padding in (0, 1, 3):
            result = atlas.pack(varied_images(), padding=padding)
            width, height = result.texture.size
            boxes = cells(result, padding)
            for i, a in enumerate(boxes):
                self.assertGreaterEqual(min(a[0], a[1]), atlas.BORDER)
                self.assertLessEqual(a[2], width - atlas.BORDER)
                self.assertLessEqual(a[3], height - atlas.BORDER)
                for b in boxes[i + 1:]:
                    overlap = a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]
                    self.assertFalse(overlap, f"padding {padding}: {a} overlaps {b}")

    def test_gutters_and_texel_zero_stay_transparent(self):
        result = atlas.pack(varied_images(), padding=2)
        stored = [(e.x, e.y, e.x + e.stored.width, e.y + e.stored.height) for e in result.entries]
        alpha = result.texture.getchannel("A").load()
        width, height = result.texture.size
        for y in range(height):
            for x in range(width):
                inside = any(b[0] <= x < b[2] and b[1] <= y < b[3] for b in stored)
                if not inside:
                    self.assertEqual(alpha[x, y], 0, f"texel ({x}, {y}) outside every image")
        self.assertEqual(result.texture.getpixel((0, 0))[3], 0)

    def test_extrusion_repeats_edges_but_keeps_texel_zero_clear(self):
        image = Image.new("RGBA", (4, 4), (10, 20, 30, 255))
        image.putpixel((0, 0), (250, 0, 0, 255))
        result = atlas.pack([("a", image)], padding=2, extrude=2)
        e = result.entries[0]
        texture = result.texture
        self.assertEqual(texture.getpixel((e.x - 1, e.y - 1)), (250, 0, 0, 255))
        self.assertEqual(texture.getpixel((e.x - 2, e.y + 2)), (10, 20, 30, 255))
        self.assertEqual(texture.getpixel((e.x + 5, e.y + 3)), (10, 20, 30, 255))
        self.assertEqual(texture.getpixel((0, 0))[3], 0)

    def test_images_keep_declaration_order_and_pixels(self):
        images = varied_images()
        result = atlas.pack(images, padding=1)
        for (name, image), e in zip(images, result.entries):
            self.assertEqual(e.name, name)
            region = result.texture.crop((e.x, e.y, e.x + e.width, e.y + e.height))
            self.assertEqual(list(region.getdata()), list(image.getdata()))


class TrimTest(unittest.TestCase):
    def image(self):
        image = Image.new("RGBA", (40, 30), (0, 0, 0, 0))
        image.paste(solid(12, 20, (1, 2, 3, 128)), (7, 5))
        return image

    def test_trimmed_image_stores_its_content_with_frame_and_offset(self):
        result = atlas.pack([("t", self.image()), ("whole", solid(5, 5))], trim=True)
        e = result.entries[0]
        self.assertEqual((e.width, e.height), (40, 30))
        self.assertEqual(e.stored.size, (12, 20))
        self.assertEqual((e.offset_x, e.offset_y), (7, 5))
        region = result.texture.crop((e.x, e.y, e.x + 12, e.y + 20))
        self.assertEqual(set(region.getdata()), {(1, 2, 3, 128)})
        with tempfile.TemporaryDirectory() as folder:
            atlas.write(result, os.path.join(folder, "a"))
            _, images, _ = support.read_tai(os.path.join(folder, "a.tai"))
        self.assertEqual(images[0], {"name": "t", "x": str(e.x), "y": str(e.y), "width": "40",
                                     "height": "30", "frame_width": "12", "frame_height": "20",
                                     "offset_x": "7", "offset_y": "5"})
        self.assertNotIn("frame_width", images[1])
        self.assertNotIn("offset_x", images[1])

    def test_a_pivot_counts_the_offsets_from_it(self):
        # the atlas's pivot for every image, an item's own first; untrimmed images too
        result = atlas.pack([("t", self.image()), ("own", self.image(), True, (2, 40)),
                             ("whole", solid(5, 5), False)], trim=True, pivot=(20, 30))
        offsets = [(e.offset_x, e.offset_y) for e in result.entries]
        self.assertEqual(offsets, [(7 - 20, 5 - 30), (7 - 2, 5 - 40), (-20, -30)])
        with tempfile.TemporaryDirectory() as folder:
            atlas.write(result, os.path.join(folder, "a"))
            _, images, _ = support.read_tai(os.path.join(folder, "a.tai"))
        self.assertEqual((images[2]["offset_x"], images[2]["offset_y"]), ("-20", "-30"))

    def test_fully_transparent_image_keeps_one_texel(self):
        result = atlas.pack([("empty", Image.new("RGBA", (9, 9)))], trim=True)
        e = result.entries[0]
        self.assertEqual(e.stored.size, (1, 1))
        self.assertEqual((e.width, e.height), (9, 9))


class FrameListTest(unittest.TestCase):
    def test_engine_reading_of_frame_lists(self):
        cases = [
            ("0-3 7 5-4", 7, [0, 1, 2, 3, 7, 5, 4]),
            ("3-0", 4, [3, 2, 1, 0]),
            ("1 1 2", 3, [1, 1, 2]),
            ("2", 3, [2, 0, 0]),
            ("0-2", 5, [0, 1, 2, 0, 0]),
            ("", 2, [0, 0]),
        ]
        for text, count, frames in cases:
            self.assertEqual(atlas.parse_frames(text, count), frames, text)

    def test_written_frame_lists_read_back(self):
        sequences = [[0], [5, 5], [1, 2, 1, 2], [9, 8, 7, 8, 9], [0, 1, 2, 3, 7, 5, 4],
                     [3, 3, 3], [4, 6, 8], [12, 14, 15, 16, 16, 15, 14, 12], [0, 2, 1, 0]]
        for frames in sequences:
            text = atlas.encode_frames(frames)
            self.assertEqual(atlas.parse_frames(text, len(frames)), frames, text)
        self.assertEqual(atlas.encode_frames([0, 1, 2, 3, 7, 5, 4]), "0-3 7 5-4")


class AnimationTest(unittest.TestCase):
    def pack(self, animations, count=6):
        images = [(f"f{n}", solid(4, 4)) for n in range(count)]
        return atlas.pack(images, animations=animations)

    def test_animations_and_tags_reach_the_tai(self):
        result = self.pack([
            {"name": "walk_right", "fps": 12, "frames": ["0-3", "f5"], "tags": [1, 4]},
            {"name": "blink", "frames": [2, 2, 1], "fps": 2.5},
        ])
        with tempfile.TemporaryDirectory() as folder:
            atlas.write(result, os.path.join(folder, "a"))
            root, images, animations = support.read_tai(os.path.join(folder, "a.tai"))
        self.assertEqual(root["version"], "1")
        self.assertEqual((int(root["width"]), int(root["height"])), result.texture.size)
        self.assertEqual(len(images), 6)
        walk, blink = animations
        self.assertEqual(walk, {"name": "walk_right", "fps": "12", "frames_count": "5",
                                "frames": "0-3 5", "tags_count": "2", "tags": "1 4"})
        self.assertEqual(atlas.parse_frames(walk["frames"], 5), [0, 1, 2, 3, 5])
        self.assertEqual(float(blink["fps"]), 2.5)
        self.assertEqual(atlas.parse_frames(blink["frames"], 3), [2, 2, 1])
        self.assertNotIn("tags_count", blink)

    def test_bad_animations_are_refused(self):
        cases = [
            ("name of 24 bytes", {"name": "n" * 24, "frames": [0]}),
            ("name of 24 bytes in 12 letters", {"name": "\u00e4" * 12, "frames": [0]}),
            ("empty name", {"name": "", "frames": [0]}),
            ("no frames", {"name": "a", "frames": []}),
            ("frame beyond the images", {"name": "a", "frames": [6]}),
            ("range beyond the images", {"name": "a", "frames": ["4-6"]}),
            ("unknown image", {"name": "a", "frames": ["nope"]}),
            ("too many frames", {"name": "a", "frames": [0] * (atlas.MAX_FRAMES + 1)}),
            ("range of too many frames", {"name": "a", "frames": ["0-5000"]}),
            ("too many tags", {"name": "a", "frames": [0], "tags": [0] * (atlas.MAX_TAGS + 1)}),
            ("tag past the frames", {"name": "a", "frames": [0, 1], "tags": [2]}),
            ("zero fps", {"name": "a", "frames": [0], "fps": 0}),
            ("infinite fps", {"name": "a", "frames": [0], "fps": float("inf")}),
        ]
        for what, decl in cases:
            with self.subTest(what):
                with self.assertRaises(atlas.AtlasError):
                    self.pack([decl])
        with self.assertRaises(atlas.AtlasError):
            self.pack([{"name": "a", "frames": [0]}, {"name": "a", "frames": [1]}])

    def test_longest_name_that_fits_is_kept(self):
        result = self.pack([{"name": "n" * 23, "frames": [0]}])
        self.assertEqual(result.animations[0].name, "n" * 23)


class SizeTest(unittest.TestCase):
    def test_oversized_input_is_refused(self):
        cases = [
            ("image wider than 2048", [("a", solid(2049, 4))]),
            ("images that do not fit 2048 x 2048", [(f"a{n}", solid(1100, 1100)) for n in range(4)]),
            ("no images", []),
        ]
        for what, images in cases:
            with self.subTest(what):
                with self.assertRaises(atlas.AtlasError):
                    atlas.pack(images)
        with self.assertRaises(atlas.AtlasError):
            atlas.pack([("a", solid(4, 4))], max_side=4096)
        with self.assertRaises(atlas.AtlasError):
            atlas.pack([("a", solid(4, 4))], padding=1, extrude=2)

    def test_large_atlas_stays_within_2048(self):
        result = atlas.pack([(f"a{n}", solid(1000, 1000)) for n in range(4)], padding=2)
        self.assertLessEqual(max(result.texture.size), 2048)

    def test_fit_ends_the_texture_at_the_packed_images(self):
        """The sides only as long as the cells and the rim need, no larger than the
        power-of-two page, each image's pixels at its place."""
        cases = [
            ("one wide image", [("a", solid(1366, 768))], 0, (1368, 770)),
            ("one padded image", [("a", solid(1366, 768))], 2, (1372, 774)),
            ("many images", varied_images(), 1, None),
        ]
        for what, images, padding, size in cases:
            with self.subTest(what):
                square = atlas.pack(images, padding=padding)
                fitted = atlas.pack(images, padding=padding, fit=True)
                boxes = cells(fitted, padding)
                extent = (max(b[2] for b in boxes) + atlas.BORDER,
                          max(b[3] for b in boxes) + atlas.BORDER)
                self.assertEqual(fitted.texture.size, size or extent)
                width, height = fitted.texture.size
                self.assertLessEqual(width * height, square.texture.size[0] * square.texture.size[1])
                for (name, image), e in zip(images, fitted.entries):
                    placed = fitted.texture.crop((e.x, e.y, e.x + image.width, e.y + image.height))
                    self.assertEqual(placed.tobytes(), image.tobytes(), name)
                self.assertIn(f'width="{width}" height="{height}"', atlas.tai_document(fitted))

    def test_small_images_fill_the_room_beside_a_tall_one(self):
        """Rows as tall as their tallest image would leave the room beside it empty
        and grow the texture downwards."""
        images = [("tall", solid(60, 250))] + [(f"s{n}", solid(30, 30)) for n in range(30)]
        fitted = atlas.pack(images, padding=0, fit=True)
        self.assertLessEqual(fitted.texture.size[1], 250 + 2 * atlas.BORDER)
        self.assertLessEqual(fitted.texture.size[0], 256)


class CommandTest(unittest.TestCase):
    def run_tool(self, folder, decl):
        with open(os.path.join(folder, "atlas.json"), "w") as f:
            json.dump(decl, f)
        return subprocess.run(
            ["/usr/bin/python3", os.path.join(support.TOOLS, "atlas-pack"),
             os.path.join(folder, "atlas.json"), os.path.join(folder, "out", "sprite")],
            capture_output=True, text=True)

    def test_declaration_beside_its_images(self):
        with tempfile.TemporaryDirectory() as folder:
            solid(8, 8).save(os.path.join(folder, "a.png"))
            solid(6, 3).save(os.path.join(folder, "b.png"))
            result = self.run_tool(folder, {"images": ["a", {"name": "b"}], "edge": True,
                                            "animations": [
                {"name": "go", "fps": 4, "frames": ["a", "b", "a"], "tags": [1]}]})
            self.assertEqual(result.returncode, 0, result.stderr)
            _, images, animations = support.read_tai(os.path.join(folder, "out", "sprite.tai"))
            self.assertTrue(os.path.isfile(os.path.join(folder, "out", "sprite.png")))
        self.assertEqual([i["name"] for i in images], ["a", "b"])
        self.assertEqual(animations[0]["frames"], "0-1 0")

    def test_bad_declarations_fail_with_a_message(self):
        cases = [
            ("long name", {"images": ["a"], "animations": [{"name": "x" * 30, "frames": [0]}]},
             "at most 23"),
            ("file outside its folder", {"images": [{"name": "a", "file": "../a.png"}]},
             "inside its folder"),
            ("unknown key", {"images": ["a"], "size": 4}, "unknown keys"),
            ("fit of text", {"images": ["a"], "fit": "yes"}, "'fit' must be true or false"),
            ("pivot of one number", {"images": ["a"], "pivot": [3]}, "'pivot' must be two"),
            ("item pivot of text", {"images": [{"name": "a", "pivot": ["x", 1]}]},
             "'pivot' must be two"),
        ]
        for what, decl, message in cases:
            with self.subTest(what), tempfile.TemporaryDirectory() as folder:
                framed(8, 8).save(os.path.join(folder, "a.png"))
                result = self.run_tool(folder, decl)
                self.assertEqual(result.returncode, 1)
                self.assertIn(message, result.stderr)
                self.assertFalse(os.path.exists(os.path.join(folder, "out", "sprite.tai")))



class CutDrawingTest(unittest.TestCase):
    """A drawing that reaches its frame's border was cut by it, unless declared
    as meant to be cut (tiles, backgrounds, bars that join)."""

    def load(self, decl, pixels):
        """declaration.load on a 10 x 8 drawing "a" with the given (x, y, alpha)
        pixels set, and the whole drawing "b"."""
        with tempfile.TemporaryDirectory() as folder:
            image = framed(10, 8)
            for x, y, alpha in pixels:
                image.putpixel((x, y), (90, 90, 90, alpha))
            image.save(os.path.join(folder, "a.png"))
            framed(6, 6).save(os.path.join(folder, "b.png"))
            path = os.path.join(folder, "atlas.json")
            with open(path, "w") as f:
                json.dump(decl, f)
            return declaration.load(path)

    def test_opaque_border_pixels_are_refused_unless_declared(self):
        images = ["a", "b"]
        faint = atlas.EDGE_ALPHA
        cases = [
            ("top", {"images": images}, [(4, 0, 255)], "'a' (top)"),
            ("bottom", {"images": images}, [(4, 7, 255)], "'a' (bottom)"),
            ("left", {"images": images}, [(0, 3, faint + 1)], "'a' (left)"),
            ("right and bottom corner", {"images": images}, [(9, 7, 255)], "'a' (bottom, right)"),
            ("cut although trimmed", {"images": images, "trim": True}, [(9, 2, 255)],
             "'a' (right)"),
            ("atlas meant to be cut, this image not",
             {"images": [{"name": "a", "edge": False}, "b"], "edge": True}, [(0, 0, 255)],
             "'a' (top, left)"),
            ("faint border", {"images": images}, [(0, 0, faint), (9, 7, faint)], None),
            ("image meant to be cut", {"images": [{"name": "a", "edge": True}, "b"]},
             [(0, 0, 255), (9, 7, 255)], None),
            ("atlas meant to be cut", {"images": images, "edge": True}, [(5, 0, 255)], None),
            ("whole drawing", {"images": images}, [], None),
        ]
        for what, decl, pixels, refusal in cases:
            with self.subTest(what):
                if refusal is None:
                    _, loaded = self.load(decl, pixels)
                    self.assertEqual([item[0] for item in loaded], ["a", "b"])
                    continue
                with self.assertRaises(atlas.AtlasError) as caught:
                    self.load(decl, pixels)
                self.assertIn(refusal, str(caught.exception))
                self.assertNotIn("'b'", str(caught.exception))

    def test_every_cut_drawing_is_named_at_once(self):
        with tempfile.TemporaryDirectory() as folder:
            for name in ("a", "b", "c"):
                (solid if name != "b" else framed)(5, 5).save(os.path.join(folder, name + ".png"))
            path = os.path.join(folder, "atlas.json")
            with open(path, "w") as f:
                json.dump({"images": ["a", "b", "c"]}, f)
            with self.assertRaises(atlas.AtlasError) as caught:
                declaration.load(path)
        message = str(caught.exception)
        self.assertIn("'a' (top, bottom, left, right); 'c' (top, bottom, left, right)", message)
        self.assertIn('"edge": true', message)


if __name__ == "__main__":
    unittest.main()
