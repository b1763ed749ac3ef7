"""The texts every level map needs, in every column of the strings table: the
level's title under the number the player sees ("lvl01_name" for lvl00) and a
line per task under the level's name ("lvl00_task01" for its first task)."""

import csv
import os
import re
import sys
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
LEVELS = os.path.join(ROOT, "content", "levels")
STRINGS = os.path.join(ROOT, "content", "localization", "localized", "strings.csv")
sys.dont_write_bytecode = True


def strings():
    with open(STRINGS, encoding="utf-8", newline="") as f:
        rows = list(csv.reader(f, delimiter=";"))
    columns = rows[0][1:]
    return columns, {row[0]: row[1:] for row in rows[1:] if row}


def header(path):
    """The map's header lines as (key, value), up to its grid."""
    out = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.strip() == "map:":
                break
            if line.startswith("#") or ":" not in line:
                continue
            key, value = line.split(":", 1)
            out.append((key.strip(), value.strip()))
    return out


def maps():
    found = []
    for name in sorted(os.listdir(LEVELS)):
        m = re.fullmatch(r"lvl(\d\d)\.map", name)
        if m:
            found.append((int(m.group(1)), os.path.join(LEVELS, name)))
    return found


class CampaignTextsTest(unittest.TestCase):
    def test_every_level_has_its_title_and_task_lines_in_every_column(self):
        columns, table = strings()
        self.assertTrue(maps())
        for index, path in maps():
            lines = header(path)
            name = dict(lines).get("name", "")
            tasks = [v for k, v in lines if k == "task"]
            keys = ["lvl%02d_name" % (index + 1)]
            keys += ["%s_task%02d" % (name, n + 1) for n in range(len(tasks))]
            for key in keys:
                with self.subTest(level=os.path.basename(path), key=key):
                    self.assertIn(key, table)
                    for column, text in zip(columns, table[key]):
                        self.assertTrue(text.strip(), "%s is empty in %s" % (key, column))

    def test_titles_and_levels_pair_one_to_one(self):
        # A title one number off would show the next level's name on this one.
        _, table = strings()
        numbers = {index + 1 for index, _ in maps()}
        titles = {int(m.group(1)) for m in (re.fullmatch(r"lvl(\d\d)_name", k) for k in table) if m}
        self.assertEqual(sorted(titles - numbers), [], "titles without a level")


if __name__ == "__main__":
    unittest.main()
