#!/usr/bin/python3
"""The quarry's, the bakery's and the market's content as the content build made
it: a frame for every frame record of their rows and for every frame their
classes show, none a stand-in; every animation the classes play (the names their
sources give) in the mason's, the baker's and the trader's atlases and, with the
same rate and length, in their shadow atlases; the crane's idle, lift and return
by grade, its lift as long as the timing table says; no tag on a last frame; the
sounds and texts; the round and order lengths of the data; and the production
level with its quarry, bakery, market on water, free places, flood and tasks.

usage: production3_content_test.py <content staging folder> <content source folder> <source root>
"""

import os
import re
import sys
import unittest
import xml.etree.ElementTree as ET

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.realpath(__file__)))
import construction_content_test as construction  # noqa: E402
from production_content import DIRS, ROOT, SOURCE, STAGING, animations  # noqa: E402, F401
import production_content as production  # noqa: E402
# Each unit: its class source, the shared names its table gives there, its atlases.
UNITS = {
    "mason": ("src/orvu/objects/LevelQuarry.cpp", ["units/mason1", "units/mason2"]),
    "baker": ("src/orvu/objects/LevelBakery.cpp", ["units/baker1", "units/baker2"]),
    "trader": ("src/orvu/objects/LevelMarket.cpp", ["units/trader1", "units/trader2"]),
}
# The shared states' names the trader borrows from the gardener's table.
TRADER_SHARED = {"thanks", "final"}
NAME = re.compile(r'"((?:walk|idle|head|look|ask|thanks|final|kirka|start|take|trade)'
                  r'[a-z0-9_]*)"')
CRANE = ["buildings/quarry_crane%d" % n for n in range(1, 5)]
CRANE_SHADOW = ["buildings/quarry_crane_shadow%d" % n for n in range(1, 5)]
LIFTS = [2.0, 2.0, 2.4, 2.4]
# Frames the classes show of atlases of their own.
SHOWN = {
    "buildings/objects4": [29, 30, 31, 32, 33],
    "buildings/objects2": [69, 70, 71, 72, 77, 78, 79, 80],
    "buildings/objects1": [23, 24, 30, 31, 37, 38, 44, 45],
    "buildings/quarry_crane": [0, 1, 2, 3, 4, 5, 296, 339, 474, 522],
    "buildings/quarry_crane_shadow": [0, 1, 2, 3, 4, 5, 117, 132, 200, 224],
}
RECORDS = {"quarry": 13, "bakery": 13, "market": 14}
SOUNDS = ["quarry_crane", "worker_kirka", "trader_trade", "trader_hey1", "trader_hey2",
          "worker_thanks", "worker_ask_help"]
TEXTS = ["tooltip_quarry", "tooltip_bakery", "tooltip_market"] + \
        ["tooltip_bakery_produce%d" % n for n in range(1, 4)] + \
        ["tooltip_market_produce%d" % n for n in range(1, 7)]
ROUNDS = {"quarry": [[10], [9], [8], [7]],
          "bakery": [[6, 8, 10], [5, 7, 9], [4, 6, 8], [4, 5, 7]],
          "market": [[5] * 6, [5] * 6, [4] * 6, [4] * 6]}
WORKERS = {"bakery": [1, 2, 2]}


def played(path):
    return production.played([path], NAME)


def frames_of(atlases):
    out = []
    for name in atlases:
        out += construction.atlas(name)[0]
    return out


def rows():
    text = open(os.path.join(SOURCE, "data", "buildings.xml"), encoding="utf-8").read()
    root = ET.fromstring("<rows>" + text + "</rows>")
    return {row.get("name"): row for row in root.iter("building") if row.get("name") in RECORDS}


