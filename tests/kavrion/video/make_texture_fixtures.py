#!/usr/bin/python3
"""Images for the texture tests, written into the folder given: an RGBA and an RGB
PNG of 4 x 2 texels (by Pillow) and an 8 x 8 DXT1 DDS of four solid blocks."""
import struct
import sys

from PIL import Image

TEXELS = [(255, 0, 0, 255), (0, 255, 0, 255), (0, 0, 255, 255), (255, 255, 255, 128),
          (255, 255, 0, 255), (0, 255, 255, 255), (255, 0, 255, 255), (40, 80, 120, 255)]


def dds_dxt1(path):
    header = bytearray(128)
    header[0:4] = b"DDS "
    struct.pack_into("<7I", header, 4, 124, 0x1007, 8, 8, 0, 0, 0)  # size, flags, h, w
    struct.pack_into("<2I4s", header, 76, 32, 0x4, b"DXT1")
    struct.pack_into("<I", header, 108, 0x1000)
    # Solid blocks: both colours equal, every index 0. Red, green / blue, white.
    blocks = b"".join(struct.pack("<HHI", c, c, 0) for c in (0xF800, 0x07E0, 0x001F, 0xFFFF))
    with open(path, "wb") as out:
        out.write(bytes(header) + blocks)


def main(folder):
    image = Image.new("RGBA", (4, 2))
    image.putdata(TEXELS)
    image.save(folder + "/quads.png")
    image.convert("RGB").save(folder + "/opaque.png")
    dds_dxt1(folder + "/blocks.dds")


if __name__ == "__main__":
    main(sys.argv[1])
