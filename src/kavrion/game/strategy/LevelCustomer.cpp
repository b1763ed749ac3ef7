// LevelCustomer: paced drops of a pending list at a fixed cell.
#include "kavrion/game/strategy/LevelCustomer.h"

#include "kavrion/core/Random.h"
#include "kavrion/game/strategy/LevelDrop.h"

namespace kavrion::game::strategy {

void LevelCustomer::update(float dt, Level& /*level*/) { dropTimer -= dt; }

void LevelCustomer::refresh() {}

Point LevelCustomer::getCellPosition() const { return Point{}; }

bool LevelCustomer::isEmpty() const { return isResourceListEmpty(drops); }

LevelDrop* LevelCustomer::spawnNextDrop() {
  if (isEmpty() || dropTimer > 0.0f) return nullptr;
  drops.normalise();  // a zero last entry would give an empty drop
  dropTimer = kDropWaitTime;
  // The batch is fixed at the start of a burst and kept until the list is empty. With one kind, a
  // total of 30 gives 30 / 10 = 3, below 5, so 10 per drop; a total of 50 gives 50 / 5 + 1 = 11,
  // so drops of 11, 11, 11, 11 and 6.
  if (batch == 0) {
    auto total = static_cast<uint32_t>(drops.total());
    batch = total / kItemsPerDrop < kDropsPerBurst ? kItemsPerDrop : total / kDropsPerBurst + 1;
  }
  const Resource& last = drops.entries.back();
  int32_t limit =
      batch > static_cast<uint32_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(batch);
  Resource dropped{last.kind, last.amount < limit ? last.amount : limit};
  drops.subtract(dropped);
  drops.normalise();
  bool left = !isEmpty();
  // Zero makes the next burst work out its own batch from its new total.
  if (!left) batch = 0;
  float spread = left ? random::nextFloatInRange(-1.0f, 1.0f) : 0.0f;
  return new LevelDrop(getCellPosition(), dropped, nullptr, spread);
}

}  // namespace kavrion::game::strategy
