#pragma once
// The credits: a slide show of pages over "interface/credits_background", under
// the "btn_autors" title, with a button back to the main menu. The pages live in
// the text table only: page n shows "credits<n>_1_headers" and "_names" in its
// first column and, when there is one, "credits<n>_2_..." in a second; a page
// without a first column ends the show, which starts again at page 1. Each page
// stays 8 s, fading in over its first second and out over its last.
#include <cstdint>

#include "kavrion/core/Geometry.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/frontend/GameWindow.h"

namespace kavrion::ui {
class Text;
}
namespace kavrion::video {
class TextMesh;
}

namespace orvu {

// The left part: "interface/schemes/credits.xml" with its "btn_menu", kept in the
// margin left of the columns when that is wide enough for it, else centred at the
// bottom. Any click goes back to the main menu.
class CreditsUILeftPart : public GameWindow {
 public:
  static constexpr int32_t kMargin = 330;  // the columns start there in the design area

  CreditsUILeftPart();
  // Docked for the view, then drawn.
  void draw() override;
  bool onEvent(int32_t code, kavrion::ui::Widget* sender) override;
  // The dock and size draw gives the part for a view of that width.
  void placeFor(int32_t viewWidth);

 private:
  kavrion::ui::Widget* button_ = nullptr;  // owned by the tree
};

class CreditsScreen : public kavrion::video::Sprite {
 public:
  static constexpr float kPageSeconds = 8.0f;
  static constexpr float kFadeSeconds = 1.0f;
  static constexpr int32_t kColumnWidth = 353;
  static constexpr int32_t kColumnHeight = 580;

  CreditsScreen();
  ~CreditsScreen() override;
  CreditsScreen(const CreditsScreen&) = delete;
  CreditsScreen& operator=(const CreditsScreen&) = delete;

  // From page 1, as the screen opens.
  void open();
  // The page's clock, fade and texts; Escape (or pad 6) back to the main menu,
  // Enter, a click or pad 0 hurries the page on.
  void update(float dt, const kavrion::Point& cursor);
  // The design area centred in the view, then the left part.
  void draw();
  // The next page with texts; page 1 after the last.
  void nextPage();

  int32_t pageNumber() const { return page_; }
  bool isOneColumn() const { return oneColumn_; }
  float pageTimer() const { return timer_; }
  // The page's fade as a byte: 0 .. 255.
  uint8_t pageAlpha() const;
  kavrion::video::TextMesh* column(int32_t index, bool names) const;
  CreditsUILeftPart* leftPart() const { return leftPart_; }

 private:
  kavrion::ui::Text* title_ = nullptr;
  kavrion::video::TextMesh* headers1_ = nullptr;
  kavrion::video::TextMesh* names1_ = nullptr;
  kavrion::video::TextMesh* headers2_ = nullptr;
  kavrion::video::TextMesh* names2_ = nullptr;
  int32_t page_ = 0;
  bool oneColumn_ = true;
  float timer_ = 0.0f;
  CreditsUILeftPart* leftPart_ = nullptr;  // one reference
};

}  // namespace orvu
