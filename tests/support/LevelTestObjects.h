#pragma once
// Objects and action points for the level's tests: each object class the level
// tells apart, with per-action points and cost records and a count of refreshes.
#include <cstdint>
#include <map>
#include <vector>

#include "kavrion/game/strategy/ActionCost.h"
#include "kavrion/game/strategy/ActionPoint.h"
#include "orvu/data/LevelGrid.h"
#include "orvu/level/Level.h"
#include "orvu/objects/GameLevelObject.h"

namespace orvu::test {

using kavrion::Point;
using kavrion::game::strategy::ActionCost;
using kavrion::game::strategy::ActionPoint;

inline ActionPoint actionPoint(int32_t column, int32_t row, int32_t number = 0) {
  ActionPoint point;
  point.cell = {column, row};
  point.priority = number;
  return point;
}

template <typename Base>
class TestObject : public Base {
 public:
  explicit TestObject(const Point& cell, const Point& footprint = {1, 1}) : Base(cell, footprint) {}

  const ActionCost* getActionCost(uint32_t action) override {
    auto it = costs.find(action);
    return it == costs.end() ? nullptr : &it->second;
  }
  uint32_t getAvailableActions() override { return available; }
  // The points of one action when given, else the object's common list.
  std::vector<ActionPoint>& getActionPoints(uint32_t action) override {
    auto it = pointsByAction.find(action);
    return it == pointsByAction.end() ? this->actionPoints : it->second;
  }
  void onAttachToLevel() override { ++refreshes; }
  // A footprint with holes: the cells of `holes` (relative, as the level asks).
  bool isFootprintCell(const Point& cell) const override {
    for (const Point& hole : holes) {
      if (hole == cell) return false;
    }
    return true;
  }

  std::map<uint32_t, ActionCost> costs;
  std::map<uint32_t, std::vector<ActionPoint>> pointsByAction;
  std::vector<Point> holes;
  uint32_t available = 0;  // the actions offered
  int32_t refreshes = 0;
};

// A new object on the level, which holds the only reference.
template <typename T>
T* place(Level& level, const Point& cell, const Point& footprint = {1, 1}) {
  auto* object = new T(cell, footprint);
  level.addObject(object);
  object->release();
  return object;
}

// A new test object on the level, which holds the only reference.
template <typename T, typename Level>
TestObject<T>* placed(Level& level, const Point& cell) {
  auto* object = new TestObject<T>(cell);
  level.addObject(object);
  object->release();
  return object;
}

inline int32_t cellOf(int32_t column, int32_t row) { return LevelGrid::cellIndex(column, row); }

}  // namespace orvu::test
