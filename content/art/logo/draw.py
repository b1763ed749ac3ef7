#!/usr/bin/python3
"""Draws the game's logo for the top of the main menu, one per language of the
text table: the name in lantern gold over a parchment ribbon with the subtitle.

  draw.py OUTPUT_FOLDER    writes logo_<LANGUAGE> (600 x 230) (.png) for every
                           language column of strings.csv, from its "app_name"
                           ("<name>: <subtitle>")

Light from the top left, as the rest of the art; drawn four times larger and
scaled down for smooth edges.
"""

import csv
import os
import sys

from PIL import Image, ImageDraw

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.realpath(__file__))))
import drawing  # noqa: E402

game = drawing.script("game")
STRINGS = os.path.join(os.path.dirname(os.path.realpath(__file__)), "..", "..", "localization",
                       "localized", "strings.csv")
W, H = 600, 230
SS = drawing.SS


def app_names():
    with open(STRINGS, encoding="utf-8-sig", newline="") as f:
        rows = list(csv.reader(f, delimiter=";"))
    languages = rows[0][1:]
    for row in rows:
        if row and row[0] == "app_name":
            return dict(zip(languages, row[1:]))
    raise SystemExit("draw.py: strings.csv has no app_name")


def fitted(text, width, size, serif):
    """The largest face up to size whose text fits width (at the drawn scale)."""
    while size > 8:
        face = game.font(size * SS, serif=serif)
        box = face.getbbox(text)
        if box[2] - box[0] <= width * SS:
            return face
        size -= 1
    return game.font(8 * SS, serif=serif)


def ribbon(d, top, bottom):
    """A parchment band with folded ends, shaded darker to the bottom right."""
    o = game.OUTLINE + (255,)
    for side in (1, -1):  # the ends behind the band
        x0 = W / 2 + side * 210
        x1 = W / 2 + side * 285
        tail = [(x0, top + 12), (x1, top + 12), (x1 - side * 18, (top + bottom) / 2 + 6),
                (x1, bottom + 12), (x0, bottom + 12)]
        d.polygon([v * SS for p in tail for v in p], fill=(200, 180, 140, 255), outline=o,
                  width=3 * SS)
    band = [(W / 2 - 240, top), (W / 2 + 240, top), (W / 2 + 240, bottom), (W / 2 - 240, bottom)]
    d.polygon([v * SS for p in band for v in p], fill=game.PARCHMENT + (255,), outline=o,
              width=3 * SS)
    d.line(drawing.s(W / 2 - 236, bottom - 5, W / 2 + 236, bottom - 5), fill=(205, 185, 145, 255),
           width=4 * SS)


def logo(title):
    name, _, subtitle = title.partition(":")
    name, subtitle = name.strip().upper(), subtitle.strip()
    image = Image.new("RGBA", (W * SS, H * SS), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    face = fitted(name, 520, 110, serif=True)
    box = d.textbbox((0, 0), name, font=face, stroke_width=5 * SS)
    x = (W * SS - (box[2] - box[0])) / 2 - box[0]
    y = 14 * SS - box[1]
    # The shadow falls to the bottom right; the letters are gold with a warm top.
    d.text((x + 6 * SS, y + 6 * SS), name, font=face, fill=(0, 0, 0, 120),
           stroke_width=5 * SS, stroke_fill=(0, 0, 0, 120))
    d.text((x, y), name, font=face, fill=game.GOLD + (255,), stroke_width=5 * SS,
           stroke_fill=game.OUTLINE + (255,))
    highlight = Image.new("RGBA", image.size, (0, 0, 0, 0))
    ImageDraw.Draw(highlight).text((x - 2 * SS, y - 2 * SS), name, font=face,
                                   fill=game.WARM + (150,))
    mask = Image.new("L", image.size, 0)
    ImageDraw.Draw(mask).rectangle((0, 0, W * SS, y + (box[3] - box[1]) * 0.45), fill=255)
    image.paste(highlight, (0, 0), Image.composite(highlight, Image.new("RGBA", image.size),
                                                   mask))
    d = ImageDraw.Draw(image)
    ribbon(d, 150, 205)
    small = fitted(subtitle, 440, 34, serif=False)
    sbox = d.textbbox((0, 0), subtitle, font=small)
    d.text(((W * SS - (sbox[2] - sbox[0])) / 2 - sbox[0],
            (177 * SS) - (sbox[3] - sbox[1]) / 2 - sbox[1]), subtitle, font=small,
           fill=game.NAVY + (255,))
    return image.resize((W, H), Image.LANCZOS)


def pictures():
    return {"logo_" + language: logo(title) for language, title in app_names().items()}


if __name__ == "__main__":
    sys.exit(drawing.main(pictures))
