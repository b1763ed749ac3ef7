#!/usr/bin/python3
"""End-to-end cases of the game (orvu2game.exe).

usage: game_e2e.py <orvu2game.exe> <case> [<artifact folder>]
Runs inside tools/wine-env. Exit code 0 when the case holds; the reason otherwise.
"""

import binascii
import os
import re
import shutil
import signal
import struct
import sys
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kavrion_e2e as e2e  # noqa: E402

PROFILE_FOLDER = "PelmoraEntertainment/HavrelInteractive/orvu2"
DEFAULTS = (b"game_cursor\t= true\r\n"
            b"snd_volume\t= 0.75\r\n"
            b"scr_windowed\t= false\r\n"
            b"mus_volume\t= 0.45\r\n"
            b"scr_vsync\t= false\r\n")
SCREEN = r"orvu::GameApp::changeScreen: screen (\d+)"
PROFILE_SIZE = 410


def profile_folder():
    return os.path.join(e2e.roaming_folder(), PROFILE_FOLDER)


def fresh_profile():
    shutil.rmtree(profile_folder(), ignore_errors=True)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def wait_screen(run, screen, timeout=40):
    run.wait_for("screen %d" % screen, lambda: reached_screen(run, screen), timeout)


def reached_screen(run, screen):
    return any(m == str(screen) for m in
               (re.search(SCREEN, line).group(1) for line in run.diagnostics()
                if re.search(SCREEN, line)))


def through_intro(run, timeout=90):
    """A new captain's Play: the intro comics, each picture let go with Enter,
    until the world map shows."""
    wait_screen(run, 7, timeout=30)

    def on_map():
        if reached_screen(run, 3):
            return True
        e2e.key("Return")
        time.sleep(0.5)
        return False
    run.wait_for("the world map after the intro", on_map, timeout)


def to_world_map(run, timeout=90):
    """After a level's end windows: the world map, through the closing comic of a
    chapter's last level (its pictures let go with Enter) when one comes first."""
    def on_map():
        if reached_screen(run, 3):
            return True
        if reached_screen(run, 7):
            e2e.key("Return")
            time.sleep(0.5)
        return False
    run.wait_for("the world map", on_map, timeout)


def wait_file(run, path, size=None, timeout=30):
    def there():
        return os.path.exists(path) and (size is None or os.path.getsize(path) == size)
    run.wait_for("the file %s" % path, there, timeout)


def mostly(shot, colour_test, points):
    """How many of the sample points pass the colour test."""
    return sum(1 for x, y in points if colour_test(e2e.pixel(shot, x, y)))


GRID = [(x, y) for x in range(40, 1366, 160) for y in range(40, 768, 120)]


def dark(p):
    return max(p) < 40


def profile_check(data):
    """The independent check of a profile: size, CRC-32 of all but the last four
    bytes, a name; returns the name."""
    e2e.check(len(data) == PROFILE_SIZE, "the profile has %d bytes" % len(data))
    crc = struct.unpack("<I", data[-4:])[0]
    e2e.check(zlib.crc32(data[:-4]) == crc, "the profile's CRC does not match")
    name = data[:24].decode("utf-16-le").split("\0")[0]
    e2e.check(name, "the profile has no name")
    return name


def close(run):
    e2e.key("alt+F4")
    return run.wait_exit(30)


def studio_logo(shot):
    """Navy all over, the lantern in the middle lit."""
    lantern = e2e.pixel(shot, 683, 320)
    return (mostly(shot, lambda p: p[2] > p[0] and max(p) < 90, GRID) > len(GRID) // 2 and
            lantern[0] > 200 and lantern[1] > 150 and lantern[2] < 170)


def engine_logo(shot):
    """The parchment card on the studio's navy."""
    return min(e2e.pixel(shot, 683 - 250, 384 + 150)) > 180 and \
        e2e.pixel(shot, 40, 40) == (20, 30, 70)


