"""The storm isles' alternative voyages (lvl70 to lvl79) as the campaign plan gives
them: each on the main map forty before it with objects and tasks of its own, at
the shortest gold share; the two that plan on boosters find them in chests, the
others hold none; the hidden end point's staff starts half charged."""

import os
import sys
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
LEVELS = os.path.join(ROOT, "content", "levels")
DATA = os.path.join(ROOT, "content", "data")
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(ROOT, "tools"))
from artkit import levelmap  # noqa: E402

ALTERNATIVES = range(70, 80)
SHORTEST_GOLD = 0.35
# The boosters' drops (resources.xml kinds 7-11).
BOOSTERS = ("swift_sandals", "fertility_cup", "trade_scales", "plenty_horn", "ghost_shield")
# 36(A) and 38(A): left out of the achievements' count of levels won without them.
WITH_BOOSTERS = (75, 77)


def read(index):
    return levelmap.read(os.path.join(LEVELS, "lvl%02d.map" % index), DATA)


def placed(level):
    """The (element, type, column, row) of every object the map draws."""
    return {level.legend[char][:2] + (column, row) for char, column, row, _, _ in level.objects}


def tasks(level):
    return [text for text, _ in level.header.get("task", [])]


def booster_drops(level):
    """(letter, booster) of every legend drop of a booster the map uses."""
    used = {char for char, _, _, _, _ in level.objects}
    return [(char, name[len("drop_"):]) for char in sorted(used)
            for name, _ in level.attributes.get(char, [])
            if name.startswith("drop_") and name[len("drop_"):] in BOOSTERS]


class StormAlternativesTest(unittest.TestCase):
    def test_each_has_its_own_objects_and_tasks_at_the_shortest_gold_share(self):
        for index in ALTERNATIVES:
            with self.subTest(level=index):
                level, main = read(index), read(index - 40)
                self.assertEqual(level.header["main"][0], "lvl%02d" % (index - 40))
                self.assertAlmostEqual(float(level.header["goldtime"][0]), SHORTEST_GOLD)
                self.assertEqual(len(tasks(level)), 3)
                self.assertNotEqual(sorted(tasks(level)), sorted(tasks(main)))
                mine, its = placed(level), placed(main)
                # Most of what stands on the map stands elsewhere than on the main's.
                self.assertLess(len(mine & its), len(mine) / 2, sorted(mine & its))
                self.assertTrue(level.workers)

    def test_only_the_booster_voyages_hold_boosters_and_those_in_chests(self):
        for index in ALTERNATIVES:
            with self.subTest(level=index):
                level = read(index)
                drops = booster_drops(level)
                stock = [w.split("=")[0] for w in level.header.get("resources", ("",))[0].split()]
                self.assertFalse(set(stock) & set(BOOSTERS), "a booster in the stock never "
                                 "reaches a booster slot")
                if index in WITH_BOOSTERS:
                    self.assertGreaterEqual(len({b for _, b in drops}), 2, drops)
                    for char, _ in drops:
                        self.assertEqual(level.legend[char][:2], ("exchanger", "chest"))
                    self.assertIn("quest chests %d" % len(drops), tasks(level))
                else:
                    self.assertEqual(drops, [])

    def test_the_hidden_end_points_staff_starts_half_charged(self):
        level = read(79)
        staff = [char for char, _, _, _, _ in level.objects
                 if level.legend[char][:2] == levelmap.STAFF]
        self.assertEqual(len(staff), 1)
        self.assertIn(("charge", str(levelmap.STAFF_FULL_CHARGE // 2)),
                      level.attributes[staff[0]])
        main = read(39)
        self.assertFalse(any(name == "charge" for char, _, _, _, _ in main.objects
                             for name, _ in main.attributes.get(char, [])))


if __name__ == "__main__":
    unittest.main()
