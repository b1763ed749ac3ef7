"""Packs images into one texture with its ".tai" description.

Every limit here is one the engine's atlas reader relies on: animation names
fit its 24-byte name field, frame and tag counts stay below its bounds, the
texture stays within 2048 pixels a side, and the outer border (with texel
(0, 0), which the text layout samples for glyphs without image) stays
transparent.
"""

import math
import re
import xml.etree.ElementTree as ET

from PIL import Image

MAX_SIDE = 2048
MAX_NAME_BYTES = 23          # the engine's animation name holds 23 bytes and a NUL
MAX_FRAMES = 4096            # per animation
MAX_TAGS = 4096              # per animation
MAX_ANIMATIONS = 4096
MAX_IMAGES = 65535           # fonts number their images with 16 bits, 0xFFFF = none
MAX_PADDING = 64
BORDER = 1                   # transparent rim around the whole texture
MIN_SIDE = 16
RANGE_ITEM = re.compile(r"^(\d+)-(\d+)$")
EDGE_ALPHA = 8               # above this, a pixel on a frame's border shows a cut drawing


class AtlasError(Exception):
    pass


class Entry:
    """One packed image: its logical size and the stored (trimmed) part."""

    def __init__(self, name, image, trim):
        if image.mode != "RGBA":
            image = image.convert("RGBA")
        self.name = name
        self.width, self.height = image.size
        if self.width < 1 or self.height < 1:
            raise AtlasError(f"image '{name}' is empty")
        if self.width > MAX_SIDE or self.height > MAX_SIDE:
            raise AtlasError(f"image '{name}' is {self.width} x {self.height}, "
                             f"larger than {MAX_SIDE} pixels a side")
        box = (0, 0, self.width, self.height)
        if trim:
            box = image.getchannel("A").getbbox() or (0, 0, 1, 1)
        self.offset_x, self.offset_y = box[0], box[1]
        self.stored = image.crop(box)
        self.x = self.y = 0

    @property
    def trimmed(self):
        return self.stored.size != (self.width, self.height)


def opaque_sides(image):
    """The sides ("top", "bottom", "left", "right") of the whole frame whose
    outermost row or column holds a pixel with alpha above EDGE_ALPHA."""
    alpha = image.getchannel("A")
    w, h = alpha.size
    strips = [("top", (0, 0, w, 1)), ("bottom", (0, h - 1, w, h)),
              ("left", (0, 0, 1, h)), ("right", (w - 1, 0, w, h))]
    return [side for side, box in strips if alpha.crop(box).getextrema()[1] > EDGE_ALPHA]


class Animation:
    def __init__(self, name, fps, frames, tags):
        self.name, self.fps, self.frames, self.tags = name, fps, frames, tags


class Atlas:
    def __init__(self, texture, entries, animations):
        self.texture = texture
        self.entries = entries
        self.animations = animations


def check_name(name):
    """Refuses an animation name the engine's name field cannot hold."""
    if not isinstance(name, str) or not name:
        raise AtlasError("an animation needs a non-empty name")
    size = len(name.encode("utf-8"))
    if size > MAX_NAME_BYTES:
        raise AtlasError(f"animation name '{name}' is {size} bytes long; "
                         f"the engine keeps at most {MAX_NAME_BYTES}")


def make_animation(decl, names):
    """An Animation from its declaration, with frames resolved to image numbers."""
    name = decl.get("name")
    check_name(name)
    fps = decl.get("fps", 1)
    if not isinstance(fps, (int, float)) or not math.isfinite(fps) or fps <= 0:
        raise AtlasError(f"animation '{name}': fps must be a positive number")
    frames = []
    for item in decl.get("frames", []):
        frames.extend(resolve_frames(name, item, names))
        if len(frames) > MAX_FRAMES:
            raise AtlasError(f"animation '{name}' has more than {MAX_FRAMES} frames")
    if not frames:
        raise AtlasError(f"animation '{name}' has no frames")
    tags = decl.get("tags", [])
    if len(tags) > MAX_TAGS:
        raise AtlasError(f"animation '{name}' has more than {MAX_TAGS} tags")
    for tag in tags:
        if not isinstance(tag, int) or isinstance(tag, bool) or not 0 <= tag < len(frames):
            raise AtlasError(f"animation '{name}': tag {tag!r} is not a position "
                             f"in its {len(frames)} frames")
    return Animation(name, fps, frames, list(tags))


