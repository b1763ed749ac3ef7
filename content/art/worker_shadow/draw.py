#!/usr/bin/python3
"""Draws the worker's shadow: a soft ellipse under the feet, light from the top
left putting it a little to the lower right.

  draw.py OUTPUT_FOLDER    writes shadow.png (48 x 64)
"""

import os
import sys

from PIL import Image, ImageDraw, ImageFilter

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.realpath(__file__))))
from drawing import SS, s  # noqa: E402
import drawing  # noqa: E402


def frames():
    # The worker's frame with its margin, so the soft edge below the feet stays whole.
    m = 12
    image = Image.new("RGBA", ((48 + 2 * m) * SS, (64 + 2 * m) * SS), (0, 0, 0, 0))
    ImageDraw.Draw(image).ellipse(s(12 + m, 55 + m, 40 + m, 63 + m), fill=(20, 15, 10, 110))
    image = image.filter(ImageFilter.GaussianBlur(2 * SS))
    return {"shadow": image.resize((48 + 2 * m, 64 + 2 * m), Image.LANCZOS)}


if __name__ == "__main__":
    sys.exit(drawing.main(frames))
