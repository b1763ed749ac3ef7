#pragma once
// A drop source of the generic level without a level object: it pays out its
// pending list as paced drops (10 per drop while a burst needs few, at most 5
// drops per burst otherwise, 0.15 s apart) at its cell. The level owns its
// customers and deletes one flagged remove-when-empty once it has paid out.
#include <cstdint>

#include "kavrion/core/Geometry.h"
#include "kavrion/game/strategy/ResourceList.h"

namespace kavrion::game::strategy {

class Level;
class LevelDrop;

class LevelCustomer {
 public:
  static constexpr uint32_t kItemsPerDrop = 10;
  static constexpr uint32_t kDropsPerBurst = 5;
  static constexpr float kDropWaitTime = 0.15f;

  LevelCustomer() = default;
  virtual ~LevelCustomer() = default;
  LevelCustomer(const LevelCustomer&) = delete;
  LevelCustomer& operator=(const LevelCustomer&) = delete;

  // Counts the drop timer down.
  virtual void update(float dt, Level& level);
  // A hook for derived customers; nothing in the base.
  virtual void refresh();
  // The cell where the drops land.
  virtual Point getCellPosition() const;

  // The next paced drop of the pending list (no owner), or null; the caller owns
  // the drop.
  LevelDrop* spawnNextDrop();
  // No entry of the pending list has a non-zero amount.
  bool isEmpty() const;

  ResourceList extra;  // the derived customer's; the engine reads nothing from it
  ResourceList drops;  // still to pay out
  uint32_t batch = 0;  // amount per drop of the current burst; 0 = not yet known
  float dropTimer = 0.0f;
  bool removeWhenEmpty = false;
};

}  // namespace kavrion::game::strategy
