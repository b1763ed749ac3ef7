// The stage tables of the repaired buildings and the cross-faded layer draw.
#include "orvu/objects/RepairStages.h"

#include <iterator>

#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "orvu/objects/ConstructionParts.h"

namespace orvu {
namespace {

// A band of stage values below `upper`; one with a fade width blends into the
// next frames as the value nears the bound.
struct Band {
  float upper;
  int32_t frames[RepairStage::kSprites];
  int32_t next[RepairStage::kSprites];
  float fadeWidth;  // 0: no fade
};

constexpr float kAbove = 1e30f;

constexpr Band kAltar[] = {
    {0.18f, {0, 0, 1}, {0, 0, 1}, 0.0f},     {0.33f, {0, 0, 1}, {0, 1, 2}, 0.15f},
    {0.51f, {0, 1, 2}, {0, 1, 2}, 0.0f},     {0.66f, {0, 1, 2}, {0, 2, 3}, 0.15f},
    {0.85f, {0, 2, 3}, {0, 2, 3}, 0.0f},     {1.0f, {2, 2, 3}, {0, 3, 4}, 0.15f},
    {kAbove, {0, 3, 4}, {0, 3, 4}, 0.0f},
};

constexpr Band kTreeOfLove[] = {
    {0.42f, {0, 0, 2, 4}, {0, 0, 2, 4}, 0.0f},  {0.5f, {0, 0, 2, 4}, {1, 1, 2, 4}, 0.08f},
    {0.67f, {1, 1, 2, 4}, {1, 1, 2, 4}, 0.0f},  {0.75f, {1, 1, 2, 4}, {1, 1, 3, 4}, 0.08f},
    {0.92f, {1, 1, 3, 4}, {1, 1, 3, 4}, 0.0f},  {1.0f, {1, 1, 3, 4}, {1, 1, 3, 5}, 0.08f},
    {kAbove, {1, 1, 3, 5}, {1, 1, 3, 5}, 0.0f},
};

constexpr Band kWaterPump[] = {
    {0.13f, {0, 0, 3, 3}, {0, 0, 3, 3}, 0.0f},  {0.25f, {0, 0, 3, 3}, {1, 1, 3, 3}, 0.12f},
    {0.38f, {1, 1, 3, 3}, {1, 1, 3, 3}, 0.0f},  {0.5f, {1, 1, 3, 3}, {2, 2, 3, 3}, 0.12f},
    {0.63f, {2, 2, 3, 3}, {2, 2, 3, 3}, 0.0f},  {0.75f, {2, 2, 3, 3}, {2, 2, 4, 4}, 0.12f},
    {0.88f, {2, 2, 4, 4}, {2, 2, 4, 4}, 0.0f},  {1.0f, {2, 2, 4, 4}, {2, 2, 5, 5}, 0.12f},
    {kAbove, {2, 2, 5, 5}, {2, 2, 5, 5}, 0.0f},
};

template <size_t N>
RepairStage stageOf(const Band (&bands)[N], float a) {
  const Band* band = std::end(bands) - 1;
  for (const Band& b : bands) {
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
  stage.factor = band->fadeWidth > 0.0f ? (band->upper - a) / band->fadeWidth : 1.0f;
  return stage;
}

}  // namespace

RepairStage altarStage(float a) { return stageOf(kAltar, a); }
RepairStage treeOfLoveStage(float a) { return stageOf(kTreeOfLove, a); }
RepairStage waterPumpStage(float a) { return stageOf(kWaterPump, a); }

void drawStaged(kavrion::video::Sprite& sprite, int32_t frame, int32_t next, float factor,
                const uint32_t* tint) {
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  if (!renderer) return;
  const kavrion::video::Color colourBefore = sprite.colour;
  const uint32_t frameBefore = sprite.getFrame();
  const uint8_t alphaBefore = sprite.alpha;
  if (tint) sprite.colour = kavrion::video::Color(*tint);
  if (frame == next) {
    renderer->drawSprite(sprite);
  } else {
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
