// orvu::LifeProgressShower: the bar cut to the value and placed over the object.
#include "orvu/objects/LifeProgressShower.h"

#include <algorithm>

#include "kavrion/ui/Image.h"
#include "kavrion/ui/Progress.h"
#include "kavrion/ui/Window.h"
#include "kavrion/video/render2d/TextureAtlas.h"

namespace orvu {

namespace {

// Builds a small widget tree once and then only feeds it: a group window holds the background
// image, which holds the bar. Each update clamps the value into the bar, moves the group and
// updates it, and draw paints the group. Since image and bar hang below the group, moving the
// group carries both along.
constexpr const char* kAtlas = "interface/ingame_new";
constexpr uint32_t kFrameBackground = 74;
constexpr uint32_t kFrameActionBar = 75;
constexpr uint32_t kFrameLifeBar = 76;
constexpr kavrion::Point kBarInFrame = {2, 1};
// With point (100, 50) the group lands at (65, 41).
constexpr kavrion::Point kFrameFromPoint = {-35, -9};

}  // namespace

LifeProgressShower::LifeProgressShower(bool actionProgress) {
  using kavrion::video::TextureAtlas;
  group_ = new kavrion::ui::Window;
  auto* background = new kavrion::ui::Image(TextureAtlas::load(kAtlas));
  background->enabledFrame = background->disabledFrame = kFrameBackground;
  background->updateState();
  background->setParent(group_);
  // The parent keeps the child from here on, so the creator's own count is given up.
  background->release();
  bar_ = new kavrion::ui::Progress(TextureAtlas::load(kAtlas));
  bar_->setFrame(actionProgress ? kFrameActionBar : kFrameLifeBar, true);
  bar_->setFrame(actionProgress ? kFrameActionBar : kFrameLifeBar, false);
  bar_->setPosition(kBarInFrame);
  bar_->setParent(background);
  bar_->release();
}

LifeProgressShower::~LifeProgressShower() {
  // The children go before the group, and bar_ must not be used after this.
  group_->releaseChildren();
  group_->release();
}

void LifeProgressShower::update(float dt, float value, const kavrion::Point& point) {
  bar_->value = std::clamp(value, 0.0f, 1.0f);
  group_->setPosition({point.x + kFrameFromPoint.x, point.y + kFrameFromPoint.y});
  group_->update(dt, kavrion::ui::kFarCursor);
}

void LifeProgressShower::draw() {
  group_->draw();
}

}  // namespace orvu
