"""The frame of a building on a plot of level cells, as the production buildings'
drawing scripts lay it out: the frame's size, the footprint's bottom corner in
it, the cell steps of the level grid (60, 15 along a column and -28, 35 along a
row) and drawing at a larger scale that is shrunk when done. PIL is imported by
the scripts that use it.
"""

from PIL import Image, ImageDraw, ImageFilter


class PlotFrame:
    """A width x height frame with the footprint's bottom corner at (px, py),
    drawn scale times larger."""

    def __init__(self, width, height, px, py, scale):
        self.width, self.height, self.px, self.py, self.scale = width, height, px, py, scale

    def iso(self, u, v):
        """The frame point of a place on the plot, in cells along the columns and rows."""
        return self.px + 60 * u - 28 * v, self.py + 15 * u + 35 * v

    def canvas(self):
        """A clear image at the drawing scale and its drawing context."""
        image = Image.new("RGBA", (self.width * self.scale, self.height * self.scale),
                          (0, 0, 0, 0))
        return image, ImageDraw.Draw(image)

    def done(self, image):
        """The drawing shrunk to the frame."""
        return image.resize((self.width, self.height), Image.LANCZOS)

    def blurred(self, image):
        """A shadow's drawing softened, then shrunk."""
        return self.done(image.filter(ImageFilter.GaussianBlur(2 * self.scale)))


def flat(points):
    """[(x, y), ...] as the flat coordinate list the drawing calls take."""
    return [c for p in points for c in p]


def row_look(row):
    """(value, ruin) of a state row: 0-8 are 0 to 4 by halves, 9-12 the ruins."""
    return (row * 0.5, False) if row <= 8 else (row - 8.0, True)
