// orvu::SelectionMarker: the frame by footprint, the place under the object and the pulse.
#include "orvu/hud/SelectionMarker.h"

#include <algorithm>
#include <cmath>

#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/data/LevelGrid.h"
#include "orvu/hud/Hud.h"
#include "orvu/objects/GameLevelObject.h"

namespace orvu {
namespace {

constexpr float kPulseRate = 3.0f;
// The grid's column and row steps in level pixels.
constexpr int32_t kColumnStepX = LevelGrid::kColumnStep.x, kColumnStepY = LevelGrid::kColumnStep.y;
constexpr int32_t kRowStepX = LevelGrid::kRowStep.x, kRowStepY = LevelGrid::kRowStep.y;

}  // namespace

SelectionMarker::SelectionMarker()
    : Sprite(kavrion::video::TextureAtlas::load("interface/ingame_new")) {
  // Invisible until the first update with a visible hover colour.
  alpha = 0;
}

void SelectionMarker::placeUnder(const GameLevelObject& object) {
  const int32_t w = object.footprint.x, h = object.footprint.y;
  const int32_t s = std::min(w, h);
  // The shorter side picks the frame: a 1 by 3 footprint takes the small one, 2 by 3 the middle
  // one, 3 by 4 the large one.
  hud::showCentredFrame(*this, s <= 1 ? kFrameSmall : (s == 2 ? kFrameMiddle : kFrameLarge));
  if (w == 1 && h == 1) {
    const kavrion::Point origin = LevelGrid::cellOrigin(LevelGrid::cellIndex(object.cell));
    positionX = origin.x - 16;
    positionY = origin.y - 25;
    return;
  }
  // The first sprite present serves as the anchor, in the order main, ground, shadow; an object
  // with none is treated as standing at (0, 0).
  const kavrion::video::Sprite* anchor =
      object.mainSprite ? object.mainSprite
                        : (object.groundSprite ? object.groundSprite : object.shadowSprite);
  const int32_t x = anchor ? anchor->positionX : 0;
  const int32_t y = anchor ? anchor->positionY : 0;
  // Moves back by half the footprint along both grid axes. Each half is cut to whole pixels
  // separately, so two halves of 37.5 take off 74, not 75.
  positionX = x - (int32_t(float(kColumnStepX * w) / 2.0f) + int32_t(float(kRowStepX * h) / 2.0f));
  positionY = y - (int32_t(float(kColumnStepY * w) / 2.0f) + int32_t(float(kRowStepY * h) / 2.0f));
}

void SelectionMarker::forget(const GameLevelObject* gone) {
  if (gone && marked == gone) marked = nullptr;
}

void SelectionMarker::reset() {
  marked = nullptr;
  phase = 0.0f;
  alpha = 0;
}

void SelectionMarker::update(GameLevelObject* object, uint32_t hoverColour, float dt) {
  // The marker is placed only when the object changes; while the same one stays hovered, its
  // position is not read again.
  if (object != marked) {
    marked = object;
    if (object) placeUnder(*object);
  }
  phase += kPulseRate * dt;
  const float s = std::sin(phase);
  // The scales swing in opposite directions between 0.775 and 0.925, so the marker widens as it
  // flattens.
  scaleX = 0.85f + 0.075f * s;
  scaleY = 0.85f - 0.075f * s;
  colour = hoverColour;
  // Only whether the hover colour's alpha is zero matters, not its size; the pulse sets the
  // marker's alpha between 127 and 255.
  alpha = (hoverColour >> 24) != 0 ? static_cast<uint8_t>((0.75f + 0.25f * s) * 255.0f) : 0;
  Sprite::update(dt);
}

}  // namespace orvu
