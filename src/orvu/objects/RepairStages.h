#pragma once
// The staged pictures of the buildings restored by a repair (altar, tree of
// love, water pump, the quest ruins) or felled (rock, stockade): for a stage
// value (0 for a ruin, else the grade, or the running action's progress) the
// frames of up to four sprites, the next stage's frames and how much of the
// current ones shows.
#include <cstdint>

#include "kavrion/video/render2d/Sprite.h"

namespace orvu {

struct RepairStage {
  static constexpr uint32_t kSprites = 4;
  int32_t frames[kSprites] = {};
  int32_t next[kSprites] = {};
  float factor = 1.0f;  // the current frames' share; 1 outside a fade
};

// Ground, shadow, main (the fourth frame unused).
RepairStage altarStage(float a);
// Shadow, main, first and second layer.
RepairStage treeOfLoveStage(float a);
// Shadow, main, layer, shadow layer.
RepairStage waterPumpStage(float a);
// Shadow, main (the road shows the main column alone).
RepairStage barrierStage(float a);
// Shadow, main, second and third layer.
RepairStage ramStage(float a);
// Ground, shadow, main.
RepairStage statueStage(float a);
RepairStage statue2Stage(float a);
// Shadow, main; a = (1 - progress) x grade while the rock is broken up.
RepairStage rockStage(float a);
// Ground, shadow, main; a = 1 - progress while it is chopped; look 0..3 picks
// the standing picture.
RepairStage stockadeStage(float a, int32_t look);
// The staged repairs by finished repairs (0..2) while ruined, nothing faded.
// Quest dam: ground, shadow. Wizard statue: ground, shadow, main.
RepairStage questDamStage(int32_t repairs, bool destroyed);
RepairStage wizardStatueStage(int32_t repairs, bool destroyed);

// The sprite twice while the frames differ: the next frame at 1 - factor, the
// current one at factor; else once at the current frame. The colour, when
// given, tints it; frame, alpha and colour are restored.
void drawStaged(kavrion::video::Sprite& sprite, int32_t frame, int32_t next, float factor,
                const uint32_t* tint = nullptr);

// A sprite drawn over a building's own with a current and a next frame.
struct StagedLayer {
  kavrion::video::Sprite sprite;
  int32_t frame = 0, next = 0;

  void show(int32_t current, int32_t following) {
    frame = current;
    next = following;
    sprite.setFrame(uint32_t(current));
  }
  void draw(float factor, const uint32_t* tint = nullptr) {
    drawStaged(sprite, frame, next, factor, tint);
  }
};

}  // namespace orvu
