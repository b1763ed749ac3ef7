#pragma once
// What the generic level's tests share: an object, a unit, an action button and a
// drop volume shower made for the tests, a call log they write to, and fixture
// levels written from a short text map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StrategyFixture.h"
#include "kavrion/game/strategy/Action.h"
#include "kavrion/game/strategy/Level.h"
#include "kavrion/game/strategy/LevelDrop.h"
#include "kavrion/game/strategy/LevelDropVolumeShower.h"
#include "kavrion/game/strategy/LevelObjectActionButton.h"
#include "kavrion/game/strategy/LevelUnit.h"

namespace kavrion::game::strategy::test {

inline std::vector<std::string>& levelCalls() {
  static std::vector<std::string> calls;
  return calls;
}

inline std::string cellText(const Point& c) {
  return std::to_string(c.x) + "," + std::to_string(c.y);
}

// A 1 x 1 collider offering the default action for "workers" workers (2) at a
// cost of "cost" of kind 0 (5) and a yield of 30 of kind 1. Its points: priority
// 1 to the right of it, priority 2 below it, priority 3 to the left. A fog
// fighter clearing every cell unless "fighter" is false.
class TestLevelObject : public LevelObject {
 public:
  explicit TestLevelObject(const Point& cell = Point{}) : LevelObject(cell, Point{1, 1}) {
    work.speed = 1.0f;
    work.workers = 2;
    work.cost = {{0, 5}};
    work.drop = {{1, 30}};
    fogFighter = true;
    const ActionPoint points[] = {
        {Point{1, 0}, Vector2{0.5f, 0.5f}, Point{-1, 0}, "work_left", 1, Point{}},
        {Point{0, 1}, Vector2{0.5f, 0.25f}, Point{0, -1}, "work_up", 2, Point{}},
        {Point{-1, 0}, Vector2{0.5f, 0.5f}, Point{1, 0}, "work_right", 3, Point{}},
    };
    addActionPoints(points, 3);
  }
  const ActionCost* getActionCost(uint32_t action) override {
    return action == kActionDefault ? &work : nullptr;
  }
  uint32_t getAvailableActions() override { return kActionDefault; }
  void loadXML(const pugi::xml_node& node) override {
    LevelObject::loadXML(node);
    work.workers = node.attribute("workers").as_int(work.workers);
    work.cost = {{0, node.attribute("cost").as_int(5)}};
    fogFighter = node.attribute("fighter").as_bool(true);
  }
  bool saveXML(pugi::xml_node& node) override {
    node.set_name("test");
    LevelObject::saveXML(node);
    node.append_attribute("workers").set_value(work.workers);
    node.append_attribute("cost").set_value(work.cost.getAmount(0));
    node.append_attribute("fighter").set_value(fogFighter);
    return true;
  }
  CellRect getAntiFogRect() const override { return rect; }
  bool isCellInAntiFog(const Point& c) const override {
    return c.x >= rect.left && c.x <= rect.right && c.y >= rect.top && c.y <= rect.bottom;
  }
  float getAntiFogDistance(const Vector2& p) const override {
    float dx = p.x - static_cast<float>(cell.x), dy = p.y - static_cast<float>(cell.y);
    return (dx * dx + dy * dy) / 100.0f;
  }
  void draw(int32_t layer) override {
    levelCalls().push_back("object " + cellText(cell) + " layer " + std::to_string(layer));
  }

  ActionCost work;
  CellRect rect = {0, 0, kLevelColumns - 1, kLevelRows - 1};
};

// Walks one cell per second, then works until the object's action is done.
class TestLevelUnit : public LevelUnit {
 public:
  void onAddedToLevel(float random) override { addedWith = random; }
  void update(float dt) override {
    if (!job.object) return;
    if (path.size() > 1) {
      move(dt);
      return;
    }
    if (jobState == 1) {
      jobState = 2;
      ++worked;
    }
    if (job.object->progressAction(static_cast<uint32_t>(job.action), dt)) {
      if (job.object->running) job.object->finishAction();
      job.reset();
      jobState = 0;
      path.clear();
    }
  }
  void draw(int32_t pass) override {
    levelCalls().push_back("unit " + cellText(cell) + " pass " + std::to_string(pass));
  }
  bool isAlive() override { return alive; }
  void onJobDropped() override { ++dropped; }
  void onPathFinished() override {}
  void onWorkStarted() override {}
  void onJobAssigned() override { ++assigned; }
  void onWorkFinished() override {}

