// orvu::LevelGrove: the grove's sprites, interface and action points from the tuning.
#include "orvu/objects/LevelGrove.h"

#include "orvu/data/GameData.h"
#include "orvu/objects/ObjectInterfaceParts.h"

namespace orvu {

LevelGrove::LevelGrove(int32_t cellIndex) : LevelBuilding(cellIndex, {2, 2}, 1, false) {
  const auto& grove = GameData::tuning().grove;
  setUp("spring/grove", "spring/grove_shadow", nullptr, grove.ui, grove.points);
  gradeFlags = makeObjectGradeFlags(*this, [](const GameLevelObject& owner) {
    return static_cast<const LevelGrove&>(owner).grade;
  });
}

}  // namespace orvu
