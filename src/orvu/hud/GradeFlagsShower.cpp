// orvu::GradeFlagsShower: the fade and the row of flags, each a quarter second behind the last.
#include "orvu/hud/GradeFlagsShower.h"

#include <cmath>

#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/frontend/Caption.h"
#include "orvu/frontend/CommonArt.h"
#include "orvu/objects/LevelConstruction.h"
#include "orvu/objects/LevelGrove.h"

namespace orvu {

GradeFlagsShower::GradeFlagsShower(const LevelConstruction* construction)
    : GradeFlagsShower(construction, nullptr) {}

GradeFlagsShower::GradeFlagsShower(const LevelConstruction* construction, const LevelGrove* grove)
    : Sprite(kavrion::video::TextureAtlas::load("interface/ingame_new")),
      construction_(construction),
      grove_(grove) {
  playAnimation(kAnimation, 1.0f, true);
}

GradeFlagsShower* GradeFlagsShower::createForGrove(const LevelGrove* grove) {
  return new GradeFlagsShower(nullptr, grove);
}

uint32_t GradeFlagsShower::grade() const {
  if (construction_) return construction_->grade;
  return grove_ ? grove_->grade : 0;
}

void GradeFlagsShower::update(float dt) {
  flagsAlpha = std::fmin(std::fmax(flagsAlpha + (shown ? dt : -dt), 0.0f), 1.0f);
  alpha = channelByte(flagsAlpha * 255.0f);
  Sprite::update(dt);
}

void GradeFlagsShower::draw() {
  const uint32_t n = grade();
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  if (n == 0 || !renderer) return;
  const int32_t w = spriteWidth(this), h = spriteHeight(this);
  const int32_t count = static_cast<int32_t>(n);
  for (int32_t k = 0; k < count; ++k) {
    positionX = anchorX - count * w / 2 + k * w;
    positionY = anchorY - h / 2;
    renderer->drawSprite(*this);
    Sprite::update(kWaveDelay);
  }
  // The row's advance comes to whole loops, so the shower's own wave keeps its
  // phase (more flags than a loop's quarters take more loops).
  const float waves = static_cast<float>(count) * kWaveDelay;
  if (duration > 0.0f) Sprite::update(std::ceil(waves / duration) * duration - waves);
}

}  // namespace orvu
