// orvu::LoadingScreen: the scheme's caption and progress bar set from the level's load.
#include "orvu/frontend/LoadingScreen.h"

#include "kavrion/ui/Progress.h"
#include "kavrion/ui/Text.h"
#include "kavrion/video/render2d/TextMesh.h"

namespace orvu {

// Looks up its two widgets once, then passes the level's caption and progress on to them while
// keeping its own copies, so the getters answer even when the scheme lacks a widget.
LoadingScreen::LoadingScreen() {
  loadScheme("interface/schemes/loading_screen.xml");
  captionText_ = findPart<kavrion::ui::Text>("village_handle");
  bar_ = findPart<kavrion::ui::Progress>("progress");
}

void LoadingScreen::setCaption(const kavrion::String& text) {
  caption_ = text;
  if (captionText_ && captionText_->getTextBlock()) {
    captionText_->getTextBlock()->setTextFromString(text);
    // Laid out again right away, since the new text replaces the one the block was arranged for.
    captionText_->getTextBlock()->layout();
  }
}

void LoadingScreen::setProgress(float progress) {
  progress_ = progress < 0.0f ? 0.0f : (progress > 1.0f ? 1.0f : progress);
  if (bar_) bar_->value = progress_;
}

float LoadingScreen::getProgress() const { return progress_; }

}  // namespace orvu
