#!/usr/bin/python3
"""End-to-end cases of the game's users windows (orvu2game.exe).

usage: frontend_e2e.py <orvu2game.exe> <case> [<artifact folder>]
Runs inside tools/wine-env. Exit code 0 when the case holds; the reason otherwise.
The profiles are read back independently of the game: size, CRC-32 and name.
"""

import os
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kavrion_e2e as e2e  # noqa: E402
import game_e2e as game  # noqa: E402
import level_e2e as level  # noqa: E402

NEW_USER = r"orvu::MainMenu::showNewUser: the new-user window opens"
# The users list and the message box are 720 x 540, centred on the 1366 x 768 view.
PANEL_LEFT, PANEL_TOP = (1366 - 720) // 2, (768 - 540) // 2
USERS_BUTTON = game.MENU_ACCOUNT
# Where the menu's picture shows its parts at 1366 x 768: the logo's gold letters,
# the cloud band over the top, the huts' thatch in the village.
LOGO_BOX, CLOUD_BOX, VILLAGE_BOX = (450, 30, 920, 130), (0, 0, 1366, 140), (420, 240, 920, 540)
EXIT_ASKED = r"orvu::MessageBoxW::setup: Go ashore\?: Leave the harbour and end the game\?"
MAP_OPENED = r"orvu::WorldMap::open: "
LIST_BUTTONS = {"btn_newuser": 40, "btn_renameuser": 200, "btn_deleteuser": 360,
                "btn_close": 520}


def list_button(name):
    """The centre of a users-list button (160 x 48 at y 400 of the panel)."""
    return PANEL_LEFT + LIST_BUTTONS[name] + 80, PANEL_TOP + 400 + 24


def slot(number):
    """The centre of the name slot "user<number>" (400 x 44 from y 110, 52 apart)."""
    return PANEL_LEFT + 160 + 200, PANEL_TOP + 110 + 52 * (number - 1) + 22


point_and_click = game.click_held


def users_file(number):
    return os.path.join(game.profile_folder(), "users", "profile_%d.sav" % number)


def names_on_disk():
    """The names of the profile files 1 to 5 there are, each checked whole."""
    names = []
    for number in range(1, 6):
        if os.path.exists(users_file(number)):
            names.append(game.profile_check(game.read(users_file(number))))
    return names


def wait_names(run, expected, timeout=20):
    def there():
        try:
            return names_on_disk() == expected
        except e2e.Failure:
            return False  # a file being replaced
    try:
        run.wait_for("the profiles %s" % expected, there, timeout)
    except e2e.Failure as failure:
        users = os.path.join(os.environ["WINEPREFIX"], "drive_c", "users")
        found = [os.path.join(root, name) for root, _, files in os.walk(users)
                 for name in files if name.startswith("profile_")]
        raise e2e.Failure("%s; on disk: %s; profiles in the prefix: %s" %
                          (failure, names_on_disk(), found))


def type_name(text):
    e2e.run_tool(["xdotool", "type", "--delay", "120", text], check_rc=True)
    time.sleep(0.3)


def start_named(exe, folder, log="game.log"):
    """A fresh profile started and its first user named after the account."""
    game.fresh_profile()
    run = e2e.Program(exe, os.path.join(folder, log))
    game.wait_screen(run, 2)
    run.wait_line(NEW_USER)
    time.sleep(0.5)
    return run


def case_users_list(exe, folder):
    """The users list creates a user, renames it, and deletes the first user after
    Yes: the files are renumbered to the users left."""
    run = start_named(exe, folder)
    account = (os.environ.get("USER") or "root")[:11]
    e2e.key("Return")
    run.wait_screenshot(os.path.join(folder, "1-main-menu.png"), game.main_menu, "the main menu")
    wait_names(run, [account])

    point_and_click(*USERS_BUTTON)
    run.wait_screenshot(os.path.join(folder, "2-users.png"), game.modal_panel, "the users list")
    point_and_click(*list_button("btn_newuser"))
    run.wait_screenshot(os.path.join(folder, "3-new-user.png"), game.modal_panel,
                        "the new-user window")
    type_name("Bosun")
    e2e.key("Return")  # OK closes the list too
    wait_names(run, [account, "Bosun"])
    run.wait_screenshot(os.path.join(folder, "4-main-menu.png"), game.main_menu, "the menu again")

    point_and_click(*USERS_BUTTON)
    run.wait_screenshot(os.path.join(folder, "5-users.png"), game.modal_panel, "the users list")
    point_and_click(*slot(2))
    point_and_click(*list_button("btn_renameuser"))
    time.sleep(0.5)
    for _ in range(5):
        e2e.key("BackSpace")
        time.sleep(0.1)
    type_name("Cook")
    e2e.key("Return")
    wait_names(run, [account, "Cook"])
    # The account button answers once the closing list has faded out.
    run.wait_screenshot(os.path.join(folder, "5b-main-menu.png"), game.main_menu, "the menu again")

    point_and_click(*USERS_BUTTON)
    run.wait_screenshot(os.path.join(folder, "6-users.png"), game.modal_panel, "the users list")
    point_and_click(*slot(1))
    point_and_click(*list_button("btn_deleteuser"))
    run.wait_line(r"orvu::MessageBoxW::setup: ")
    time.sleep(0.5)
    e2e.screenshot(os.path.join(folder, "7-delete-question.png"))
    e2e.key("Return")  # Yes
    wait_names(run, ["Cook"])
    e2e.check(not os.path.exists(users_file(2)), "profile_2.sav is still there")
    e2e.screenshot(os.path.join(folder, "8-users-left.png"))
    e2e.key("Escape")
    run.wait_screenshot(os.path.join(folder, "9-main-menu.png"), game.main_menu, "the menu again")
    code = game.close(run)
    e2e.check(code == 0, "exit code %d" % code)
    e2e.check(names_on_disk() == ["Cook"], "after the run: %s" % names_on_disk())


