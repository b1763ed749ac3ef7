#pragma once
// The level loading screen, a window from "interface/schemes/loading_screen.xml":
// the level's caption ("village_handle") over a progress bar ("progress").
#include "kavrion/core/String.h"
#include "orvu/frontend/GameWindow.h"

namespace kavrion::ui {
class Progress;
class Text;
}  // namespace kavrion::ui

namespace orvu {

class LoadingScreen : public GameWindow {
 public:
  LoadingScreen();
  void setCaption(const kavrion::String& text);
  const kavrion::String& getCaption() const { return caption_; }
  // Clamped to 0..1.
  void setProgress(float progress);
  float getProgress() const;

 private:
  kavrion::ui::Text* captionText_ = nullptr;  // the scheme's, not owned
  kavrion::ui::Progress* bar_ = nullptr;
  kavrion::String caption_;
  float progress_ = 0.0f;
};

}  // namespace orvu
