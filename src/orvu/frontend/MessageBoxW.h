#pragma once
// The game's message box: a title, a text and OK (or Yes and No) over the dimmed
// view. It fades in at the speed it is shown with and closes on its button.
#include <cstdint>

#include "kavrion/core/Geometry.h"
#include "kavrion/core/String.h"
#include "orvu/frontend/Caption.h"

namespace kavrion::video {
class IRender2D;
}

namespace orvu {

class MessageBoxW {
 public:
  enum Mode : int32_t { kModeOk = 0, kModeYesNo = 1 };

  MessageBoxW();
  // Fills the box and logs what it will show; notify is not owned (may be null).
  void setup(const kavrion::String& title, const kavrion::String& text, int32_t mode,
             void* notify);
  // Fades in at speed (per second); 0 with alpha 0 keeps it hidden.
  void show(float speed);
  void hide();
  bool isVisible() const { return visible_; }
  // Enter, Escape or a left click closes an OK box.
  void update(float dt, const kavrion::Point& cursor);
  void draw(kavrion::video::IRender2D& renderer);

  const kavrion::String& getTitle() const { return title_.getText(); }
  const kavrion::String& getText() const { return text_.getText(); }
  float getAlpha() const { return alpha_; }

 private:
  Caption title_;
  Caption text_;
  Caption button_;
  int32_t mode_ = kModeOk;
  bool visible_ = false;
  float alpha_ = 0.0f;
  float speed_ = 0.0f;
};

}  // namespace orvu
