#!/usr/bin/python3
"""The game application's content as the content build made it: every logo and
more-games picture the data files name exists with the size the screens rely on,
the menu picture, cursor and music are there, and every text key the game
application shows is in every column of the text table.

usage: game_content_test.py <content source folder> <content staging folder>
"""

import csv
import os
import sys
import unittest
import xml.etree.ElementTree as ET

from PIL import Image

SOURCE = sys.argv[1] if len(sys.argv) > 1 else ""
STAGING = sys.argv[2] if len(sys.argv) > 2 else ""
KEYS = ["app_name", "app_error", "low_videocard", "file_notfound", "game_error_text",
        "profile_error", "save_error", "wnd_warning_hndl", "wnd_cant_set_window_mode_text", "pause_text",
        "button_ok", "button_yes", "menu_more_games", "menu_player", "load_lvl_handle",
        "menu_players", "menu_options", "new_achievement", "wnd_dltuser_hndl", "wnd_dltuser_text",
        "wnd_replay_hndl", "wnd_replay_text", "wnd_exit_to_map_hndl", "wnd_exit_to_map_text",
        "wnd_exit_to_menu_hndl", "wnd_exit_to_menu_text", "file_damaged"]
# The game windows' schemes: the widgets their code finds, by name and class.
WINDOWS = {
    "messagebox.xml": {"title": "text", "text": "text", "mb_btn_ok": "button",
                       "mb_btn_yes": "button", "mb_btn_no": "button"},
    "settings.xml": {"sld_music": "slider", "sld_sounds": "slider", "chk_full_scr": "checkbox",
                     "chk_cursor": "checkbox", "mb_btn_ok": "button", "mb_btn_cancel": "button"},
    "ingamemenu.xml": {"btn_continue": "button", "btn_settings": "button", "btn_replay": "button",
                       "btn_map": "button", "btn_exit_to_menu": "button"},
    "loading_screen.xml": {"village_handle": "text", "progress": "progress"},
    "pause_banner.xml": {"pause_text": "text"},
    "userslist.xml": {**{"user%d" % i: "text" for i in range(1, 6)}, "btn_newuser": "button",
                      "btn_renameuser": "button", "btn_deleteuser": "button", "btn_close": "button"},
    "newuser.xml": {"user_name": "text", "cursor": "text", "wnd_newuser_hndl": "text",
                    "mb_btn_ok": "button", "mb_btn_cancel": "button"},
}
# Widgets whose text the code sets, so they need no text of their own.
SET_BY_CODE = {"title", "text", "village_handle", "pause_text", "user_name", "cursor"} | {
    "user%d" % i for i in range(1, 6)}
SOUNDS = ["button_push", "window_appear", "window_disappear", "problem", "achieve", "firework_1"]
VIEW = (1366, 768)


def atlas_image(name):
    """The first image's (width, height) of a packed atlas, and its texture."""
    base = os.path.join(STAGING, "data", name)
    image = ET.parse(base + ".tai").getroot().find(".//image")
    size = (int(image.get("width")), int(image.get("height")))
    return size, Image.open(base + ".png")


class GameContent(unittest.TestCase):
    def test_logos(self):
        root = ET.parse(os.path.join(SOURCE, "data", "logos", "logos.xml")).getroot()
        logos = root.findall("image")
        self.assertEqual(len(logos), 2)
        first, second = logos
        size, _ = atlas_image("logos/" + first.get("filename"))
        self.assertEqual(size, VIEW, "the first logo covers the view: drawn without fill")
        self.assertIsNone(first.get("backcolor"))
        size, _ = atlas_image("logos/" + second.get("filename"))
        self.assertLess(size[0], VIEW[0])
        self.assertIsNotNone(second.get("backcolor"))
        for logo in logos:
            self.assertEqual(logo.get("esc"), "1", "every logo is skippable")

    def test_more_games(self):
        root = ET.parse(os.path.join(SOURCE, "data", "pmg.xml")).getroot()
        self.assertEqual(root.tag, "PelmoraMoreGames")
        picture = list(root.find("image").attrib.values())[0]
        stem, extension = os.path.splitext(picture)
        for name in (stem, stem + "_DE"):
            size, _ = atlas_image(name)
            self.assertEqual(size, (800, 600), name)
        urls = root.find("links").findall("URL")
        self.assertEqual(len(urls), 2)
        for url in urls:
            self.assertTrue(url.text.startswith("https://"), url.text)
            self.assertLessEqual(int(url.get("x")) + int(url.get("width")), 800)
            self.assertLessEqual(int(url.get("y")) + int(url.get("height")), 600)

    def test_menu_cursor_and_music(self):
        size, _ = atlas_image("interface/menu_background")
        self.assertEqual(size, VIEW)
        size, texture = atlas_image("interface/cursors")
        self.assertEqual(size, (32, 32))
        arrow = ET.parse(os.path.join(STAGING, "data", "interface/cursors.tai")).getroot().find(".//image")
        tip = (int(arrow.get("x")) + 2, int(arrow.get("y")) + 2)
        self.assertGreater(texture.convert("RGBA").getpixel(tip)[3], 0,
                           "the arrow's tip is at the top-left corner")
        self.assertTrue(os.path.getsize(os.path.join(STAGING, "sounds", "music",
                                                     "menu2_loop.ogg")) > 0)

    def test_game_windows(self):
        path = os.path.join(SOURCE, "localization", "localized", "strings.csv")
        with open(path, encoding="utf-8") as f:
            keys = {row[0] for row in csv.reader(f, delimiter=";") if row}
        for scheme, parts in WINDOWS.items():
            root = ET.parse(os.path.join(STAGING, "data", "interface", "schemes", scheme)).getroot()
            found = {}
            for widget in root.iter("widget"):
                own = widget.find("property[@type='widget']")
                found[own.get("name")] = widget.get("class")
            for name, kind in parts.items():
                self.assertEqual(found.get(name), kind, "%s: %s" % (scheme, name))
            for name, kind in found.items():
                if kind in ("button", "text") and name not in SET_BY_CODE:
                    self.assertIn(name, keys, "%s: the caption of %s" % (scheme, name))
        for sound in SOUNDS:
            self.assertTrue(os.path.getsize(os.path.join(STAGING, "sounds", "sound",
                                                         sound + ".ogg")) > 0, sound)

    def test_text_keys(self):
        path = os.path.join(SOURCE, "localization", "localized", "strings.csv")
        with open(path, encoding="utf-8") as f:
            rows = {row[0]: row for row in csv.reader(f, delimiter=";")}
        columns = len(rows["LANG_ID"])
        for key in KEYS:
            self.assertIn(key, rows)
            self.assertEqual(len(rows[key]), columns, key)
            self.assertTrue(all(cell for cell in rows[key][1:]), key)
        self.assertIn("%LEVEL_NUMBER%", rows["load_lvl_handle"][1])
        self.assertIn("%LEVEL_NAME%", rows["load_lvl_handle"][1])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
