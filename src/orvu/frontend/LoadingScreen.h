#pragma once
// The level loading screen: the level's caption over a progress bar.
#include "kavrion/core/Geometry.h"
#include "kavrion/core/String.h"
#include "orvu/frontend/Caption.h"

namespace kavrion::video {
class IRender2D;
}

namespace orvu {

class LoadingScreen {
 public:
  LoadingScreen();
  void setCaption(const kavrion::String& text) { caption_.setText(text); }
  const kavrion::String& getCaption() const { return caption_.getText(); }
  // Clamped to 0..1.
  void setProgress(float progress);
  float getProgress() const { return progress_; }
  void update(float /*dt*/, const kavrion::Point& /*cursor*/) {}
  void draw(kavrion::video::IRender2D& renderer);

 private:
  Caption caption_;
  float progress_ = 0.0f;
};

}  // namespace orvu
