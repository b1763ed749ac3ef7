#!/usr/bin/python3
"""Draws the worker in its second look, with the poses of worker/draw.py.

  draw.py OUTPUT_FOLDER    the same image names as worker/draw.py
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches
ART = os.path.dirname(os.path.dirname(os.path.realpath(__file__)))
sys.path.insert(0, os.path.join(ART, "worker"))
sys.path.insert(0, ART)
import drawing  # noqa: E402
import draw as worker  # noqa: E402

if __name__ == "__main__":
    sys.exit(drawing.main(lambda: worker.frames("girl")))
