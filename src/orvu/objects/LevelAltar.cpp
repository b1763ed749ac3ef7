// orvu::LevelAltar: the altar's sprites, interface and action points from the tuning.
#include "orvu/objects/LevelAltar.h"

#include "orvu/data/GameData.h"

namespace orvu {

LevelAltar::LevelAltar(int32_t cellIndex) : LevelBuilding(cellIndex, {2, 2}, 1, false) {
  const auto& altar = GameData::tuning().altar;
  setUp("spring/altar", "spring/altar_shadow", nullptr, altar.ui, altar.points);
}

}  // namespace orvu
