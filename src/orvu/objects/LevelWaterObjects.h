#pragma once
// The water's objects: the lake, the tree of love and the water pumps.
#include <cstdint>

#include "orvu/objects/LevelBuilding.h"
#include "orvu/objects/LevelConstruction.h"

namespace orvu {

class LevelTreeOfLove : public LevelBuilding {
 public:
  using LevelBuilding::LevelBuilding;
  explicit LevelTreeOfLove(int32_t cellIndex);
};

// Of its 3 x 2 cells only the middle of the first row and the whole second row
// stand in the way.
class LevelWaterPump : public LevelBuilding {
 public:
  using LevelBuilding::LevelBuilding;
  explicit LevelWaterPump(int32_t cellIndex);
  bool isFootprintCell(const kavrion::Point& cell) const override;
};

// A lake workers fish at.
class LevelLake : public GameLevelObject {
 public:
  using GameLevelObject::GameLevelObject;
  // Subtypes above 2 are taken as 2.
  LevelLake(uint32_t subtype, const kavrion::Point& cell);
  // "subtype" and "fishes".
  static LevelLake* createFromXml(const pugi::xml_node& node);

  bool saveXML(pugi::xml_node& node) override;
  const kavrion::game::strategy::ActionCost* getActionCost(uint32_t action) override;
  uint32_t getAvailableActions() override;
  void updateVisualState() override;

  uint32_t subtype = 0;
  int32_t fishes = 0;  // food left to catch
};

class LevelWaterPumpSmall : public LevelConstruction {
 public:
  using LevelConstruction::LevelConstruction;
  LevelWaterPumpSmall(const char* type, uint32_t grade, bool destroyed, const kavrion::Point& cell);
  static LevelWaterPumpSmall* createFromXml(const pugi::xml_node& node);
};

}  // namespace orvu
