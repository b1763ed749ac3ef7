#!/usr/bin/python3
"""Draws the dialog box's atlas "interface/dialogs" from the table of the 17
speakers below.

  draw.py OUTPUT_FOLDER    writes every image of the atlas (.png)
  draw.py --declaration    prints the atlas declaration (atlas.json is its output)

Frames: speaker x 10 + mood is the face over the portrait for the moods "evil" (1)
and "wonder" (2); frame 0 is the plain mood's empty face; 171 + speaker the
portraits; 188 the speech box; the frames between are 2 x 2 stand-ins. After them,
per speaker, the eyes and mouth images of its five animations: <prefix>_eyes_open,
_eyes_blink, _talk_a, _talk_e and _talk_o.

A portrait is a bust of 190 x 250 whose bottom-left corner is the sprite's
position; faces, eyes and mouths are drawn on the same frame and stored trimmed,
so they stay in register, mirrored too. The box (350 x 146) sits 96 pixels above
its position, over the portrait's chest. Light from the top left; the palette is
the interface's: dark brown outline, gold rims, parchment faces.
"""

import json
import os
import sys

from PIL import Image, ImageDraw

sys.dont_write_bytecode = True  # keep the source tree free of caches
ART = os.path.dirname(os.path.dirname(os.path.realpath(__file__)))
sys.path.insert(0, ART)
from drawing import SS, s  # noqa: E402
import drawing  # noqa: E402

OUTLINE = (40, 24, 10, 255)
GOLD = (215, 170, 70, 255)
GOLD_LIGHT = (250, 220, 140, 255)
PARCHMENT = (245, 232, 200, 255)
PARCHMENT_LIGHT = (252, 244, 222, 255)
WOOD = (130, 80, 40, 255)
WHITE = (250, 250, 245, 255)

W, H = 190, 250           # the portrait frame; its bottom-left is the anchor
# The speech box; its anchor 96 pixels below its top. The game's 306 x 99 text
# block lies 18 to 324 across and 22 to 121 down in it, inside the parchment.
BOX = (350, 146)
BOX_PIVOT_Y = 96
EYE_Y, EYES = 104, (76, 114)
MOUTH = (95, 142)
PORTRAIT_FRAME, BOX_FRAME, FACES_PER_SPEAKER = 171, 188, 10

# The speakers in the game's order: name, animation prefix, skin, hair, hair style,
# clothes, and what sets them apart.
SPEAKERS = [
    ("leader", "leader", (200, 140, 95), (45, 30, 20), "short", (40, 60, 120), "headband"),
    ("luche_zara", "luche_zara", (220, 160, 115), (30, 20, 15), "long", (220, 120, 40), "earrings"),
    ("indi_ana", "indi_ana", (235, 190, 150), (120, 70, 35), "bob", (170, 150, 100), "hat"),
    ("fimi_am", "fimi_am", (175, 115, 75), (25, 20, 15), "curly", (70, 140, 70), None),
    ("podha_lim", "podha_lim", (215, 165, 125), (235, 235, 230), "bald", (120, 80, 50), "beard"),
    ("indus", "indus", (170, 105, 65), (20, 15, 10), "long", (150, 60, 40), "feathers"),
    ("bandit", "bandit", (210, 155, 115), (60, 40, 30), "short", (90, 90, 95), "mask"),
    ("ghost", "ghost_leader", (190, 215, 240), (160, 190, 225), "short", (140, 170, 215), "ghost"),
    ("aukele_nui", "aukele_nui", (160, 100, 60), (30, 20, 15), "bald", (180, 60, 60), "tattoo"),
    ("kuhana_miru", "kuhana_miru", (205, 145, 100), (35, 25, 20), "long", (40, 150, 150), "flower"),
    ("makea_tutara", "makea_tutara", (200, 150, 115), (190, 190, 195), "bun", (120, 70, 140), None),
    ("miru", "miru", (215, 160, 115), (60, 35, 20), "bob", (230, 190, 50), "small"),
    ("namaka", "namaka", (200, 170, 150), (40, 130, 140), "long", (60, 110, 170), "shells"),
    ("vergi_liy", "vergi_liy", (225, 175, 135), (90, 50, 25), "short", (160, 40, 40), "moustache"),
    ("lampman", "lampman", (220, 170, 130), (70, 50, 30), "short", (200, 150, 40), "lantern"),
    ("wizard", "wizard", (230, 190, 160), (225, 225, 235), "bald", (90, 60, 160), "wizard"),
    ("giant", "giant", (150, 150, 120), (70, 60, 40), "curly", (100, 90, 70), "giant"),
]
MOODS = (None, "evil", "wonder")
EYES_FRAMES = ("eyes_open", "eyes_half", "eyes_closed")
MOUTH_FRAMES = ("mouth_closed", "mouth_half", "mouth_a", "mouth_e", "mouth_o")
ANIMATIONS = [  # (suffix, frames per second, frame images)
    ("_eyes_open", 4, ["eyes_open"]),
    ("_eyes_blink", 14, ["eyes_half", "eyes_closed", "eyes_half", "eyes_open"]),
    ("_talk_a", 10, ["mouth_half", "mouth_a", "mouth_half", "mouth_closed"]),
    ("_talk_e", 10, ["mouth_half", "mouth_e", "mouth_half", "mouth_closed"]),
    ("_talk_o", 10, ["mouth_o", "mouth_o", "mouth_half", "mouth_closed"]),
]


