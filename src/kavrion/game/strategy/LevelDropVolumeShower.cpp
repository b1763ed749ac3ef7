// The engine-wide drop volume shower pointer.
#include "kavrion/game/strategy/LevelDropVolumeShower.h"

namespace kavrion::game::strategy {
namespace {

LevelDropVolumeShower* g_shower = nullptr;

}  // namespace

void setDropVolumeShower(LevelDropVolumeShower* shower) { g_shower = shower; }

LevelDropVolumeShower* getDropVolumeShower() { return g_shower; }

}  // namespace kavrion::game::strategy
