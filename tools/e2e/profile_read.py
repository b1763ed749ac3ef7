"""An independent reader of a player profile file ("profile_<n>.sav"), written from
the file's documented layout and not from the game's code, so that an end-to-end
case can judge what the game stored: the options, the level to continue with,
every level's grade, the artefacts and the achievement block at offset 118 (one
int32 of progress per row, then the statistics block with the total score).

Little-endian, no padding; game_e2e.profile_check holds the size, the CRC-32 and
the name. Standard library only.
"""

import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game_e2e as game  # noqa: E402

NAME_UNITS = 12
LEVELS = 80
NO_LEVEL = 255  # the current level's byte for none
BLOCK_OFFSET = 118

# Each row's target, in row order: progress at or past it is a completed row.
ROW_TARGETS = (
    (1,) +                                                      # the first level
    (30000, 30000, 40000, 100000, 200000, 200000, 200000, 200000, 250000) +  # score
    (10, 10, 10, 10, 40, 300) +                                 # levels by tens, places
    (10000, 5000, 3000, 5000, 5000) +                           # stock held in a level
    (100, 100, 100, 100, 20, 400) +                             # counters
    (250, 250, 250, 100, 100, 200, 50, 150, 300, 50, 100, 200) +  # tiers
    (50, 50, 100) +                                             # chests, bridges, repairs
    (3600, 72, 30, 1, 38) +                                     # the hidden rows
    (10, 10, 10, 10, 40, 24, 48))                               # gold, artefacts, all
ROWS = len(ROW_TARGETS)
SCORE_ROWS = range(1, 10)

# The statistics block after the rows: fifteen int32 counters, the ten bytes of
# levels completed without a booster (one bit per level index), two reserved.
COUNTERS = ("totalScore", "placeBuildings", "arables", "quarries", "groves", "marketDeals",
            "templesRepaired", "workersAtEnd", "ghostsBanished", "treesCut", "stoneDams",
            "lakesUsed", "chestsOpened", "bridgesRepaired", "repairs")
NO_BOOSTER_BYTES = 10
RESERVED_BYTES = 2
STATISTICS_SIZE = 4 * len(COUNTERS) + NO_BOOSTER_BYTES + RESERVED_BYTES
BLOCK_SIZE = 4 * ROWS + STATISTICS_SIZE
CRC_OFFSET = BLOCK_OFFSET + BLOCK_SIZE

_HEAD = struct.Struct("<24sHHBB%dsII" % LEVELS)


class Profile:
    """The fields of one profile file."""

    def __init__(self, data):
        self.name = game.profile_check(data)
        (_, music, sound, flags, current, grades, owned, equipped) = _HEAD.unpack_from(data, 0)
        self.music_volume = music / 65535.0
        self.sound_volume = sound / 65535.0
        self.windowed = bool(flags & 1)
        self.game_cursor = bool(flags & 2)
        self.other_flags = flags & ~3
        self.current_level = -1 if current == NO_LEVEL else current
        self.grades = list(grades)
        self.owned = [i for i in range(24) if owned >> i & 1]
        self.equipped = [i for i in range(24) if equipped >> i & 1]
        self.block = data[BLOCK_OFFSET:CRC_OFFSET]
        self.progress = list(struct.unpack_from("<%di" % ROWS, self.block, 0))
        counters = struct.unpack_from("<%di" % len(COUNTERS), self.block, 4 * ROWS)
        self.statistics = dict(zip(COUNTERS, counters))
        bits = self.block[4 * ROWS + 4 * len(COUNTERS):][:NO_BOOSTER_BYTES]
        self.no_booster_levels = [i for i in range(LEVELS) if bits[i // 8] >> (i % 8) & 1]
        self.reserved = self.block[-RESERVED_BYTES:]

    def done(self, row):
        """Whether the row's stored progress reached its target."""
        return self.progress[row] >= ROW_TARGETS[row]

    def describe(self):
        return ("%r: current level %d, grades %s, progress %s, statistics %s" %
                (self.name, self.current_level,
                 {i: g for i, g in enumerate(self.grades) if g},
                 {i: p for i, p in enumerate(self.progress) if p},
                 {k: v for k, v in self.statistics.items() if v}))


def parse(data):
    """The profile of the file's bytes; fails the case (kavrion_e2e.Failure) when the
    size, the CRC or the name is wrong."""
    return Profile(data)


def read(path):
    return parse(game.read(path))


def score_row_progress(total, row):
    """What a score row holds once the map has seen the total from a zero start: the
    total less the targets of the score rows before it, within 0 and its target."""
    before = sum(ROW_TARGETS[r] for r in SCORE_ROWS if r < row)
    return max(0, min(ROW_TARGETS[row], total - before))
