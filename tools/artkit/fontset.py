"""Reads a font declaration and bakes every font in it.

{
  "folder": "localized/fonts",           where the fonts go inside the package
  "fonts": [
    {"name": "candarab40", "ttf": "DejaVuSans-Bold.ttf", "size": 40,
     "icons": {"A": "food"},              code point (one character or U+XXXX) -> icon
     "texts": ["menu_*"],                 keys of "strings.csv" it shows (default: all)
     "outline": {"width": 3, "colour": [35, 25, 20]},   a dark stroke round every glyph
     "fit": true}                         the page ends at its glyphs (atlas.pack's fit)
  ]
}

Each font gets the characters of every text plus ASCII, less its icon code points.
"""

import json
import os

from PIL import Image

from . import fonts, glyphs

FONT_KEYS = {"name", "ttf", "size", "icons", "texts", "note", "outline", "fit"}


def load(path):
    with open(path, encoding="utf-8") as f:
        try:
            decl = json.load(f)
        except json.JSONDecodeError as e:
            raise fonts.FontError(f"'{path}': {e}") from None
    folder = decl.get("folder", "") if isinstance(decl, dict) else None
    if not isinstance(folder, str) or folder.startswith("/") or ".." in folder.split("/"):
        raise fonts.FontError(f"'{path}': 'folder' must be a relative folder inside the package")
    if not isinstance(decl.get("fonts"), list):
        raise fonts.FontError(f"'{path}': 'fonts' must be a list")
    names = set()
    for font in decl["fonts"]:
        check_font(path, font)
        if font["name"] in names:
            raise fonts.FontError(f"'{path}': font '{font['name']}' is declared twice")
        names.add(font["name"])
    return decl


def check_font(path, font):
    if not isinstance(font, dict):
        raise fonts.FontError(f"'{path}': every font must be a JSON object")
    unknown = set(font) - FONT_KEYS
    if unknown:
        raise fonts.FontError(f"'{path}': unknown keys {sorted(unknown)}")
    fonts.check_font_name(font.get("name"))
    for code in font.get("icons", {}):
        glyphs.icon_code(code)
    outline_of(path, font)
    if not isinstance(font.get("fit", False), bool):
        raise fonts.FontError(f"'{path}': font '{font['name']}': 'fit' must be true or false")
    texts = font.get("texts", ["*"])
    if not isinstance(texts, list) or not all(isinstance(t, str) for t in texts):
        raise fonts.FontError(f"'{path}': font '{font['name']}': 'texts' must be a list of key patterns")


def outline_of(path, font):
    """The font's Outline, or None."""
    outline = font.get("outline")
    if outline is None:
        return None
    if not isinstance(outline, dict) or set(outline) != {"width", "colour"} or \
            not isinstance(outline["colour"], list):
        raise fonts.FontError(f"'{path}': font '{font['name']}': 'outline' must be "
                              f"{{\"width\": pixels, \"colour\": [r, g, b]}}")
    result = fonts.Outline(outline["width"], outline["colour"])
    fonts.check_outline(result)
    return result


def icon_images(font, folder):
    images = {}
    for code, icon in font.get("icons", {}).items():
        if not isinstance(icon, str) or os.path.basename(icon) != icon or icon.startswith("."):
            raise fonts.FontError(f"font '{font['name']}': icon {icon!r} must be a plain name")
        with Image.open(os.path.join(folder, icon + ".png")) as image:
            images[glyphs.icon_code(code)] = image.convert("RGBA")
    return images


def bake_all(decl, texts, icons_folder, out_root, log):
    """Bakes every declared font into out_root/<folder>/<name>.{png,tai,fnt}."""
    chars = glyphs.all_characters(texts)
    folder = os.path.join(out_root, decl.get("folder", ""))
    os.makedirs(folder, exist_ok=True)
    for font in decl["fonts"]:
        icons = icon_images(font, icons_folder) if font.get("icons") else {}
        baked = fonts.bake(fonts.font_path(font["ttf"]), font["size"], chars, icons,
                           outline_of(font.get("name", ""), font), font.get("fit", False))
        for code in baked.missing:
            log(f"font-bake: '{font['ttf']}' has no glyph for "
                f"{glyphs.character_name(code)}; font '{font['name']}' leaves it out")
        fonts.write(baked, os.path.join(folder, font["name"]))
