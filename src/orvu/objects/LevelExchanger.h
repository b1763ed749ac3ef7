#pragma once
// Objects that offer one paid deal: the still chests and the animated visitors.
// What the level's quest rules read of them so far.
#include "orvu/objects/GameLevelObject.h"

namespace orvu {

class LevelExchanger : public GameLevelObject {
 public:
  using GameLevelObject::GameLevelObject;
};

class LevelChest : public LevelExchanger {
 public:
  using LevelExchanger::LevelExchanger;

  bool open = false;
};

class LevelExchangerUnit : public LevelExchanger {
 public:
  using LevelExchanger::LevelExchanger;
};

class LevelBandit : public LevelExchangerUnit {
 public:
  using LevelExchangerUnit::LevelExchangerUnit;
};

class LevelGhostExchanger : public LevelExchangerUnit {
 public:
  using LevelExchangerUnit::LevelExchangerUnit;
};

class LevelIndus : public LevelExchangerUnit {
 public:
  using LevelExchangerUnit::LevelExchangerUnit;
};

class LevelWizard : public LevelExchangerUnit {
 public:
  using LevelExchangerUnit::LevelExchangerUnit;
};

// A bridge giant stays on the level making its bridge once paid; it is finished
// from then on.
class LevelGiant : public LevelExchangerUnit {
 public:
  using LevelExchangerUnit::LevelExchangerUnit;

  bool bridge = false;
  bool makingBridge = false;
};

class LevelLampMan : public LevelExchangerUnit {
 public:
  using LevelExchangerUnit::LevelExchangerUnit;

  bool lit = false;
};

}  // namespace orvu
