#!/usr/bin/python3
"""End-to-end case of the chapters' comics through the test entry (orvu2level.exe):
the comics after voyage 10 (the entry plays it at once): each of its pictures fades
in under the band, grown by its longer captions, with its caption; Enter lets each
go, and the world map follows the last.

usage: comics_e2e.py <orvu2level.exe> <case> [<artifact folder>]
Runs inside tools/wine-env. Exit code 0 when the case holds; the reason otherwise.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kavrion_e2e as e2e  # noqa: E402
import game_e2e as game  # noqa: E402
import level_e2e as level  # noqa: E402
import meta_e2e as meta  # noqa: E402

# The band of a caption of three lines reaches up to y 617: it covers the points
# the intro's band is judged by and more above them.
GROWN_BAND_POINTS = [(x, y) for x in range(0, 1366, 37) for y in (622, 628, 752, 758)]


def play_comics(exe, folder, name, pages):
    """Plays comics/<name>.xml from the entry: each picture in order under its band
    and caption, Enter lets it go; then the world map."""
    game.fresh_profile()
    run = e2e.Program(exe, os.path.join(folder, "%s.log" % name), ["comics/%s.xml" % name])
    game.wait_screen(run, meta.COMICS, timeout=60)
    e2e.run_tool(["xdotool", "mousemove", "683", "300"], check_rc=True)
    for n in range(1, pages + 1):
        run.wait_for("picture %d" % n, lambda: len(meta.lines(run, meta.PICTURE)) >= n, 30)
        shown = meta.lines(run, meta.PICTURE)[n - 1]
        e2e.check(shown == (str(n), str(pages), "%s_%d" % (name, n)), "picture %d: %s" % (n, shown))
        meta.still_shots(run, folder, "%s-picture%d" % (name, n),
                         lambda s: meta.share(s, GROWN_BAND_POINTS, meta.band) > 0.6 and
                         meta.share(s, meta.CAPTION_POINTS, meta.white) > 0.01,
                         "picture %d under its band and caption" % n, 60)
        e2e.key("Return")
    game.wait_screen(run, level.WORLD_MAP, timeout=60)
    e2e.check(len(meta.lines(run, meta.PICTURE)) == pages, "pictures: %s" % meta.lines(run, meta.PICTURE))
    run.kill()


def case_chapter_comics(exe, folder):
    """The comics after voyage 10: the lamp keeper, the giant's bridge (its camera
    position), the ghost leader; each under its band and caption, then the map."""
    play_comics(exe, folder, "lvl10", 3)


CASES = {
    "chapter_comics": case_chapter_comics,
}

if __name__ == "__main__":
    sys.exit(e2e.main(sys.argv, __doc__, CASES))
