// The stage tables of the repaired buildings and the cross-faded layer draw.
#include "orvu/objects/RepairStages.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "orvu/objects/ConstructionParts.h"

namespace orvu {
namespace {

// A band of stage values below `upper`; one with a fade width blends into the
// next frames as the value nears the bound.
struct Band {
  // Turns a building's repair value or repair count into the frames its sprites show, and draws a
  // sprite as a cross-fade of two frames. stageOf finds the band holding the value and copies its
  // frames, its next frames and a factor, the weight of the current frames. The stage functions
  // differ mainly in the table they pass; the quest dam and the wizard statue go by a count and
  // use held instead. drawStaged then takes one sprite's pair of frames and the factor.
  float upper;
  int32_t frames[RepairStage::kSprites];
  int32_t next[RepairStage::kSprites];
  // In these tables it equals the distance from the previous band's bound, so the factor runs from
  // 1 down to 0 across the band. A bound changed without its width would push the factor out of
  // that range or make it jump.
  float fadeWidth;  // 0: no fade
};

// Bound of each table's last band, which takes every value the earlier bands leave.
constexpr float kAbove = 1e30f;

// Value 0.3 falls in the second band with factor (0.33 - 0.3) / 0.15 = 0.2, so the second sprite
// is mostly frame 1 already. Rows shorter than kSprites leave the remaining entries at 0.
constexpr Band kAltar[] = {
    {0.18f, {0, 0, 1}, {0, 0, 1}, 0.0f},  {0.33f, {0, 0, 1}, {0, 1, 2}, 0.15f},
    {0.51f, {0, 1, 2}, {0, 1, 2}, 0.0f},  {0.66f, {0, 1, 2}, {0, 2, 3}, 0.15f},
    {0.85f, {0, 2, 3}, {0, 2, 3}, 0.0f},  {1.0f, {2, 2, 3}, {0, 3, 4}, 0.15f},
    {kAbove, {0, 3, 4}, {0, 3, 4}, 0.0f},
};

// The sprites change in turn: the first two together, then the third, then the fourth. At 0.46 the
// first pair is halfway from frame 0 to 1 while the others hold.
constexpr Band kTreeOfLove[] = {
    {0.42f, {0, 0, 2, 4}, {0, 0, 2, 4}, 0.0f},  {0.5f, {0, 0, 2, 4}, {1, 1, 2, 4}, 0.08f},
    {0.67f, {1, 1, 2, 4}, {1, 1, 2, 4}, 0.0f},  {0.75f, {1, 1, 2, 4}, {1, 1, 3, 4}, 0.08f},
    {0.92f, {1, 1, 3, 4}, {1, 1, 3, 4}, 0.0f},  {1.0f, {1, 1, 3, 4}, {1, 1, 3, 5}, 0.08f},
    {kAbove, {1, 1, 3, 5}, {1, 1, 3, 5}, 0.0f},
};

// The first two sprites go through both their changes before the last two begin theirs at 0.63.
constexpr Band kWaterPump[] = {
    {0.13f, {0, 0, 3, 3}, {0, 0, 3, 3}, 0.0f},  {0.25f, {0, 0, 3, 3}, {1, 1, 3, 3}, 0.12f},
    {0.38f, {1, 1, 3, 3}, {1, 1, 3, 3}, 0.0f},  {0.5f, {1, 1, 3, 3}, {2, 2, 3, 3}, 0.12f},
    {0.63f, {2, 2, 3, 3}, {2, 2, 3, 3}, 0.0f},  {0.75f, {2, 2, 3, 3}, {2, 2, 4, 4}, 0.12f},
    {0.88f, {2, 2, 4, 4}, {2, 2, 4, 4}, 0.0f},  {1.0f, {2, 2, 4, 4}, {2, 2, 5, 5}, 0.12f},
    {kAbove, {2, 2, 5, 5}, {2, 2, 5, 5}, 0.0f},
};

// Barrier (shadow, main); the road shows the main column alone.
constexpr Band kBarrier[] = {
    {0.25f, {0, 0}, {0, 0}, 0.0f},
    {1.0f, {0, 0}, {1, 1}, 0.75f},
    {kAbove, {1, 1}, {1, 1}, 0.0f},
};

// Ram: shadow, main, second and third layer.
constexpr Band kRam[] = {
    {0.42f, {0, 0, 10, 3}, {0, 0, 10, 3}, 0.0f},  {0.5f, {0, 0, 10, 3}, {1, 1, 11, 4}, 0.08f},
    {0.92f, {1, 1, 11, 4}, {1, 1, 11, 4}, 0.0f},  {1.0f, {1, 1, 11, 4}, {2, 2, 12, 5}, 0.08f},
    {kAbove, {2, 2, 12, 5}, {2, 2, 12, 5}, 0.0f},
};

// Statues: ground, shadow, main.
constexpr Band kStatue[] = {
    {0.08f, {0, 0, 2}, {0, 0, 2}, 0.0f},  {0.16f, {0, 0, 2}, {0, 1, 3}, 0.08f},
    {0.24f, {0, 1, 3}, {0, 1, 3}, 0.0f},  {0.32f, {0, 1, 3}, {0, 2, 4}, 0.08f},
    {0.42f, {0, 2, 4}, {0, 2, 4}, 0.0f},  {0.5f, {0, 2, 4}, {1, 4, 5}, 0.08f},
    {0.58f, {1, 4, 5}, {1, 4, 5}, 0.0f},  {0.66f, {1, 4, 5}, {1, 4, 6}, 0.08f},
    {0.75f, {1, 4, 6}, {1, 4, 6}, 0.0f},  {0.83f, {1, 4, 6}, {1, 4, 7}, 0.08f},
    {0.92f, {1, 4, 7}, {1, 4, 7}, 0.0f},  {1.0f, {1, 4, 7}, {1, 4, 8}, 0.08f},
    {kAbove, {1, 4, 8}, {1, 4, 8}, 0.0f},
};

// Four fades of 0.07, where the table above has six of 0.08. In both, a fading band's next frames
// are the frames of the band after it, so the picture does not jump when a fade ends.
constexpr Band kStatue2[] = {
    {0.18f, {0, 0, 2}, {0, 0, 2}, 0.0f},  {0.25f, {0, 0, 2}, {0, 1, 3}, 0.07f},
    {0.43f, {0, 1, 3}, {0, 1, 3}, 0.0f},  {0.5f, {0, 1, 3}, {0, 2, 4}, 0.07f},
    {0.68f, {0, 2, 4}, {0, 2, 4}, 0.0f},  {0.75f, {0, 2, 4}, {1, 3, 5}, 0.07f},
    {0.93f, {1, 3, 5}, {1, 3, 5}, 0.0f},  {1.0f, {1, 3, 5}, {1, 3, 6}, 0.07f},
    {kAbove, {1, 3, 6}, {1, 3, 6}, 0.0f},
};

// Rock: shadow, main.
constexpr Band kRock[] = {
    {0.01f, {0, 0}, {0, 0}, 0.0f},
    {0.7f, {1, 1}, {1, 1}, 0.0f},
    {0.75f, {1, 1}, {1, 2}, 0.05f},
    {kAbove, {1, 2}, {1, 2}, 0.0f},
};

// Stockade: ground, shadow, main; the standing look adds its number to the
// shadow and main frames marked here.
constexpr int32_t kLook = 100;
// Only the last two bands carry marked frames, so the look has no effect below 0.5.
constexpr Band kStockade[] = {
    {0.01f, {1, 0, 2}, {1, 0, 2}, 0.0f},
    {0.06f, {1, 0, 2}, {1, 1, 3}, 0.05f},
    {0.5f, {1, 1, 3}, {1, 1, 3}, 0.0f},
    {0.65f, {1, 1, 3}, {0, kLook + 2, kLook + 4}, 0.15f},
    {kAbove, {0, kLook + 2, kLook + 4}, {0, kLook + 2, kLook + 4}, 0.0f},
};

// With look 5 the marked frame 102 becomes 7 and 104 becomes 9. Plain frames must stay below 100
// or they would be taken for marked ones.
int32_t withLook(int32_t frame, int32_t look) {
  return frame >= kLook ? frame - kLook + look : frame;
}

// Frames that do not fade: every sprite shows one frame.
RepairStage held(std::initializer_list<int32_t> frames) {
  // The list may hold at most kSprites frames. Frame and next are equal, so drawStaged draws such
  // a sprite once and the factor plays no part.
  RepairStage stage;
  uint32_t i = 0;
  for (int32_t f : frames) {
    stage.frames[i] = f;
    stage.next[i] = f;
    ++i;
  }
  return stage;
}

template <size_t N>
RepairStage stageOf(const Band (&bands)[N], float a) {
  // The last band is the fallback when no comparison succeeds, which is also where a NaN value
  // ends up.
  const Band* band = std::end(bands) - 1;
  for (const Band& b : bands) {
    // Bands must stand in rising order, as the first match wins. The test is strict, so a value
    // equal to a bound belongs to the following band.
    if (a < b.upper) {
      band = &b;
      break;
    }
  }
  RepairStage stage;
  for (uint32_t i = 0; i < RepairStage::kSprites; ++i) {
    stage.frames[i] = band->frames[i];
    stage.next[i] = band->next[i];
  }
  // For the barrier at 0.4 this is (1.0 - 0.4) / 0.75 = 0.8: four fifths old frame, one fifth new.
  // A band without fade takes 1 and avoids the division by zero.
  stage.factor = band->fadeWidth > 0.0f ? (band->upper - a) / band->fadeWidth : 1.0f;
  return stage;
}

}  // namespace

RepairStage altarStage(float a) { return stageOf(kAltar, a); }
RepairStage treeOfLoveStage(float a) { return stageOf(kTreeOfLove, a); }
RepairStage waterPumpStage(float a) { return stageOf(kWaterPump, a); }
RepairStage barrierStage(float a) { return stageOf(kBarrier, a); }
RepairStage ramStage(float a) { return stageOf(kRam, a); }
RepairStage statueStage(float a) { return stageOf(kStatue, a); }
RepairStage statue2Stage(float a) { return stageOf(kStatue2, a); }
// The change at 0.01 is a plain switch; only the second sprite fades, between 0.7 and 0.75.
RepairStage rockStage(float a) { return stageOf(kRock, a); }

RepairStage stockadeStage(float a, int32_t look) {
  RepairStage stage = stageOf(kStockade, a);
  for (uint32_t i = 0; i < RepairStage::kSprites; ++i) {
    // Frames and next frames both need the look, since a marked number left in either would reach
    // the sprite as a frame of 100 or more.
    stage.frames[i] = withLook(stage.frames[i], look);
    stage.next[i] = withLook(stage.next[i], look);
  }
  return stage;
}

RepairStage questDamStage(int32_t repairs, bool destroyed) {
  // Five repairs of a destroyed dam still show frame 2; frame 3 is kept for the intact one,
  // whatever its count.
  const int32_t frame = destroyed ? std::clamp(repairs, 0, 2) : 3;
  return held({frame, frame});
}

RepairStage wizardStatueStage(int32_t repairs, bool destroyed) {
  if (!destroyed) return held({0, 11, 8});
  // Counts below 0 show the first look and counts above 2 the last.
  switch (std::clamp(repairs, 0, 2)) {
    case 0: return held({0, 4, 1});
    case 1: return held({0, 6, 3});
    default: return held({0, 8, 5});
  }
}

void drawStaged(kavrion::video::Sprite& sprite, int32_t frame, int32_t next, float factor,
                const uint32_t* tint) {
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  // Leaves before anything on the sprite has been changed, so there is nothing to restore.
  if (!renderer) return;
  // The sprite is only borrowed: its colour, frame and alpha are saved here and put back after
  // drawing, so the next draw starts from the same state.
  const kavrion::video::Color colourBefore = sprite.colour;
  const uint32_t frameBefore = sprite.getFrame();
  const uint8_t alphaBefore = sprite.alpha;
  if (tint) sprite.colour = kavrion::video::Color(*tint);
  if (frame == next) {
    renderer->drawSprite(sprite);
  } else {
    // The next frame goes down first and the current one over it. With factor 0.8 they are drawn
    // at 0.2 and 0.8 of the sprite's own alpha, both scaled from the saved value so that the
    // second is not dimmed by the first.
    sprite.setFrame(uint32_t(next));
    sprite.alpha = construction::scaledAlpha(alphaBefore, 1.0f - factor);
    renderer->drawSprite(sprite);
    sprite.setFrame(uint32_t(frame));
    sprite.alpha = construction::scaledAlpha(alphaBefore, factor);
    renderer->drawSprite(sprite);
    sprite.setFrame(frameBefore);
  }
  sprite.alpha = alphaBefore;
  sprite.colour = colourBefore;
}

}  // namespace orvu
