// Fuzz target for generic level files: the bytes are a level loaded in steps with
// an engine-only object and unit. A refused file must say why; an accepted one
// must save, load again and save to the same text, and then play a few frames
// with an order on its first object.
#include <sstream>
#include <string>

#include <pugixml.hpp>

#include "VideoFuzz.h"
#include "kavrion/game/strategy/Action.h"
#include "kavrion/game/strategy/Level.h"
#include "kavrion/game/strategy/LevelUnit.h"

namespace kavrion::fuzz {
namespace {

using namespace game::strategy;

// Moves a level through one in-memory file name twice: the input is loaded from it, then the text
// saved from that level takes its place and is loaded by a second Level. The factory callbacks
// turn nodes into the object and unit classes below, so they are set before the first load. The
// reference text is taken after a load, so anything the loader normalises in the raw input does
// not count as a difference. Play comes after that text is taken and cannot alter it.
constexpr const char* kLevel = "levels/fuzz.xml";

// One worker's default action at the cell to its right; a fog fighter over the
// cells the file gives it.
class FuzzObject : public LevelObject {
 public:
  FuzzObject() : LevelObject(Point{}, Point{1, 1}) {
    work.speed = 1.0f;
    work.drop = {{1, 12}};
    fogFighter = true;
    ActionPoint point;
    point.shift = Point{1, 0};
    point.priority = 1;
    addActionPoints(&point, 1);
  }
  const ActionCost* getActionCost(uint32_t action) override {
    return action == kActionDefault ? &work : nullptr;
  }
  uint32_t getAvailableActions() override { return kActionDefault; }
  // The base part runs first, so the footprint read here is the one that stays. Sizes go in as the
  // file gives them, zero and negative included; a missing one counts as 1.
  void loadXML(const pugi::xml_node& node) override {
    LevelObject::loadXML(node);
    footprint = Point{node.attribute("w").as_int(1), node.attribute("h").as_int(1)};
    rect = CellRect{
        node.attribute("left").as_int(INT32_MIN), node.attribute("top").as_int(INT32_MIN),
        node.attribute("right").as_int(INT32_MIN), node.attribute("bottom").as_int(INT32_MIN)};
  }
  // The name must be the one makeObject matches, or the second load would get null for this node.
  bool saveXML(pugi::xml_node& node) override {
    node.set_name("test");
    return LevelObject::saveXML(node);
  }
  CellRect getAntiFogRect() const override { return rect; }
  bool isCellInAntiFog(const Point&) const override { return true; }

  ActionCost work;
  CellRect rect = kNoAntiFogRect;
};

class FuzzUnit : public LevelUnit {
 public:
  void onAddedToLevel(float) override {}
  // A path longer than one cell is still being walked; otherwise the unit works until
  // progressAction returns true. Resetting the job then makes the first check return early until
  // another job is given.
  void update(float dt) override {
    if (!job.object) return;
    if (path.size() > 1) {
      move(dt);
    } else if (job.object->progressAction(static_cast<uint32_t>(job.action), dt)) {
      // Must come before the reset, since the object is reached through the job.
      if (job.object->running) job.object->finishAction();
      job.reset();
      path.clear();
    }
  }
  void draw(int32_t) override {}
  void onJobDropped() override {}
  void onPathFinished() override {}
  void onWorkStarted() override {}
  void onJobAssigned() override {}
  void onWorkFinished() override {}
};

LevelObject* makeObject(const pugi::xml_node& node) {
  return std::string(node.name()) == "test" ? new FuzzObject() : nullptr;
}
LevelUnit* makeUnit(const pugi::xml_node& node) {
  return std::string(node.name()) == "unit" ? new FuzzUnit() : nullptr;
}

std::string savedText(Level& level) {
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("level");
  check(level.saveXML(root), "a loaded level that does not save");
  std::ostringstream text;
  document.save(text, "  ");
  return text.str();
}

}  // namespace
}  // namespace kavrion::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kavrion;
  using namespace kavrion::game::strategy;
  fuzz::VideoWorld& world = fuzz::VideoWorld::get();
  fuzz::quietLog();
  LevelObject::setFactoryCallback(&fuzz::makeObject);
  LevelUnit::setFactoryCallback(&fuzz::makeUnit);
  world.files.replace(fuzz::kLevel, fuzz::bytesOf(data, size));

  std::string first;
  {
    Level level(nullptr, 0);
    fuzz::LogMark mark;
    if (!level.load(fuzz::kLevel)) {
      fuzz::check(mark.logged(), "a refused level without a diagnostic");
      // The refused level is still alive here, so its destructor cannot be what gives the files
      // back.
      world.checkAllClosed();
      return 0;
    }
    first = fuzz::savedText(level);
    level.start();
    level.addResources(ResourceList{{0, 100}});
    // An accepted level may hold no objects, and then it is played without an order.
    if (!level.getObjects().empty()) level.onObjectClicked(level.getObjects()[0]);
    // Eight frames of 0.25 advance the level by 2.0 in total.
    for (int i = 0; i < 8; ++i) {
      level.update(0.25f, Point{});
      level.updateWorld(0.25f);
      level.draw(kDrawAll);
    }
    level.finish();
    // One more update after finish(), as a late frame would make.
    level.update(0.25f, Point{});
  }
  world.files.replace(fuzz::kLevel, first);
  Level again(nullptr, 0);
  fuzz::check(again.load(fuzz::kLevel), "a saved level that does not load again");
  fuzz::check(fuzz::savedText(again) == first,
              "a saved level that saves differently once reloaded");
  world.checkAllClosed();
  return 0;
}
