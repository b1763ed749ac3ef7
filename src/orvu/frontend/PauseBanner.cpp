#include "orvu/frontend/PauseBanner.h"

#include "kavrion/core/Localization.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/TextMesh.h"

namespace orvu {
namespace {

constexpr const char* kFont = "adlibbt64";
constexpr float kDimming = 0.6f;  // of black at full opacity

}  // namespace

PauseBanner::PauseBanner() : text_(kFont, kavrion::video::kAlignCentre | kavrion::video::kAlignMiddle) {}

void PauseBanner::fade(bool show, float seconds) {
  float rate = seconds > 0.0f ? 1.0f / seconds : 1e30f;
  speed_ = show ? rate : -rate;
}

void PauseBanner::update(float dt) {
  opacity_ += speed_ * dt;
  if (opacity_ < 0.0f) opacity_ = 0.0f;
  if (opacity_ > 1.0f) opacity_ = 1.0f;
}

void PauseBanner::draw(kavrion::video::IRender2D& renderer) {
  if (opacity_ <= 0.0f) return;
  renderer.fillScreen(kavrion::video::Color::fromBytes(channelByte(opacity_ * kDimming * 255.0f), 0, 0, 0),
                      nullptr);
  text_.setText(kavrion::localization::getString("pause_text"));
  text_.draw(renderer, renderer.getViewRect(),
             kavrion::video::Color::fromBytes(channelByte(opacity_ * 255.0f), 250, 215, 130));
}

}  // namespace orvu
