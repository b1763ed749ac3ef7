"""Bakes a TrueType font into the engine's bitmap font: glyph atlas, ".tai", ".fnt".

Every glyph is one untrimmed cell of the same height with the baseline at the
same row, white with the coverage in alpha, so the text layout can place cells
by pen position alone. A cell spans the character's layout box (from the pen
or its ink's left edge, whichever is further left, to the advance or the ink's
right edge); its x offset is that box's left edge. An outlined font rings each
glyph with a dark stroke, so its text stays readable over any ground; the
engine's tint colours the white fill and leaves the stroke dark. The ".fnt" file is version 2: uint16 version, uint16
cell height x 128, uint16 line height x 128, then per glyph uint16 code, int16
x offset x 128 and uint16 advance x 128; record i is drawn with the atlas image
named i.

The engine ignores the blank's record: it advances a blank by the whole pixels of
3/4 of the mean cell width. So that a word gap is the font's own, the baked font
ends with blank filler cells at private-use codes no text shows, as many and as
wide as bring that mean to the blank's advance in the TrueType font.
"""

import math
import os
import struct

from PIL import Image, ImageDraw, ImageFont

from . import atlas

FONT_FOLDER = "/usr/share/fonts/truetype/dejavu"
MAX_FONT_NAME_BYTES = 31     # the engine's font name field holds 31 bytes and a NUL
MIN_SIZE, MAX_SIZE = 4, 400
SCALE = 128                  # metrics are stored in 1/128 pixel
ICON_HEIGHT = 0.8            # of the cell height
GLYPH_PADDING = 1
FNT_VERSION = 2
FILLER_CODES = range(0xF8FF, 0xE000 - 1, -1)   # private use, from the top down


class FontError(Exception):
    pass


class Glyph:
    def __init__(self, code, image, x_offset, advance):
        self.code, self.image, self.x_offset, self.advance = code, image, x_offset, advance


class BakedFont:
    def __init__(self, atlas_, glyphs, cell_height, line_height, baseline, missing):
        self.atlas = atlas_
        self.glyphs = glyphs
        self.cell_height = cell_height
        self.line_height = line_height
        self.baseline = baseline
        self.missing = missing


def font_path(ttf):
    """The path of a font file of Debian's DejaVu family, by file name only."""
    if not isinstance(ttf, str) or os.path.basename(ttf) != ttf or not ttf.endswith(".ttf"):
        raise FontError(f"font file '{ttf}' must be a plain '.ttf' file name in {FONT_FOLDER}")
    path = os.path.join(FONT_FOLDER, ttf)
    if not os.path.isfile(path):
        raise FontError(f"font file '{path}' is missing")
    return path


def open_font(path, size):
    if not isinstance(size, int) or isinstance(size, bool) or not MIN_SIZE <= size <= MAX_SIZE:
        raise FontError(f"size {size!r} is outside {MIN_SIZE}..{MAX_SIZE}")
    return ImageFont.truetype(path, size, layout_engine=ImageFont.Layout.BASIC)


def has_glyph(font, char, notdef):
    """False when the font draws the character with its missing-glyph box."""
    mask = font.getmask(char)
    return (mask.size, bytes(mask), font.getlength(char)) != notdef


def missing_signature(font):
    mask = font.getmask("\uffff")
    return mask.size, bytes(mask), font.getlength("\uffff")


def check_codes(chars, icons):
    for code in list(chars) + list(icons):
        if not 32 <= code <= 0xFFFF or 0xD800 <= code <= 0xDFFF:
            raise FontError(f"character U+{code:04X} has no place in the 16-bit glyph table")


class Outline:
    """A stroke of width pixels in an opaque colour (r, g, b) around every glyph."""

    def __init__(self, width, colour):
        self.width, self.colour = width, tuple(colour)


MAX_OUTLINE = 16