def rgba(colour, alpha=255):
    return tuple(colour[:3]) + (alpha,)


def shade(colour, k):
    return tuple(max(0, min(255, round(c * k))) for c in colour[:3]) + (255,)


def frame():
    image = Image.new("RGBA", (W * SS, H * SS), (0, 0, 0, 0))
    return image, ImageDraw.Draw(image)


def done(image):
    return image.resize((W, H), Image.LANCZOS)


def look(speaker):
    name, prefix, skin, hair, style, clothes, extra = speaker
    scale = 1.12 if extra == "giant" else 0.9 if extra == "small" else 1.0
    return {"name": name, "prefix": prefix, "skin": skin, "hair": hair, "style": style,
            "clothes": clothes, "extra": extra, "scale": scale}


def head_box(c):
    r = 48 * c["scale"]
    return (95 - r, 112 - 58 * c["scale"], 95 + r, 112 + 52 * c["scale"])


def portrait(c):
    image, d = frame()
    alpha = 200 if c["extra"] == "ghost" else 255
    skin, clothes = rgba(c["skin"], alpha), rgba(c["clothes"], alpha)
    # Shoulders and chest down to the frame's foot (hidden behind the box).
    d.rounded_rectangle(s(12, 182, 178, 262), radius=40 * SS, fill=clothes, outline=OUTLINE,
                        width=3 * SS)
    d.rounded_rectangle(s(24, 190, 80, 230), radius=20 * SS, fill=shade(clothes, 1.25)[:3] + (alpha,))
    if c["extra"] == "tattoo":
        for k in range(4):
            d.arc(s(30 + 12 * k, 196, 60 + 12 * k, 226), 180, 360, fill=OUTLINE, width=2 * SS)
    if c["extra"] == "shells":
        for k in range(7):
            x = 55 + k * 13
            d.ellipse(s(x - 5, 190 + abs(k - 3) * -3 + 10, x + 5, 200 + abs(k - 3) * -3 + 10),
                      fill=WHITE, outline=OUTLINE, width=SS)
    # Neck, then the head lit from the top left.
    d.rectangle(s(80, 150, 110, 190), fill=shade(skin, 0.85)[:3] + (alpha,), outline=OUTLINE,
                width=2 * SS)
    box = head_box(c)
    if c["style"] == "long":
        d.rounded_rectangle(s(box[0] - 8, box[1] + 10, box[2] + 8, 200), radius=30 * SS,
                            fill=rgba(c["hair"], alpha), outline=OUTLINE, width=2 * SS)
    # The shaded head, the lit face over it towards the top left, a highlight.
    d.ellipse(s(*box), fill=shade(skin, 0.86)[:3] + (alpha,), outline=OUTLINE, width=3 * SS)
    d.ellipse(s(box[0] + 3, box[1] + 3, box[2] - 7, box[3] - 6), fill=skin)
    d.ellipse(s(box[0] + 12, box[1] + 14, box[0] + 42, box[1] + 44), fill=shade(skin, 1.1)[:3] + (alpha,))
    hair(d, c, box, alpha)
    # Ears, nose, and the resting eyes and mouth under the overlays.
    for x in (box[0] + 2, box[2] - 2):
        d.ellipse(s(x - 7, 104, x + 7, 124), fill=skin, outline=OUTLINE, width=2 * SS)
    d.line(s(96, 110, 92, 128, 99, 128), fill=shade(skin, 0.6), width=2 * SS)
    eyes(d, "eyes_open", c)
    mouth(d, "mouth_closed", c)
    extras(d, c, box, alpha)
    return done(image)


