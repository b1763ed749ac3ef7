#pragma once
// An empty place of 2 x 2 cells where the player orders a construction; it may
// start overgrown, under bushes that a quest clears. The ordered construction is
// made at once and built through the place, which it replaces when done.
#include "kavrion/game/strategy/ActionCost.h"
#include "orvu/objects/GameLevelObject.h"

namespace kavrion::video {
class Sprite;
}

namespace orvu {

class LevelConstructionPlace : public GameLevelObject {
 public:
  // The build bits and their types; the grove's bit has no row of its own.
  static constexpr uint32_t kGroveBit = 0x4000;
  static constexpr uint32_t kBuildBitCount = 6;
  static const char* const kBuildTypes[kBuildBitCount];  // bit 256 << i

  using GameLevelObject::GameLevelObject;
  // The place's own sprites, work points and button offset, at the cell; with
  // the neck artefact worn the statue is cheaper.
  explicit LevelConstructionPlace(const kavrion::Point& cell);
  // The pending construction goes, its loop sound stopped.
  ~LevelConstructionPlace() override;
  // "overgrown", at cell (0, 0).
  static LevelConstructionPlace* createFromXml(const pugi::xml_node& node);
  // The type name of a build bit; null for any other bit and the grove's.
  static const char* typeOfBit(uint32_t bit);

  // "construction_place" with overgrown when set, then the base.
  bool saveXML(pugi::xml_node& node) override;
  void update(float dt) override;
  // Null while overgrown; the build cost of grade 1 of the bit's type (the
  // statue's discounted one when set), the grove's from the tuning.
  const kavrion::game::strategy::ActionCost* getActionCost(uint32_t action) override;
  bool progressAction(uint32_t action, float dt) override;
  // Makes the construction of the bit and starts it building.
  void startAction(uint32_t action) override;
  void stopAction() override;
  // The construction is done: it takes the place's place.
  void finishAction() override;
  uint32_t getAvailableActions() override;
  void setScreenPosition(const kavrion::Point& point) override;
  // The pending construction in the place's place; else the place and its bushes.
  void draw(int32_t layer) override;

  // The build bits the level allows: the six types' and the grove's.
  uint32_t computeAllowedActions() const;

  GameLevelObject* pendingConstruction = nullptr;  // counted
  kavrion::video::Sprite* overgrowthSprite = nullptr;  // owned
  kavrion::video::Sprite* blockedIcon = nullptr;       // owned
  uint32_t allowedActions = 0;
  bool overgrown = false;
  float overgrowthAlpha = 0.0f;
  kavrion::game::strategy::ActionCost statueCost;

 private:
  void releasePending();
};

}  // namespace orvu
