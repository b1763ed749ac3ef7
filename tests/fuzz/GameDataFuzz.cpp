// Fuzz target for the game data files. The bytes replace the one of the six files
// whose rows they hold (the first of "<resource", "<building", "<decoration",
// "<exchanger", "<obstacle", "<settings" found; "buildings.xml" otherwise) beside
// the demo data of the other five, all served from memory. The load must not
// crash, and the tables it leaves are walked: building frames searched at several
// values, collider bits, subtype frames and points, the lookups of the demo names,
// and the resource amounts written and read back.
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include <pugixml.hpp>

#include "FuzzSupport.h"
#include "kavrion/filesystem/FileSystem.h"
#include "orvu/data/GameData.h"
#include "support/MemoryProvider.h"

namespace kavrion::fuzz {
namespace {

// Picks which data file an input stands for, loads the full set of six tables and queries them
// with both valid and out-of-range arguments. The row order of kFiles is shared: demoFile caches
// by row index, and the entry point serves the input or the cached text for each row. The tables
// are global state, so each run has to load, walk and free them in that order. Many lookups are
// called with their results ignored, just to exercise them.
const char* const kFiles[][2] = {
    {"<resource", "resources.xml"},   {"<building", "buildings.xml"},
    {"<decoration", "decorations.xml"}, {"<exchanger", "exchangers.xml"},
    {"<obstacle", "obstacles.xml"},   {"<settings", "settings.xml"},
};
const char* const kObstacles[] = {"drytreeh", "rockheap", "crystals", "stonedam", "questrocksdam"};
const char* const kExchangers[] = {"chest", "gold_chest", "indus", "wizard", "peddler"};
const char* const kDecorations[] = {"bonfire", "pier", "square43", "reeds"};

// Read once: the file of kFiles row i.
const std::string& demoFile(size_t i) {
  // Kept for the whole process, so the disk is read on the first call only; a file that cannot be
  // opened is cached as an empty string.
  static std::string files[6];
  static bool read = false;
  if (!read) {
    for (size_t k = 0; k < 6; ++k) {
      std::ifstream in(std::string(ORVU_TEST_SOURCE_DIR) + "/content/data/" + kFiles[k][1],
                       std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      files[k] = bytes.str();
    }
    read = true;
  }
  return files[i];
}

const char* fileFor(const std::string& bytes) {
  size_t first = std::string::npos;
  const char* file = "buildings.xml";
  for (const auto& entry : kFiles) {
    size_t at = bytes.find(entry[0]);
    // A tag that is absent gives npos, which is never below first, so the default survives when
    // none is found. With "<building" at 40 and "<settings" at 10 the result is settings.xml.
    if (at < first) {
      first = at;
      file = entry[1];
    }
  }
  return file;
}

void walkSubtypes(const orvu::SubtypedObjectType* type, const char* name, bool exchanger) {
  // A missing type is normal here, because the input may have replaced the table that held the
  // name.
  if (!type) return;
  check(type->subtypeFrame(static_cast<int32_t>(type->subtypeCount())) == nullptr,
        "a subtype frame past the end");
  // Runs one step past both ends: a count of 2 tries -1, 0, 1 and 2.
  for (int32_t k = -1; k <= static_cast<int32_t>(type->subtypeCount()); ++k) {
    const orvu::GameData::ActionPoints* points =
        exchanger ? orvu::GameData::findExchangerActionPoints(name, k)
                  : orvu::GameData::findObstacleActionPoints(name, k);
    // Null is an accepted answer for no points, but a list that is returned must hold at least
    // one.
    if (points) check(!points->empty(), "an empty action-point list");
  }
}

void walkBuildings() {
  for (uint32_t i = 0; i < orvu::GameData::buildingTypeCount(); ++i) {
    const orvu::BuildingType* type = orvu::GameData::buildingTypeAt(i);
    check(type != nullptr, "a building row inside the count is missing");
    const orvu::ObjectTypeDescriptor& d = type->descriptor;
    // Checked before the product below, which these limits keep to at most 64 x 64 = 4096.
    check(d.width >= 0 && d.width <= 64 && d.height >= 0 && d.height <= 64,
          "a footprint side outside 0..64");
    check(!type->hasColliderMask() ||
              type->colliderMask.size() == static_cast<size_t>(d.width * d.height),
          "a collider mask of another size than the footprint");
    // Covers a negative value, whole and fractional ones, and one far too large for a normal
    // stage; the search must still land on an existing frame.
    for (float value : {-1.0f, 0.0f, 0.5f, 1.8f, 3.0f, 1e9f}) {
      for (int32_t substate = 0; substate < 3; ++substate) {
        int32_t shown = 0;
        float blend = 0.0f;
        int32_t lower = type->findStateFrame(value, substate == 1, substate, &shown, &blend);
        bool none = type->frames.empty();
        // With no frames both indices must be -1; otherwise both must name a frame that exists.
        check(none ? lower == -1 && shown == -1 : type->frameAt(lower) && type->frameAt(shown),
              "a frame search outside the frames");
        // A NaN fails these comparisons too, so it is reported like a value out of range.
        check(blend >= 0.0f && blend <= 1.0f, "a blend outside 0..1");
        type->findRepairFrame(value, substate, value, &shown, &blend);
        check(none || type->frameAt(shown), "a repair frame outside the frames");
      }
    }
    type->maxStateValue();
    for (uint32_t grade = 0; grade < 5; ++grade) {
      orvu::GameData::findBuildingGrade(d.name.c_str(), grade);
    }
    orvu::GameData::findBuildingActionPoints(d.name.c_str());
  }
}

void walkAmounts() {
  kavrion::game::strategy::ResourceList all;
  // Goes two kinds past the table on purpose. With 3 resources the list holds kinds 0 to 4 with
  // amounts 1 to 5, and at most 3 entries may be read back.
  for (uint32_t kind = 0; kind < orvu::GameData::resourceCount() + 2; ++kind) {
    all.entries.push_back({static_cast<int32_t>(kind), static_cast<int32_t>(kind) + 1});
  }
  pugi::xml_document document;
  pugi::xml_node element = document.append_child("cost");
  orvu::GameData::writeResourceAmounts(all, element);
  kavrion::game::strategy::ResourceList back;
  orvu::GameData::readResourceAmounts(element, back);
  check(back.size() <= orvu::GameData::resourceCount(), "more amounts read than resources");
  for (const kavrion::game::strategy::Resource& r : back.entries) {
    check(orvu::GameData::resourceAt(r.kind) != nullptr, "an amount of a kind outside the table");
  }
}

}  // namespace
}  // namespace kavrion::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kavrion::fuzz;
  quietLog();
  // Created and registered on the first input, then kept for the process, so later inputs only
  // swap file contents.
  static kavrion::test::MemoryProvider* files = [] {
    auto* provider = new kavrion::test::MemoryProvider();
    kavrion::filesystem::addProvider(provider);
    return provider;
  }();
  std::string bytes = bytesOf(data, size);
  const char* replaced = fileFor(bytes);
  for (size_t i = 0; i < 6; ++i) {
    // All six files are set again on each run, so nothing of the previous input remains. The names
    // are compared as text because fileFor may return its own default literal rather than the
    // pointer in kFiles.
    files->replace(kFiles[i][1], std::strcmp(kFiles[i][1], replaced) == 0 ? bytes : demoFile(i));
  }
  orvu::GameData::load();
  walkBuildings();
  for (const char* name : kObstacles) {
    const orvu::ObstacleType* type = orvu::GameData::findObstacleType(name);
    walkSubtypes(type, name, false);
    // Runs even when the type was not found, so the lookup also meets unknown names and steps that
    // may not exist.
    for (uint32_t step = 0; step < 5; ++step) orvu::GameData::findObstacleStepAction(name, step);
  }
  for (const char* name : kExchangers) {
    walkSubtypes(orvu::GameData::findExchangerType(name), name, true);
    orvu::GameData::findExchangerAction(name);
  }
  for (const char* name : kDecorations) {
    const orvu::DecorationType* type = orvu::GameData::findDecorationType(name);
    if (type) check(type->subtypeFrame(-1) == nullptr, "a subtype frame before the first");
  }
  walkAmounts();
  const kavrion::game::strategy::DropPacing& pacing =
      kavrion::game::strategy::LevelObject::getDropPacing();
  check(pacing.maxItemsCount >= 1 && pacing.maxStepCount >= 1, "a drop pacing count below 1");
  // Empties the global tables before the next input loads its own.
  orvu::GameData::free();
  return 0;
}
