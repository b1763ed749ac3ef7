#!/usr/bin/python3
"""Runs the content tools on small sources for the engine's atlas and font tests.

  make_atlas_tool_fixtures.py OUTPUT_FOLDER

Draws a few images, packs them with tools/atlas-pack into pack/demo.png and
pack/demo.tai, bakes DejaVu Sans at 24 pixels with tools/font-bake into
fonts/testfont.png, .tai and .fnt, and writes fonts/expect.txt with the advances
of some characters and the blank as the TrueType font gives them (code and advance in pixels,
one per line).
"""

import json
import os
import subprocess
import sys

from PIL import Image, ImageFont

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(
    os.path.realpath(__file__)))))
TTF = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
SIZE = 24
CHARS = "AgW?\u00c4"


def draw_images(folder):
    os.makedirs(folder, exist_ok=True)
    red = Image.new("RGBA", (12, 10), (0, 0, 0, 0))
    red.paste((255, 0, 0, 255), (3, 2, 9, 6))
    red.save(os.path.join(folder, "red.png"))
    Image.new("RGBA", (5, 5), (0, 0, 255, 255)).save(os.path.join(folder, "blue.png"))
    for i in range(4):
        Image.new("RGBA", (8, 8), (0, 60 * i + 60, 0, 255)).save(
            os.path.join(folder, f"walk_{i}.png"))


def write_declaration(path):
    declaration = {
        "padding": 2,
        "extrude": 1,
        "trim": True,
        "edge": True,  # the solid blocks stand in for tiles
        "images": ["red", {"name": "blue", "trim": False},
                   "walk_0", "walk_1", "walk_2", "walk_3"],
        "animations": [{"name": "walk", "fps": 12,
                        "frames": ["walk_0", "3-5", "walk_3", "walk_2"], "tags": [1, 3]}],
    }
    with open(path, "w", encoding="utf-8") as f:
        json.dump(declaration, f)


def run(*args):
    subprocess.run([sys.executable, *args], check=True)


def main():
    out = sys.argv[1]
    source = os.path.join(out, "src")
    draw_images(source)
    write_declaration(os.path.join(source, "atlas.json"))
    run(os.path.join(ROOT, "tools", "atlas-pack"), os.path.join(source, "atlas.json"),
        os.path.join(out, "pack", "demo"))
    run(os.path.join(ROOT, "tools", "font-bake"), "--ttf", "DejaVuSans.ttf", "--size", str(SIZE),
        "--chars", CHARS, "--icon", "U+E000=" + os.path.join(source, "blue.png"),
        os.path.join(out, "fonts", "testfont"))
    font = ImageFont.truetype(TTF, SIZE)
    with open(os.path.join(out, "fonts", "expect.txt"), "w", encoding="ascii") as f:
        for char in CHARS + " ":  # the blank too: the engine derives it from the cells
            f.write(f"{ord(char)} {font.getlength(char):.4f}\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
