#include "orvu/frontend/LoadingScreen.h"

#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/TextMesh.h"

namespace orvu {
namespace {

constexpr kavrion::video::Color kBackground = kavrion::video::Color(0xFF141E46u);
constexpr kavrion::video::Color kGold = kavrion::video::Color(0xFFD7AA46u);
constexpr kavrion::video::Color kTrack = kavrion::video::Color(0xFF08101Eu);
constexpr int32_t kBarWidth = 600;
constexpr int32_t kBarHeight = 24;

}  // namespace

LoadingScreen::LoadingScreen() : caption_("candarab40", kavrion::video::kAlignCentre) {}

void LoadingScreen::setProgress(float progress) {
  progress_ = progress < 0.0f ? 0.0f : (progress > 1.0f ? 1.0f : progress);
}

void LoadingScreen::draw(kavrion::video::IRender2D& renderer) {
  kavrion::video::Rectangle view = renderer.getViewRect();
  renderer.fillScreen(kBackground, nullptr);
  int32_t centreX = view.left + view.width() / 2;
  int32_t top = view.top + view.height() * 2 / 3;
  caption_.draw(renderer, {view.left, top - 80, view.right, top - 20}, kGold);
  kavrion::video::Rectangle bar = {centreX - kBarWidth / 2, top, centreX + kBarWidth / 2,
                                   top + kBarHeight};
  renderer.drawRect(bar, kTrack, true);
  bar.right = bar.left + static_cast<int32_t>(kBarWidth * progress_);
  renderer.drawRect(bar, kGold, true);
}

}  // namespace orvu
