#!/usr/bin/python3
"""Host-side tests of tools/datacheck: the demo data pass with full coverage, each
row of the malformed-data table (malformed/cases.txt, shared with the game's
tests) is reported at its file and line, and the problems only the checker sees
(typos, unread duplicates and spellings) fail too."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
DATACHECK = os.path.join(ROOT, "tools", "datacheck")
DEMO = os.path.join(ROOT, "content", "data")
MALFORMED = os.path.join(HERE, "malformed")


def run(*args):
    return subprocess.run([sys.executable, DATACHECK, *args], capture_output=True, text=True)


def table():
    """(fixture, replaced file, line, text) of every row of the shared table."""
    rows = []
    with open(os.path.join(MALFORMED, "cases.txt"), encoding="utf-8") as source:
        for line in source:
            if not line.strip() or line.startswith("#"):
                continue
            columns = [c.strip() for c in line.split("|")]
            rows.append((columns[0], columns[1], columns[2], columns[3]))
    return rows


class DatacheckTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.TemporaryDirectory()
        self.data = os.path.join(self.work.name, "data")
        shutil.copytree(DEMO, self.data)

    def tearDown(self):
        self.work.cleanup()

    def replace(self, name, text):
        with open(os.path.join(self.data, name), "w", encoding="utf-8") as out:
            out.write(text)

    def edit(self, name, old, new):
        with open(os.path.join(self.data, name), encoding="utf-8") as source:
            text = source.read()
        self.assertIn(old, text)
        self.replace(name, text.replace(old, new, 1))

    def assertReports(self, *parts):
        result = run(self.data)
        self.assertEqual(result.returncode, 1, result.stderr)
        for part in parts:
            self.assertIn(part, result.stderr)
        return result.stderr

    def test_the_demo_data_pass_and_use_the_whole_table(self):
        result = run("--coverage", DEMO)
        self.assertEqual((result.returncode, result.stderr, result.stdout), (0, "", ""))

    def test_every_row_of_the_shared_table_is_reported_at_its_line(self):
        rows = table()
        self.assertGreater(len(rows), 10)
        for fixture, replaced, line, says in rows:
            with self.subTest(fixture=fixture, says=says):
                shutil.rmtree(self.data)
                shutil.copytree(DEMO, self.data)
                shutil.copy(os.path.join(MALFORMED, fixture), os.path.join(self.data, replaced))
                result = run(self.data)
                self.assertEqual(result.returncode, 1)
                found = [l for l in result.stderr.splitlines()
                         if l.startswith(f"{replaced}:{line}: ") and says in l]
                self.assertTrue(found, result.stderr)

    def test_typos_in_elements_and_attributes_fail(self):
        self.edit("buildings.xml", 'canbecrashed="true"', 'canbecrahsed="true"')
        self.edit("settings.xml", "<orvu_area ", "<orvu_aera ")
        self.assertReports("buildings.xml:3: <building> attribute 'canbecrahsed' is not read",
                           "<orvu_aera> in <ui> is not read")

    def test_what_a_reader_never_reaches_fails(self):
        self.edit("obstacles.xml", 'shift="-1 0" internalshift="0.7 0.5"',
                  'shift="-1 0" shiftx="4" internalshift="0.7 0.5"')
        self.edit("settings.xml", '<time drop_autotake_timeout="6"/>',
                  '<time drop_autotake_timeout="6"/><time/>')
        self.edit("decorations.xml", '<ui central="0 -30"/>', '<ui central="0 -30"/><ui/>')
        self.edit("exchangers.xml", '<actionpoint shift="0 1" internalshift="0.5 0.2" '
                  'direction="0 -1" animationname="kirka_up" priority="1"/>',
                  '<actionpoint subtype="5" shift="0 1"/>')
        self.edit("obstacles.xml", '<actionpoint subtype="1" shift="1 0"',
                  '<actionpoint subtype="01" shift="1 0"')
        self.assertReports("subtype: '01' names no subtype","attribute 'shiftx' is not read beside 'shift'",
                           "settings.xml:6: <time> in <settings>: only the first is read",
                           "decorations.xml:4: <ui> in <decoration>: only the first is read",
                           "subtype 5 of 2 subtypes: the point is never read")

    def test_points_no_worker_is_sent_to_fail(self):
        green = ('<actionpoint shift="0 1" internalshift="0.5 0.25" direction="0 -1" '
                 'animationname="kirka_up" priority="1"/>')
        chest = ('<actionpoint shift="0 1" internalshift="0.5 0.2" direction="0 -1" '
                 'animationname="kirka_up" priority="1"/>')
        rows = [  # file, point, its new text, what is said
            ("obstacles.xml", green, green.replace('"1"', '"0"'), "priority 0"),
            ("obstacles.xml", green, green.replace('"1"', '"0x0"'), "priority 0x0"),
            ("exchangers.xml", chest, chest.replace(' priority="1"', ""), "priority 0"),
        ]
        for name, old, new, says in rows:
            with self.subTest(file=name, point=new):
                shutil.rmtree(self.data)
                shutil.copytree(DEMO, self.data)
                with open(os.path.join(self.data, name), encoding="utf-8") as source:
                    text = source.read()
                line = text[:text.index(old)].count("\n") + 1
                self.edit(name, old, new)
                stderr = self.assertReports(
                    f"{name}:{line}: {says}: no worker is ever sent to the point")
                self.assertEqual(len(stderr.splitlines()), 1, stderr)

    def test_names_repeated_grades_and_seventh_drops_fail(self):
        self.edit("decorations.xml", '<decoration name="reeds"', '<decoration name="pier"')
        self.edit("buildings.xml", '<gameplay grade="2">', '<gameplay grade="1">')
        self.assertReports("'pier' repeats row", "grade 1 repeats line")

    def test_production_types_with_another_count_of_frame_records_fail(self):
        with open(os.path.join(DEMO, "buildings.xml"), encoding="utf-8") as source:
            demo = source.read()
        for name in ("oil_grove", "arable"):
            with self.subTest(name=name):
                start = demo.index(f'<building name="{name}"')
                line = demo.count("\n", 0, start) + 1
                record = demo.index('<destroyed value="4"', start)
                end = demo.index("\n", record) + 1
                self.replace("buildings.xml", demo[:record] + demo[end:])
                stderr = self.assertReports(f"buildings.xml:{line}: 12 frame records: "
                                            f"the '{name}' class's tables have 13 rows")
                self.assertEqual(len(stderr.splitlines()), 1, stderr)

    def test_a_missing_file_and_a_file_that_does_not_parse(self):
        os.remove(os.path.join(self.data, "exchangers.xml"))
        self.replace("obstacles.xml", "<obstacle name='x'>\n<subtype>\n</obstacle>\n")
        self.assertReports("exchangers.xml: the file is missing",
                           "obstacles.xml:3: XML error: mismatched tag")

    def test_coverage_lists_what_the_data_never_use(self):
        self.edit("settings.xml", ' after_run_with_trolley="0.75"', "")
        result = run("--coverage", self.data)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr.strip(), "settings.xml: settings/unit/idle/stay_timer"
                         "@after_run_with_trolley is never used")

    def test_usage(self):
        self.assertEqual(run().returncode, 2)
        self.assertEqual(run("a", "b").returncode, 2)


if __name__ == "__main__":
    unittest.main()
