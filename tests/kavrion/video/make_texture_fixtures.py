#!/usr/bin/python3
"""Images for the texture tests, written into the folder given: an RGBA and an RGB
PNG of 4 x 2 texels (by Pillow) and an 8 x 8 DXT1 DDS of four blocks: interpolated
colours, two solid ones, and three colours with a transparent texel; a 4 x 4 DXT5
DDS of interpolated alphas."""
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
    # Each row of a block: indices 0, 1, 2, 3 from the left (0xE4).
    ramp = 0xE4E4E4E4
    blocks = b"".join(struct.pack("<HHI", c0, c1, indices) for c0, c1, indices in (
        (0xFFFF, 0x0000, ramp),      # white, black, 2/3 and 1/3 white
        (0x07E0, 0x07E0, 0),         # green
        (0x001F, 0x001F, 0),         # blue
        (0x001F, 0xF800, ramp)))     # blue, red, purple, transparent
    with open(path, "wb") as out:
        out.write(bytes(header) + blocks)


def dds_dxt5(path):
    """One 4 x 4 white block whose alphas run 255, 0, 6/7, 1/7 across each row."""
    header = bytearray(128)
    header[0:4] = b"DDS "
    struct.pack_into("<7I", header, 4, 124, 0x1007, 4, 4, 0, 0, 0)
    struct.pack_into("<2I4s", header, 76, 32, 0x4, b"DXT5")
    struct.pack_into("<I", header, 108, 0x1000)
    row = 0 | 1 << 3 | 2 << 6 | 7 << 9  # 3-bit alpha indices of one row
    indices = row | row << 12 | row << 24 | row << 36
    alpha = struct.pack("<BB", 255, 0) + indices.to_bytes(6, "little")
    with open(path, "wb") as out:
        out.write(bytes(header) + alpha + struct.pack("<HHI", 0xFFFF, 0xFFFF, 0))


def main(folder):
    image = Image.new("RGBA", (4, 2))
    image.putdata(TEXELS)
    image.save(folder + "/quads.png")
    image.convert("RGB").save(folder + "/opaque.png")
    dds_dxt1(folder + "/blocks.dds")
    dds_dxt5(folder + "/alphas.dds")


if __name__ == "__main__":
    main(sys.argv[1])
