#!/usr/bin/python3
"""Writes the game data benchmark's large copy of the demo data.

  make_bench_data.py DEMO_FOLDER OUTPUT_FOLDER [BYTES]

The rows of "buildings.xml", "decorations.xml", "exchangers.xml" and
"obstacles.xml" are repeated under new names after the originals until the six
files hold about BYTES (1 MB); "resources.xml" and "settings.xml" are copied.
"""

import os
import re
import sys

ROWS = {"buildings.xml": "building", "decorations.xml": "decoration",
        "exchangers.xml": "exchanger", "obstacles.xml": "obstacle"}
COPIED = ("resources.xml", "settings.xml")


def rows_of(text, tag):
    return re.findall(rf"<{tag}\b[^>]*/>\n|<{tag}\b[^>]*[^/]>.*?</{tag}>\n", text, re.S)


def main():
    if len(sys.argv) not in (3, 4):
        print("usage: make_bench_data.py DEMO_FOLDER OUTPUT_FOLDER [BYTES]", file=sys.stderr)
        return 2
    demo, out = sys.argv[1], sys.argv[2]
    target = int(sys.argv[3]) if len(sys.argv) == 4 else 1 << 20
    os.makedirs(out, exist_ok=True)
    texts = {}
    for name in list(ROWS) + list(COPIED):
        with open(os.path.join(demo, name), encoding="utf-8") as source:
            texts[name] = source.read()
    total = sum(len(t.encode("utf-8")) for t in texts.values())
    grown = dict(texts)
    copy = 0
    while total < target:
        copy += 1
        for name, tag in ROWS.items():
            for row in rows_of(texts[name], tag):
                renamed = re.sub(r'name="([^"]*)"', lambda m: f'name="{m.group(1)[:24]}_{copy}"',
                                 row, count=1)
                grown[name] += renamed
                total += len(renamed.encode("utf-8"))
    for name, text in grown.items():
        with open(os.path.join(out, name), "w", encoding="utf-8") as target_file:
            target_file.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
