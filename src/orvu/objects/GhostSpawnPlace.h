#pragma once
// The invisible object that makes a level's ghosts under the conditions of its
// element: a start delay, a period, limits, the level's tasks and the numbers of
// buildings of a type and grade.
#include <cstdint>

#include "kavrion/core/Geometry.h"
#include "orvu/objects/GameLevelObject.h"

namespace orvu {

class GhostSpawnPlace : public GameLevelObject {
 public:
  // Building conditions and targets: (grade << 8) | index, the index 0x30001 for
  // groves or 0x30003 + the building table's row.
  static constexpr uint32_t kAnyTarget = 0x30000;
  static constexpr uint32_t kGroveIndex = 0x30001;
  static constexpr uint32_t kFirstBuildingIndex = 0x30003;

  // One cell at cell (0, 0); no collider, no actions, nothing drawn.
  GhostSpawnPlace();
  static GhostSpawnPlace* createFromXml(const pugi::xml_node& node);

  bool saveXML(pugi::xml_node& node) override;
  // While the level plays: the delay, the conditions, then a ghost every period.
  void tick(float dt) override;
  const kavrion::game::strategy::ActionCost* getActionCost(uint32_t action) override;
  uint32_t getAvailableActions() override;

  // The index of "grove" or a building type's name; 0 for any other.
  static uint32_t buildingIndex(const char* name);
  // The level's three tasks are the only ones a condition may name.
  static constexpr uint32_t kLastTaskNumber = 3;

  uint32_t minimumBuildings = 0;  // code; 0 = no condition
  uint32_t minimumBuildingsCount = 0;
  uint32_t minimumLevelTask = 0;  // 1-based; 0 = none
  float startDelay = 0.0f;        // seconds
  float period = 0.0f;            // seconds
  uint32_t ghostsOnLevelLimit = 0;
  uint32_t maximumBuildings = 0;
  uint32_t maximumBuildingsCount = 0;
  uint32_t maximumLevelTask = 0;
  uint32_t spawnGhostLimit = 0;
  uint32_t targetFilter = kAnyTarget;
  bool useUnitsNavigation = false;
  kavrion::Point signPosition;
  int32_t ghostKind = 0;  // 0 normal, 1 purple, 2 red
  float startDelayCountdown = 0.0f;
  float periodCountdown = 0.0f;
  uint32_t spawned = 0;
  bool stopped = false;
  float glowTimer = 0.0f;
};

}  // namespace orvu
