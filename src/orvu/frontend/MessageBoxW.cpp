#include "orvu/frontend/MessageBoxW.h"

#include "kavrion/core/Localization.h"
#include "kavrion/core/Log.h"
#include "kavrion/input/Keyboard.h"
#include "kavrion/input/Mouse.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/TextMesh.h"

namespace orvu {
namespace {

using kavrion::video::Color;
using kavrion::video::Rectangle;

constexpr const char* kTitleFont = "adlibbt64";
constexpr const char* kTextFont = "candarab32";
constexpr int32_t kWidth = 700;
constexpr int32_t kHeight = 320;
constexpr uint32_t kKeyEnterPressed = 0x800D;
constexpr uint32_t kKeyEscapePressed = 0x801B;
constexpr uint32_t kLeftButtonReleased = 0;

Rectangle panelIn(const Rectangle& view) {
  int32_t left = view.left + (view.width() - kWidth) / 2;
  int32_t top = view.top + (view.height() - kHeight) / 2;
  return {left, top, left + kWidth, top + kHeight};
}

}  // namespace

MessageBoxW::MessageBoxW()
    : title_(kTitleFont, kavrion::video::kAlignCentre),
      text_(kTextFont, kavrion::video::kAlignCentre | kavrion::video::kAlignMiddle),
      button_(kTextFont, kavrion::video::kAlignCentre | kavrion::video::kAlignMiddle) {}

void MessageBoxW::setup(const kavrion::String& title, const kavrion::String& text, int32_t mode,
                        void* /*notify*/) {
  title_.setText(title);
  text_.setText(text);
  mode_ = mode;
  button_.setText(kavrion::localization::getString(mode == kModeYesNo ? "button_yes" : "button_ok"));
  kavrion::log("%s: %s: %s", "orvu::MessageBoxW::setup", title.c_str(), text.c_str());
}

void MessageBoxW::show(float speed) {
  visible_ = true;
  speed_ = speed;
}

void MessageBoxW::hide() {
  visible_ = false;
  alpha_ = 0.0f;
  speed_ = 0.0f;
}

void MessageBoxW::update(float dt, const kavrion::Point& /*cursor*/) {
  if (!visible_) return;
  alpha_ += speed_ * dt;
  if (alpha_ > 1.0f) alpha_ = 1.0f;
  namespace keyboard = kavrion::input::keyboard;
  namespace mouse = kavrion::input::mouse;
  if (keyboard::hasEvent(kKeyEnterPressed) || keyboard::hasEvent(kKeyEscapePressed) ||
      mouse::hasEvent(kLeftButtonReleased)) {
    keyboard::takeEvent(kKeyEnterPressed);
    keyboard::takeEvent(kKeyEscapePressed);
    mouse::takeEvent(kLeftButtonReleased);
    hide();
  }
}

void MessageBoxW::draw(kavrion::video::IRender2D& renderer) {
  if (!visible_ || alpha_ <= 0.0f) return;
  Rectangle view = renderer.getViewRect();
  renderer.fillScreen(Color::fromBytes(channelByte(alpha_ * 110.0f), 0, 0, 0), nullptr);
  Rectangle panel = panelIn(view);
  renderer.drawRect(panel, Color::fromBytes(channelByte(alpha_ * 240.0f), 245, 232, 200), true);
  renderer.drawRect(panel, Color::fromBytes(channelByte(alpha_ * 255.0f), 90, 55, 25), false);
  Color ink = Color::fromBytes(channelByte(alpha_ * 255.0f), 20, 30, 70);
  title_.draw(renderer, {panel.left + 20, panel.top + 16, panel.right - 20, panel.top + 90}, ink,
              0.75f);
  text_.draw(renderer, {panel.left + 30, panel.top + 90, panel.right - 30, panel.bottom - 90}, ink);
  Rectangle button = {panel.left + kWidth / 2 - 90, panel.bottom - 80, panel.left + kWidth / 2 + 90,
                      panel.bottom - 24};
  renderer.drawRect(button, Color::fromBytes(channelByte(alpha_ * 255.0f), 70, 120, 180), true);
  button_.draw(renderer, button, Color::fromBytes(channelByte(alpha_ * 255.0f), 245, 232, 200));
}

}  // namespace orvu
