#pragma once
// A column that takes a coloured ball and lights a lamp of the doors: a finished
// repair sets the ball, and its glow fades in.
#include <cstdint>

#include "kavrion/video/render2d/Sprite.h"
#include "orvu/objects/LevelConstruction.h"

namespace orvu {

class LevelQuestColumnWithBall : public LevelConstruction {
 public:
  static constexpr const char* kGlowAtlas = "buildings/quest_objects1.tai";
  static constexpr uint32_t kGlowFrame = 9;
  static constexpr const char* kBallSound = "sound/totem_activated.ogg";

  using LevelConstruction::LevelConstruction;
  // The glow tinted with the ball colour of the type (none for another type).
  LevelQuestColumnWithBall(const char* type, uint32_t grade, bool destroyed,
                           const kavrion::Point& cell);
  static LevelQuestColumnWithBall* createFromXml(const pugi::xml_node& node);
  // The ball colour (ARGB) of a column type; white for any other.
  static uint32_t ballColour(const char* type);

  void update(float dt) override;
  // The ball is set: scenery, with its sound.
  void finishAction() override;
  void setScreenPosition(const kavrion::Point& point) override;
  void onStateChanged() override;
  void draw(int32_t layer) override;

  kavrion::video::Sprite glow;
  float glowTime = 0.0f;  // seconds
  float glowFade = 0.0f;  // 0..1
  bool hasBall = false;   // intact: the ball is on it
};

}  // namespace orvu
