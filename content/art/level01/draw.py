#!/usr/bin/python3
"""Draws the second level's background.

  draw.py OUTPUT_FOLDER    writes lvl01_background.png: the 1366 x 768 field
                           painted cell by cell from content/levels/lvl01.map
                           in the first level's looks (content/art/level00)
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches
ART = os.path.dirname(os.path.dirname(os.path.realpath(__file__)))
sys.path.insert(0, ART)
import drawing  # noqa: E402


def draw_images():
    first = drawing.script("level00")
    first.MAP = os.path.join(first.CONTENT_ROOT, "levels", "lvl01.map")
    return {"lvl01_background": first.background()}


if __name__ == "__main__":
    sys.exit(drawing.main(draw_images))
