// orvu::MainBarResourceMonitor: the amount text, its flash on a gain and its fade back.
#include "orvu/hud/MainBarResourceMonitor.h"

#include <algorithm>

#include "kavrion/video/Color.h"
#include "kavrion/video/render2d/FontCache.h"
#include "kavrion/video/render2d/TextMesh.h"
#include "orvu/frontend/CommonArt.h"
#include "orvu/hud/Hud.h"

namespace orvu {

MainBarResourceMonitor::MainBarResourceMonitor()
    : Text(kavrion::video::getFont(kavrion::String("candarab40"))) {
  alignment = kavrion::video::kAlignCentre | kavrion::video::kAlignMiddle;
  width = kWidth;
  height = kHeight;
  pitchX = 1;
  pitchY = 0;
  wordWrap = false;  // an amount is one line, shrunk to the box when it is wider
  updateState();
}

void MainBarResourceMonitor::update(float dt, const kavrion::Point& cursor) {
  enabledColour = kavrion::video::Color::lerp(kavrion::video::kWhite, kFlashColour, flash);
  Text::update(dt, cursor);
  flash = std::max(flash - kFlashFallPerSecond * dt, 0.0f);
}

void MainBarResourceMonitor::setValue(int32_t newKind, int32_t amount) {
  kind = newKind;
  shownAmount = amount;
  if (kavrion::video::TextMesh* block = getTextBlock()) {
    fitTextToBox(*block, kavrion::String(hud::amountText(amount).c_str()), kWidth);
    scale = block->scale;  // kept through the widget's state changes
  }
}

void MainBarResourceMonitor::showValue(int32_t value, bool stockGained) {
  if (stockGained && value > shownAmount) flash = kFlashStart;
  if (value != shownAmount) setValue(kind, value);
}

}  // namespace orvu