def resolve_frames(animation, item, names):
    """Image numbers for one frame item: a number, an image name or a range a-b."""
    count = len(names)
    if isinstance(item, int) and not isinstance(item, bool):
        numbers = [item]
    elif isinstance(item, str) and item in names:
        numbers = [names.index(item)]
    elif isinstance(item, str) and RANGE_ITEM.match(item):
        a, b = (int(v) for v in RANGE_ITEM.match(item).groups())
        if abs(b - a) >= MAX_FRAMES:
            raise AtlasError(f"animation '{animation}' has more than {MAX_FRAMES} frames")
        step = 1 if b >= a else -1
        numbers = list(range(a, b + step, step))
    else:
        raise AtlasError(f"animation '{animation}': frame {item!r} is neither an "
                         f"image number, an image name nor a range")
    for n in numbers:
        if not 0 <= n < count:
            raise AtlasError(f"animation '{animation}': frame {n} is not one of "
                             f"the {count} images")
    return numbers


def encode_frames(frames):
    """The frame-list text: runs that step by one become ranges a-b."""
    parts = []
    i = 0
    while i < len(frames):
        j = i
        if i + 1 < len(frames) and abs(frames[i + 1] - frames[i]) == 1:
            step = frames[i + 1] - frames[i]
            while j + 1 < len(frames) and frames[j + 1] - frames[j] == step:
                j += 1
        parts.append(str(frames[i]) if j == i else f"{frames[i]}-{frames[j]}")
        i = j + 1
    text = " ".join(parts)
    if parse_frames(text, len(frames)) != list(frames):
        raise AtlasError(f"frame list {frames} has no text the engine reads back")
    return text


def parse_frames(text, count):
    """The engine's reading of a frame list, to prove that the text we write
    gives back the frames we mean."""
    pos = 0

    def number():
        nonlocal pos
        while pos < len(text) and text[pos].isspace():
            pos += 1
        start = pos
        while pos < len(text) and text[pos].isdigit():
            pos += 1
        return int(text[start:pos]) if pos > start else 0

    frames = []
    target = 0
    for i in range(count):
        if i == 0:
            target = number()
            frames.append(target)
            continue
        previous = frames[-1]
        if previous == target:
            if pos < len(text) and text[pos] == "-":
                pos += 1
                target = number()
            else:
                target = number()
                frames.append(target)
                continue
        frames.append(previous + 1 if target > previous else previous - 1)
    return frames


def cell_size(entry, padding):
    w, h = entry.stored.size
    return w + 2 * padding, h + 2 * padding