# On the main menu: Miru's gold scarf at the bottom left, the exit button's navy
# plate at the right.
MENU_SCARF = (130, 660)
MENU_EXIT_PLATE = (1300, 526)
# The menu's buttons at 1366 x 768: the account button at the left above Miru, the
# column at the right from play (its top) to exit (its bottom).
MENU_ACCOUNT, MENU_PLAY, MENU_SETTINGS, MENU_EXIT = (220, 434), (1196, 166), (1196, 238), (1196, 526)


def click_held(x, y):
    """A left click at (x, y) that a button takes: the pointer moved there twice, so
    that the game sees it arrive before the press, and the button held over frames
    (a button ignores a press and a release within one frame)."""
    e2e.run_tool(["xdotool", "mousemove", str(x + 1), str(y + 1)], check_rc=True)
    e2e.run_tool(["xdotool", "mousemove", str(x), str(y)], check_rc=True)
    time.sleep(0.3)
    e2e.mouse_down(1)
    time.sleep(0.15)
    e2e.mouse_up(1)
    time.sleep(0.5)


def main_menu(shot):
    """Miru's scarf in full light (no window dims it) and a navy menu button."""
    scarf, plate = e2e.pixel(shot, *MENU_SCARF), e2e.pixel(shot, *MENU_EXIT_PLATE)
    return (scarf[0] > 170 and scarf[1] > 130 and scarf[2] < 110 and
            plate[2] > plate[0] + 30 and max(plate) < 140)


def modal_panel(shot):
    """A window's parchment panel in the middle of the dimmed harbour."""
    panel, sky = e2e.pixel(shot, 400, 180), e2e.pixel(shot, 100, 250)
    return min(panel) > 180 and max(sky) < 140


def case_first_start(exe, folder):
    fresh_profile()
    run = e2e.Program(exe, os.path.join(folder, "game.log"))
    title = "^Orvu 2: Harbour of Lanterns$"
    run.wait_for("the game's window", lambda: e2e.find_windows(name=title), 30, keep=title,
                 interval=0.02)
    # Held still for the shot: on a busy machine a grab can take longer than the
    # black before the logo's fade-in.
    os.kill(run.process.pid, signal.SIGSTOP)
    try:
        black = e2e.screenshot(os.path.join(folder, "0-black.png"))
    finally:
        os.kill(run.process.pid, signal.SIGCONT)
    e2e.check(mostly(black, dark, GRID) >= len(GRID) - 2, "the start is not black")
    run.wait_screenshot(os.path.join(folder, "1-studio-logo.png"), studio_logo, "the studio logo")
    run.wait_screenshot(os.path.join(folder, "2-engine-logo.png"), engine_logo, "the engine logo")
    wait_screen(run, 2)
    ini = os.path.join(profile_folder(), "orvu2game.ini")
    wait_file(run, ini)
    e2e.check(read(ini) == DEFAULTS, "orvu2game.ini is %r" % read(ini))
    run.wait_line(r"orvu::MainMenu::showNewUser: the new-user window opens")
    run.wait_screenshot(os.path.join(folder, "3-new-user.png"), modal_panel,
                        "the new-user window")
    # The account's name is in the field: Enter is OK, which makes the user
    # current and so stores its id.
    e2e.key("Return")
    run.wait_screenshot(os.path.join(folder, "4-main-menu.png"), main_menu, "the main menu")
    users = os.path.join(profile_folder(), "users", "profile_1.sav")
    wait_file(run, users, PROFILE_SIZE)
    data = read(users)
    name = profile_check(data)
    account = os.environ.get("USER") or "root"
    e2e.check(name == account[:11], "the user is %r, not the account %r" % (name, account))
    chosen = b"user_profile\t= %d\r\n" % binascii.crc_hqx(data[:24], 0xFFFF) + DEFAULTS
    run.wait_for("the user's id in orvu2game.ini", lambda: read(ini) == chosen, 20)
    code = close(run)
    e2e.check(code == 0, "exit code %d" % code)
    e2e.check(read(ini) == chosen, "orvu2game.ini after the run is %r" % read(ini))


