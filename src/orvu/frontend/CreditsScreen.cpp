// orvu::CreditsScreen and CreditsUILeftPart: the pages, their fades and hurry, the
// title, and the button part beside them.
#include "orvu/frontend/CreditsScreen.h"

#include <algorithm>
#include <cstdint>

#include "kavrion/core/Localization.h"
#include "kavrion/core/Log.h"
#include "kavrion/core/String.h"
#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/input/GamePad.h"
#include "kavrion/input/Keyboard.h"
#include "kavrion/input/Mouse.h"
#include "kavrion/ui/Text.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/FontCache.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/TextMesh.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/data/DesignSize.h"
#include "orvu/frontend/FrontendContext.h"
#include "orvu/frontend/GameRequests.h"

namespace orvu {
namespace {

using kavrion::String;
namespace keyboard = kavrion::input::keyboard;
namespace mouse = kavrion::input::mouse;
namespace gamepad = kavrion::input::gamepad;

// Shows the credits as timed pages of one or two text columns, with a title and a docked button
// part. timer_ counts down from 8 seconds and decides everything about a page: its opacity, its
// end and what a hurry input does. open or a run-out timer leads to nextPage, which picks the page
// by the keys present in the text table and fills the meshes; update then colours and lays them
// out, and draw puts them on the screen. Both Escape and a click in the left part ask the
// frontend's GameRequests for the main menu.
constexpr const char* kBackground = "interface/credits_background";
constexpr const char* kScheme = "interface/schemes/credits.xml";
// The interface font of that size without the resource icons that "candarab40"
// carries at 'A' to 'G': the pages are prose.
constexpr const char* kColumnFont = "candarab40_tooltip";
constexpr int32_t kColumn1X = 330;
// The first column's 330 plus its width of 353, so the two adjoin without overlap.
constexpr int32_t kColumn2X = 683;
constexpr int32_t kColumnY = 150;
// The columns' texts at this share of the font's size: a header and its names on
// lines of their own, each within its box (the content check measures them).
constexpr float kColumnTextScale = 0.6f;
constexpr uint32_t kPadBackPressed = 134;     // pad button 6
constexpr uint32_t kPadConfirmPressed = 128;  // pad button 0
constexpr kavrion::Point kBeneathCursor = {INT32_MAX, INT32_MAX};

kavrion::video::TextureAtlas* loadBackground() {
  // Looked up first, so that a missing picture logs nothing and the texts still show.
  String file(kBackground);
  file.append(".tai");
  if (!kavrion::filesystem::exists(file.c_str())) return nullptr;
  return kavrion::video::TextureAtlas::load(kBackground);
}

// Null without the font, which the users of the columns test. A column's headers and names are two
// meshes at the same place with the same box, one over the other, so that each has its own colour;
// their texts must leave each other's lines blank.
kavrion::video::TextMesh* makeColumn(int32_t x) {
  kavrion::video::BitmapFont* font = kavrion::video::getFont(kColumnFont);
  if (!font) return nullptr;
  auto* mesh = new kavrion::video::TextMesh(font);
  mesh->setAlignment(kavrion::video::kAlignCentre);
  mesh->setScale(kColumnTextScale);
  mesh->setPosition(x, kColumnY);
  mesh->setBox(CreditsScreen::kColumnWidth, CreditsScreen::kColumnHeight);
  return mesh;
}

// "credits<page>_<column>_<part>" with the page in two digits.
String pageKey(int32_t page, int32_t column, const char* part) {
  // Page 3, column 1 and "headers" give "credits03_1_headers".
  String key("credits%1_");
  key.argInt(page, 2, '0');
  // Holds for a single digit only.
  key.appendChar(static_cast<char>('0' + column));
  key.append("_");
  key.append(part);
  return key;
}

void setColumn(kavrion::video::TextMesh* mesh, int32_t page, int32_t column, const char* part) {
  if (mesh)
    mesh->setTextFromString(kavrion::localization::getString(pageKey(page, column, part).c_str()));
}

// Each of the events present is taken; true when any was.
bool takeAny(uint32_t key, uint32_t button, uint32_t pad) {
  // Key 0 and button UINT32_MAX mean none. All three sources are looked at and emptied, so Enter
  // and a click in the same update hurry the page once.
  bool keyed = key && keyboard::hasEvent(key);
  bool clicked = button != UINT32_MAX && mouse::hasEvent(button);
  bool padded = gamepad::hasEvent(pad);
  if (keyed) keyboard::takeEvent(key);
  if (clicked) mouse::takeEvent(button);
  if (padded) gamepad::takeEvent(pad);
  return keyed || clicked || padded;
}

// Without a renderer the design width stands in, which makes the surplus in placeFor 0.
int32_t viewWidth(kavrion::video::IRender2D* renderer) {
  return renderer ? renderer->getViewRect().width() : kDesignWidth;
}

}  // namespace

CreditsUILeftPart::CreditsUILeftPart() {
  loadScheme(kScheme);
  // Null when the scheme has no such widget; placeFor then counts its width as 0.
  button_ = findPart<kavrion::ui::Widget>("btn_menu");
  update(0.0f, kavrion::ui::kFarCursor);
}

void CreditsUILeftPart::placeFor(int32_t width) {
  // A quarter of the view's surplus over the design width, negative for a narrower view.
  const int32_t a = (width - kDesignWidth) / 4;
  const int32_t w = button_ ? button_->width : 0;
  if (button_) height = button_->height;
  // The button is centred when the margin less a cannot hold it: with 400 pixels of surplus a is
  // 100, and a button 250 wide fails as 80 < 100. With no surplus and a width of 200 the part is
  // 330 wide and the button sits at (330 - 200) / 2 = 65. The test also keeps that x from going
  // negative.
  if (kMargin - w < a) {
    this->width = w;
    dockFlags = kavrion::ui::kDockBottom | kavrion::ui::kDockCentreX;
    if (button_) button_->setPosition({0, 0});
  } else {
    this->width = kMargin - a;
    dockFlags = kavrion::ui::kDockBottom | kavrion::ui::kDockLeft;
    if (button_) button_->setPosition({(kMargin - a - w) / 2, 0});
  }
}

void CreditsUILeftPart::draw() {
  // Placed anew on each draw, so the dock follows a change of the view's size.
  placeFor(viewWidth(kavrion::video::getRenderer()));
  GameWindow::draw();
}

bool CreditsUILeftPart::onEvent(int32_t code, kavrion::ui::Widget* sender) {
  // The sender is not looked at, so a click from any widget of the part counts; the event still
  // goes on to GameWindow.
  if (code == kavrion::ui::kEventClick) {
    playClick();
    if (GameRequests* requests = frontendContext().requests) requests->showMainMenu();
  }
  return GameWindow::onEvent(code, sender);
}

CreditsScreen::CreditsScreen() : Sprite(loadBackground()) {
  title_ = new kavrion::ui::Text(kavrion::video::getFont("adlibbt75"));
  title_->alignment = kavrion::video::kAlignCentre | kavrion::video::kAlignMiddle;
  title_->setPosition({503, 28});
  title_->width = 335;
  title_->height = 87;
  title_->pitchX = title_->pitchY = 0;
  title_->name = "title";
  if (kavrion::video::TextMesh* text = title_->getTextBlock())
    text->setTextFromString(kavrion::localization::getString("btn_autors"));
  headers1_ = makeColumn(kColumn1X);
  names1_ = makeColumn(kColumn1X);
  headers2_ = makeColumn(kColumn2X);
  names2_ = makeColumn(kColumn2X);
  leftPart_ = new CreditsUILeftPart();
}

// The meshes belong to this object alone and are deleted, null or not; the title and the left part
// are counted, so their references are released.
CreditsScreen::~CreditsScreen() {
  delete headers1_;
  delete names1_;
  delete headers2_;
  delete names2_;
  title_->release();
  leftPart_->release();
}

// Any index but 1 means the second column. The result may be null.
kavrion::video::TextMesh* CreditsScreen::column(int32_t index, bool names) const {
  if (index == 1) return names ? names1_ : headers1_;
  return names ? names2_ : headers2_;
}

void CreditsScreen::open() {
  // nextPage counts up first, so 0 leads to page 1. The update after it lays the texts out before
  // the first draw.
  page_ = 0;
  nextPage();
  update(0.0f, kBeneathCursor);
}

void CreditsScreen::nextPage() {
  // With headers for pages 1 and 2 the order is 1, 2, 1: page 3 has none and falls back. Page 1 is
  // never tested, so the fallback needs no further search.
  ++page_;
  // Past the last page the show starts again; page 1 shows even without its texts.
  if (page_ >= 2 && !kavrion::localization::hasString(pageKey(page_, 1, "headers").c_str()))
    page_ = 1;
  oneColumn_ = !kavrion::localization::hasString(pageKey(page_, 2, "headers").c_str());
  setColumn(headers1_, page_, 1, "headers");
  setColumn(names1_, page_, 1, "names");
  // On a one-column page the second column's meshes keep their old texts; update and draw stop at
  // index 1 and so leave them out.
  if (!oneColumn_) {
    setColumn(headers2_, page_, 2, "headers");
    setColumn(names2_, page_, 2, "names");
  }
  // A single column takes the width of both, 706 pixels from the same left edge, and so is centred
  // over their span. It is set for each page, as the one before may have had the other layout.
  const int32_t width = oneColumn_ ? 2 * kColumnWidth : kColumnWidth;
  for (kavrion::video::TextMesh* mesh : {headers1_, names1_})
    if (mesh) mesh->setBox(width, kColumnHeight);
  timer_ = kPageSeconds;
  kavrion::log("%s: page %d in %s", "orvu::CreditsScreen::nextPage", page_,
               oneColumn_ ? "one column" : "two columns");
}

uint8_t CreditsScreen::pageAlpha() const {
  float alpha = 255.0f;
  // At 7.75 s left the alpha is 0.25 * 255, cut to 63; at 4 s it is 255; at 0.5 s it is 127.
  if (timer_ > kPageSeconds - kFadeSeconds) {
    alpha = (kPageSeconds - timer_) * 255.0f;
  } else if (timer_ <= kFadeSeconds) {
    alpha = timer_ * 255.0f;
  }
  return static_cast<uint8_t>(std::clamp(static_cast<int32_t>(alpha), 0, 255));
}

void CreditsScreen::update(float dt, const kavrion::Point& cursor) {
  Sprite::update(dt);
  title_->update(dt, cursor);
  timer_ -= dt;
  // Turned before the alpha is taken, so a new page starts at 8 s with alpha 0 and does not flash.
  if (timer_ <= 0.0f) nextPage();
  const uint8_t alpha = pageAlpha();
  const kavrion::video::Color gold = kavrion::video::Color::fromBytes(alpha, 255, 187, 0);
  const kavrion::video::Color white = kavrion::video::Color::fromBytes(alpha, 255, 255, 255);
  for (int32_t index = 1; index <= (oneColumn_ ? 1 : 2); ++index) {
    if (kavrion::video::TextMesh* headers = column(index, false)) {
      headers->setColor(gold);
      // Takes in the text and box that nextPage may have just set.
      headers->layout();
    }
    if (kavrion::video::TextMesh* names = column(index, true)) {
      names->setColor(white);
      names->layout();
    }
  }
  // Updated before the inputs are taken below, so a mouse press is still there during the part's
  // update.
  leftPart_->update(dt, cursor);
  // Comes before the hurry and returns, so leaving does not also move the page on.
  if (takeAny(keyboard::kKeyEscapePressed, UINT32_MAX, kPadBackPressed)) {
    if (GameRequests* requests = frontendContext().requests) requests->showMainMenu();
    return;
  }
  if (takeAny(keyboard::kKeyEnterPressed, mouse::kPressed, kPadConfirmPressed)) {
    // The fade-in turns into the same point of the fade-out; a shown page starts
    // its fade-out at once.
    const float from = timer_;
    // At 7.75 s the timer becomes 0.25 and the alpha stays 63, so nothing jumps. At 5 s it becomes
    // 1, still fully opaque; at 1 s or less the page is already fading out and is left alone.
    if (timer_ > kPageSeconds - kFadeSeconds) {
      timer_ = kPageSeconds - timer_;
    } else if (timer_ > kFadeSeconds) {
      timer_ = kFadeSeconds;
    }
    kavrion::log("%s: page %d hurried from %.2f s to %.2f s", "orvu::CreditsScreen::update", page_,
                 static_cast<double>(from), static_cast<double>(timer_));
  }
}

void CreditsScreen::draw() {
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  if (!renderer) return;
  // A view 200 pixels wider than the design area gives an x offset of -100, which moves the
  // drawing 100 to the right.
  const kavrion::video::Rectangle view = renderer->getViewRect();
  // The offset is taken from what is drawn: the design area's middle on the view's.
  renderer->setOffset((kDesignWidth - view.width()) / 2, (kDesignHeight - view.height()) / 2);
  if (currentImage()) renderer->drawSprite(*this);
  title_->draw();
  for (int32_t index = 1; index <= (oneColumn_ ? 1 : 2); ++index) {
    if (kavrion::video::TextMesh* headers = column(index, false))
      renderer->drawText(*headers, 1.0f);
    if (kavrion::video::TextMesh* names = column(index, true)) renderer->drawText(*names, 1.0f);
  }
  // The left part docks to the view itself, so the design area's offset must be gone before it is
  // drawn.
  renderer->setOffset(0, 0);
  leftPart_->draw();
}

}  // namespace orvu