  float addedWith = -1.0f;
  bool alive = true;
  int dropped = 0;
  int assigned = 0;
  int worked = 0;
};

class TestActionButton : public LevelObjectActionButton {
 public:
  explicit TestActionButton(uint32_t action) : LevelObjectActionButton(action) {}
  Point getPosition() override { return position; }
  void setPosition(const Point& p) override { position = p; }
  bool update(float, const Point&) override {
    clicked = clickNext;
    clickNext = false;
    return clicked;
  }
  void draw() override { levelCalls().push_back("button"); }
  bool wasClicked() override { return clicked; }
  int32_t getState() override { return 0; }
  void setEnabled(bool) override {}

  Point position;
  bool clickNext = false;
  bool clicked = false;
};

// Takes every drop over at once and lets it fade out completely in its next
// update, releasing it.
class RecordingShower : public LevelDropVolumeShower {
 public:
  ~RecordingShower() override { clear(); }
  bool show(LevelDrop* drop) override {
    drop->retain();
    drop->taken = true;
    drop->freezeAt(Point{10, 10}, 1.0f, 1.0f);
    held.push_back(drop);
    shown.push_back(drop->resource);
    return true;
  }
  void clear() override {
    for (LevelDrop* d : held) d->release();
    held.clear();
  }
  bool isIdle() override { return held.empty(); }
  void update(float) override {
    for (LevelDrop* d : held) d->freezeAt(Point{10, 10}, 1.0f, 0.0f);
    clear();
  }
  void draw() override {}

  std::vector<LevelDrop*> held;
  std::vector<Resource> shown;
};

inline LevelObject* makeTestObject(const pugi::xml_node& node) {
  return std::string(node.name()) == "test" ? new TestLevelObject() : nullptr;
}
inline LevelUnit* makeTestUnit(const pugi::xml_node& node) {
  return std::string(node.name()) == "unit" ? new TestLevelUnit() : nullptr;
}

// A level file from a text map, row by row from cell (0, 0): '.' walkable, '#'
// blocked, '2'-'9' terrain digits, '=' a road, 'o' a test object, 'u' a unit;
// every cell beyond the map is blocked. extra goes inside the level element,
// moreObjects and moreUnits after the map's objects and units.
inline std::string levelFromMap(const std::vector<std::string>& rows, const std::string& extra = "",
                                const std::string& moreObjects = "",
                                const std::string& moreUnits = "") {
  std::string navigation(kLevelCellCount, '1');
  std::string roads(kLevelCellCount, '0');
  std::string objects, units;
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t c = 0; c < rows[r].size(); ++c) {
      char ch = rows[r][c];
      size_t i = r * kLevelColumns + c;
      navigation[i] = ch == '#' ? '1' : (ch >= '2' && ch <= '9' ? ch : '0');
      if (ch == '=') roads[i] = '1';
      std::string at = " x='" + std::to_string(c) + "' y='" + std::to_string(r) + "'";
      if (ch == 'o') objects += "<test" + at + "/>";
      if (ch == 'u') units += "<unit" + at + "/>";
    }
  }
  return "<level pix_width='1366' pix_height='768'>"
         "<camera original_position_x='0.5' original_position_y='0.5'/>"
         "<roads type='levels/roads'>" +
         roads + "</roads><navigation>" + navigation + "</navigation><objects>" + objects +
         moreObjects + "</objects><units>" + units + moreUnits + "</units>" + extra + "</level>";
}

class LevelFixture : public StrategyFixture {
 protected:
  void SetUp() override {
    StrategyFixture::SetUp();
    LevelObject::setFactoryCallback(&makeTestObject);
    LevelUnit::setFactoryCallback(&makeTestUnit);
    levelCalls().clear();
    putStrip("levels/fog", 1, 4);
    putStrip("levels/roads", 16, 4);
  }
  void TearDown() override {
    LevelUnit::setFactoryCallback(nullptr);
    setDropVolumeShower(nullptr);
    StrategyFixture::TearDown();
  }

  // Loads a file of that text into the level; the log lines are left in place.
  bool loadText(Level& level, const std::string& text, const char* name = "levels/test.xml") {
    files_.replace(name, text);
    return level.load(name);
  }

  static constexpr float kFactors[] = {0.5f, 2.0f};
};

}  // namespace kavrion::game::strategy::test
