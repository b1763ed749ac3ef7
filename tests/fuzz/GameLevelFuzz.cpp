// Fuzz target for the game's level files: the bytes are "levels/fuzz.xml", loaded
// step by step over the demo data tables. A refused file must say why, unless it
// could not be opened; a loaded one starts, offers a round of events to its
// situations, checks its tasks and runs a few frames of its enemies.
#include <fstream>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "kavrion/filesystem/FileSystem.h"
#include "orvu/data/GameData.h"
#include "orvu/level/Level.h"
#include "orvu/objects/LevelEvent.h"
#include "support/MemoryProvider.h"

namespace kavrion::fuzz {
namespace {

constexpr const char* kLevel = "levels/fuzz.xml";
const char* const kDataFiles[] = {"resources.xml",  "buildings.xml", "decorations.xml",
                                  "exchangers.xml", "obstacles.xml", "settings.xml"};

test::MemoryProvider& files() {
  static test::MemoryProvider* provider = [] {
    auto* made = new test::MemoryProvider();
    for (const char* name : kDataFiles) {
      std::ifstream in(std::string(ORVU_TEST_SOURCE_DIR) + "/content/data/" + name,
                       std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      made->put(name, bytes.str());
    }
    filesystem::addProvider(made);
    orvu::GameData::load();
    return made;
  }();
  return *provider;
}

}  // namespace
}  // namespace kavrion::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kavrion::fuzz;
  quietLog();
  files().replace(kLevel, bytesOf(data, size));
  const int opened = files().opened;
  {
    orvu::Level level;
    void* document = nullptr;
    float progress = 0.0f;
    bool loaded = true;
    for (int step = 0; loaded && progress < 1.0f; ++step) {
      check(step < 11, "more than eleven steps");
      LogMark mark;
      const float before = progress;
      loaded = level.loadByIterations(kLevel, &document, progress);
      if (!loaded) {
        check(mark.logged(), "a step failed without a diagnostic");
        check(document == nullptr, "a failed step kept the document");
        check(level.state == orvu::kLevelLoading, "a failed step left another state than 0");
      } else {
        check(progress > before, "a step did not advance");
      }
    }
    check(files().closed == files().opened && files().opened == opened + 1,
          "the file was not opened once and closed");
    if (loaded) {
      check(document == nullptr, "the last step kept the document");
      level.startPlay();
      std::vector<orvu::LevelEvent> events;
      for (int32_t code = 0; code <= orvu::kEventNone; ++code) {
        events.push_back(orvu::LevelEvent(code, code % 24, code % 19));
      }
      level.situations.dispatch(events);
      level.state = orvu::kLevelPlaying;
      level.checkTasks();
      // A few frames of the level's enemies: spawn places, ghosts, statues, soldiers.
      for (int frame = 0; frame < 3; ++frame) {
        level.updateUnitAnimations(0.1f);
        level.updateUnits(0.1f);
        level.updateGhosts(0.1f);
        level.updateObjects(0.1f);
      }
    }
  }
  orvu::levelEvents().clear();
  return 0;
}
