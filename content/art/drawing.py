"""What the drawing scripts share: shapes are drawn SS times larger and scaled
down for smooth edges, and every script writes its images by name as PNG into the
folder its command line gives."""

import importlib.util
import math
import os
import sys

SS = 4

# The figures' shared colours: their outline and skin.
OUTLINE = (35, 25, 20, 255)
SKIN = (240, 195, 150, 255)


def s(*values):
    """Drawing coordinates at the supersampled size."""
    return [round(v * SS) for v in values]


class Shifted:
    """An ImageDraw whose shapes land (dx, dy) pixels further right and down: a
    figure drawn in its own coordinates on a canvas with a margin around it, so
    nothing it reaches past its design box is cut by the frame. Every shape
    takes its points as one flat list, as s() gives them."""

    def __init__(self, draw, dx, dy):
        self.draw, self.dx, self.dy = draw, dx * SS, dy * SS

    def __getattr__(self, name):
        shape = getattr(self.draw, name)

        def shifted(xy, *args, **kwargs):
            moved = [v + (self.dx if i % 2 == 0 else self.dy) for i, v in enumerate(xy)]
            return shape(moved, *args, **kwargs)
        return shifted


def limb(d, x, y, angle, length, width, colour):
    """An outlined stroke from (x, y) at angle (0 = straight down); its end."""
    ex = x + length * math.sin(angle)
    ey = y + length * math.cos(angle)
    d.line(s(x, y, ex, ey), fill=OUTLINE, width=(width + 2) * SS)
    d.line(s(x, y, ex, ey), fill=colour, width=width * SS)
    return ex, ey


def script(folder):
    """The drawing script of another art folder as a module, to reuse its shapes."""
    art = os.path.dirname(os.path.realpath(__file__))
    found = importlib.util.spec_from_file_location(folder + "_draw", os.path.join(art, folder, "draw.py"))
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


def main(draw_images):
    """The command line of a drawing script: draw.py OUTPUT_FOLDER.

    draw_images() gives the images by name (without ".png")."""
    if len(sys.argv) != 2:
        print("usage: draw.py OUTPUT_FOLDER", file=sys.stderr)
        return 2
    os.makedirs(sys.argv[1], exist_ok=True)
    for name, image in draw_images().items():
        image.save(os.path.join(sys.argv[1], name + ".png"))
    return 0
