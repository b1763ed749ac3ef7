// orvu::Fireworks and FireworksShow: a rocket's launch, and the six rockets' delays and relaunches.
#include "orvu/hud/FireworksShow.h"

#include "kavrion/core/Random.h"
#include "kavrion/sound/Sound.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "orvu/data/DesignSize.h"

namespace orvu {
namespace {

constexpr float kDelaySpread = 3.0f;  // first launches within the first 3 s
constexpr uint32_t kColourCount = sizeof Fireworks::kColours / sizeof Fireworks::kColours[0];
constexpr const char* kLaunchSound = "sound/firework_1.ogg";

}  // namespace

void Fireworks::launch(const kavrion::Point& point, uint32_t rocketColour) {
  origin = point;
  colour = rocketColour;
  ++launches;
  setActive(true);
  update(0.02f);
}

void Fireworks::reset() {
  setActive(false);
  update(0.0f);
}

FireworksShow::FireworksShow() { drawDelays(); }

void FireworksShow::drawDelays() {
  for (float& delay : delays) delay = kavrion::random::nextFloat() * kDelaySpread;
}

void FireworksShow::setActive(bool on) {
  if (on == active) return;
  active = on;
  if (on) {
    drawDelays();
  } else {
    for (Fireworks& rocket : rockets) rocket.reset();
  }
}

void FireworksShow::update(float dt) {
  if (!active) return;
  int32_t viewWidth = kDesignWidth, viewHeight = kDesignHeight;
  if (kavrion::video::IRender2D* renderer = kavrion::video::getRenderer()) {
    kavrion::video::Rectangle view = renderer->getViewRect();
    viewWidth = view.width();
    viewHeight = view.height();
  }
  for (int32_t i = 0; i < kRockets; ++i) {
    delays[i] -= dt;
    if (delays[i] > 0.0f) continue;
    uint32_t colour = Fireworks::kColours[kavrion::random::nextInt(kColourCount)];
    int32_t y = static_cast<int32_t>(kavrion::random::nextInt(static_cast<uint32_t>(viewHeight / 2))) +
                viewHeight / 4;
    int32_t x = static_cast<int32_t>(kavrion::random::nextInt(static_cast<uint32_t>(viewWidth / 2))) +
                viewWidth / 4;
    rockets[i].launch({x, y}, colour);
    kavrion::sound::play(kLaunchSound, 1.0f, 0.0f, 0.0f);
    delays[i] = kRelaunchSeconds;
  }
  for (Fireworks& rocket : rockets) rocket.update(dt);
}

void FireworksShow::draw() {
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  if (!active || !renderer) return;
  for (const Fireworks& rocket : rockets) renderer->drawParticles(rocket);
}

}  // namespace orvu
