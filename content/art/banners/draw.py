#!/usr/bin/python3
"""Draws the completion picture, "level_complette", in every language of the text
table: a ribbon under three stars in a laurel, the ribbon carrying the table's
"level_complette" text.

  draw.py OUTPUT_FOLDER    writes level_complette_<LANG> (560 x 320) for each
                           language column of strings.csv and level_complette,
                           the fallback, in the first column's words (.png)

The interface's palette (dark brown outline, gold, parchment) and its light from
the top left; the words in the banner font's face (DejaVu Serif Bold), cream with
a dark outline on a deep red ribbon (contrast above 4.5 : 1).
"""

import math
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches
ART = os.path.dirname(os.path.dirname(os.path.realpath(__file__)))
sys.path.insert(0, ART)
from drawing import SS, s  # noqa: E402
import drawing  # noqa: E402

STRINGS = os.path.join(os.path.dirname(ART), "localization", "localized", "strings.csv")
KEY = "level_complette"
RIBBON = (165, 38, 32, 255)
RIBBON_LIGHT = (225, 110, 90, 255)
RIBBON_END = (125, 28, 24, 255)
LEAF = (90, 165, 60, 255)
STEM = (70, 120, 40, 255)
WORDS = (250, 238, 205, 255)
WORDS_WIDTH = 350  # inside the ribbon's face, with room at its rounded ends

ingame = drawing.script("ingame")
game = drawing.script("game")
OUTLINE, GOLD, GOLD_LIGHT = ingame.OUTLINE, ingame.GOLD, ingame.GOLD_LIGHT


def texts():
    """{language: text} of the key, in column order; the table's columns by name."""
    with open(STRINGS, encoding="utf-8") as f:
        rows = [line.rstrip("\n").split(";") for line in f if line.strip()]
    languages = rows[0][1:]
    for row in rows[1:]:
        if row[0] == KEY:
            return {language: row[1 + i] for i, language in enumerate(languages)}
    raise SystemExit(f"draw.py: no '{KEY}' in {STRINGS}")


def words_face(d, text):
    """The largest serif face up to 46 pixels whose text fits the ribbon."""
    for size in range(46, 16, -2):
        face = game.font(size * SS, serif=True)
        box = d.textbbox((0, 0), text, font=face)
        if box[2] - box[0] <= WORDS_WIDTH * SS:
            return face
    return face


def complete_banner(text):
    w, h = 560, 320
    image, d = ingame.canvas(w, h)
    centre_x, centre_y, radius = w / 2, 190, 170
    d.arc(s(centre_x - radius, centre_y - radius, centre_x + radius, centre_y + radius), 150, 390,
          fill=STEM, width=5 * SS)
    for i in range(14):  # the laurel: leaves along the stem, pointing up it
        a = math.radians(155 + i * 17.5) if i < 7 else math.radians(385 - (i - 7) * 17.5)
        x, y = centre_x + radius * math.cos(a), centre_y + radius * math.sin(a)
        tx, ty = -math.sin(a), math.cos(a)  # along the stem
        if i >= 7:
            tx, ty = -tx, -ty
        nx, ny = -ty, tx
        tip = (x - tx * 26, y - ty * 26)
        d.polygon(s(x + tx * 8, y + ty * 8, x + nx * 10 - tx * 8, y + ny * 10 - ty * 8, *tip,
                    x - nx * 10 - tx * 8, y - ny * 10 - ty * 8), fill=LEAF,
                  outline=OUTLINE, width=2 * SS)
    cx = w / 2
    for dx, r, top in ((-110, 46, 120), (0, 64, 70), (110, 46, 120)):
        points = []
        for i in range(10):
            rr = r if i % 2 == 0 else r * 0.45
            a = -math.pi / 2 + i * math.pi / 5
            points += [cx + dx + rr * math.cos(a), top + rr * math.sin(a)]
        d.polygon(s(*points), fill=GOLD, outline=OUTLINE, width=4 * SS)
        d.line(s(cx + dx - r * 0.3, top - r * 0.35, cx + dx - r * 0.05, top - r * 0.7),
               fill=GOLD_LIGHT, width=4 * SS)
    d.polygon(s(40, 220, 110, 205, 110, 285, 40, 300, 70, 260), fill=RIBBON_END, outline=OUTLINE,
              width=3 * SS)
    d.polygon(s(w - 40, 220, w - 110, 205, w - 110, 285, w - 40, 300, w - 70, 260),
              fill=RIBBON_END, outline=OUTLINE, width=3 * SS)
    d.rounded_rectangle(s(70, 190, w - 70, 280), radius=16 * SS, fill=RIBBON, outline=OUTLINE,
                        width=4 * SS)
    d.line(s(90, 204, w - 90, 204), fill=RIBBON_LIGHT, width=3 * SS)
    face = words_face(d, text)
    box = d.textbbox((0, 0), text, font=face)
    x = cx * SS - (box[2] - box[0]) / 2 - box[0]
    y = 237 * SS - (box[3] - box[1]) / 2 - box[1]
    d.text((x + 2 * SS, y + 2 * SS), text, font=face, fill=(40, 10, 8, 200))  # shadow, bottom right
    d.text((x, y), text, font=face, fill=WORDS, stroke_width=2 * SS, stroke_fill=OUTLINE)
    return ingame.shrink(image, w, h)


def pictures():
    words = texts()
    out = {f"{KEY}_{language}": complete_banner(text) for language, text in words.items()}
    out[KEY] = complete_banner(next(iter(words.values())))
    return out


if __name__ == "__main__":
    sys.exit(drawing.main(pictures))