def case_menu_windows(exe, folder):
    """The main menu's buttons open the settings menu and the users list over the
    dimmed menu; Escape closes each."""
    fresh_profile()
    run = e2e.Program(exe, os.path.join(folder, "game.log"))
    wait_screen(run, 2)
    run.wait_line(r"orvu::MainMenu::showNewUser: the new-user window opens")
    time.sleep(0.5)
    e2e.key("Return")
    run.wait_screenshot(os.path.join(folder, "1-main-menu.png"), main_menu, "the main menu")
    for shot, place in (("2-settings.png", MENU_SETTINGS), ("3-users.png", MENU_ACCOUNT)):
        click_held(*place)
        run.wait_screenshot(os.path.join(folder, shot), modal_panel, shot)
        e2e.key("Escape")
        run.wait_screenshot(os.path.join(folder, "closed-" + shot), main_menu, "the menu again")
    close(run)


def case_corrupt_profile(exe, folder):
    fresh_profile()
    users = os.path.join(profile_folder(), "users")
    os.makedirs(users)
    bad = os.path.join(users, "profile_1.sav")
    with open(bad, "wb") as f:
        f.write(b"\x41\x00" + b"\x00" * 407)  # 409 bytes
    run = e2e.Program(exe, os.path.join(folder, "game.log"))
    run.wait_line(r"orvu::ProfileStore::loadProfiles: removed the damaged profile")
    wait_screen(run, 2)
    run.wait_line(r"orvu::MessageBoxW::setup: Notice: A player profile could not be read")
    time.sleep(1.0)
    e2e.screenshot(os.path.join(folder, "warning.png"))
    wait_file(run, bad, PROFILE_SIZE)
    profile_check(read(bad))
    close(run)


def case_no_data(exe, folder):
    lone = os.path.join(folder, "lone")
    shutil.rmtree(lone, ignore_errors=True)
    os.makedirs(lone)
    copy = os.path.join(lone, os.path.basename(exe))
    shutil.copyfile(exe, copy)
    run = e2e.Program(copy, os.path.join(folder, "game.log"))
    code = run.wait_exit(40)
    e2e.check("Orvu2 game error." in run.answered, "no error box: %s" % run.answered)
    e2e.check(run.find_line(r"'data\.hpkg' is not found\. Please reinstall the application\."),
              "the box's text is not in the diagnostics")
    e2e.check(code == 1, "a start without data ended with %d" % code)


def case_alt_enter(exe, folder):
    fresh_profile()
    run = e2e.Program(exe, os.path.join(folder, "game.log"))
    wait_screen(run, 2)
    ini = os.path.join(profile_folder(), "orvu2game.ini")
    wait_file(run, ini)
    time.sleep(0.5)
    # Alt held over frames, as a player holds it: the game reads Alt from the key
    # table, which follows the key events only at the end of a frame (a frame may
    # take a good part of a second on a busy machine).
    e2e.run_tool(["xdotool", "keydown", "alt"], check_rc=True)
    time.sleep(1.0)
    e2e.key("Return")
    time.sleep(1.0)
    e2e.run_tool(["xdotool", "keyup", "alt"], check_rc=True)
    run.wait_for("scr_windowed = true",
                 lambda: b"scr_windowed\t= true" in read(ini), 20)
    e2e.screenshot(os.path.join(folder, "windowed.png"))
    close(run)


def case_close(exe, folder):
    run = e2e.Program(exe, os.path.join(folder, "game.log"))
    wait_screen(run, 1)
    code = close(run)
    e2e.check(code == 0, "exit code %d" % code)


