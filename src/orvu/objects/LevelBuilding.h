#pragma once
// The buildings whose numbers come from their own classes (altar, grove, quest
// and simple buildings) on their thin construction base, and the factory of the
// level file's "building" elements.
#include <cstdint>

#include "kavrion/core/FixedString.h"
#include "orvu/data/Tuning.h"
#include "orvu/objects/GameLevelObject.h"
#include "orvu/objects/LevelBuildingProblem.h"

namespace orvu {

class BuildingType;

class LevelConstructionNew : public GameLevelObject, public BuildingProblemSlot {
 public:
  using GameLevelObject::GameLevelObject;
  // The type row by name when there is one.
  LevelConstructionNew(const char* type, uint32_t grade, bool destroyed, const kavrion::Point& cell,
                       const kavrion::Point& footprint);

  // Stores the flag without refreshing anything.
  virtual void setDestroyedRaw(bool flag) { destroyed = flag; }

  const BuildingType* buildingType = nullptr;
  kavrion::FixedString<32> typeName;
  uint32_t grade = 0;
  bool destroyed = false;
};

class LevelBuilding : public LevelConstructionNew {
 public:
  using LevelConstructionNew::LevelConstructionNew;
  // At the cell of the index, with no type row of its own.
  LevelBuilding(int32_t cellIndex, const kavrion::Point& footprint, uint32_t grade, bool destroyed);

  // The class of the element's "type" at cell 0 with its grade (1) and
  // destroyed flag; null for a type without a class.
  static LevelBuilding* create(const pugi::xml_node& node);

  // "building" with grade (intact only) or destroyed, then the base.
  bool saveXML(pugi::xml_node& node) override;
  const kavrion::game::strategy::ActionCost* getActionCost(uint32_t action) override;
  uint32_t getAvailableActions() override;
  // The first frame of each sprite; the next one while destroyed.
  void updateVisualState() override;

  virtual void setGrade(uint32_t value);
  virtual void setDestroyed(bool flag);

  kavrion::Point lifeBarOffset;

 protected:
  // Sprites over the three atlases (any may be null), the tuning entry's interface
  // points and action points, placed on the object's cell.
  void setUp(const char* main, const char* shadow, const char* ground, const ObjectUiTuning& ui,
             const kavrion::game::strategy::ActionPoint* points, uint32_t count);
  template <typename List>
  void setUp(const char* main, const char* shadow, const char* ground, const ObjectUiTuning& ui,
             const List& points) {
    setUp(main, shadow, ground, ui, points.begin(), points.count());
  }
};

// Chopped down in whole rows; workers walk around it, but it does not keep the
// building graph's units out.
class LevelStockade : public LevelBuilding {
 public:
  using LevelBuilding::LevelBuilding;
  explicit LevelStockade(int32_t cellIndex);
};

}  // namespace orvu