def _overlaps(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def _contains(outer, inner):
    return (outer[0] <= inner[0] and outer[1] <= inner[1] and
            inner[0] + inner[2] <= outer[0] + outer[2] and inner[1] + inner[3] <= outer[1] + outer[3])


def _split(free, used):
    """The free rectangles left around a used one: each one it overlaps gives way
    to its up to four maximal parts outside it; parts inside others are dropped."""
    x, y, w, h = used
    out = []
    for f in free:
        if not _overlaps(f, used):
            out.append(f)
            continue
        fx, fy, fw, fh = f
        if x > fx:
            out.append((fx, fy, x - fx, fh))
        if x + w < fx + fw:
            out.append((x + w, fy, fx + fw - x - w, fh))
        if y > fy:
            out.append((fx, fy, fw, y - fy))
        if y + h < fy + fh:
            out.append((fx, y + h, fw, fy + fh - y - h))
    out.sort(key=lambda r: -r[2] * r[3])
    kept = []
    for r in out:
        if not any(_contains(k, r) for k in kept):
            kept.append(r)
    return kept


def rect_pack(entries, padding, width, height):
    """Places the entries (largest first) into the free rectangles, each where its
    bottom edge lies highest, then leftmost: the packing stays in the top-left
    corner, so a fitted texture ends close to its images. False when they do not
    fit."""
    free = [(BORDER, BORDER, width - 2 * BORDER, height - 2 * BORDER)]
    order = sorted(entries, key=lambda e: (-cell_size(e, padding)[1] * cell_size(e, padding)[0],
                                           -cell_size(e, padding)[1]))
    for entry in order:
        w, h = cell_size(entry, padding)
        best = None
        for fx, fy, fw, fh in free:
            if w <= fw and h <= fh and (best is None or (fy + h, fx) < best):
                best = (fy + h, fx)
        if best is None:
            return False
        x, y = best[1], best[0] - h
        entry.x, entry.y = x + padding, y + padding
        free = _split(free, (x, y, w, h))
    return True


def extent(entries, padding):
    """The fitted texture's size: the packed images' reach and the rim."""
    return (max(e.x + e.stored.width + padding for e in entries) + BORDER,
            max(e.y + e.stored.height + padding for e in entries) + BORDER)


def candidate_sizes(max_side):
    sides = []
    side = MIN_SIDE
    while side <= max_side:
        sides.append(side)
        side *= 2
    pairs = [(w, h) for w in sides for h in sides if h <= w <= 2 * h]
    return sorted(pairs, key=lambda p: (p[0] * p[1], p[0]))


def extruded(image, amount):
    """The image with its edge pixels repeated `amount` pixels outward."""
    if amount == 0:
        return image
    w, h = image.size
    out = Image.new("RGBA", (w + 2 * amount, h + 2 * amount))
    out.paste(image, (amount, amount))
    edges = [
        ((0, 0, w, 1), (w, amount), (amount, 0)),
        ((0, h - 1, w, h), (w, amount), (amount, h + amount)),
        ((0, 0, 1, h), (amount, h), (0, amount)),
        ((w - 1, 0, w, h), (amount, h), (w + amount, amount)),
        ((0, 0, 1, 1), (amount, amount), (0, 0)),
        ((w - 1, 0, w, 1), (amount, amount), (w + amount, 0)),
        ((0, h - 1, 1, h), (amount, amount), (0, h + amount)),
        ((w - 1, h - 1, w, h), (amount, amount), (w + amount, h + amount)),
    ]
    for box, size, at in edges:
        out.paste(image.crop(box).resize(size, Image.NEAREST), at)
    return out


def pack(images, padding=2, extrude=0, trim=False, max_side=MAX_SIDE, animations=(),
         background=(0, 0, 0, 0), pivot=(0, 0), fit=False, wrap=False):
    """Packs (name, PIL image[, trim[, pivot]]) items; image n of the atlas is the
    n-th item.
    The texture's sides are powers of two, or with fit the packed images' extent
    and the rim (the places stay those of the power-of-two packing): a texture
    the device stores without the empty rest of its square.
    The background may give transparent texels a colour (white for glyphs, so
    filtering at their edges does not darken them). The pivot is the point of
    every image (an item's own pivot first) that lands on a sprite's position:
    the offsets are counted from it (and may be negative). With wrap the one
    image is the whole texture, without padding or rim, so that a sprite whose
    texture repeats scrolls it seamlessly: its sides must be powers of two."""
    if not 0 <= padding <= MAX_PADDING:
        raise AtlasError(f"padding {padding} is outside 0..{MAX_PADDING}")
    if not 0 <= extrude <= padding:
        raise AtlasError(f"extrusion {extrude} must lie within the padding {padding}")
    if not MIN_SIDE <= max_side <= MAX_SIDE:
        raise AtlasError(f"maximum size {max_side} is outside {MIN_SIDE}..{MAX_SIDE}")
    if not images:
        raise AtlasError("an atlas needs at least one image")
    if len(images) > MAX_IMAGES:
        raise AtlasError(f"{len(images)} images are more than {MAX_IMAGES}")
    if len(animations) > MAX_ANIMATIONS:
        raise AtlasError(f"{len(animations)} animations are more than {MAX_ANIMATIONS}")
    entries = [Entry(item[0], item[1], item[2] if len(item) > 2 else trim) for item in images]
    for e, item in zip(entries, images):
        own = item[3] if len(item) > 3 and item[3] is not None else pivot
        e.offset_x -= own[0]
        e.offset_y -= own[1]
    names = [e.name for e in entries]
    parsed = [make_animation(a, names) for a in animations]
    seen = set()
    for a in parsed:
        if a.name in seen:
            raise AtlasError(f"animation name '{a.name}' is declared twice")
        seen.add(a.name)
    if wrap:
        return wrapped(entries, parsed)
    if len(background) != 4 or background[3] != 0:
        raise AtlasError("the background must be transparent")
    # The smallest power-of-two page that holds them; a fitted texture takes, of
    # the pages up to twice that area, the packing whose extent is smallest.
    best = None
    for width, height in candidate_sizes(max_side):
        if best and width * height > 2 * best[0][0] * best[0][1]:
            break
        if not rect_pack(entries, padding, width, height):
            continue
        places = [(e.x, e.y) for e in entries]
        size = extent(entries, padding) if fit else (width, height)
        if best is None or size[0] * size[1] < best[1][0] * best[1][1]:
            best = ((width, height), size, places)
        if not fit:
            break
    if best is None:
        raise AtlasError(f"{len(entries)} images do not fit in {max_side} x {max_side} pixels")
    for e, (x, y) in zip(entries, best[2]):
        e.x, e.y = x, y
    width, height = best[1]
    texture = Image.new("RGBA", (width, height), tuple(background))
    for e in entries:
        texture.paste(extruded(e.stored, extrude), (e.x - extrude, e.y - extrude))
    return Atlas(texture, entries, parsed)


def wrapped(entries, animations):
    if len(entries) != 1 or entries[0].trimmed:
        raise AtlasError("a wrapping atlas holds one untrimmed image")
    entry = entries[0]
    w, h = entry.stored.size
    if w & (w - 1) or h & (h - 1) or not MIN_SIDE <= min(w, h) or max(w, h) > MAX_SIDE:
        raise AtlasError(f"a wrapping image must have power-of-two sides, not {w} x {h}")
    entry.x = entry.y = 0
    return Atlas(entry.stored.copy(), entries, animations)


def fps_text(fps):
    return str(int(fps)) if float(fps).is_integer() else repr(float(fps))


def tai_document(atlas):
    """The ".tai" text of an atlas."""
    width, height = atlas.texture.size
    root = ET.Element("texture_atlas", version="1", width=str(width), height=str(height))
    for e in atlas.entries:
        attrs = {"name": e.name, "x": str(e.x), "y": str(e.y),
                 "width": str(e.width), "height": str(e.height)}
        if e.trimmed or e.offset_x or e.offset_y:  # trimmed, or placed by a pivot
            w, h = e.stored.size
            attrs.update(frame_width=str(w), frame_height=str(h),
                         offset_x=str(e.offset_x), offset_y=str(e.offset_y))
        ET.SubElement(root, "image", attrs)
    for a in atlas.animations:
        attrs = {"name": a.name, "fps": fps_text(a.fps), "frames_count": str(len(a.frames)),
                 "frames": encode_frames(a.frames)}
        if a.tags:
            attrs.update(tags_count=str(len(a.tags)), tags=" ".join(str(t) for t in a.tags))
        ET.SubElement(root, "animation", attrs)
    ET.indent(root)
    return '<?xml version="1.0" encoding="utf-8"?>\n' + ET.tostring(root, encoding="unicode") + "\n"


def write(atlas, base):
    """Writes base + ".png" and base + ".tai"."""
    atlas.texture.save(base + ".png", optimize=True)
    with open(base + ".tai", "w", encoding="utf-8", newline="\n") as f:
        f.write(tai_document(atlas))
