#!/usr/bin/python3
"""Draws the demo interface pieces: a nine-piece frame and a button.

  draw.py OUTPUT_FOLDER    writes frame_top_left, frame_top, frame_top_right,
                           frame_left, frame_centre, frame_right,
                           frame_bottom_left, frame_bottom, frame_bottom_right,
                           separator and button_normal, button_hover,
                           button_pushed, button_disabled (.png)

The frame is cut from one drawn panel, so its pieces join without seams.
"""

import os
import sys

from PIL import Image, ImageDraw

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.realpath(__file__))))
import drawing  # noqa: E402

CORNER = 16
PANEL = 48
BORDER = (90, 55, 25, 255)
GOLD = (215, 170, 70, 255)
FILL = (245, 232, 200, 235)


def panel():
    image = Image.new("RGBA", (PANEL * 4, PANEL * 4), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    d.rounded_rectangle((2, 2, PANEL * 4 - 3, PANEL * 4 - 3), radius=40, fill=FILL,
                        outline=BORDER, width=10)
    d.rounded_rectangle((14, 14, PANEL * 4 - 15, PANEL * 4 - 15), radius=30, outline=GOLD, width=4)
    return image.resize((PANEL, PANEL), Image.LANCZOS)


def frame_pieces():
    image = panel()
    c, m = CORNER, PANEL - CORNER
    boxes = {
        "frame_top_left": (0, 0, c, c), "frame_top": (c, 0, m, c), "frame_top_right": (m, 0, PANEL, c),
        "frame_left": (0, c, c, m), "frame_centre": (c, c, m, m), "frame_right": (m, c, PANEL, m),
        "frame_bottom_left": (0, m, c, PANEL), "frame_bottom": (c, m, m, PANEL),
        "frame_bottom_right": (m, m, PANEL, PANEL),
    }
    return {name: image.crop(box) for name, box in boxes.items()}


def separator():
    image = Image.new("RGBA", (128, 8), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    d.line((8, 4, 119, 4), fill=GOLD, width=2)
    d.ellipse((58, 0, 69, 7), fill=GOLD, outline=BORDER)
    return image


def button(face, edge, shift):
    scale = 4
    image = Image.new("RGBA", (160 * scale, 48 * scale), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    d.rounded_rectangle((0, shift * scale, 160 * scale - 1, 48 * scale - 1), radius=20 * scale,
                        fill=edge)
    d.rounded_rectangle((6 * scale, (4 + shift) * scale, 154 * scale, 38 * scale + shift * scale),
                        radius=16 * scale, fill=face)
    return image.resize((160, 48), Image.LANCZOS)


def pieces():
    out = frame_pieces()
    out["separator"] = separator()
    out["button_normal"] = button((70, 120, 180, 255), (30, 55, 95, 255), 0)
    out["button_hover"] = button((95, 150, 215, 255), (30, 55, 95, 255), 0)
    out["button_pushed"] = button((55, 100, 160, 255), (30, 55, 95, 255), 4)
    out["button_disabled"] = button((130, 130, 130, 255), (80, 80, 80, 255), 0)
    return out


if __name__ == "__main__":
    sys.exit(drawing.main(pieces))