def hair(d, c, box, alpha):
    colour = rgba(c["hair"], alpha)
    x0, y0, x1, _ = box
    style = c["style"]
    if style in ("short", "long", "bob"):
        d.chord(s(x0 - 2, y0 - 4, x1 + 2, y0 + 70), 180, 360, fill=colour, outline=OUTLINE, width=2 * SS)
        if style == "bob":
            for x in (x0 - 4, x1 - 14):
                d.rounded_rectangle(s(x, y0 + 28, x + 18, y0 + 96), radius=8 * SS, fill=colour,
                                    outline=OUTLINE, width=2 * SS)
    elif style == "curly":
        for k in range(7):
            x = x0 + 6 + k * (x1 - x0 - 12) / 6
            d.ellipse(s(x - 12, y0 - 8, x + 12, y0 + 16), fill=colour, outline=OUTLINE, width=2 * SS)
    elif style == "bun":
        d.ellipse(s(80, y0 - 24, 110, y0 + 4), fill=colour, outline=OUTLINE, width=2 * SS)
        d.chord(s(x0, y0 - 2, x1, y0 + 60), 180, 360, fill=colour, outline=OUTLINE, width=2 * SS)


def extras(d, c, box, alpha):
    x0, y0, x1, y1 = box
    extra = c["extra"]
    if extra == "headband":
        d.rectangle(s(x0 + 2, y0 + 24, x1 - 2, y0 + 34), fill=(190, 40, 40, 255), outline=OUTLINE,
                    width=SS)
    elif extra == "earrings":
        for x in (x0 + 2, x1 - 2):
            d.ellipse(s(x - 4, 126, x + 4, 134), fill=GOLD, outline=OUTLINE, width=SS)
    elif extra == "hat":
        d.ellipse(s(x0 - 26, y0 + 14, x1 + 26, y0 + 38), fill=(150, 110, 60, 255), outline=OUTLINE,
                  width=2 * SS)
        d.rounded_rectangle(s(x0 + 14, y0 - 18, x1 - 14, y0 + 28), radius=14 * SS,
                            fill=(150, 110, 60, 255), outline=OUTLINE, width=2 * SS)
        d.rectangle(s(x0 + 14, y0 + 14, x1 - 14, y0 + 22), fill=(90, 55, 25, 255))
    elif extra == "beard":
        d.chord(s(x0 + 8, 118, x1 - 8, y1 + 34), 0, 180, fill=WHITE, outline=OUTLINE, width=2 * SS)
    elif extra == "feathers":
        for k, colour in enumerate([(200, 50, 40), (240, 190, 60), (60, 140, 200), (200, 50, 40),
                                    (240, 190, 60)]):
            x = x0 + 10 + k * (x1 - x0 - 20) / 4
            d.ellipse(s(x - 8, y0 - 40, x + 8, y0 + 14), fill=rgba(colour), outline=OUTLINE, width=2 * SS)
        d.rectangle(s(x0 + 2, y0 + 8, x1 - 2, y0 + 20), fill=GOLD, outline=OUTLINE, width=SS)
    elif extra == "mask":
        d.rounded_rectangle(s(x0 + 10, 94, x1 - 10, 116), radius=8 * SS, fill=(30, 30, 35, 255),
                            outline=OUTLINE, width=SS)
        d.chord(s(x0 - 2, y0 - 4, x1 + 2, y0 + 60), 180, 360, fill=(170, 40, 40, 255),
                outline=OUTLINE, width=2 * SS)
    elif extra == "ghost":
        for k in range(5):
            d.ellipse(s(20 + k * 34, 236, 54 + k * 34, 262), fill=(210, 230, 250, 160))
    elif extra == "flower":
        cx, cy = x1 - 10, y0 + 30
        for dx, dy in ((-9, 0), (9, 0), (0, -9), (0, 9)):
            d.ellipse(s(cx + dx - 8, cy + dy - 8, cx + dx + 8, cy + dy + 8), fill=(245, 110, 150, 255),
                      outline=OUTLINE, width=SS)
        d.ellipse(s(cx - 5, cy - 5, cx + 5, cy + 5), fill=GOLD)
    elif extra == "moustache":
        d.chord(s(72, 128, 118, 146), 180, 360, fill=rgba(c["hair"]), outline=OUTLINE, width=SS)
        d.rectangle(s(x0 - 4, y0 + 8, x1 + 4, y0 + 22), fill=(170, 40, 40, 255), outline=OUTLINE,
                    width=SS)
        d.rounded_rectangle(s(x0 + 16, y0 - 26, x1 - 16, y0 + 12), radius=10 * SS,
                            fill=(170, 40, 40, 255), outline=OUTLINE, width=2 * SS)
    elif extra == "lantern":
        d.rounded_rectangle(s(78, y0 - 34, 112, y0 + 4), radius=6 * SS, fill=(255, 220, 120, 255),
                            outline=OUTLINE, width=2 * SS)
        d.ellipse(s(84, y0 - 28, 96, y0 - 16), fill=(255, 250, 225, 255))
    elif extra == "wizard":
        d.polygon(s(x0 - 14, y0 + 30, 100, y0 - 60, x1 + 14, y0 + 30), fill=(90, 60, 160, 255),
                  outline=OUTLINE, width=2 * SS)
        d.ellipse(s(92, y0 - 20, 104, y0 - 8), fill=GOLD_LIGHT)
        d.chord(s(x0 + 6, 120, x1 - 6, y1 + 60), 0, 180, fill=WHITE, outline=OUTLINE, width=2 * SS)
    elif extra == "giant":
        d.rectangle(s(x0 + 6, y0 + 2, x1 - 6, y0 + 18), fill=(120, 120, 125, 255), outline=OUTLINE,
                    width=2 * SS)


