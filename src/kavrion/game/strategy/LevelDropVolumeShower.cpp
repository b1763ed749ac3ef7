// The engine-wide drop volume shower pointer.
#include "kavrion/game/strategy/LevelDropVolumeShower.h"

namespace kavrion::game::strategy {
namespace {

LevelDropVolumeShower* gShower = nullptr;

}  // namespace

void setDropVolumeShower(LevelDropVolumeShower* shower) { gShower = shower; }

LevelDropVolumeShower* getDropVolumeShower() { return gShower; }

}  // namespace kavrion::game::strategy
