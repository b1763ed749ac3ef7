#pragma once
// The buildings that only stand or lie destroyed: what the barrier quest counts,
// the quest dam and wizard statue repaired in stages, the ram and the rock.
#include <cstdint>

#include "orvu/objects/LevelBuilding.h"

namespace orvu {

class LevelBarrier : public LevelBuilding {
 public:
  using LevelBuilding::LevelBuilding;
  explicit LevelBarrier(int32_t cellIndex);
};

class LevelQuestDam : public LevelBuilding {
 public:
  using LevelBuilding::LevelBuilding;
  explicit LevelQuestDam(int32_t cellIndex);

  int32_t stage = 0;  // finished repairs
};

class LevelQuestWizardStatue : public LevelBuilding {
 public:
  using LevelBuilding::LevelBuilding;
  explicit LevelQuestWizardStatue(int32_t cellIndex);

  int32_t stage = 0;  // finished repairs
};

class LevelRoad : public LevelBuilding {
 public:
  using LevelBuilding::LevelBuilding;
  explicit LevelRoad(int32_t cellIndex);
};

class LevelStatue : public LevelBuilding {
 public:
  using LevelBuilding::LevelBuilding;
  explicit LevelStatue(int32_t cellIndex);
};

class LevelStatue2 : public LevelBuilding {
 public:
  using LevelBuilding::LevelBuilding;
  explicit LevelStatue2(int32_t cellIndex);
};

class LevelRam : public LevelBuilding {
 public:
  using LevelBuilding::LevelBuilding;
  explicit LevelRam(int32_t cellIndex);
};

// Broken up by workers; it never shows the blocked icon.
class LevelRock : public LevelBuilding {
 public:
  using LevelBuilding::LevelBuilding;
  explicit LevelRock(int32_t cellIndex);

 protected:
  // A rock in the way is no building to reach: it never shows the blocked icon.
  bool showsBlockedIcon() const override { return false; }
};

}  // namespace orvu
