#!/usr/bin/python3
"""Writes the image reader fixtures into a folder.

  make_image_fixtures.py OUTPUT_FOLDER DDS_WRITE

Pillow writes the PNG, JPEG, WebP and TGA files and ImageMagick's convert the DDS
files; DDS_WRITE (the content tool) writes one more DDS. Refusals that neither
tool writes are made by changing header fields of their files. A few real-world
files from the libraries' own test sets are copied when the system has them.
"""

import os
import shutil
import struct
import subprocess
import sys
import zlib

from PIL import Image, PngImagePlugin

CONVERT = "/usr/bin/convert"

# The corner and centre pixels the tests pin, on a background (RGBA).
CORNERS = {
    (0, 0): (255, 0, 0, 255),
    (7, 0): (0, 255, 0, 128),
    (0, 5): (0, 0, 255, 64),
    (7, 5): (255, 255, 255, 0),
    (3, 2): (17, 34, 51, 102),
}
BACKGROUND = (90, 160, 30, 200)
GREYS = {(0, 0): 0, (7, 0): 255, (0, 5): 64, (7, 5): 200, (3, 2): 17}
GREY_BACKGROUND = 120

# 4 x 4 blocks of one colour each, so that DXT keeps them exactly.
QUADRANTS = [(255, 0, 0, 255), (0, 255, 0, 128), (0, 0, 255, 64), (255, 255, 255, 200)]


def pattern(mode="RGBA"):
    image = Image.new("RGBA", (8, 6), BACKGROUND)
    for xy, colour in CORNERS.items():
        image.putpixel(xy, colour)
    return image if mode == "RGBA" else image.convert(mode)


def grey_pattern():
    image = Image.new("L", (8, 6), GREY_BACKGROUND)
    for xy, value in GREYS.items():
        image.putpixel(xy, value)
    return image


def one_bit_pattern():
    image = Image.new("1", (8, 6), 1)
    for xy in [(0, 0), (7, 5), (3, 2)]:
        image.putpixel(xy, 0)
    return image


def quadrants(width, height, split_x=None, split_y=None, alpha=True):
    split_x = width // 2 if split_x is None else split_x
    split_y = height // 2 if split_y is None else split_y
    image = Image.new("RGBA", (width, height))
    for y in range(height):
        for x in range(width):
            image.putpixel((x, y), QUADRANTS[(y >= split_y) * 2 + (x >= split_x)])
    return image if alpha else image.convert("RGB")


