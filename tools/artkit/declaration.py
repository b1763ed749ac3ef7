"""Reads an atlas declaration: a small JSON file beside its images.

{
  "padding": 2,        transparent pixels kept around every image
  "extrude": 0,        of those, how many repeat the image's edge pixels
  "trim": false,       store only the non-transparent part (frame and offset)
  "edge": false,       the images are meant to be cut at their frame (tiles, fog,
                       backgrounds, bars that join): opaque pixels may touch it
  "max_size": 2048,
  "fit": false,        the texture ends at the packed images (sides need not be
                       powers of two): no memory for the empty rest
  "wrap": false,       one image of power-of-two sides that is the whole texture,
                       without padding or rim: a repeating texture scrolls it
  "pivot": [80, 120],  the image point that lands on a sprite's position (0, 0)
  "images": ["walk_0", {"name": "panel", "file": "panel.png", "trim": false,
                        "pivot": [10, 20], "edge": true}],
  "animations": [{"name": "walk", "fps": 8, "frames": ["walk_0", "1-3"], "tags": [2]}]
}

An image given by name alone is the file "<name>.png" in the images folder.
Any other image whose outermost row or column is opaque (alpha above
atlas.EDGE_ALPHA) is refused: its drawing was cut by its frame.
"""

import json
import os

from PIL import Image

from . import atlas

KEYS = {"padding", "extrude", "trim", "edge", "max_size", "images", "animations", "pivot", "wrap",
        "fit"}


def load(path, images_folder=None):
    """(pack arguments, [(name, image)]) from a declaration file."""
    with open(path, encoding="utf-8") as f:
        try:
            decl = json.load(f)
        except json.JSONDecodeError as e:
            raise atlas.AtlasError(f"'{path}': {e}") from None
    if not isinstance(decl, dict):
        raise atlas.AtlasError(f"'{path}': the declaration must be a JSON object")
    unknown = set(decl) - KEYS
    if unknown:
        raise atlas.AtlasError(f"'{path}': unknown keys {sorted(unknown)}")
    folder = images_folder or os.path.dirname(os.path.abspath(path))
    trim = bool(decl.get("trim", False))
    edge = bool(decl.get("edge", False))
    items = decl.get("images", [])
    if not isinstance(items, list):
        raise atlas.AtlasError(f"'{path}': 'images' must be a list")
    images = []
    cut = []
    for item in items:
        name, image, image_trim, pivot, image_edge = read_image(folder, item, trim, edge)
        sides = [] if image_edge else atlas.opaque_sides(image)
        if sides:
            cut.append(f"'{name}' ({', '.join(sides)})")
        images.append((name, image, image_trim, pivot))
    if cut:
        # All at once, so one build names every drawing to fix.
        raise atlas.AtlasError(f"'{path}': drawings cut by their frame, opaque on its border: "
                               f"{'; '.join(cut)}; draw them inside the frame or declare them "
                               f"\"edge\": true")
    options = {
        "padding": decl.get("padding", 2),
        "extrude": decl.get("extrude", 0),
        "max_side": decl.get("max_size", atlas.MAX_SIDE),
        "animations": decl.get("animations", []),
    }
    for key in ("padding", "extrude", "max_side"):
        if not isinstance(options[key], int) or isinstance(options[key], bool):
            raise atlas.AtlasError(f"'{path}': '{key}' must be an integer")
    options["pivot"] = read_pivot(decl.get("pivot", [0, 0]), path)
    fit = decl.get("fit", False)
    if not isinstance(fit, bool):
        raise atlas.AtlasError(f"'{path}': 'fit' must be true or false")
    options["fit"] = fit
    wrap = decl.get("wrap", False)
    if not isinstance(wrap, bool):
        raise atlas.AtlasError(f"'{path}': 'wrap' must be true or false")
    options["wrap"] = wrap
    return options, images


def read_pivot(pivot, where):
    if not (isinstance(pivot, list) and len(pivot) == 2 and
            all(isinstance(v, int) and not isinstance(v, bool) and abs(v) <= atlas.MAX_SIDE
                for v in pivot)):
        raise atlas.AtlasError(f"'{where}': 'pivot' must be two integers")
    return tuple(pivot)


def read_image(folder, item, trim, edge):
    """(name, image, trim, pivot, edge) for one image item."""
    if isinstance(item, str):
        item = {"name": item}
    if not isinstance(item, dict) or not isinstance(item.get("name"), str):
        raise atlas.AtlasError(f"image item {item!r} needs a name")
    name = item["name"]
    file = item.get("file", name + ".png")
    if os.path.isabs(file) or ".." in file.replace("\\", "/").split("/"):
        raise atlas.AtlasError(f"image '{name}': file '{file}' must stay inside its folder")
    with Image.open(os.path.join(folder, file)) as image:
        image.load()
        pivot = read_pivot(item["pivot"], name) if "pivot" in item else None
        return (name, image.convert("RGBA"), bool(item.get("trim", trim)), pivot,
                bool(item.get("edge", edge)))
