// orvu::GameWindow: scheme loading, the fade in and out, the dimming draw and the shared helpers.
#include "orvu/frontend/GameWindow.h"

#include "kavrion/core/Log.h"
#include "kavrion/input/GamePad.h"
#include "kavrion/input/Keyboard.h"
#include "kavrion/sound/Sound.h"
#include "kavrion/ui/Scheme.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "orvu/frontend/Caption.h"

namespace orvu {

// Gives the game's windows one way to load, fade, dim and consume input. Opening and closing both
// go through setShown, which sets the fade speed, tells the window and runs a zero-length update
// so its state is settled before the next frame. The sign of the speed carries meaning, as a
// negative one marks a closing window. draw() works out the effective opacity once, uses it for
// the dimming and keeps it for later readers.
bool GameWindow::loadScheme(const char* path) {
  schemePath_ = path ? path : "";
  return kavrion::ui::loadInTo(this, path);
}

void GameWindow::reportMissingPart(const char* partName, bool otherKind) {
  if (!reportedParts_.firstReport(partName)) return;
  kavrion::log("%s: '%s' has no %s '%s'; the window goes on without it",
               "orvu::GameWindow::findPart", schemePath_.c_str(),
               otherKind ? "widget of the expected kind named" : "widget named",
               partName ? partName : "");
}

void GameWindow::setShown(bool shown, float speed) {
  fadeSpeed = speed;
  onShow(shown);
  update(0.0f, kavrion::ui::kFarCursor);
}

void GameWindow::open() { setShown(true, kOpenSpeed); }

void GameWindow::close() { setShown(false, -kOpenSpeed); }

void GameWindow::showAtOnce(bool shown) {
  // Set before setShown, so onShow and the update already see the final alpha. Speed 0 also means
  // a window hidden this way does not count as closing.
  fadeAlpha = shown ? 1.0f : 0.0f;
  setShown(shown, 0.0f);
}

// Skips onShow on purpose, unlike showAtOnce(false).
void GameWindow::startHidden() {
  fadeAlpha = 0.0f;
  fadeSpeed = 0.0f;
  update(0.0f, kavrion::ui::kFarCursor);
}

void GameWindow::draw() {
  if (!isVisible()) return;
  // Stored even without dimming, as getEffectiveOpacity returns it; a hidden window keeps the
  // value of its last draw.
  effectiveOpacity_ = getGlobalOpacity();
  if (dimming_ > 0.0f) {
    if (kavrion::video::IRender2D* renderer = kavrion::video::getRenderer()) {
      // Filled before the base draw so that it lies under the window. At opacity 1 and dimming 0.5
      // the alpha comes to 127.5 before channelByte, and it falls with the fade.
      renderer->fillScreen(kavrion::video::Color::fromBytes(
                               channelByte(effectiveOpacity_ * 255.0f * dimming_), 0, 0, 0),
                           nullptr);
    }
  }
  Window::draw();
}

bool GameWindow::takeKeyOrPad(uint32_t key, uint32_t pad) {
  // Both are looked up before either is taken: a key and a pad press in the same frame are
  // consumed together, and neither is left to trigger a second action.
  bool keyed = kavrion::input::keyboard::hasEvent(key);
  bool padded = kavrion::input::gamepad::hasEvent(pad);
  if (keyed) kavrion::input::keyboard::takeEvent(key);
  if (padded) kavrion::input::gamepad::takeEvent(pad);
  return keyed || padded;
}

void GameWindow::showPartAtOnce(kavrion::ui::Widget* part, bool shown) {
  if (!part) return;
  part->fadeAlpha = shown ? 1.0f : 0.0f;
  part->fadeSpeed = 0.0f;
  part->onShow(shown);
  part->update(0.0f, kavrion::ui::kFarCursor);
}

void GameWindow::enablePart(kavrion::ui::Widget* part, bool enabled) {
  // An unchanged flag returns early, so callers can set it every frame without refreshing the
  // widget's state.
  if (!part || part->enable == enabled) return;
  part->enable = enabled;
  part->updateState();
}

void GameWindow::playClick() { kavrion::sound::play("sound/button_push.ogg", 1.0f, 0.0f, 0.0f); }

void GameWindow::playShown(bool shown) {
  kavrion::sound::play(shown ? "sound/window_appear.ogg" : "sound/window_disappear.ogg", 1.0f, 0.0f,
                       0.0f);
}

}  // namespace orvu