PACKAGES = ("data.hpkg", "localization.hpkg")
BOX_LINE = r"kavrion::os::messageBox: Orvu2 game error\.: (.*)$"


def program_folder(exe, folder, name):
    """A program folder of the case's own: a copy of exe with copies of the packages
    that sit beside it; gives the copy's path."""
    target = os.path.join(folder, name)
    shutil.rmtree(target, ignore_errors=True)
    os.makedirs(target)
    for package in PACKAGES:
        shutil.copyfile(os.path.join(os.path.dirname(exe), package),
                        os.path.join(target, package))
    copy = os.path.join(target, os.path.basename(exe))
    shutil.copyfile(exe, copy)
    return copy


def cut(path, keep):
    """Leaves the first keep(size) bytes of the file."""
    with open(path, "r+b") as f:
        f.truncate(keep(os.path.getsize(path)))


def damaged_start(package, keep):
    """A start with the package cut: the box names it as damaged, not as missing,
    and the start ends with 1 within seconds."""
    def case(exe, folder):
        copy = program_folder(exe, folder, "cut")
        cut(os.path.join(os.path.dirname(copy), package), keep)
        run = e2e.Program(copy, os.path.join(folder, "game.log"))
        code = run.wait_exit(40)
        e2e.check(run.answered == ["Orvu2 game error."], "boxes answered: %s" % run.answered)
        box = run.find_line(BOX_LINE)
        expected = "'%s' is damaged. Please reinstall the application." % package
        e2e.check(box and box.group(1) == expected, "the box says %r" % (box and box.group(1)))
        e2e.check(code == 1, "a start with a damaged %s ended with %d" % (package, code))
    return case