def case_account_name(exe, folder):
    """On a fresh start as the account "ci.user7" the new-user window holds
    "ciuser7" (the dot is refused); a name typed over it with a backspace and Enter
    is greeted on the menu and saved."""
    os.environ["USER"] = "ci.user7"  # Wine's account name, and where its folders are
    # The prefix was made for another account: the new one's application-data
    # folder must exist, or the game would keep its files beside the program.
    os.makedirs(e2e.roaming_folder(), exist_ok=True)
    run = start_named(exe, folder)
    e2e.check(os.path.isdir(game.profile_folder()), "the game did not use %s" % game.profile_folder())
    run.wait_line(r"orvu::NewUser::onShow: naming user 0, 'ciuser7'$")
    run.wait_screenshot(os.path.join(folder, "1-new-user.png"), game.modal_panel,
                        "the new-user window")
    for _ in range(7):
        e2e.key("BackSpace")
        time.sleep(0.1)
    type_name("Mattx")
    e2e.key("BackSpace")
    time.sleep(0.3)
    e2e.screenshot(os.path.join(folder, "2-typed.png"))
    e2e.key("Return")
    wait_names(run, ["Matt"])
    run.wait_screenshot(os.path.join(folder, "3-greeted.png"), game.main_menu, "the main menu")
    code = game.close(run)
    e2e.check(code == 0, "exit code %d" % code)


def logo_gold(p):
    return p[0] > 180 and p[1] > 130 and p[2] < 110


def cloud(p):
    """The evening clouds' pink and lavender over grass, sand and sea."""
    return p[0] > p[1] + 15 and p[2] > p[1]


def thatch(p):
    return p[0] > 170 and p[1] > 130 and p[2] < 100


def frozen_shot(run, path):
    """A screenshot of the game held still, so that a slow grab sees one frame."""
    os.kill(run.process.pid, signal.SIGSTOP)
    try:
        return e2e.screenshot(path)
    finally:
        os.kill(run.process.pid, signal.SIGCONT)


def on_menu(exe, folder):
    """A fresh start with its first user named: the menu free of windows."""
    run = start_named(exe, folder)
    e2e.key("Return")
    run.wait_screenshot(os.path.join(folder, "0-menu.png"), game.main_menu, "the main menu")
    return run


def case_menu_scene(exe, folder):
    """A fresh start shows the menu over its village, under the drifting clouds,
    with the logo: the huts' thatch, the clouds' colours and the logo's gold where
    they lie; two shots two seconds apart differ in the cloud band."""
    run = on_menu(exe, folder)
    time.sleep(1.0)  # the buttons' and the logo's fades done
    first = frozen_shot(run, os.path.join(folder, "1-menu.png"))
    counts = {name: level.count_pixels(first, box, test) for name, box, test in
              (("logo", LOGO_BOX, logo_gold), ("clouds", CLOUD_BOX, cloud),
               ("village", VILLAGE_BOX, thatch))}
    e2e.check(counts["logo"] > 1500, "the logo's gold: %s" % counts)
    e2e.check(counts["clouds"] > 3000, "the clouds: %s" % counts)
    e2e.check(counts["village"] > 1000, "the village's huts: %s" % counts)
    time.sleep(2.0)
    second = frozen_shot(run, os.path.join(folder, "2-menu-later.png"))
    moved = sum(1 for x in range(0, 1366, 4) for y in range(0, 140, 4)
                if e2e.pixel(first, x, y) != e2e.pixel(second, x, y))
    e2e.check(moved > 200, "the cloud band did not drift: %d points changed" % moved)
    e2e.check(not run.find_line(r"orvu::MainMenu::loadScene: "), "the scene did not load")
    e2e.check(not run.find_line(r"orvu::GameWindow::findPart: 'interface/schemes/mainmenu"),
              "the menu's scheme lacks a part")
    code = game.close(run)
    e2e.check(code == 0, "exit code %d" % code)


def case_play_opens_map(exe, folder):
    """Play on the menu of a new captain plays the intro comics, then opens the
    world map."""
    run = on_menu(exe, folder)
    point_and_click(*game.MENU_PLAY)
    run.wait_line(r"orvu::MainMenu::onEvent: play: the intro comics")
    game.through_intro(run)
    run.wait_line(MAP_OPENED)
    time.sleep(1.0)
    frozen_shot(run, os.path.join(folder, "1-map.png"))
    e2e.check(not game.main_menu(e2e.screenshot(os.path.join(folder, "2-map.png"))),
              "the menu still shows")
    code = game.close(run)
    e2e.check(code == 0, "exit code %d" % code)


def case_exit_yes(exe, folder):
    """Exit asks whether to go ashore; Yes ends the game with exit code 0 and the
    captain saved."""
    run = on_menu(exe, folder)
    account = (os.environ.get("USER") or "root")[:11]
    wait_names(run, [account])
    point_and_click(*game.MENU_EXIT)
    run.wait_line(EXIT_ASKED)
    run.wait_screenshot(os.path.join(folder, "1-exit-question.png"), game.modal_panel,
                        "the exit question")
    e2e.key("Return")  # Yes
    code = run.wait_exit(30)
    e2e.check(code == 0, "exit code %d" % code)
    e2e.check(names_on_disk() == [account], "after the run: %s" % names_on_disk())


CASES = {
    "users_list": case_users_list,
    "account_name": case_account_name,
    "menu_scene": case_menu_scene,
    "play_opens_map": case_play_opens_map,
    "exit_yes": case_exit_yes,
}

if __name__ == "__main__":
    sys.exit(e2e.main(sys.argv, __doc__, CASES))
