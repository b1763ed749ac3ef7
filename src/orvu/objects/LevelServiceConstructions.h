#pragma once
// The constructions that serve the village with a worker of their own: the
// bakery and the market.
#include "orvu/objects/LevelConstruction.h"

namespace orvu {

class LevelBakery : public LevelConstruction {
 public:
  using LevelConstruction::LevelConstruction;
  LevelBakery(const char* type, uint32_t grade, bool destroyed, const kavrion::Point& cell);
  static LevelBakery* createFromXml(const pugi::xml_node& node);
};

class LevelMarket : public LevelConstruction {
 public:
  using LevelConstruction::LevelConstruction;
  LevelMarket(const char* type, uint32_t grade, bool destroyed, const kavrion::Point& cell,
              bool onWater);
  // Also "onwater".
  static LevelMarket* createFromXml(const pugi::xml_node& node);

  bool onWater = false;
};

}  // namespace orvu
