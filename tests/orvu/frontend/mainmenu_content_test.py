#!/usr/bin/python3
"""The main menu's content as the content build made it: the scheme with every
widget the menu finds (each button holding its highlight), the frames it names,
the overlays that lie on their figures, the clouds that tile sideways without a
seam, the village with its huts, workers and producers and no player, captions that read
on their plates, and every text the menu names in every column of the table.

usage: mainmenu_content_test.py <content source folder> <content staging folder>
"""

import csv
import os
import sys
import unittest
import xml.etree.ElementTree as ET

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from textcontrast import contrast  # noqa: E402

SOURCE = sys.argv[1] if len(sys.argv) > 1 else ""
STAGING = sys.argv[2] if len(sys.argv) > 2 else ""
DATA = os.path.join(STAGING, "data")
BUTTONS = [("btn_play", "btnhl_play"), ("btn_settings", "btnhl_settings"),
           ("btn_achivements", "btnhl_achivements"), ("btn_autors", "btnhl_autors"),
           ("btn_moregames", "btnhl_moregames"), ("btn_exit", "btnhl_exit")]
IDLE = ["eyes1", "eyes2", "spear0", "spear1", "spear2", "evil_face", "miru_eyes_050",
        "miru_eyes_100", "miru_eyesbrow"]
# Each overlay and the figure it is cut from.
FIGURES = {"eyes1": "cat", "eyes2": "cat", "spear0": "bush", "spear1": "bush", "spear2": "bush",
           "evil_face": "bush", "miru_eyes_050": "miru", "miru_eyes_100": "miru",
           "miru_eyesbrow": "miru"}
TEXTS = ["btn_play", "btn_settings", "btn_achivements", "btn_autors", "btn_moregames", "btn_exit",
         "menu_player_congrat", "wnd_exit_hndl", "wnd_exit_text"]
STATES = ("normal", "hover", "pushed", "disabled")


def atlas(name):
    root = ET.parse(os.path.join(DATA, name + ".tai")).getroot()
    return root, {image.get("name"): image for image in root.findall("image")}


def scheme():
    root = ET.parse(os.path.join(DATA, "interface", "schemes", "mainmenu.xml")).getroot()
    found, parents = {}, {}
    for widget in root.iter("widget"):
        own = widget.find("property[@type='widget']")
        found[own.get("name")] = widget
        childs = widget.find("childs")
        for child in (childs if childs is not None else []):
            parents[child.find("property[@type='widget']").get("name")] = own.get("name")
    return found, parents


def stored(texture, image):
    """The stored pixels of an atlas image and their place in its frame."""
    x, y = int(image.get("x")), int(image.get("y"))
    w = int(image.get("frame_width", image.get("width")))
    h = int(image.get("frame_height", image.get("height")))
    return (texture.crop((x, y, x + w, y + h)),
            (int(image.get("offset_x", "0")), int(image.get("offset_y", "0"))))


