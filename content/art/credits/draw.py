#!/usr/bin/python3
"""Draws the credits' background of "interface/credits_background".

  draw.py OUTPUT_FOLDER    writes "credits_background" (1366 x 768): the menu's
                           harbour at dusk, dimmed, with a dark panel behind the
                           two text columns (x 330 to 1036 from y 150) so the gold
                           headers and white names read, and a plaque behind the
                           title (503, 28, 335 x 87)

Light from the top-left, the interface's palette.
"""

import os
import sys

from PIL import Image, ImageDraw, ImageFilter

sys.dont_write_bytecode = True  # keep the source tree free of caches
ART = os.path.dirname(os.path.dirname(os.path.realpath(__file__)))
sys.path.insert(0, ART)
import drawing  # noqa: E402

OUTLINE = (40, 24, 10, 255)
GOLD = (215, 170, 70, 255)
GOLD_LIGHT = (250, 220, 140, 255)
PANEL = (28, 20, 14, 215)
PLAQUE = (90, 52, 24, 255)
COLUMNS = (330, 150, 1036, 730)
TITLE = (503, 28, 838, 115)


def credits_background():
    w, h = 1366, 768
    image = drawing.script("game").harbour(w, h)
    veil = Image.new("RGBA", (w, h), (10, 8, 20, 90))
    image = Image.alpha_composite(image, veil)
    shade = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    x0, y0, x1, y1 = COLUMNS
    ImageDraw.Draw(shade).rounded_rectangle((x0 - 16, y0 - 16, x1 + 16, y1 + 16), radius=30,
                                            fill=(0, 0, 0, 120))
    image = Image.alpha_composite(image, shade.filter(ImageFilter.GaussianBlur(12)))
    d = ImageDraw.Draw(image)
    d.rounded_rectangle((x0 - 10, y0 - 10, x1 + 10, y1 + 10), radius=24, fill=PANEL, outline=OUTLINE,
                        width=4)
    d.rounded_rectangle((x0 - 4, y0 - 4, x1 + 4, y1 + 4), radius=20, outline=GOLD, width=2)
    d.arc((x0 - 4, y0 - 4, x0 + 40, y0 + 40), 180, 270, fill=GOLD_LIGHT, width=2)
    x0, y0, x1, y1 = TITLE
    d.rounded_rectangle((x0 - 20, y0, x1 + 20, y1), radius=22, fill=PLAQUE, outline=OUTLINE, width=4)
    d.rounded_rectangle((x0 - 14, y0 + 6, x1 + 14, y1 - 6), radius=18, outline=GOLD, width=2)
    d.line((x0 + 4, y0 + 10, x1 - 40, y0 + 10), fill=(175, 120, 65, 255), width=2)
    return image


if __name__ == "__main__":
    sys.exit(drawing.main(lambda: {"credits_background": credits_background()}))
