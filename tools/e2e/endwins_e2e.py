#!/usr/bin/python3
"""End-to-end cases of a level's end: the second level, "levels/lvl01.xml", played
to its end from the test entry with the game playing into its own ALSA file sink;
the completion with its fireworks, the new-artefact window for the tide pendant,
then the statistics window, left by Continue or by Replay.

usage: endwins_e2e.py <orvu2level.exe> <case> [<artifact folder>]
Runs inside tools/wine-env. Every wait has a timeout and none waits on seconds of
game time. Golden images live in tools/e2e/golden/endwins/ (the statistics'
numbers are left out of the compared boxes); ORVU_E2E_UPDATE_GOLDEN=1 writes them
from the run instead of comparing (look at them before committing).
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game_e2e as game  # noqa: E402
import kavrion_e2e as e2e  # noqa: E402
import level_e2e as level  # noqa: E402

LEVEL_FILE = "levels/lvl01.xml"
COMPLETED, NEW_ARTEFACT, STATISTICS, DONE = 3, 4, 5, 6
LOADING_SCREEN = 8
TIDE_PENDANT = 5  # the artefact the green crystals give
GRADES_OFFSET = 30  # the profile's grade of level 0
OWNED_OFFSET = 110  # the profile's owned artefacts, one bit each
# The end windows: 720 x 540 in the middle of the 1366 x 768 view.
WINDOW = (323, 114)
PARCHMENT = (245, 232, 200)
PUSHED_FACE = (40, 80, 135)  # a pushed button's face (content/art/widgets)
BUTTON_ROW_Y = WINDOW[1] + 464
TAKE_BUTTON = (WINDOW[0] + 360, BUTTON_ROW_Y)
REPLAY_BUTTON = (WINDOW[0] + 250, BUTTON_ROW_Y)
CONTINUE_BUTTON = (WINDOW[0] + 470, BUTTON_ROW_Y)


def window_box(x0, y0, x1, y1):
    return (WINDOW[0] + x0, WINDOW[1] + y0, WINDOW[0] + x1, WINDOW[1] + y1)


# The new-artefact window whole; of the statistics the title, the labels and the
# buttons, not the numbers or the grade's line and medal, which differ by run.
ARTEFACT_BOXES = [window_box(0, 0, 720, 540)]
STATISTICS_BOXES = [window_box(0, 0, 720, 90), window_box(60, 176, 440, 406),
                    window_box(0, 430, 720, 540)]
# The middle of the level, where the completion banner stands: most of it differs
# from the level at its start once the banner is up.
BANNER_BOX = (483, 284, 883, 484)
BANNER_SHARE = 0.3
# The sink's low end: the mean of every 10 ms of the left channel passes what lies
# well below 100 Hz (the rockets' brown noise; the music and the picks are far
# above it), and the level of 100 ms of those means is one value. The fireworks
# are bursts of it at least twice what the play gave, before the completion.
SINK_RATE = 44100
LOW_WINDOW = SINK_RATE // 100
LOW_BLOCK = 10
BURST_RATIO = 2.0
BURST_FLOOR = 600
BURSTS = 3


class EndRun(level.LevelRun):
    """The test entry on the second level, playing into the sink."""

    def __init__(self, exe, folder, sink):
        self.folder = folder
        self.program = e2e.Program(exe, os.path.join(folder, "level.log"), [LEVEL_FILE],
                                   env=sink.env())
        self.shots = 0

    def level_index(self):
        m = self.last(r"LevelEntryApp::init: level '%s', index (\d+)" % re.escape(LEVEL_FILE))
        e2e.check(m, "the entry did not name the level's index")
        return int(m.group(1))


def play_to_end(run, playing):
    """Orders every object that offers an action whenever a worker is free and takes
    every drop, until the level is completed; playing() runs at every look while
    the level is not."""
    run.wait_state(1, timeout=90)
    run.wait("the objects", lambda: len(run.objects()) >= 4)
    # The start-up dialog, then the tutorial's crystals: the rest waits for them.
    level.walk_start_dialog(run)
    level.follow_tutorial(run, playing)
    seen_drops, clicks = 0, 0

    def ended():
        if (run.state() or 0) >= COMPLETED:
            return True
        playing()
        return False

    while not ended():
        for cell in [c for c, v in sorted(run.objects().items()) if v[2] != 0 and not v[4]]:
            if ended() or run.free_workers() < 1:
                continue
            x, y = run.objects().get(cell, (0, 0))[:2]
            label = "%d,%d" % cell
            try:
                # Given up at the completion: no click may skip its banner.
                e2e.point_until_seen(run.program, x, y + level.AIM, lambda: ended() or (
                    run.pointer() == (x, y + level.AIM) and run.hovered() == label))
            except e2e.Failure:
                continue  # a worker or a drop in the way; the next round tries again
            if ended():
                break
            e2e.click(1)
            clicks += 1
            try:
                run.wait("the level busy with %d,%d" % cell,
                         lambda: run.objects().get(cell, (0, 0, 0, 0, 1))[4] == 1 or ended(),
                         timeout=20)
            except e2e.Failure:
                pass
        seen_drops = level.take_drops(run, seen_drops)
        e2e.check(clicks < 100, "the level did not end after %d clicks" % clicks)
        run.wait("a free object and worker, a drop or the end", lambda: ended() or (
            run.free_workers() > 0 and any(v[2] != 0 and not v[4] for v in run.objects().values()))
            or len([1 for line in run.program.diagnostics() if level.DROP.search(line)]) > seen_drops,
            timeout=240)


def low_levels(sink, start, end):
    """The sink's low-end levels from frame start to frame end."""
    import array
    if not os.path.exists(sink.path) or end <= start:
        return []
    with open(sink.path, "rb") as f:
        f.seek(start * 4)
        data = f.read((end - start) * 4)
    samples = array.array("h")
    samples.frombytes(data[:len(data) // 4 * 4])
    if sys.byteorder != "little":
        samples.byteswap()
    left = samples[0::2]
    means = [sum(left[at:at + LOW_WINDOW]) / LOW_WINDOW
             for at in range(0, len(left) - LOW_WINDOW + 1, LOW_WINDOW)]
    return [(sum(m * m for m in means[at:at + LOW_BLOCK]) / LOW_BLOCK) ** 0.5
            for at in range(0, len(means) - LOW_BLOCK + 1, LOW_BLOCK)]


def bursts(levels, floor):
    """How many runs of levels rise above floor."""
    count, above = 0, False
    for value in levels:
        if value > floor and not above:
            count += 1
        above = value > floor
    return count


def check_fireworks(sink, played, completed, until):
    """What the sink took after the completion holds bursts of low noise well above
    the loudest of the play before it: the rockets' "firework_1"."""
    before = sorted(low_levels(sink, played, completed))
    after = low_levels(sink, completed, until)
    e2e.check(before and after, "the sink holds nothing around the completion")
    loudest = before[min(len(before) - 1, int(len(before) * 0.99))]
    floor = max(loudest * BURST_RATIO, BURST_FLOOR)
    found = bursts(after, floor)
    print("fireworks: %d bursts above %d after the completion, the play's loudest %d" %
          (found, floor, loudest))
    e2e.check(found >= BURSTS, "%d bursts above %d after the completion (the play's loudest %d): "
              "no fireworks in the sink" % (found, floor, loudest))


def click_at(run, point, until, what):
    """Presses the button at the point until it shows pushed, then lets go, until
    until() holds. (A button takes a click whose press and release come in one frame
    as a release alone, so the press is held until the button has seen it.)"""
    face = (point[0] - 64, point[1])

    def pushed(shot):
        return max(abs(p - q) for p, q in zip(e2e.pixel(shot, *face), PUSHED_FACE)) < 24

    def clicked():
        if until():
            return True
        e2e.point_until_seen(run.program, point[0], point[1], lambda: True)
        e2e.mouse_down(1)
        try:
            run.program.wait_screenshot(os.path.join(run.folder, "pushed.png"), pushed,
                                        "the button at %d,%d pushed" % point, timeout=10)
        except e2e.Failure:
            pass  # the window was still fading in; the next round presses again
        finally:
            e2e.mouse_up(1)
        try:
            run.wait(what, until, timeout=10)
        except e2e.Failure:
            pass
        return until()
    run.wait(what, clicked, timeout=90)


def wait_shown(run, label):
    """Until the window's parchment shows at full strength beside its texts."""
    x, y = WINDOW[0] + 30, WINDOW[1] + 300
    run.shots += 1
    run.program.wait_screenshot(
        os.path.join(run.folder, "%02d-%s-shown.png" % (run.shots, label)),
        lambda shot: max(abs(p - q) for p, q in zip(e2e.pixel(shot, x, y), PARCHMENT)) < 12,
        "the %s window shown" % label)


def owned_bits(data):
    return int.from_bytes(data[OWNED_OFFSET:OWNED_OFFSET + 4], "little")


def finish_to_statistics(exe, folder):
    """The second level from a fresh profile to its statistics window: the sink's
    fireworks, the new-artefact window and the statistics against their golden
    images. The run and its level index."""
    game.fresh_profile()
    sink = e2e.SoundSink(folder)
    run = EndRun(exe, folder, sink)
    run.wait_state(1, timeout=90)
    played = sink.size()
    start_shot = run.program.wait_screenshot(
        os.path.join(run.folder, "level-start.png"),
        lambda shot: e2e.pixel(shot, 60, 700)[2] > 110, "the level faded in")
    # The sink's frames while the level still plays: what comes after holds the
    # completion and its fireworks.
    marks = {"playing": played}
    play_to_end(run, lambda: marks.update(playing=sink.size()))
    completed = marks["playing"]
    # The completion banner over the middle of the level.
    run.shots += 1
    banner = {"shown": False}

    def banner_or_gone(shot):
        banner["shown"] = level.changed_share(shot, start_shot, BANNER_BOX) > BANNER_SHARE
        return banner["shown"] or (run.state() or 0) > COMPLETED
    run.program.wait_screenshot(os.path.join(run.folder, "%02d-completion.png" % run.shots),
                                banner_or_gone, "the completion banner", timeout=60)
    e2e.check(banner["shown"], "the level left its completion before a banner showed")
    run.wait_state(NEW_ARTEFACT, timeout=240)
    e2e.check(run.state() == NEW_ARTEFACT, "the level went past the new-artefact window")
    wait_shown(run, "new-artefact")
    level.matches_golden(run, "new-artefact", os.path.join(os.pardir, "endwins", "lvl01-new-artefact"),
                         ARTEFACT_BOXES)
    click_at(run, TAKE_BUTTON, lambda: (run.state() or 0) >= STATISTICS, "the artefact taken")
    wait_shown(run, "statistics")
    level.matches_golden(run, "statistics", os.path.join(os.pardir, "endwins", "lvl01-statistics"),
                         STATISTICS_BOXES)
    check_fireworks(sink, played, completed, sink.size())
    return run, run.level_index()


def case_continue(exe, folder):
    run, index = finish_to_statistics(exe, folder)
    click_at(run, CONTINUE_BUTTON, lambda: (run.state() or 0) >= DONE, "Continue taken")
    game.wait_screen(run.program, level.WORLD_MAP, timeout=60)
    users = os.path.join(game.profile_folder(), "users", "profile_1.sav")
    run.wait("the profile with the level's grade", lambda: os.path.exists(users) and len(
        game.read(users)) == game.PROFILE_SIZE and game.read(users)[GRADES_OFFSET + index] in (2, 5))
    data = game.read(users)
    game.profile_check(data)
    e2e.check(owned_bits(data) & (1 << TIDE_PENDANT), "the profile does not own the tide pendant")
    run.close()


def case_replay(exe, folder):
    run, index = finish_to_statistics(exe, folder)
    loads = len(run.program.diagnostics())

    def loading():
        # The loading screen may come before the old level has logged its end.
        return any(re.search(r"changeScreen: screen %d$" % LOADING_SCREEN, line)
                   for line in run.program.diagnostics()[loads:])
    click_at(run, REPLAY_BUTTON, loading, "Replay taken")

    def reloaded():
        return "orvu2level: state 1" in run.program.diagnostics()[loads:]
    run.wait("the level loaded again", reloaded, timeout=120)
    e2e.check(not run.program.find_line(r"changeScreen: screen %d$" % level.WORLD_MAP),
              "the replay went to the world map")
    game.close(run.program)
    users = os.path.join(game.profile_folder(), "users", "profile_1.sav")
    data = game.read(users) if os.path.exists(users) else bytes(game.PROFILE_SIZE)
    e2e.check(data[GRADES_OFFSET + index] == 0,
              "the replayed level's grade %d is recorded" % data[GRADES_OFFSET + index])
    e2e.check(owned_bits(data) == 0, "the replayed level's artefact is recorded")


CASES = {
    "continue": case_continue,
    "replay": case_replay,
}

if __name__ == "__main__":
    sys.exit(e2e.main(sys.argv, __doc__, CASES))
