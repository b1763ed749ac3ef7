#pragma once
// The creatures by the cave: they idle, attack and laugh at random until the
// charged staff's magic reaches them.
#include <cstdint>

#include "orvu/objects/LevelDecoration.h"
#include "orvu/objects/LevelQuestStaff.h"

namespace orvu {

class Level40Miru : public LevelDecoration, public StaffMagicTarget {
 public:
  static constexpr uint32_t kAtlases = 4;
  static const char* const kMainAtlases[kAtlases];
  static const char* const kShadowAtlases[kAtlases];
  static constexpr uint32_t kRandomAnimations = 6;
  static const char* const kAnimations[kRandomAnimations];
  static constexpr const char* kAttackSound = "sound/miru_attack.ogg";
  static constexpr const char* kLaughterSound = "sound/miru_laughter.ogg";
  static constexpr const char* kDeathSound = "sound/miru_death.ogg";

  using LevelDecoration::LevelDecoration;
  // Over the four atlases, a random animation started; without a type row the
  // creatures stay still.
  Level40Miru(const char* type, uint32_t subtype, const kavrion::Point& cell);
  static Level40Miru* createFromXml(const pugi::xml_node& node);

  // A new random animation whenever the last one ended, until dead.
  void update(float dt) override;
  void setScreenPosition(const kavrion::Point& point) override;

  // Main and shadow sprite play it once; "idle2", "laughter" and "death" sound.
  void playAnimation(const char* name);
  // The next animation of the generator's draw.
  void playRandomAnimation();
  // "death", and no animation after it.
  void die() override;

  bool dead = false;
  bool animated = false;  // the type row gave the creatures their sprites
};

}  // namespace orvu
