// The pieces both construction families share: icon, dust, flash and loop sound.
#include "orvu/objects/ConstructionParts.h"

#include <algorithm>
#include <cmath>

#include "kavrion/core/Log.h"
#include "kavrion/core/ReportedNames.h"
#include "kavrion/sound/Instance.h"
#include "kavrion/sound/Sound.h"
#include "kavrion/video/Color.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/Sprite.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/objects/ObjectSprites.h"

namespace orvu::construction {
namespace {

constexpr const char* kDustAtlas = "interface/dust";
constexpr float kDustStrength = 0.85f;
constexpr float kPi = 3.14159265f;
constexpr uint32_t kFlashColour = 0xFFFF7F7Fu;  // the damage flash at its strongest

}  // namespace

// The frame is set before the pivot is taken, because the pivot is half the size of the current
// image. A frame without an image leaves the pivot as it was.
kavrion::video::Sprite* makeCentredSprite(const char* atlas, uint32_t frame) {
  kavrion::video::Sprite* sprite = makeObjectSprite(atlas);
  sprite->setFrame(frame);
  if (const kavrion::video::TextureAtlasImage* image = sprite->currentImage()) {
    sprite->pivotX = image->width / 2;
    sprite->pivotY = image->height / 2;
  }
  return sprite;
}

bool advanceDust(kavrion::video::Sprite* puff, uint8_t alpha, float dt) {
  if (!puff) return false;
  puff->alpha = alpha;
  puff->update(dt);
  // A missing animation is the sign that the single play is over, so a puff must be started with
  // looping off, as makeDustSprite and replayDust do, for updateDust to place it anew.
  return !puff->animation;
}

void replayDust(kavrion::video::Sprite* puff) {
  if (puff) puff->playAnimation(kDustAnimation, 1.0f, false);
}

kavrion::video::Sprite* makeDustSprite(float fraction) {
  kavrion::video::Sprite* sprite = makeObjectSprite(kDustAtlas);
  sprite->playAnimation(kDustAnimation, 1.0f, false);
  // The animation is started first, so the pivot is measured on one of its own images.
  if (const kavrion::video::TextureAtlasImage* image = sprite->currentImage()) {
    sprite->pivotX = image->width / 2;
    sprite->pivotY = image->height;
  }
  // Fraction 0.5 starts the puff halfway through, so puffs given different fractions do not end
  // together.
  sprite->update(fraction * sprite->duration);
  return sprite;
}

// The pivot is taken off the position to reach the image's top left corner. With position (100,
// 80), pivot (20, 30) and width 40 the result is (100, 50). Without an image the width counts as
// 0.
kavrion::Point frameTopCentre(const kavrion::video::Sprite& sprite) {
  const kavrion::video::TextureAtlasImage* image = sprite.currentImage();
  const int32_t width = image ? image->width : 0;
  return {sprite.positionX - sprite.pivotX + width / 2, sprite.positionY - sprite.pivotY};
}

// Progress 0.5 gives 0.85 x 255 = 216.75, so 216; both ends give 0. A progress past 1 makes the
// sine negative, and the clamp before the narrowing keeps that from wrapping to a bright byte.
uint8_t dustAlpha(float progress) {
  const float strength = std::sin(progress * kPi) * kDustStrength * 255.0f;
  return uint8_t(std::clamp(int32_t(strength), 0, 255));
}

// Alpha 255 at factor 0.5 gives 127.5, cut to 127; a factor above 1 stops at 255.
uint8_t scaledAlpha(uint8_t alpha, float factor) {
  return uint8_t(std::clamp(int32_t(float(alpha) / 255.0f * factor * 255.0f), 0, 255));
}

uint32_t flashTint(float timer) {
  return kavrion::video::Color::lerp(kavrion::video::kWhite, kavrion::video::Color(kFlashColour),
                                     timer)
      .value;
}

uint32_t advanceFlash(float& timer, float dt) {
  // A negative timer is the resting state. It is tested before the subtraction, so a finished
  // flash stops counting.
  if (timer < 0.0f) return kWhiteTint;
  timer -= dt;
  return flashTint(timer);
}

void renewLoopSound(kavrion::sound::Instance2D*& loop) {
  releaseLoopSound(loop);
  loop = kavrion::sound::spawnInstance(kLoopSound, kavrion::sound::kGroupEffects);
}

// The pointer is taken by reference and cleared, so a second call does nothing and the caller is
// not left with a released instance.
void releaseLoopSound(kavrion::sound::Instance2D*& loop) {
  if (!loop) return;
  loop->playing = 0;
  loop->release();
  loop = nullptr;
}

void keepLoopSoundPlaying(kavrion::sound::Instance2D* loop, float progress) {
  // The playing test lets this be called every frame without restarting the loop.
  if (progress > 0.0f && loop && !loop->playing) loop->play(true, 0.0f);
}

void updateBlockedIcon(kavrion::video::Sprite* icon, float alpha, const kavrion::Point& at,
                       float dt) {
  if (!icon) return;
  icon->setAlpha(alpha);
  icon->positionX = at.x;
  icon->positionY = at.y;
  icon->update(dt);
}

void drawSprite(const kavrion::video::Sprite* sprite) {
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  if (sprite && renderer) renderer->drawSprite(*sprite);
}

namespace {
kavrion::ReportedNames g_rowsReported;  // each type once a run
kavrion::ReportedNames g_speedsReported;
}  // namespace

int32_t clampTableRow(const char* type, int32_t row, int32_t rows) {
  // The inner max keeps the upper bound at 0 when the table has no rows, since std::clamp needs
  // its bounds in order. Row 7 of 4 rows becomes 3, and row -1 becomes 0.
  const int32_t clamped = std::clamp(row, 0, std::max(0, rows - 1));
  if (clamped != row && g_rowsReported.firstReport(type ? type : "")) {
    kavrion::log("%s: frame record %d of '%s' is past its %d rows; row %d shown",
                 "orvu::construction::clampTableRow", row, type ? type : "", rows, clamped);
  }
  return clamped;
}

bool hasUsableSpeed(float speed, const char* type) {
  // NaN fails the first comparison and infinity the second, so both are refused along with zero
  // and negative speeds.
  if (speed > 0.0f && std::isfinite(speed)) return true;
  if (g_speedsReported.firstReport(type ? type : "")) {
    kavrion::log("%s: an order of '%s' has no usable speed; it is not offered",
                 "orvu::construction::hasUsableSpeed", type ? type : "");
  }
  return false;
}

void clearTableReports() {
  g_rowsReported.clear();
  g_speedsReported.clear();
}

}  // namespace orvu::construction
