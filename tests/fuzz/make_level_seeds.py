#!/usr/bin/python3
"""Writes the generic level's fuzz seeds: the text-map fixture levels of the
level tests (tests/kavrion/game/LevelTestSupport.h draws them the same way) and
the malformed rows of their table.

make_level_seeds.py OUT
"""
import os
import sys

COLUMNS, ROWS = 103, 123
EVERY_ELEMENT = (
    "<background image='levels/back' position_x='3' position_y='-4'/>"
    "<water mask='levels/mask' position_x='10' position_y='20' width='300' height='200'"
    " scaling='1.5' opacity='0.75' speed='12'/>")


def level_from_map(rows, extra="", more_objects="", more_units="", size="1366' pix_height='768"):
    navigation = ["1"] * (COLUMNS * ROWS)
    roads = ["0"] * (COLUMNS * ROWS)
    objects, units = "", ""
    for r, line in enumerate(rows):
        for c, ch in enumerate(line):
            i = r * COLUMNS + c
            navigation[i] = "1" if ch == "#" else (ch if "2" <= ch <= "9" else "0")
            if ch == "=":
                roads[i] = "1"
            at = " x='%d' y='%d'" % (c, r)
            if ch == "o":
                objects += "<test" + at + "/>"
            if ch == "u":
                units += "<unit" + at + "/>"
    return ("<level pix_width='" + size + "'>"
            "<camera original_position_x='0.5' original_position_y='0.5'/>"
            "<roads type='levels/roads'>" + "".join(roads) + "</roads><navigation>" +
            "".join(navigation) + "</navigation><objects>" + objects + more_objects +
            "</objects><units>" + units + more_units + "</units>" + extra + "</level>")


SEEDS = {
    "scenario.xml": level_from_map(["......", ".o..o.", "......", "u....u"]),
    "every_element.xml": level_from_map(["..=o.", "u.==3", "..=.u", "#o..."], EVERY_ELEMENT),
    "fifth_background.xml": level_from_map(["."], "<background image='levels/back'/>" * 5),
    "outside.xml": level_from_map(["."], "", "<test x='500' y='-3'/><test x='102' y='122'/>",
                                  "<unit x='-1' y='200'/>"),
    "huge.xml": "<level pix_width='100000' pix_height='768'/>",
}


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    os.makedirs(sys.argv[1], exist_ok=True)
    for name, text in SEEDS.items():
        with open(os.path.join(sys.argv[1], name), "w", encoding="ascii") as out:
            out.write(text)


if __name__ == "__main__":
    main()