class ProductionContent(unittest.TestCase):
    def test_every_frame_record_and_shown_frame_is_drawn(self):
        for name, row in rows().items():
            records = [f for f in row.iter() if f.get("spriteframeindex") is not None]
            self.assertEqual(len(records), RECORDS[name], name)
            for key, field in (("sprite", "spriteframeindex"), ("shadow", "shadowframeindex"),
                               ("ground", "groundframeindex")):
                frames, _ = construction.atlas(row.get(key)[:-len(".tai")])
                for record in records:
                    label, image = frames[int(record.get(field))]
                    self.assertFalse(label.startswith("reserved"), "%s %s %s" % (name, key, label))
                    self.assertIsNotNone(image.getbbox(), "%s %s %s" % (name, key, label))
        for name, numbers in SHOWN.items():
            if name.endswith("crane") or name.endswith("shadow"):
                frames = frames_of([name + str(n) for n in range(1, 5)])
            else:
                frames = construction.atlas(name)[0]
            for n in numbers:
                self.assertLess(n, len(frames), "%s has no frame %d" % (name, n))
                label, image = frames[n]
                self.assertFalse(label.startswith("reserved"), "%s frame %d" % (name, n))
                self.assertIsNotNone(image.getbbox(), "%s frame %d is empty" % (name, n))
        self.assertGreaterEqual(len(frames_of(CRANE)), 523)

    def test_every_played_animation_is_there_with_its_shadows(self):
        for unit, (source, atlases) in UNITS.items():
            names = played(source) - {unit}  # the unit's own type name
            if unit == "trader":
                names |= TRADER_SHARED
            self.assertTrue(names, unit)
            found = animations(atlases)
            shadow = animations([a + "_shadow" for a in atlases])
            for name in sorted(names):
                if name.startswith(("idle0", "action", "return")):
                    continue
                self.assertIn(name, found, "%s: %s" % (unit, name))
                self.assertIn(name, shadow, "%s shadow: %s" % (unit, name))
                for key in ("fps", "frames_count"):
                    self.assertEqual(found[name].get(key), shadow[name].get(key),
                                     "%s %s %s" % (unit, name, key))
                self.assertGreater(float(found[name].get("fps")), 0, name)

    def test_the_crane_lifts_as_long_as_the_table(self):
        crane, shadow = animations(CRANE), animations(CRANE_SHADOW)
        for grade, seconds in enumerate(LIFTS):
            for kind in ("idle", "action", "return"):
                name = "%s%d" % (kind, grade)
                for found in (crane, shadow):
                    self.assertIn(name, found, name)
                    length = int(found[name].get("frames_count")) / float(found[name].get("fps"))
                    self.assertAlmostEqual(length, seconds if kind != "idle" else 2.0, 4, name)

    def test_no_tag_on_a_last_frame(self):
        for _, (_, atlases) in UNITS.items():
            for name, a in animations(atlases).items():
                for tag in a.get("tags", "").split():
                    self.assertLess(int(tag), int(a.get("frames_count")) - 1, name)
        self.assertTrue(animations(UNITS["mason"][1])["kirka"].get("tags"))

    def test_sounds_and_texts(self):
        for name in SOUNDS:
            path = os.path.join(STAGING, "sounds", "sound", name + ".ogg")
            self.assertTrue(os.path.getsize(path) > 0, path)
        construction.check_texts(self, TEXTS)

    def test_rounds_and_orders_last_the_timing_table(self):
        for name, row in rows().items():
            for gameplay in row.iter("gameplay"):
                grade = int(gameplay.get("grade"))
                drops = gameplay.findall("drop")
                self.assertEqual([float(d.get("time")) for d in drops], ROUNDS[name][grade - 1],
                                 "%s grade %d" % (name, grade))
                if name in WORKERS:
                    self.assertEqual([int(d.get("units")) for d in drops], WORKERS[name])
            points = row.findall("actionpoint")
            if name in ("bakery", "market"):
                self.assertEqual(len(points), 6, name)


    def test_the_production_level(self):
        root = ET.parse(os.path.join(STAGING, "data", "levels", "lvl03.xml")).getroot()
        types = [c.get("type") for c in root.iter("construction")]
        for name in ("quarry", "bakery", "market"):
            self.assertIn(name, types)
        self.assertEqual([m.get("onwater") for m in root.iter("construction")
                          if m.get("type") == "market"], ["true"])
        self.assertGreaterEqual(len(list(root.iter("construction_place"))), 3)
        self.assertEqual(sorted(r.get("type") for r in root.find("tasks")), ["food", "oil", "rocks"])
        self.assertEqual(root.find("settings").get("problem"), "1")  # the flood
        construction.check_texts(self, ["lvl04_name", "lvl03_task01", "lvl03_task02",
                                        "lvl03_task03"])

if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
