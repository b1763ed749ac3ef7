#pragma once
// The staged pictures of the buildings that are restored by a repair (altar,
// tree of love, water pump): for a stage value (0 for a ruin, else the grade, or
// the repair's progress while one runs) the frames of up to four sprites, the
// next stage's frames and how much of the current ones shows.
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
