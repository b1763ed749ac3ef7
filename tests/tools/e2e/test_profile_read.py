import os
import struct
import sys
import unittest
import zlib

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(ROOT, "tools", "e2e"))
import kavrion_e2e as e2e  # noqa: E402
import profile_read  # noqa: E402


def sealed(body):
    """The body with its CRC-32 appended."""
    return body + struct.pack("<I", zlib.crc32(body))


def hand_made():
    """A 410-byte profile laid out field by field, every field telling."""
    body = bytearray(406)
    body[0:10] = "Mira".encode("utf-16-le") + b"\0\0"
    body[24:26] = struct.pack("<H", 65535)       # music 1
    body[26:28] = struct.pack("<H", 32767)       # sound about 0.5
    body[28] = 0b10                              # game cursor, not windowed
    body[29] = 3                                 # current level
    body[30] = 5                                 # level 0 gold
    body[31] = 2                                 # level 1 completed
    body[33] = 1                                 # level 3 open
    body[70] = 1                                 # level 40 open
    body[110:114] = struct.pack("<I", 1 << 0 | 1 << 23)
    body[114:118] = struct.pack("<I", 1 << 5)
    rows = [0] * 54
    rows[0], rows[1], rows[2], rows[53] = 1, 30000, 1500, 7
    body[118:334] = struct.pack("<54i", *rows)
    counters = list(range(100, 115))
    counters[0] = 31500
    body[334:394] = struct.pack("<15i", *counters)
    body[394] = 0b11                             # levels 0 and 1 without a booster
    body[403] = 0b10000000                       # level 79
    body[404:406] = b"\xa5\x5a"                  # reserved, as read
    return sealed(bytes(body))


class LayoutTest(unittest.TestCase):
    def test_sizes_add_up_to_the_file(self):
        self.assertEqual(profile_read.ROWS, 54)
        self.assertEqual(profile_read.BLOCK_SIZE, 288)
        self.assertEqual(profile_read.CRC_OFFSET + 4, 410)


class ParseTest(unittest.TestCase):
    def setUp(self):
        self.profile = profile_read.parse(hand_made())

    def test_head(self):
        p = self.profile
        self.assertEqual(p.name, "Mira")
        self.assertEqual(p.music_volume, 1.0)
        self.assertAlmostEqual(p.sound_volume, 0.5, places=4)
        self.assertEqual((p.windowed, p.game_cursor, p.other_flags), (False, True, 0))
        self.assertEqual(p.current_level, 3)
        self.assertEqual({i: g for i, g in enumerate(p.grades) if g}, {0: 5, 1: 2, 3: 1, 40: 1})
        self.assertEqual(p.owned, [0, 23])
        self.assertEqual(p.equipped, [5])

    def test_block(self):
        p = self.profile
        self.assertEqual(len(p.block), 288)
        self.assertEqual(p.progress[:3] + p.progress[53:], [1, 30000, 1500, 7])
        self.assertEqual(p.statistics["totalScore"], 31500)
        self.assertEqual(p.statistics["placeBuildings"], 101)
        self.assertEqual(p.statistics["repairs"], 114)
        self.assertEqual(p.no_booster_levels, [0, 1, 79])
        self.assertEqual(p.reserved, b"\xa5\x5a")

    def test_done_rows_by_their_targets(self):
        p = self.profile
        self.assertEqual([row for row in range(54) if p.done(row)], [0, 1])

    def test_no_current_level(self):
        data = bytearray(hand_made()[:-4])
        data[29] = 255
        self.assertEqual(profile_read.parse(sealed(bytes(data))).current_level, -1)


class ScoreRowsTest(unittest.TestCase):
    def test_progress_of_a_total(self):
        cases = [  # total, rows 1 to 3
            (0, [0, 0, 0]),
            (29999, [29999, 0, 0]),
            (59999, [30000, 29999, 0]),
            (60000, [30000, 30000, 0]),
            (75000, [30000, 30000, 15000]),
            (5000000, [30000, 30000, 40000]),
        ]
        for total, expected in cases:
            with self.subTest(total=total):
                self.assertEqual([profile_read.score_row_progress(total, r) for r in (1, 2, 3)],
                                 expected)


class MalformedTest(unittest.TestCase):
    def test_refused_with_the_reason(self):
        good = hand_made()
        unnamed = bytearray(good[:-4])
        unnamed[0:2] = b"\0\0"
        cases = [
            ("empty", b"", "the profile has 0 bytes"),
            ("truncated", good[:409], "the profile has 409 bytes"),
            ("one byte long", good + b"\0", "the profile has 411 bytes"),
            ("header only", good[:118], "the profile has 118 bytes"),
            ("bad CRC", good[:-1] + bytes([good[-1] ^ 1]), "the profile's CRC does not match"),
            ("a flipped grade", good[:30] + b"\x07" + good[31:], "the profile's CRC does not match"),
            ("no name", sealed(bytes(unnamed)), "the profile has no name"),
        ]
        for label, data, reason in cases:
            with self.subTest(label):
                with self.assertRaises(e2e.Failure) as caught:
                    profile_read.parse(data)
                self.assertEqual(str(caught.exception), reason)


if __name__ == "__main__":
    unittest.main()
