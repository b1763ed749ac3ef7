// orvu2level: the game started at the loading screen of a level the test chooses,
// for the level's end-to-end runs and the soak (tools/e2e/level_e2e.py).
//
//   orvu2level <level file> [--mount <folder>] [--frames N]
//
// The level file is one of the game's ("levels/lvl00.xml") or one that the
// mounted folder adds ("levels/lvl99.xml"); the folder is mounted over the game's
// packages, and its levels may place the test object kind "test_workshop". The
// game's own command line ("--frames") works as in orvu2game.
#include <cstring>

#include "kavrion/core/Log.h"
#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/filesystem/StorageProvider.h"
#include "kavrion/game/strategy/LevelObject.h"
#include "kavrion/os/CommandLine.h"
#include "orvu/app/GameApp.h"
#include "orvu/app/GameContext.h"
#include "orvu/app/TestWorkshop.h"

namespace {

using kavrion::game::strategy::LevelObject;

LevelObject::FactoryCallback g_gameFactory = nullptr;

LevelObject* entryFactory(const pugi::xml_node& node) {
  if (LevelObject* made = orvu::test::TestWorkshop::createFromXml(node)) return made;
  return g_gameFactory ? g_gameFactory(node) : nullptr;
}

class LevelEntryApp : public orvu::GameApp {
 public:
  bool init() override {
    if (!GameApp::init()) return false;
    const char* level = argc > 1 ? argv[1] : "";
    for (int32_t i = 2; i + 1 < argc; ++i) {
      if (std::strcmp(argv[i], "--mount") == 0) mount(argv[i + 1]);
    }
    g_gameFactory = LevelObject::getFactoryCallback();
    LevelObject::setFactoryCallback(entryFactory);
    scanLevelFiles();
    const orvu::GameContext& ctx = orvu::gameContext();
    for (uint32_t k = 0; k < ctx.levelFiles.count(); ++k) {
      if (std::strcmp(ctx.levelFiles[k].c_str(), level) == 0) {
        kavrion::log("%s: level '%s', index %u", "LevelEntryApp::init", level, k);
        return startLevel(static_cast<int32_t>(k));
      }
    }
    kavrion::log("%s: no level '%s'", "LevelEntryApp::init", level);
    shutdown();
    exitCode = 2;
    return false;
  }

  bool shutdown() override {
    const bool done = GameApp::shutdown();
    if (folder_) {
      kavrion::filesystem::removeProvider(folder_);
      delete folder_;
      folder_ = nullptr;
    }
    return done;
  }

 private:
  void mount(const char* folder) {
    if (folder_) return;
    folder_ = new kavrion::filesystem::StorageProvider(folder);
    if (!kavrion::filesystem::addProvider(folder_)) {
      kavrion::log("%s: cannot mount '%s'", "LevelEntryApp::mount", folder);
      delete folder_;
      folder_ = nullptr;
    }
  }

  kavrion::filesystem::Provider* folder_ = nullptr;
};

}  // namespace

int main() {
  int32_t argc = 0;
  char** argv = nullptr;
  if (!kavrion::os::getCommandLineArgs(argc, argv)) return 1;
  int code = 0;
  {
    LevelEntryApp game;
    game.setVersion(1, 0, 0, 0);
    game.start(argc, argv);
    code = game.exitCode;
  }
  kavrion::os::releaseCommandLineArgs(argc, argv);
  return code;
}