def eyes(d, which, c):
    for x in EYES:
        if which == "eyes_open":
            d.ellipse(s(x - 9, EYE_Y - 7, x + 9, EYE_Y + 7), fill=WHITE, outline=OUTLINE, width=SS)
            iris = (70, 110, 200, 255) if c["extra"] == "ghost" else OUTLINE
            d.ellipse(s(x - 4, EYE_Y - 5, x + 4, EYE_Y + 3), fill=iris)
            d.ellipse(s(x - 3, EYE_Y - 4, x - 1, EYE_Y - 2), fill=WHITE)
        elif which == "eyes_half":
            d.ellipse(s(x - 9, EYE_Y - 7, x + 9, EYE_Y + 7), fill=rgba(c["skin"]))
            d.chord(s(x - 9, EYE_Y - 3, x + 9, EYE_Y + 7), 0, 180, fill=WHITE, outline=OUTLINE, width=SS)
            d.line(s(x - 9, EYE_Y + 2, x + 9, EYE_Y + 2), fill=OUTLINE, width=2 * SS)
        else:
            d.ellipse(s(x - 9, EYE_Y - 7, x + 9, EYE_Y + 7), fill=rgba(c["skin"]))
            d.arc(s(x - 9, EYE_Y - 4, x + 9, EYE_Y + 6), 10, 170, fill=OUTLINE, width=2 * SS)


def mouth(d, which, c):
    x, y = MOUTH
    lips = (150, 60, 50, 255)
    d.ellipse(s(x - 17, y - 11, x + 17, y + 13), fill=rgba(c["skin"]))
    if which == "mouth_closed":
        d.arc(s(x - 12, y - 8, x + 12, y + 4), 20, 160, fill=OUTLINE, width=2 * SS)
    elif which == "mouth_half":
        d.ellipse(s(x - 10, y - 3, x + 10, y + 5), fill=lips, outline=OUTLINE, width=SS)
    elif which == "mouth_a":
        d.chord(s(x - 12, y - 8, x + 12, y + 12), 0, 180, fill=lips, outline=OUTLINE, width=SS)
        d.line(s(x - 12, y + 2, x + 12, y + 2), fill=OUTLINE, width=SS)
        d.rectangle(s(x - 7, y + 2, x + 7, y + 5), fill=WHITE)
    elif which == "mouth_e":
        d.rounded_rectangle(s(x - 14, y - 4, x + 14, y + 6), radius=4 * SS, fill=lips,
                            outline=OUTLINE, width=SS)
        d.rectangle(s(x - 10, y - 3, x + 10, y), fill=WHITE)
    else:
        d.ellipse(s(x - 7, y - 7, x + 7, y + 9), fill=lips, outline=OUTLINE, width=SS)
        d.ellipse(s(x - 4, y - 3, x + 4, y + 5), fill=(90, 30, 25, 255))