def grey_quadrants(size):
    image = Image.new("L", (size, size))
    values = [0, 85, 170, 255]
    for y in range(size):
        for x in range(size):
            image.putpixel((x, y), values[(y >= size // 2) * 2 + (x >= size // 2)])
    return image


def convert(source, output, *options):
    subprocess.run([CONVERT, source, *options, output], check=True)


def patch(source, output, offset, data):
    content = bytearray(open(source, "rb").read())
    content[offset:offset + len(data)] = data
    open(output, "wb").write(bytes(content))


def png_with_width(source, output, width):
    """A copy whose header chunk claims another width, with a correct CRC."""
    content = bytearray(open(source, "rb").read())
    content[16:20] = struct.pack(">I", width)
    content[29:33] = struct.pack(">I", zlib.crc32(bytes(content[12:29])))
    open(output, "wb").write(bytes(content))


def png_with_chunk(source, output, kind, length, data):
    """A copy with one more chunk after the header chunk, claiming length bytes."""
    content = open(source, "rb").read()
    chunk = struct.pack(">I", length) + kind + data
    open(output, "wb").write(content[:33] + chunk + content[33:])


def jpeg_with_width(source, output, width):
    content = bytearray(open(source, "rb").read())
    at = content.index(b"\xff\xc0")
    content[at + 7:at + 9] = struct.pack(">H", width)
    open(output, "wb").write(bytes(content))


def jpeg_with_late_header(source, output, padding):
    """Application segments of at least padding bytes between the start of image
    and the rest, as large metadata blocks put there."""
    content = open(source, "rb").read()
    segments = b""
    while len(segments) < padding:
        body = b"orvu" + bytes(60000)
        segments += b"\xff\xef" + struct.pack(">H", len(body) + 2) + body
    open(output, "wb").write(content[:2] + segments + content[2:])


def write_png(out):
    pattern().save(out("png_rgba.png"))
    pattern("RGB").save(out("png_rgb.png"))
    pattern().save(out("upper.PNG"))
    grey_pattern().save(out("png_grey.png"))
    one_bit_pattern().save(out("png_grey1.png"))
    grey_pattern().save(out("png_grey_trns.png"), transparency=GREY_BACKGROUND)
    grey_pattern().convert("I").save(out("png_16.png"))  # 16-bit grey
    pattern("RGB").convert("P").save(out("png_palette.png"))
    pattern().convert("LA").save(out("png_grey_alpha.png"))
    convert(out("png_rgb.png"), "PNG24:" + out("png_interlaced.png"), "-interlace", "PNG")
    png_with_width(out("png_rgba.png"), out("png_big.png"), 20000)
    # An ancillary chunk claiming 1.2 GB in a file of a few hundred bytes.
    png_with_chunk(out("png_rgba.png"), out("png_forged_chunk.png"), b"sCAL", 0x48597312,
                   b"\x01\x00\x00\x00")
    # A valid text chunk that inflates far past the file's size.
    text = PngImagePlugin.PngInfo()
    text.add_text("Comment", "tower river stone " * 10000, zip=True)
    pattern().save(out("png_long_text.png"), pnginfo=text)


def write_jpeg_webp(out):
    quadrants(16, 16, alpha=False).save(out("jpg_colour.jpg"), quality=95, subsampling=0)
    grey_quadrants(16).save(out("jpg_grey.jpg"), quality=95)
    shutil.copy(out("jpg_colour.jpg"), out("jpg_colour.jpeg"))
    jpeg_with_width(out("jpg_colour.jpg"), out("jpg_big.jpg"), 20000)
    jpeg_with_late_header(out("jpg_colour.jpg"), out("jpg_late_header.jpg"), 20480)
    pattern().save(out("webp_lossless.webp"), lossless=True, exact=True)
    quadrants(16, 16, alpha=False).save(out("webp_lossy.webp"), quality=90)


def write_tga(out):
    pattern("RGB").save(out("tga_24.tga"))  # bottom-up: Pillow's default origin
    pattern().save(out("tga_32_rle.tga"), compression="tga_rle", orientation=1)
    pattern().save(out("tga_32_rle_bottom.tga"), compression="tga_rle")
    grey_pattern().save(out("tga_8.tga"))
    pattern("RGB").convert("P").save(out("tga_palette.tga"))
    patch(out("tga_24.tga"), out("tga_rtl.tga"), 17, bytes([0x10]))
    patch(out("tga_24.tga"), out("tga_16.tga"), 16, bytes([16]))
    patch(out("tga_24.tga"), out("tga_big.tga"), 12, struct.pack("<H", 20000))
    # 4096 x 4096 from a few hundred bytes of packets: more pixels than they can hold.
    patch(out("tga_32_rle.tga"), out("tga_rle_forged_size.tga"), 12, struct.pack("<HH", 4096, 4096))


def write_dds(out, dds_write):
    pattern().save(out("dds_source.png"))
    convert(out("dds_source.png"), out("dds_argb.dds"), "-define", "dds:compression=none",
            "-define", "dds:mipmaps=0")
    quadrants(256, 128, alpha=False).save(out("dxt1_source.png"))
    convert(out("dxt1_source.png"), out("dds_dxt1_mips.dds"), "-define", "dds:compression=dxt1",
            "-define", "dds:mipmaps=8")
    quadrants(8, 8).save(out("dxt5_source.png"))
    convert(out("dxt5_source.png"), out("dds_dxt5.dds"), "-define", "dds:compression=dxt5",
            "-define", "dds:mipmaps=0")
    quadrants(6, 5, 4, 4).save(out("dxt5_odd_source.png"))
    convert(out("dxt5_odd_source.png"), out("dds_dxt5_odd.dds"), "-define",
            "dds:compression=dxt5", "-define", "dds:mipmaps=0")
    subprocess.run([sys.executable, dds_write, out("dds_source.png"), out("dds_tool_argb.dds")],
                   check=True)
    flags = struct.unpack_from("<I", open(out("dds_argb.dds"), "rb").read(), 8)[0]
    patch(out("dds_argb.dds"), out("dds_no_pixel_format.dds"), 8, struct.pack("<I", flags & ~0x1000))
    patch(out("dds_argb.dds"), out("dds_pitch_and_size.dds"), 8,
          struct.pack("<I", flags | 0x8 | 0x80000))
    patch(out("dds_argb.dds"), out("dds_none.dds"), 80, struct.pack("<I", 0x200))
    patch(out("dds_argb.dds"), out("dds_big.dds"), 16, struct.pack("<I", 20000))
    patch(out("dds_dxt1_mips.dds"), out("dds_many_mips.dds"), 28, struct.pack("<I", 1000))


def copy_real_world(out):
    """libpng's own test image, with the pixels Pillow decodes from it."""
    source = "/usr/share/doc/libpng-dev/examples/pngtest.png"
    if not os.path.exists(source):
        return
    shutil.copy(source, out("real_pngtest.png"))
    image = Image.open(source).convert("RGBA")
    with open(out("real_pngtest.expected"), "w") as listing:
        for x, y in [(0, 0), (45, 34), (90, 68), (20, 50), (70, 10)]:
            r, g, b, a = image.getpixel((x, y))
            listing.write("%d %d %d %d %d %d\n" % (x, y, b, g, r, a))


def main():
    folder, dds_write = sys.argv[1], sys.argv[2]
    os.makedirs(folder, exist_ok=True)

    def out(name):
        return os.path.join(folder, name)

    write_png(out)
    write_jpeg_webp(out)
    write_tga(out)
    write_dds(out, dds_write)
    copy_real_world(out)
    open(out("stamp"), "w").write("made\n")


if __name__ == "__main__":
    main()
