#!/usr/bin/python3
"""tools/dds-write against another reader: ImageMagick decodes what it wrote."""

import os
import struct
import subprocess
import sys
import tempfile
import unittest

from PIL import Image

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools",
                    "dds-write")
CONVERT = "/usr/bin/convert"


def decoded(path):
    """The first level as RGBA bytes, as ImageMagick reads it."""
    return subprocess.run([CONVERT, path + "[0]", "-depth", "8", "rgba:-"], check=True,
                          capture_output=True).stdout


class DdsWriteTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.source = os.path.join(self.folder.name, "source.png")
        image = Image.new("RGBA", (8, 4), (10, 20, 30, 40))
        image.putpixel((7, 3), (255, 128, 0, 255))
        image.save(self.source)
        self.image = image

    def tearDown(self):
        self.folder.cleanup()

    def write(self, *options):
        out = os.path.join(self.folder.name, "out.dds")
        subprocess.run([sys.executable, TOOL, self.source, out, *options], check=True)
        return out

    def test_argb_round_trips_through_another_reader(self):
        out = self.write()
        self.assertEqual(decoded(out), self.image.tobytes())
        header = open(out, "rb").read(128)
        self.assertEqual(struct.unpack_from("<I", header, 8)[0] & 0x1007, 0x1007)
        self.assertEqual(os.path.getsize(out), 128 + 8 * 4 * 4)

    def test_argb_mipmaps_hold_every_level(self):
        out = self.write("--mipmaps")
        header = open(out, "rb").read(128)
        self.assertEqual(struct.unpack_from("<I", header, 28)[0], 4)  # 8x4, 4x2, 2x1, 1x1
        self.assertEqual(os.path.getsize(out), 128 + 4 * (32 + 8 + 2 + 1))
        self.assertEqual(decoded(out), self.image.tobytes())

    def test_dxt_goes_through_imagemagick(self):
        for name in ("dxt1", "dxt5"):
            out = self.write("--format", name)
            self.assertEqual(open(out, "rb").read(128)[84:88], name.upper().encode())

    def test_a_missing_input_fails_with_a_message(self):
        result = subprocess.run([sys.executable, TOOL, "/nonexistent.png",
                                 os.path.join(self.folder.name, "x.dds")],
                                capture_output=True, text=True)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("dds-write:", result.stderr)


if __name__ == "__main__":
    unittest.main()
