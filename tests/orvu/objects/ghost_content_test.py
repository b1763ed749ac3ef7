#!/usr/bin/python3
"""The content of the ghosts, their spawn places, the statue and the soldiers as
the content build made it: every animation the classes choose (the names their
sources give, one per facing) in the atlases of their sprites, the attack tags
the strikes hang on (never on a last frame), the statue's lightning frames and
its four grades, the sounds they play, their texts in every column, the tuning
they read, and a limit on every spawn place of our levels.

usage: ghost_content_test.py <content staging folder> <content source folder> <source root>
"""

import os
import re
import sys
import unittest
import xml.etree.ElementTree as ET

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.realpath(__file__)))
import construction_content_test as construction  # noqa: E402

STAGING = sys.argv[1] if len(sys.argv) > 1 else ""
SOURCE = sys.argv[2] if len(sys.argv) > 2 else ""
ROOT = sys.argv[3] if len(sys.argv) > 3 else ""
DIRS = ["up", "right", "left", "down"]
GHOST_KINDS = ["", "_purple", "_red"]
SOLDIER = ["units/soldier1", "units/soldier2"]
SOLDIER_SHADOW = ["units/soldier1_shadow", "units/soldier2_shadow"]
SOUNDS = ["ghost_kick", "ghost_kick2", "ghost_damage", "baton_flash", "orvu_flash"]
TEXTS = ["tooltip_orvu", "tooltip_orvu_build", "tooltip_orvu_upgrade", "tooltip_orvu_repair",
         "lvl05_name", "lvl04_task01", "lvl04_task02", "lvl04_task03"]
FLASH_FRAMES = [169, 170, 171]
STATUE_FRAMES = 9  # the site, grades 1-4 and their ruins
SPAWN_LIMITS = ("spawn_ghost_limit", "ghosts_on_level_limit")


def played(path, prefixes):
    """The animation names of a class's source: a quoted prefix ending in "_" is
    one name per facing, a whole name is itself."""
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        text = f.read()
    names = set()
    for name in re.findall(r'"((?:%s)[a-z_]*)"' % "|".join(prefixes), text):
        names.update([name + d for d in DIRS] if name.endswith("_") else [name])
    return names


def animations(atlases):
    found = {}
    for name in atlases:
        root = ET.parse(os.path.join(STAGING, "data", name + ".tai")).getroot()
        for a in root.iter("animation"):
            assert a.get("name") not in found, "%s is twice in %s" % (a.get("name"), atlases)
            found[a.get("name")] = a
    return found


class GhostContent(unittest.TestCase):
    def test_every_ghost_animation_in_every_kind(self):
        names = played("src/orvu/objects/LevelGhost.cpp", ["fly_", "atack_", "death_"])
        self.assertEqual(len(names), 12, names)
        for kind in GHOST_KINDS:
            atlases = ["units/ghost%d%s" % (i, kind) for i in range(1, 5)]
            found = animations(atlases)
            for name in sorted(names):
                self.assertIn(name, found, "%s in %s" % (name, atlases))
                self.assertGreater(float(found[name].get("fps")), 0, name)
                frames = int(found[name].get("frames_count"))
                tags = [int(t) for t in found[name].get("tags", "").split()]
                if name.startswith("atack_"):
                    # A tag fires as the animation moves past it: the last never does.
                    self.assertTrue(tags, name)
                    self.assertTrue(all(t < frames - 1 for t in tags), name)
            for atlas in atlases:
                frames, _ = construction.atlas(atlas)
                for n, (_, image) in enumerate(frames):
                    self.assertIsNotNone(image.getbbox(), "%s frame %d is empty" % (atlas, n))

    def test_every_soldier_animation_with_its_shadow(self):
        names = played("src/orvu/objects/LevelSoldier.cpp",
                       ["idle_", "run_", "walk_with_bomb_", "victory"])
        self.assertTrue({"idle_up", "run_left", "walk_with_bomb_down", "victory"} <= names, names)
        unit, shadow = animations(SOLDIER), animations(SOLDIER_SHADOW)
        for name in sorted(names):
            self.assertIn(name, unit, name)
            self.assertIn(name, shadow, name)
            for key in ("fps", "frames_count"):
                self.assertEqual(unit[name].get(key), shadow[name].get(key), "%s %s" % (name, key))

    def test_the_statues_lightning_and_grades(self):
        frames, _ = construction.atlas("spring/orvu")
        self.assertGreaterEqual(len(frames), max(FLASH_FRAMES) + 1)
        for n in FLASH_FRAMES:
            self.assertIsNotNone(frames[n][1].getbbox(), "lightning frame %d is empty" % n)
        for name in ("buildings/orvu_statue", "buildings/orvu_statue_shadow",
                     "buildings/orvu_statue_ground"):
            frames, _ = construction.atlas(name)
            self.assertEqual(len(frames), STATUE_FRAMES, name)
        with open(os.path.join(SOURCE, "data", "buildings.xml"), encoding="utf-8") as f:
            text = f.read()
        rows = ET.fromstring("<rows>" + text + "</rows>")
        row = next(r for r in rows.iter("building") if r.get("name") == "orvu")
        self.assertEqual(sorted(int(g.get("grade")) for g in row.iter("gameplay")), [1, 2, 3, 4])
        used = [int(g.get("spriteframeindex")) for g in row.iter() if g.get("spriteframeindex")]
        self.assertLess(max(used), STATUE_FRAMES)

    def test_sounds_texts_and_tuning(self):
        for name in SOUNDS:
            path = os.path.join(STAGING, "sounds", "sound", name + ".ogg")
            self.assertTrue(os.path.getsize(path) > 0, path)
        construction.check_texts(self, TEXTS)
        root = ET.parse(os.path.join(SOURCE, "data", "settings.xml")).getroot()
        ghosts = root.find("ghosts")
        self.assertIsNotNone(ghosts.get("user_kick_power"))
        for kind in ("normal", "purple", "red"):
            record = ghosts.find(kind)
            for key in ("fly_speed", "lives", "mana", "power", "bound_radius", "scaling"):
                self.assertIsNotNone(record.get(key), "%s %s" % (kind, key))
            # A click radius in level pixels: a ghost must be hittable.
            self.assertGreaterEqual(float(record.get("bound_radius")), 10, kind)
        protection = root.find(".//orvu_ghosts_protection")
        for name in ("normal", "grade1", "grade2", "grade3"):
            record = protection.find(name)
            for key in ("reload_time", "area", "power"):
                self.assertIsNotNone(record.get(key), "%s %s" % (name, key))
        area = root.find(".//orvu_area")
        for key in ("time_out", "appear_time", "disappear_time"):
            self.assertIsNotNone(area.get(key), key)

    def test_every_spawn_place_of_our_levels_has_a_limit(self):
        folder = os.path.join(STAGING, "data", "levels")
        seen = 0
        for name in sorted(os.listdir(folder)):
            if not name.endswith(".xml"):
                continue
            for place in ET.parse(os.path.join(folder, name)).getroot().iter("ghostspawnplace"):
                seen += 1
                limits = [int(place.get(k, "0")) for k in SPAWN_LIMITS]
                self.assertTrue(any(v > 0 for v in limits), "%s: %s" % (name, place.attrib))
        self.assertGreater(seen, 0, "no level has a spawn place")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
