"""The characters the localised texts show, and the check that fonts hold them.

A text is read as the engine reads it: the cell is unescaped ("\\n", "\\t",
"\\\\"), mark-up ("^" with three digits, "^C", "^I") and placeholders ("%1",
"%LEVEL_NUMBER%") draw nothing, and units below 32 take no glyph.
"""

import csv
import fnmatch
import os
import re
import xml.etree.ElementTree as ET

from . import fonts

ESCAPES = {"n": "\n", "r": "\r", "t": "\t", "\\": "\\"}
NOT_DRAWN = re.compile(r"\^[0-9]{3}|\^C|\^I|%[0-9]|%[A-Z][A-Z0-9_]*%")
ASCII = [c for c in range(32, 127)]


class Text:
    def __init__(self, key, language, text):
        self.key, self.language, self.text = key, language, text


def unescape(text):
    out = []
    i = 0
    while i < len(text):
        if text[i] == "\\" and i + 1 < len(text) and text[i + 1] in ESCAPES:
            out.append(ESCAPES[text[i + 1]])
            i += 2
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def read_strings(path):
    """Every text of every language column of a "strings.csv" file."""
    with open(path, encoding="utf-8-sig", newline="") as f:
        rows = list(csv.reader(f, delimiter=";"))
    if not rows:
        return []
    languages = rows[0]
    for row in rows:
        if row and row[0] == "LANG_ID":
            languages = row
            break
    texts = []
    for row in rows:
        if not row or not row[0]:
            continue
        for column in range(1, len(row)):
            language = languages[column] if column < len(languages) else f"column {column}"
            texts.append(Text(row[0], language, row[column]))
    return texts


def shown_characters(text):
    """The code units a text draws glyphs for."""
    visible = NOT_DRAWN.sub("", unescape(text))
    return {ord(c) for c in visible if ord(c) >= 32}


def all_characters(texts):
    codes = set(ASCII)
    for t in texts:
        codes |= shown_characters(t.text)
    return codes


def shows(font, key):
    return any(fnmatch.fnmatchcase(key, pattern) for pattern in font.get("texts", ["*"]))


def character_name(code):
    char = chr(code)
    return f"'{char}' (U+{code:04X})" if char.isprintable() else f"U+{code:04X}"


def font_codes(base):
    """The codes of a baked font that are drawn from its own atlas, or a problem."""
    try:
        with open(base + ".fnt", "rb") as f:
            _, records = fonts.read_fnt(f.read())
        names = [i.get("name") for i in ET.parse(base + ".tai").getroot().iter("image")]
    except (OSError, ET.ParseError) as e:
        return None, f"cannot read '{base}': {e}"
    if not records:
        return None, f"'{base}.fnt' holds no glyph records"
    if sorted(names) != sorted(str(i) for i in range(len(records))):
        return None, f"'{base}.tai' does not name its images 0 to {len(records) - 1}"
    return {code for code, _, _ in records}, None


def check(declaration, texts, folder):
    """Problem lines: characters a font shows that it has no glyph for."""
    problems = []
    for font in declaration["fonts"]:
        name = font["name"]
        codes, problem = font_codes(os.path.join(folder, name))
        if problem:
            problems.append(f"font '{name}': {problem}")
            continue
        icons = {icon_code(c) for c in font.get("icons", {})}
        for t in texts:
            if not shows(font, t.key):
                continue
            for code in sorted(shown_characters(t.text)):
                if code in icons:
                    problems.append(f"font '{name}' shows an icon for {character_name(code)}"
                                    f" used by '{t.key}' ({t.language})")
                elif code not in codes:
                    problems.append(f"font '{name}' has no glyph for {character_name(code)}"
                                    f" used by '{t.key}' ({t.language})")
    return problems


def icon_code(key):
    """An icon's code point: a single character, or "U+XXXX"."""
    if isinstance(key, str) and len(key) == 1:
        return ord(key)
    if isinstance(key, str) and re.fullmatch(r"U\+[0-9A-Fa-f]{4}", key):
        return int(key[2:], 16)
    raise fonts.FontError(f"icon code {key!r} is neither one character nor U+XXXX")
