#pragma once
// The temple, where workers pray for income, and its shaman, who stands beside
// it: he idles, asks for help while the temple is ruined, thanks the workers
// after a repair and prays while they pray, with fires and smoke on the temple.
#include <cstdint>
#include <vector>

#include "kavrion/game/strategy/ActionCost.h"
#include "kavrion/particlesystem/Emitter.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/objects/LevelConstruction.h"
#include "orvu/objects/LevelProductionUnit.h"

namespace orvu {

class LevelTemple;

enum ShamanMood : int32_t {
  kShamanIdle = 0,
  kShamanAskingHelp = 1,
  kShamanThanking = 2,
  kShamanFinal = 3,
  kShamanPraying = 4,
};

class LevelTempleShaman : public LevelProductionUnit {
 public:
  static constexpr const char* kThanksSound = "sound/worker_thanks.ogg";
  static constexpr const char* kPraySound = "sound/shaman_pray.ogg";

  // At the temple's cell, idle, part-way into his animation.
  LevelTempleShaman(int32_t templeCell, LevelTemple& temple);

  // Placed at the mood's spot beside the temple, with the mood's animation.
  void setMood(int32_t value);
  // The animations; an idle shaman turns to his final mood once the level is won.
  void update(float dt);
  // Moves him with the temple.
  void setCell(int32_t templeCell);
  // The animation the mood plays after the finished one (null: only chosen).
  const char* animationFor(const char* finished);

  int32_t mood = kShamanIdle;
  LevelTemple& temple;
  kavrion::Point templeCell;

 protected:
  void onAnimationFinished(const char* name) override;

 private:
  void choose(const char* finished);
};

class LevelTemple : public LevelConstruction {
 public:
  static constexpr const char* kFireEmitter = "particles/temple_fire.emt";
  static constexpr const char* kSmokeEmitter = "particles/temple_smoke.emt";
  static constexpr uint32_t kPrayers = 3;           // produce1 .. produce3
  static constexpr uint32_t kPrayerPointIndex = 6;  // the type's seventh action point
  static constexpr uint32_t kCosts = 6;

  using LevelConstruction::LevelConstruction;
  LevelTemple(const char* type, uint32_t grade, bool destroyed, const kavrion::Point& cell);
  ~LevelTemple() override;
  static LevelTemple* createFromXml(const pugi::xml_node& node);

  void update(float dt) override;
  const kavrion::game::strategy::ActionCost* getActionCost(uint32_t action) override;
  bool progressAction(uint32_t action, float dt) override;
  void finishAction() override;
  std::vector<kavrion::game::strategy::ActionPoint>& getActionPoints(uint32_t action) override;
  // As a construction, plus the three prayers while intact and idle (when the
  // type has the prayer point).
  uint32_t getAvailableActions() override;
  void setScreenPosition(const kavrion::Point& point) override;
  void clearActionPoints() override;
  uint32_t updateActionPoints() override;
  void onStateChanged() override;
  void onAttachToLevel() override;
  void draw(int32_t layer) override;

  // The scales booster's benefit while one is on, times 1.1 with artefact 1, plus
  // 0.15 with artefact 12; the six costs follow a change.
  void updateIncomeFactor();
  static bool isPrayer(uint32_t action);

  kavrion::video::Sprite glow;
  float glowPhase = 0.0f;  // radians
  kavrion::particlesystem::Emitter fires[2];
  kavrion::particlesystem::Emitter prayerFires[2];
  kavrion::particlesystem::Emitter smokes[2];
  LevelTempleShaman* shaman = nullptr;  // owned
  std::vector<kavrion::game::strategy::ActionPoint> prayerPoints;
  kavrion::game::strategy::ActionCost costs[kCosts];
  float incomeFactor = 1.0f;

 private:
  void rebuildCosts();
  void setPrayerFires(bool on);
};

}  // namespace orvu