def check_outline(outline):
    if outline is None:
        return
    width, colour = outline.width, outline.colour
    if not isinstance(width, int) or isinstance(width, bool) or not 1 <= width <= MAX_OUTLINE:
        raise FontError(f"outline width {width!r} is outside 1..{MAX_OUTLINE}")
    if len(colour) != 3 or not all(isinstance(c, int) and not isinstance(c, bool) and 0 <= c <= 255
                                   for c in colour):
        raise FontError(f"outline colour {list(colour)!r} must be three values 0..255")


def stroke_of(outline):
    return outline.width if outline else 0


def cell_bounds(font, chars, stroke=0):
    """(top, bottom) of the common cell relative to the baseline."""
    ascent, descent = font.getmetrics()
    top, bottom = -ascent - stroke, descent + stroke
    for code in chars:
        left, t, right, b = font.getbbox(chr(code), anchor="ls", stroke_width=stroke)
        if right > left:
            top, bottom = min(top, t), max(bottom, b)
    return top, bottom


def coverage(font, char, size, at, stroke=0):
    mask = Image.new("L", size, 0)
    ImageDraw.Draw(mask).text(at, char, font=font, fill=255, anchor="ls", stroke_width=stroke,
                              stroke_fill=255)
    return mask


def text_glyph(font, code, baseline, height, outline=None):
    """A white cell with the character's coverage in alpha, inside its outline."""
    char = chr(code)
    stroke = stroke_of(outline)
    left, _, right, _ = font.getbbox(char, anchor="ls", stroke_width=stroke)
    advance = font.getlength(char)
    if right <= left:
        left, right = 0, max(1, round(advance))
    size, at = (right - left, height), (-left, baseline)
    fill = coverage(font, char, size, at)
    white = Image.new("RGB", size, (255, 255, 255))
    if outline:
        # The fill's coverage blends white over the stroke's colour; the
        # stroke's own coverage, which holds the fill, is the alpha.
        rgb = Image.composite(white, Image.new("RGB", size, outline.colour), fill)
        ring = coverage(font, char, size, at, stroke)
        return Glyph(code, Image.merge("RGBA", (*rgb.split(), ring)), left, advance)
    return Glyph(code, Image.merge("RGBA", (*white.split(), fill)), left, advance)


