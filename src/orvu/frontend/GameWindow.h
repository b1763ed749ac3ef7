#pragma once
// The base of the game's windows: a kavrion::ui::Window that loads one scheme
// into itself, opens and closes by the house pattern (a 0.25 s fade, onShow, one
// update with no time step and the far pointer) and, when modal, dims the whole
// screen under itself by a share of its own opacity.
#include <cstdint>

#include "kavrion/core/ReportedNames.h"
#include "kavrion/core/String.h"
#include "kavrion/ui/Window.h"

namespace orvu {

class GameWindow : public kavrion::ui::Window {
 public:
  static constexpr float kOpenSpeed = 4.0f;  // per second: a quarter-second fade
  static constexpr float kModalDimming = 0.5f;

  // dimming: the share of black under the window at full opacity (0: none).
  explicit GameWindow(float dimming = 0.0f) : dimming_(dimming) {}

  // False (and one diagnostic from the loader) when the scheme does not load.
  bool loadScheme(const char* path);
  // Fades in or out at kOpenSpeed.
  void open();
  void close();
  // Shown or hidden at once.
  void showAtOnce(bool shown);
  // Hidden at once and laid out, without being told: a window made hidden plays
  // no disappear sound.
  void startHidden();
  // The dimming fill, the dock position, then the tree; nothing while hidden.
  void draw() override;
  // The child of that name when it is of kind Kind, else null: a scheme that lacks
  // it, or holds it of another kind, is reported once per window and name, and the
  // caller goes on without it.
  template <typename Kind>
  Kind* findPart(const char* partName) {
    kavrion::ui::Widget* found = findChild(partName);
    Kind* part = dynamic_cast<Kind*>(found);
    if (!part) reportMissingPart(partName, found != nullptr);
    return part;
  }
  // Fading out after close: a closing window answers no key, pad or pointer, so a
  // second press in the fade neither repeats its action nor gets lost to the
  // window under it.
  bool isClosing() const { return fadeSpeed < 0.0f; }
  // opacity x alpha x the parents', as the last draw worked it out.
  float getEffectiveOpacity() const { return effectiveOpacity_; }

 protected:
  static constexpr uint32_t kPadBackPressed = 0x86;     // pad button 6
  static constexpr uint32_t kPadConfirmPressed = 0x87;  // pad button 7

  // Moves the fade by speed and tells the window, as open and close do.
  void setShown(bool shown, float speed);
  // When this frame holds the key event or the first pad's event, both are taken
  // (nobody else sees them) and the answer is true.
  static bool takeKeyOrPad(uint32_t key, uint32_t pad);
  // A part shown or hidden at once, without a fade, and told so.
  static void showPartAtOnce(kavrion::ui::Widget* part, bool shown);
  // A part's enable flag, its look following.
  static void enablePart(kavrion::ui::Widget* part, bool enabled);
  // "sound/button_push.ogg"; the appear or disappear sound of a modal window.
  static void playClick();
  static void playShown(bool shown);

 private:
  void reportMissingPart(const char* partName, bool otherKind);

  kavrion::String schemePath_;
  kavrion::ReportedNames reportedParts_;
  float dimming_ = 0.0f;
  float effectiveOpacity_ = 0.0f;
};

}  // namespace orvu
