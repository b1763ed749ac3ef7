#pragma once
// The quest staff a wizard charges: it glows brighter with each charge and, once
// full, fires a beam whose magic kills the level's creatures.
#include <cstdint>

#include "kavrion/particlesystem/Emitter.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/objects/LevelConstruction.h"

namespace orvu {

// What the staff's magic reaches: the creatures' decoration implements it.
class StaffMagicTarget {
 public:
  virtual void die() = 0;

 protected:
  ~StaffMagicTarget() = default;
};

class LevelQuestStaff : public LevelConstruction {
 public:
  static constexpr int32_t kFullCharge = 10;
  static constexpr float kBeamTime = 1.0f;         // seconds
  static constexpr float kCompletionDelay = 2.0f;  // seconds after the beam

  LevelQuestStaff(const char* type, uint32_t grade, bool destroyed, int32_t substate,
                  const kavrion::Point& cell);
  ~LevelQuestStaff() override;
  // Also the charge the level starts it with ("charge", 0 when missing): below
  // full, so that the beam is only ever fired by a deal.
  static LevelQuestStaff* createFromXml(const pugi::xml_node& node);
  // The construction's attributes and a charge above 0.
  bool saveXML(pugi::xml_node& node) override;

  // The charge grows by n up to full; full starts the beam and makes it a decoration.
  void charge(int32_t n);
  // Full, and two seconds past the beam's end.
  bool isCompleted() const;

  void update(float dt) override;
  // Links the first creatures on the level (counted) while none are.
  void tick(float dt) override;
  void setScreenPosition(const kavrion::Point& point) override;
  void draw(int32_t layer) override;
  // None once full; "tooltip_queststaff" uncharged, else "tooltip_queststaff_stages"
  // with the charge and the full charge.
  bool getTooltip(kavrion::String* text, TooltipResource* resource, uint32_t action) override;

  kavrion::video::Sprite glow;
  float glowTime = 0.0f;
  kavrion::particlesystem::Emitter light;
  float beamTimer = 0.0f;  // seconds; counts on below 0 after the beam
  int32_t chargeCount = 0;
  GameLevelObject* creatures = nullptr;  // counted; implements StaffMagicTarget
  bool creaturesReached = false;
};

}  // namespace orvu