def icon_glyph(code, icon, height, size):
    """A cell showing an icon image scaled to the cell, advancing past it."""
    icon = icon.convert("RGBA")
    target = max(1, round(height * ICON_HEIGHT))
    width = max(1, round(icon.width * target / icon.height))
    scaled = icon.resize((width, target), Image.LANCZOS)
    cell = Image.new("RGBA", (width, height), (255, 255, 255, 0))
    cell.alpha_composite(scaled, (0, (height - target) // 2))
    return Glyph(code, cell, 0, width + max(1, round(size * 0.06)))


def engine_fallback(total_width, count):
    """3/4 of the mean cell width, from which the engine takes the blank's advance."""
    return total_width * 3.0 / (count * 4.0)


def engine_blank(widths):
    """The blank's advance as the engine derives it from the cells' widths."""
    return int(engine_fallback(sum(widths), len(widths)))


def blank_fillers(glyphs, blank, height, used):
    """Transparent cells that bring the engine's blank to the given advance:
    one pixel wide when the cells are too wide on average, else twice the mean
    they must reach. The count whose mean lands nearest the middle of the
    blank's pixel wins."""
    widths = [g.image.width for g in glyphs]
    target = round(blank)
    if engine_blank(widths) == target:
        return []
    width = 1 if engine_blank(widths) > target else 2 * math.ceil((target + 1) * 4 / 3)
    codes = [c for c in FILLER_CODES if c not in used]
    best = None
    for count in range(1, len(codes) + 1):
        fallback = engine_fallback(sum(widths) + count * width, len(widths) + count)
        if int(fallback) == target and (best is None or abs(fallback - target - 0.5) < best[1]):
            best = count, abs(fallback - target - 0.5)
        elif best is not None:
            break
    if best is None:
        raise FontError(f"no filler cells bring the blank to its advance of {target} pixels")
    cell = Image.new("RGBA", (width, height), (255, 255, 255, 0))
    return [Glyph(code, cell, 0, 0) for code in codes[:best[0]]]


def bake(path, size, chars, icons=None, outline=None, fit=False):
    """Bakes the characters (code points) and icons ({code: image}) of one font,
    with an Outline or none; fit as atlas.pack's."""
    icons = icons or {}
    font = open_font(path, size)
    check_codes(chars, icons)
    check_outline(outline)
    notdef = missing_signature(font)
    wanted = sorted(set(chars) - set(icons))
    present = [c for c in wanted if has_glyph(font, chr(c), notdef)]
    missing = [c for c in wanted if c not in present]
    top, bottom = cell_bounds(font, present, stroke_of(outline))
    height, baseline = bottom - top, -top
    glyphs = [text_glyph(font, c, baseline, height, outline) for c in present]
    glyphs += [icon_glyph(c, image, height, size) for c, image in icons.items()]
    if not glyphs:
        raise FontError("a font needs at least one glyph")
    if 32 in present:
        glyphs += blank_fillers(glyphs, font.getlength(" "), height, {g.code for g in glyphs})
    glyphs.sort(key=lambda g: g.code)
    ascent, descent = font.getmetrics()
    images = [(str(i), g.image) for i, g in enumerate(glyphs)]
    # Clear texels take the colour at the glyphs' rim, so filtering does not tint it.
    rim = outline.colour if outline else (255, 255, 255)
    packed = atlas.pack(images, padding=GLYPH_PADDING, background=(*rim, 0), fit=fit)
    return BakedFont(packed, glyphs, height, ascent + descent, baseline, missing)


def fixed(value, what, signed):
    """A metric in 1/128 pixel, refused when it does not fit its 16-bit field."""
    scaled = round(value * SCALE)
    low, high = (-0x8000, 0x7FFF) if signed else (0, 0xFFFF)
    if not low <= scaled <= high:
        raise FontError(f"{what} {value} does not fit the font file's 16-bit field")
    return scaled


def fnt_bytes(baked):
    out = [struct.pack("<HHH", FNT_VERSION, fixed(baked.cell_height, "cell height", False),
                       fixed(baked.line_height, "line height", False))]
    for g in baked.glyphs:
        out.append(struct.pack("<HhH", g.code, fixed(g.x_offset, "x offset", True),
                               fixed(g.advance, "advance", False)))
    return b"".join(out)


def check_font_name(name):
    if not isinstance(name, str) or not name or "/" in name or "\\" in name or "." in name:
        raise FontError(f"font name {name!r} must be a plain name without folder or extension")
    if len(name.encode("utf-8")) > MAX_FONT_NAME_BYTES:
        raise FontError(f"font name '{name}' is longer than {MAX_FONT_NAME_BYTES} bytes")


def write(baked, base):
    """Writes base + ".png", ".tai" and ".fnt"."""
    atlas.write(baked.atlas, base)
    with open(base + ".fnt", "wb") as f:
        f.write(fnt_bytes(baked))


def read_fnt(data):
    """(header metrics or None, [(code, x offset, advance)]) as the engine reads them."""
    if len(data) < 2:
        return None, []
    version = struct.unpack_from("<H", data)[0]
    if version not in (1, 2):
        return None, []
    header = None
    start = 2
    if version == 2:
        if len(data) < 6:
            return None, []
        header = tuple(v / SCALE for v in struct.unpack_from("<HH", data, 2))
        start = 6
    count = (len(data) - 2) // 6
    records = []
    for i in range(count):
        at = start + 6 * i
        if at + 6 > len(data):
            break
        code, x_offset, advance = struct.unpack_from("<HhH", data, at)
        records.append((code, x_offset / SCALE, advance / SCALE))
    return header, records
