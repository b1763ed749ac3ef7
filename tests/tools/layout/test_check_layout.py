"""tools/check-layout on a copy of src/ and samples/: the tree as it is passes; each
planted include that the include table does not allow fails with its line."""
import os
import shutil
import subprocess
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))


class CheckLayoutTest(unittest.TestCase):
    def setUp(self):
        self.folder = self.copy_tree()

    def copy_tree(self):
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        os.makedirs(os.path.join(folder, "tools"))
        shutil.copy(os.path.join(ROOT, "tools", "check-layout"), os.path.join(folder, "tools"))
        for tree in ("src", "samples"):
            shutil.copytree(os.path.join(ROOT, tree), os.path.join(folder, tree))
        return folder

    def run_check(self):
        return subprocess.run([os.path.join(self.folder, "tools", "check-layout")],
                              capture_output=True, text=True, timeout=60)

    def plant(self, path, line):
        full = os.path.join(self.folder, "src", path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "a", encoding="utf-8") as f:
            f.write(line + "\n")

    def test_the_tree_as_it_is_passes(self):
        result = self.run_check()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, "")

    def test_each_disallowed_include_fails_with_its_line(self):
        cases = [
            ("kavrion/core/Random.cpp", '#include "kavrion/os/Clock.h"',
             "src/kavrion/core/Random.cpp includes kavrion/os/Clock.h, but core may include only: "
             "nothing"),
            ("kavrion/filesystem/Path.cpp", '#include "kavrion/video/Texture.h"',
             "src/kavrion/filesystem/Path.cpp includes kavrion/video/Texture.h, but filesystem may "
             "include only: core os"),
            ("kavrion/video/Color.cpp", '#include "kavrion/game/GameWindow.h"',
             "but video may include only: core os filesystem app windowsystem"),
            ("kavrion/sound/Sound.cpp", '#include "orvu/app/Orvu.h"',
             "src/kavrion/sound/Sound.cpp includes orvu/app/Orvu.h"),
            ("kavrion/core/Strings.cpp", '#include "kavrion/filesystem/File.h"',
             "src/kavrion/core/Strings.cpp includes kavrion/filesystem/File.h"),
            # The game's floors: data < objects < level < frontend < hud < app.
            ("orvu/data/GameData.cpp", '#include "orvu/objects/LevelWorker.h"',
             "src/orvu/data/GameData.cpp includes orvu/objects/LevelWorker.h, but orvu/data may "
             "include only: kavrion"),
            ("orvu/objects/LevelWorker.cpp", '#include "orvu/level/Level.h"',
             "but orvu/objects may include only: kavrion orvu/data"),
            ("orvu/level/LevelFrame.cpp", '#include "orvu/hud/ObjectContextMenu.h"',
             "but orvu/level may include only: kavrion orvu/data orvu/objects"),
            ("orvu/frontend/MainMenu.cpp", '#include "orvu/app/GameApp.h"',
             "but orvu/frontend may include only: kavrion orvu/data orvu/objects orvu/level"),
            ("orvu/hud/MainBar.cpp", '#include "orvu/app/GameContext.h"',
             "src/orvu/hud/MainBar.cpp includes orvu/app/GameContext.h"),
        ]
        for path, line, message in cases:
            with self.subTest(path=path, line=line):
                full = os.path.join(self.folder, "src", path)
                with open(full, encoding="utf-8") as f:
                    original = f.read()
                self.plant(path, line)
                result = self.run_check()
                with open(full, "w", encoding="utf-8") as f:
                    f.write(original)  # the next case sees the tree as it is
                self.assertEqual(result.returncode, 1)
                self.assertIn(message, result.stderr)

    def test_allowed_includes_pass(self):
        self.plant("kavrion/game/GameWindow.cpp", '#include "kavrion/video/Video.h"')
        self.plant("kavrion/windowsystem/WindowFit.cpp", '#include "kavrion/app/Settings.h"')
        self.plant("orvu/data/GameData.cpp", '#include "kavrion/game/GameWindow.h"')
        self.plant("orvu/app/GameApp.cpp", '#include "orvu/hud/MainBar.h"')
        self.plant("orvu/hud/MainBar.cpp", '#include "orvu/frontend/Caption.h"')
        self.plant("orvu/level/LevelFrame.cpp", '#include "orvu/objects/LevelWorker.h"')
        self.plant("orvu/objects/LevelWorker.cpp", '#include "orvu/data/GameData.h"')
        result = self.run_check()
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_an_area_outside_the_table_fails(self):
        self.plant("kavrion/extras/Extra.h", '#include "kavrion/core/Log.h"')
        result = self.run_check()
        self.assertEqual(result.returncode, 1)
        self.assertIn("the area 'extras' is not in the include table", result.stderr)

    def test_a_game_area_outside_the_table_fails(self):
        self.plant("orvu/extras/Extra.h", '#include "orvu/data/GameData.h"')
        result = self.run_check()
        self.assertEqual(result.returncode, 1)
        self.assertIn("the area 'orvu/extras' is not in the include table", result.stderr)


if __name__ == "__main__":
    unittest.main()