def case_damaged_data_x2(exe, folder):
    """On a screen for the large assets, a damaged data_x2.hpkg is left out with a
    diagnostic and the game starts on the usual assets."""
    copy = program_folder(exe, folder, "x2")
    large = e2e.program_for_screen(copy, "1920x1080", os.path.dirname(copy))
    x2 = os.path.join(os.path.dirname(copy), "data_x2.hpkg")
    shutil.copyfile(os.path.join(os.path.dirname(copy), "data.hpkg"), x2)
    cut(x2, lambda size: size // 2)
    run = e2e.Program(large, os.path.join(folder, "game.log"))
    run.wait_line(r"orvu::GameApp::mountPackages: 'data_x2\.hpkg' is damaged; "
                  r"the game goes on without it")
    wait_screen(run, 1)
    e2e.check(not run.answered, "boxes answered: %s" % run.answered)
    code = close(run)
    e2e.check(code == 0, "exit code %d" % code)


# --- the front end: the new-user window over the fading menu, the logos skipped,
# the volumes over three starts ---------------------------------------------------

NEW_USER = r"orvu::MainMenu::showNewUser: the new-user window opens"
# Where the menu shows blue under the plain parchment of the new-user panel: the
# letters of the logo's banner and the crystal in the village.
PANEL_OVER_BUTTONS = [(634, 196), (850, 196), (586, 202), (946, 562), (940, 568), (952, 574)]
SKIP = r"kavrion::game::SplashLogo::update: the logo skips from (-?[\d.]+) s to ([\d.]+) s of ([\d.]+) s"
# Each logo fades in and out over 1 s around its duration (logos.xml: 2 and 1.5).
LOGOS_LENGTH = (1 + 2 + 1) + (1 + 1.5 + 1)


def parchment_hue(p):
    """The panel's parchment however dark the screen fade makes it: never bluer than
    red (the logo's letters and the crystal under it are blue)."""
    return p[0] >= p[2]


def case_new_user_on_top(exe, folder):
    """While the main menu fades in, the new-user window covers the menu from its
    first frame: screenshots from the moment it opens show its panel over the blue
    parts of the menu under it, never those through it."""
    fresh_profile()
    run = e2e.Program(exe, os.path.join(folder, "game.log"))
    run.wait_line(NEW_USER, timeout=60, interval=0.02)
    # A grab takes longer than the 0.25 s fade, so the game is held still for each
    # one and let run a few frames in between: the shots step through the fade
    # however slow the grabs are.
    shots = []
    try:
        while not shots or not modal_panel(shots[-1][1]):
            e2e.check(len(shots) < 120, "the new-user window never showed in full")
            os.kill(run.process.pid, signal.SIGSTOP)
            path = os.path.join(folder, "fade-%03d.png" % len(shots))
            shots.append((path, e2e.screenshot(path)))
            os.kill(run.process.pid, signal.SIGCONT)
            # A frame's step is at most 0.04 s of the game's clock: the fade takes
            # several of these pauses.
            time.sleep(0.03)
    finally:
        os.kill(run.process.pid, signal.SIGCONT)
    fading = 0
    for path, shot in shots:
        covered = [point for point in PANEL_OVER_BUTTONS
                   if not parchment_hue(e2e.pixel(shot, *point))]
        e2e.check(not covered, "%s: a button shows through the panel at %s" %
                  (os.path.basename(path), covered))
        panel = e2e.pixel(shot, 400, 180)
        fading += max(panel) > 8 and min(panel) <= 180
    e2e.check(fading > 0, "no screenshot came while the menu faded in")
    last = shots[-1][1]
    e2e.check(all(min(e2e.pixel(last, *point)) > 180 for point in PANEL_OVER_BUTTONS),
              "the panel does not cover the buttons in full")
    e2e.key("Return")
    code = close(run)
    e2e.check(code == 0, "exit code %d" % code)


def case_skip_logos(exe, folder):
    """Escape skips the studio logo and then the engine logo, each to its fade-out; by
    the game's own clock the main menu follows long before the logos' full length."""
    fresh_profile()
    run = e2e.Program(exe, os.path.join(folder, "game.log"))
    run.wait_screenshot(os.path.join(folder, "1-studio-logo.png"), studio_logo, "the studio logo")

    def skips():
        return [m for m in (re.search(SKIP, line) for line in run.diagnostics()) if m]

    # A press while a logo fades out finds nothing to skip: press until both skipped.
    def pressed_through():
        if len(skips()) >= 2:
            return True
        e2e.key("Escape")
        return False
    run.wait_for("both logos skipped", pressed_through, 30)
    wait_screen(run, 2)
    jumps = [tuple(float(g) for g in m.groups()) for m in skips()]
    e2e.check(len(jumps) == 2, "skips: %s" % jumps)
    e2e.check([d for _, _, d in jumps] == [2.0, 1.5], "not the studio, then the engine: %s" % jumps)
    shown = LOGOS_LENGTH - sum(to - at for at, to, _ in jumps)
    e2e.check(shown < LOGOS_LENGTH / 2, "the logos showed for %.2f s of their %.1f s: %s" %
              (shown, LOGOS_LENGTH, jumps))
    code = close(run)
    e2e.check(code == 0, "exit code %d" % code)


def case_three_starts(exe, folder):
    """A fresh profile started three times, the first making the user, each closed
    cleanly: the settings file keeps the volumes the first start wrote, to the byte."""
    fresh_profile()
    ini = os.path.join(profile_folder(), "orvu2game.ini")
    volumes = (b"snd_volume\t= 0.75\r\n", b"mus_volume\t= 0.45\r\n")
    kept = None
    for start in (1, 2, 3):
        run = e2e.Program(exe, os.path.join(folder, "game-%d.log" % start))
        wait_screen(run, 2)
        if start == 1:
            run.wait_line(NEW_USER)
            time.sleep(0.5)
            e2e.key("Return")
            wait_file(run, os.path.join(profile_folder(), "users", "profile_1.sav"), PROFILE_SIZE)
            run.wait_for("the user's id in orvu2game.ini", lambda: b"user_profile\t= " in read(ini), 20)
        run.wait_screenshot(os.path.join(folder, "%d-main-menu.png" % start), main_menu,
                            "the main menu")
        code = close(run)
        e2e.check(code == 0, "start %d: exit code %d" % (start, code))
        data = read(ini)
        e2e.check(all(line in data for line in volumes),
                  "start %d: orvu2game.ini is %r" % (start, data))
        e2e.check(kept is None or data == kept,
                  "start %d: orvu2game.ini is %r, was %r" % (start, data, kept))
        kept = data


# A profile folder that cannot be written: a regular file where the folder must
# be (as root a folder without write bits still takes files), so neither the
# settings nor the profile can be saved.
SAVE_NOTICE = r"orvu::MessageBoxW::setup: Notice: Your progress cannot be saved"
SAVE_FAILURES = {
    "the profile": r"orvu::ProfileStore::saveUser: cannot (write|save) ",
    "the settings": r"orvu::GameApp::saveSettings: cannot write ",
}
IDLE_SECONDS = 60


def count_lines(run, pattern):
    return sum(1 for line in run.diagnostics() if re.search(pattern, line))


def case_unwritable_profile(exe, folder):
    """A minute in the menu with the profile folder blocked: one log line for each
    file that cannot be saved, one notice to the player naming the folder, and the
    game still closes with 0; the blocking file stays as it was."""
    fresh_profile()
    blocked = profile_folder()
    os.makedirs(os.path.dirname(blocked), exist_ok=True)
    with open(blocked, "wb") as f:
        f.write(b"not a folder")
    try:
        run = e2e.Program(exe, os.path.join(folder, "game.log"))
        wait_screen(run, 2)
        run.wait_line(SAVE_NOTICE)
        lines = run.diagnostics()
        at = next(i for i, line in enumerate(lines) if re.search(SAVE_NOTICE, line))
        # The folder is the text's second line.
        e2e.check(at + 1 < len(lines) and lines[at + 1].endswith("/" + PROFILE_FOLDER + "/"),
                  "the notice names no folder: %r" % lines[at:at + 2])
        time.sleep(1.0)
        run.wait_screenshot(os.path.join(folder, "notice.png"), modal_panel, "the notice")
        for pattern in SAVE_FAILURES.values():
            run.wait_line(pattern)
        time.sleep(IDLE_SECONDS)
        e2e.screenshot(os.path.join(folder, "after-a-minute.png"))
        code = close(run)
        e2e.check(code == 0, "exit code %d" % code)
        for what, pattern in SAVE_FAILURES.items():
            n = count_lines(run, pattern)
            e2e.check(n == 1, "%d failed-save lines for %s" % (n, what))
        n = count_lines(run, SAVE_NOTICE)
        e2e.check(n == 1, "the notice was set up %d times" % n)
        e2e.check(read(blocked) == b"not a folder", "the blocking file changed")
    finally:
        if os.path.isfile(blocked):
            os.remove(blocked)


CASES = {
    "first_start": case_first_start,
    "menu_windows": case_menu_windows,
    "corrupt_profile": case_corrupt_profile,
    "no_data": case_no_data,
    "alt_enter": case_alt_enter,
    "close": case_close,
    "damaged_data_half": damaged_start("data.hpkg", lambda size: size // 2),
    "damaged_data_tail": damaged_start("data.hpkg", lambda size: size - 5000),
    "damaged_data_64": damaged_start("data.hpkg", lambda size: 64),
    "damaged_localization_half": damaged_start("localization.hpkg", lambda size: size // 2),
    "damaged_data_x2": case_damaged_data_x2,
    "new_user_on_top": case_new_user_on_top,
    "skip_logos": case_skip_logos,
    "three_starts": case_three_starts,
    "unwritable_profile": case_unwritable_profile,
}

if __name__ == "__main__":
    sys.exit(e2e.main(sys.argv, __doc__, CASES))
