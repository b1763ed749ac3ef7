"""The storm isles' main levels (lvl30 to lvl38) as the campaign plan gives them:
the play and gold times of the plan's chapter table, a background declared in the
art table (and the flood's water layer where the map floods cells), the start-up
dialog's lines in every column, and the "level_start" pointer on one object of
the map."""

import csv
import json
import os
import re
import sys
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
LEVELS = os.path.join(ROOT, "content", "levels")
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(ROOT, "tools"))
from artkit import levelmap  # noqa: E402

STORM = range(30, 39)


def plan_times():
    """{index: (play seconds, gold share)} from the plan's storm isles table."""
    with open(os.path.join(LEVELS, "plan.md"), encoding="utf-8") as f:
        text = f.read()
    chapter = text[text.index("## Chapter 4"):]
    chapter = chapter[:chapter.index("\n## ", 1)]
    times = {}
    for m in re.finditer(r"\| lvl(\d\d) \|[^\n]*\| (\d+) s / ([0-9.]+) \|", chapter):
        times[int(m.group(1))] = (int(m.group(2)), float(m.group(3)))
    return times


def strings():
    path = os.path.join(ROOT, "content", "localization", "localized", "strings.csv")
    with open(path, encoding="utf-8", newline="") as f:
        rows = list(csv.reader(f, delimiter=";"))
    return {row[0]: row[1:] for row in rows[1:] if row}


def declared_outputs():
    with open(os.path.join(ROOT, "content", "art", "art.json"), encoding="utf-8") as f:
        return {entry.get("output") for entry in json.load(f)["atlases"]}


def read(index):
    path = os.path.join(LEVELS, "lvl%02d.map" % index)
    return levelmap.read(path, os.path.join(ROOT, "content", "data"))


class StormLevelsTest(unittest.TestCase):
    def test_play_and_gold_times_are_the_plans(self):
        times = plan_times()
        self.assertEqual(sorted(times), list(range(30, 40)))
        for index in STORM:
            with self.subTest(level=index):
                header = read(index).header
                self.assertEqual(int(header["playtime"][0]), times[index][0])
                self.assertAlmostEqual(float(header["goldtime"][0]), times[index][1])

    def test_backgrounds_and_floods_are_declared(self):
        outputs = declared_outputs()
        for index in STORM:
            with self.subTest(level=index):
                self.assertIn("levels/lvl%02d_background" % index, outputs)
                flooded = any(read(index).flood)
                self.assertEqual("levels/lvl%02d_flood" % index in outputs, flooded)

    def test_start_dialog_lines_exist_in_every_column(self):
        table = strings()
        for index in STORM:
            with self.subTest(level=index):
                dialog = read(index).header["dialog"][0]
                lines = [k for k in table if re.fullmatch(re.escape(dialog) + r"\d\d_[a-z_]+", k)]
                self.assertGreaterEqual(len(lines), 2)
                for key in lines:
                    self.assertTrue(all(text.strip() for text in table[key]), key)

    def test_level_start_points_at_one_object_without_locks(self):
        for index in STORM:
            with self.subTest(level=index):
                situations = [v for v, _ in read(index).header.get("situation", [])]
                start = [s for s in situations if s.startswith("level_start |")]
                self.assertEqual(len(start), 1)
                self.assertIn("show_tutorial_object", start[0])
                self.assertFalse([s for s in situations if "lock" in s])


if __name__ == "__main__":
    unittest.main()