class MainMenuContent(unittest.TestCase):
    def test_the_scheme_holds_what_the_menu_finds(self):
        found, parents = scheme()
        for button, highlight in BUTTONS:
            self.assertEqual(found[button].get("class"), "button", button)
            self.assertEqual(found[highlight].get("class"), "image", highlight)
            self.assertEqual(parents[highlight], button, "the highlight is its button's child")
        self.assertEqual(found["accout_button"].get("class"), "button")
        for name in IDLE:
            self.assertEqual(found[name].get("class"), "image", name)
        # The buttons share one parent, play above exit: the layout spreads them down.
        places = [int(found[b].find("property[@type='widget']").get("y")) for b, _ in BUTTONS]
        self.assertEqual(len({parents[b] for b, _ in BUTTONS}), 1)
        self.assertLess(places[0], places[-1])

    def test_every_frame_the_scheme_names_is_in_its_atlas(self):
        found, _ = scheme()
        for name, widget in found.items():
            for prop in widget.findall("property"):
                atlas_name = prop.get("textureatlas")
                if not atlas_name:
                    continue
                self.assertTrue(os.path.exists(os.path.join(DATA, atlas_name + ".tai")), name)
                root, _ = atlas(atlas_name)
                count = len(root.findall("image"))
                for key in ("normalframe", "hoverframe", "pushedframe", "disableframe",
                            "enableframe"):
                    if prop.get(key) is not None:
                        self.assertLess(int(prop.get(key)), count, (name, key))

    def test_overlays_lie_on_their_figures(self):
        root, images = atlas("interface/main_menu")
        texture = Image.open(os.path.join(DATA, "interface", "main_menu.png")).convert("RGBA")
        found, parents = scheme()
        for overlay, figure in FIGURES.items():
            own = images[overlay]
            base = images[figure]
            self.assertEqual((own.get("width"), own.get("height")),
                             (base.get("width"), base.get("height")), overlay)
            place = found[overlay].find("property[@type='widget']")
            base_place = found[figure].find("property[@type='widget']")
            self.assertEqual((place.get("x"), place.get("y")),
                             (base_place.get("x"), base_place.get("y")), overlay)
            self.assertEqual(parents[overlay], parents[figure], overlay)
            # Cut from the drawing: a small part of the figure's frame, touching
            # the figure's drawn part.
            pixels, (ox, oy) = stored(texture, own)
            base_pixels, (bx, by) = stored(texture, base)
            fw, fh = int(base.get("width")), int(base.get("height"))
            self.assertTrue(0 <= ox and ox + pixels.width <= fw, overlay)
            self.assertTrue(0 <= oy and oy + pixels.height <= fh, overlay)
            self.assertLess(pixels.width * pixels.height, fw * fh / 4, overlay)
            self.assertTrue(ox < bx + base_pixels.width and bx < ox + pixels.width and
                            oy < by + base_pixels.height and by < oy + pixels.height, overlay)

    def test_the_clouds_tile_sideways(self):
        root, images = atlas("interface/main_menu_clouds")
        self.assertEqual(len(images), 1)
        image = next(iter(images.values()))
        # The one image is the whole texture: a repeating texture scrolls it.
        self.assertEqual((root.get("width"), root.get("height")),
                         (image.get("width"), image.get("height")))
        self.assertEqual(image.get("width"), "1024")
        self.assertEqual((image.get("x"), image.get("y")), ("0", "0"))
        clouds = Image.open(os.path.join(DATA, "interface", "main_menu_clouds.png")).convert("RGBA")
        w, h = clouds.size
        seam = max(sum(abs(a - b) for a, b in zip(clouds.getpixel((w - 1, y)),
                                                   clouds.getpixel((0, y)))) for y in range(h))
        inner = max(sum(abs(a - b) for a, b in zip(clouds.getpixel((w // 2 - 1, y)),
                                                    clouds.getpixel((w // 2, y)))) for y in range(h))
        self.assertLessEqual(seam, max(24, 2 * inner), "the right edge runs on into the left")
        self.assertGreater(max(clouds.getchannel("A").getdata()), 100, "there are clouds")

    def test_the_village_lives_without_a_player(self):
        root = ET.parse(os.path.join(DATA, "levels", "mainmenu.xml")).getroot()
        self.assertTrue(os.path.exists(os.path.join(DATA, root.get("background"))))
        huts = [o for o in root.iter() if o.get("type") == "hut"]
        self.assertGreaterEqual(len(huts), 2)
        self.assertGreaterEqual(len(root.findall("./units/worker")), 2)
        # Producers that start their rounds themselves, each built (grade 1 or more):
        # nothing in the scene waits for an order.
        for kind in ("grove", "arable", "oil_grove", "quarry"):
            found = [o for o in root if o.get("type") == kind]
            self.assertTrue(found, kind)
            self.assertTrue(all(int(o.get("grade", "0")) >= 1 and o.get("destroyed") != "true"
                                for o in found), kind)
        for kind in ("bakery", "market"):
            self.assertFalse([o for o in root if o.get("type") == kind], kind + " waits for orders")
        self.assertTrue(root.findall("lake"), "a lake")
        self.assertTrue([o for o in root.findall("decoration") if o.get("type") == "bonfire"])
        self.assertTrue([o for o in root.findall("totem") if o.get("active") == "true"], "lit lamps")
        self.assertIsNone(root.find("situations"), "nobody plays it: no scripts")
        self.assertIsNone(root.get("startupdialog"))

    def test_captions_read_on_their_plates(self):
        found, _ = scheme()
        _, images = atlas("interface/main_menu")
        texture = Image.open(os.path.join(DATA, "interface", "main_menu.png")).convert("RGBA")
        keys = {"normal": ("normalframe", "normaltextcolor"), "hover": ("hoverframe", "hovertextcolor"),
                "pushed": ("pushedframe", "pushedtextcolor"),
                "disabled": ("disableframe", "disabletextcolor")}
        names = [image.get("name") for image in ET.parse(os.path.join(
            DATA, "interface", "main_menu.tai")).getroot().findall("image")]
        for name in [b for b, _ in BUTTONS] + ["accout_button"]:
            prop = found[name].find("property[@type='button']")
            for state, (frame_key, colour_key) in keys.items():
                frame = names[int(prop.get(frame_key))]
                pixels, _ = stored(texture, images[frame])
                middle = pixels.getpixel((pixels.width // 2, pixels.height // 2))
                colour = int(prop.get(colour_key), 16)
                text = ((colour >> 16) & 255, (colour >> 8) & 255, colour & 255)
                self.assertGreaterEqual(contrast(text, middle), 4.5, (name, state))

    def test_every_text_in_every_column(self):
        with open(os.path.join(SOURCE, "localization", "localized", "strings.csv"),
                  encoding="utf-8") as f:
            rows = {row[0]: row for row in csv.reader(f, delimiter=";") if row}
        columns = len(rows["LANG_ID"])
        for key in TEXTS:
            self.assertIn(key, rows)
            self.assertEqual(len(rows[key]), columns, key)
            for text in rows[key][1:]:
                self.assertTrue(text.strip(), key)
        for text in rows["menu_player_congrat"][1:]:
            self.assertIn("%USER_NAME%", text)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
