// The bakery and the market: makers and element readers.
#include "orvu/objects/LevelServiceConstructions.h"

#include "orvu/objects/ObjectSprites.h"

namespace orvu {

using kavrion::Point;

// Builds the bakery and the market as plain constructions with substate 0, the market with a water
// flag on top.
LevelBakery::LevelBakery(const char* type, uint32_t grade, bool destroyed, const Point& at)
    : LevelConstruction(type, grade, destroyed, 0, at) {}

LevelBakery* LevelBakery::createFromXml(const pugi::xml_node& node) {
  return createPlain<LevelBakery>(node);
}

LevelMarket::LevelMarket(const char* type, uint32_t grade, bool destroyed, const Point& at,
                         bool water)
    : LevelConstruction(type, grade, destroyed, 0, at), onWater(water) {}

LevelMarket* LevelMarket::createFromXml(const pugi::xml_node& node) {
  // The constructor needs type, grade, state and water flag at once, so these are read before the
  // object exists; the shared reader then gets the node and the finished market.
  const ConstructionAttributes a = ConstructionAttributes::read(node);
  auto* market = new LevelMarket(a.type, a.grade, a.destroyed, {0, 0}, readFlag(node, "onwater"));
  LevelConstruction::createFromXml(node, market);
  return market;
}

}  // namespace orvu