def face(c, mood):
    """The mood's brows and cheeks over the portrait."""
    image, d = frame()
    if mood == "evil":
        for x, sign in ((EYES[0], 1), (EYES[1], -1)):
            d.line(s(x - 13 * sign, EYE_Y - 20, x + 11 * sign, EYE_Y - 11), fill=OUTLINE,
                   width=5 * SS)
        d.line(s(MOUTH[0] - 4, 126, MOUTH[0] + 4, 126), fill=shade(c["skin"], 0.7), width=2 * SS)
    else:
        for x in EYES:
            d.arc(s(x - 12, EYE_Y - 28, x + 12, EYE_Y - 10), 200, 340, fill=OUTLINE, width=4 * SS)
        for x in (EYES[0] - 14, EYES[1] + 14):
            d.ellipse(s(x - 9, 122, x + 9, 134), fill=(235, 120, 110, 150))
    return done(image)


def part(c, which):
    image, d = frame()
    (eyes if which.startswith("eyes") else mouth)(d, which, c)
    return done(image)


def speech_box():
    w, h = BOX
    image = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    # Its shadow falls to the bottom right; a tail points up at the speaker.
    d.rounded_rectangle(s(8, 12, w - 3, h - 3), radius=22 * SS, fill=(0, 0, 0, 70))
    d.polygon(s(30, 12, 44, 1, 62, 12), fill=WOOD, outline=OUTLINE, width=2 * SS)
    d.rounded_rectangle(s(3, 6, w - 8, h - 8), radius=22 * SS, fill=WOOD, outline=OUTLINE,
                        width=3 * SS)
    d.rounded_rectangle(s(9, 12, w - 14, h - 14), radius=17 * SS, fill=PARCHMENT, outline=GOLD,
                        width=3 * SS)
    d.rounded_rectangle(s(14, 17, w / 2, 38), radius=10 * SS, fill=PARCHMENT_LIGHT)
    d.rounded_rectangle(s(9, 12, w - 14, h - 14), radius=17 * SS, outline=GOLD, width=3 * SS)
    return image.resize((w, h), Image.LANCZOS)


def frame_names():
    """The atlas's images in frame order: (name, file or None, kind)."""
    named = {}
    for i, speaker in enumerate(SPEAKERS):
        for m, mood in enumerate(MOODS):
            if mood:
                named[i * FACES_PER_SPEAKER + m] = ("%s_%s" % (speaker[1], mood), None)
        named[PORTRAIT_FRAME + i] = ("%s_portrait" % speaker[1], None)
    named[0] = ("no_face", "reserved.png")
    named[BOX_FRAME] = ("box", None)
    items = []
    for n in range(BOX_FRAME + 1):
        items.append(named.get(n, ("reserved_%03d" % n, "reserved.png")))
    for speaker in SPEAKERS:
        for which in EYES_FRAMES + MOUTH_FRAMES:
            items.append(("%s_%s" % (speaker[1], which), None))
    return items


def declaration():
    images = []
    for name, file in frame_names():
        item = {"name": name}
        if file:
            item["file"] = file
        if name.endswith("_portrait"):
            item["edge"] = True  # the chest runs into the frame's foot, behind the box
        if name == "box":
            item["pivot"] = [0, BOX_PIVOT_Y]
        images.append(item)
    animations = []
    for speaker in SPEAKERS:
        for suffix, fps, frames in ANIMATIONS:
            animations.append({"name": speaker[1] + suffix, "fps": fps,
                               "frames": ["%s_%s" % (speaker[1], f) for f in frames]})
    return {"fit": True, "padding": 2, "extrude": 0, "trim": True, "pivot": [0, H], "images": images,
            "animations": animations}


def images():
    out = {"reserved": Image.new("RGBA", (2, 2), (0, 0, 0, 0)), "box": speech_box()}
    for speaker in SPEAKERS:
        c = look(speaker)
        out["%s_portrait" % c["prefix"]] = portrait(c)
        for mood in MOODS[1:]:
            out["%s_%s" % (c["prefix"], mood)] = face(c, mood)
        for which in EYES_FRAMES + MOUTH_FRAMES:
            out["%s_%s" % (c["prefix"], which)] = part(c, which)
    return out


if __name__ == "__main__":
    if sys.argv[1:] == ["--declaration"]:
        print(json.dumps(declaration(), indent=1))
        sys.exit(0)
    sys.exit(drawing.main(images))
