#!/usr/bin/python3
"""The solver's lines of the test entry (orvu2level --solve), parsed for a harness
that replays its orders as clicks or judges its run.

  orders(lines)   the orders of each level in their sequence: {index: [Order]}
  results(lines)  each level's result: {index: Result}
  memory(lines)   the private bytes logged after levels: [(index, bytes)]
  left(lines)     the levels passed or left stuck: {index: "passed" | "stuck"}

Each line may carry the entry's "orvu2level: " prefix or not.
"""

import collections
import re

PREFIX = "orvu2level: "
LEVEL = re.compile(r"^solver on level (-?\d+) (\S+)$")
ORDER = re.compile(r"^order (\d+\.\d+) s (-?\d+),(-?\d+) (\S+) action (\d+) at (-?\d+),(-?\d+)$")
SOLVED = re.compile(r"^solved (-?\d+) (\S+) game (-?\d+\.\d+) s used (\d+\.\d+) s play (\d+) s "
                    r"gold (\d+) s grade (\d+) tasks (\d+)/(\d+) "
                    r"wall (\d+\.\d+) s of (\d+\.\d+) s$")
MEMORY = re.compile(r"^private bytes (\d+) after level (-?\d+)$")
TEXTURES = re.compile(r"^textures (\d+) of (\d+) bytes after level (-?\d+)$")
STUCK = re.compile(r"^solver stuck on level (-?\d+) after (\d+) s$")
PASSED = re.compile(r"^passed (-?\d+) (\S+)$")
DONE = re.compile(r"^campaign done (\d+) levels$")

# time: game seconds since the solver began the level; cell (column, row); action:
# the action bit; view: the view point the click on the object went to.
Order = collections.namedtuple("Order", "time cell type action view")
# game: the solver's game seconds to the end windows; used: the level's time used;
# wall: the clock's seconds of the play; whole: of the map, the loading and the play.
Result = collections.namedtuple("Result",
                                "index file game used play gold grade met tasks wall whole")


def _bare(lines):
    for line in lines:
        yield line[len(PREFIX):] if line.startswith(PREFIX) else line


def orders(lines):
    found = collections.OrderedDict()
    current = None
    for line in _bare(lines):
        m = LEVEL.match(line)
        if m:
            current = int(m.group(1))
            found[current] = []
            continue
        m = ORDER.match(line)
        if m and current is not None:
            found[current].append(Order(float(m.group(1)), (int(m.group(2)), int(m.group(3))),
                                        m.group(4), int(m.group(5)),
                                        (int(m.group(6)), int(m.group(7)))))
    return found


def results(lines):
    found = collections.OrderedDict()
    for line in _bare(lines):
        m = SOLVED.match(line)
        if m:
            g = m.groups()
            found[int(g[0])] = Result(int(g[0]), g[1], float(g[2]), float(g[3]), int(g[4]),
                                      int(g[5]), int(g[6]), int(g[7]), int(g[8]), float(g[9]),
                                      float(g[10]))
    return found


def memory(lines):
    return [(int(m.group(2)), int(m.group(1)))
            for m in (MEMORY.match(line) for line in _bare(lines)) if m]


def textures(lines):
    """[(level, textures, bytes)] the textures manager held after each level."""
    return [(int(m.group(3)), int(m.group(1)), int(m.group(2)))
            for m in (TEXTURES.match(line) for line in _bare(lines)) if m]


def left(lines):
    found = collections.OrderedDict()
    for line in _bare(lines):
        m = STUCK.match(line)
        if m:
            found[int(m.group(1))] = "stuck"
        m = PASSED.match(line)
        if m:
            found[int(m.group(1))] = "passed"
    return found


def campaign_done(lines):
    """The number of levels the campaign's last line counts; None before it."""
    for line in _bare(lines):
        m = DONE.match(line)
        if m:
            return int(m.group(1))
    return None
