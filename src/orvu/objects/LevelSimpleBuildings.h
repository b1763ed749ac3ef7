#pragma once
// The buildings that only stand or lie destroyed: what the barrier quest counts.
#include "orvu/objects/LevelBuilding.h"

namespace orvu {

class LevelBarrier : public LevelBuilding {
 public:
  using LevelBuilding::LevelBuilding;
};

class LevelQuestDam : public LevelBuilding {
 public:
  using LevelBuilding::LevelBuilding;
};

class LevelQuestWizardStatue : public LevelBuilding {
 public:
  using LevelBuilding::LevelBuilding;
};

class LevelRoad : public LevelBuilding {
 public:
  using LevelBuilding::LevelBuilding;
};

class LevelStatue : public LevelBuilding {
 public:
  using LevelBuilding::LevelBuilding;
};

class LevelStatue2 : public LevelBuilding {
 public:
  using LevelBuilding::LevelBuilding;
};

class LevelRam : public LevelBuilding {
 public:
  using LevelBuilding::LevelBuilding;
};

}  // namespace orvu
