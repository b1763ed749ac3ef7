// orvu::AchievementsWindow, AchievementsUIRightPart and AchievementRowView: the
// rows' layout in one or two columns, the scroll and its glide, the pie-sector
// progress, the amulets and the total score.
#include "orvu/frontend/AchievementsWindow.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "kavrion/core/Localization.h"
#include "kavrion/core/Log.h"
#include "kavrion/core/MathUtils.h"
#include "kavrion/core/String.h"
#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/input/Keyboard.h"
#include "kavrion/input/Mouse.h"
#include "kavrion/ui/Scrollbar.h"
#include "kavrion/ui/Text.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/BitmapFont.h"
#include "kavrion/video/render2d/FontCache.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/Sprite.h"
#include "kavrion/video/render2d/TextMesh.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/data/AchievementsSystem.h"
#include "orvu/frontend/CommonArt.h"
#include "orvu/frontend/CountText.h"
#include "orvu/frontend/FrontendContext.h"
#include "orvu/frontend/GameRequests.h"
#include "orvu/frontend/TooltipHost.h"

namespace orvu {
namespace {

using kavrion::String;
using kavrion::video::Color;

constexpr const char* kScheme = "interface/schemes/achievementswindow.xml";
constexpr const char* kMenuAtlas = "interface/achievements_menu";
constexpr const char* kIconAtlas = "interface/achievements";
// The interface font of the title's size without the resource icons that
// "candarab40" carries at 'A' to 'G': the titles are words.
constexpr const char* kTitleFont = "candarab40_tooltip";
constexpr const char* kDescriptionFont = "candarab32";
constexpr uint32_t kCorner1Frame = 0;
constexpr uint32_t kCorner2Frame = 1;
constexpr uint32_t kGreyIconsFrom = 54;  // the same icons greyed follow the 54
// The smallest difference between the bar's value and the target that scroll takes for a drag.
constexpr float kEpsilon = 1.1920929e-7f;
// A pointer position far outside the view, used by refresh so that its update does not find the
// pointer over a button.
constexpr kavrion::Point kBeneathCursor = {INT32_MAX, INT32_MAX};

// Row part offsets: the icon sprites, the title and the description.
constexpr kavrion::Point kIconLeft = {9, 7};
constexpr kavrion::Point kIconMirrored = {305, 7};
constexpr int32_t kTextLeftX = 127;
constexpr int32_t kTextMirroredX = 27;
constexpr int32_t kTitleY = 7;
constexpr int32_t kDescriptionY = 43;
constexpr int32_t kTextWidth = 273;
constexpr int32_t kTitleHeight = 34;
constexpr int32_t kDescriptionHeight = 90;
constexpr float kTitleScale = 0.7f;
constexpr float kDescriptionScale = 0.56f;

constexpr Color kTitleDone = Color::fromBytes(255, 250, 208, 73);
constexpr Color kDescriptionDone = Color::fromBytes(255, 66, 32, 2);
constexpr Color kTitleOpen = Color::fromBytes(255, 205, 205, 205);
constexpr Color kDescriptionOpen = Color::fromBytes(255, 39, 39, 39);

// The scroll bar's slider runs between these on the bar.
constexpr kavrion::Vector2 kSliderTop = {5.0f, 4.0f};
constexpr kavrion::Vector2 kSliderBottom = {5.0f, 545.0f};
constexpr int32_t kBarX = 5;
constexpr int32_t kPartPadding = 10;
constexpr uint32_t kDockRightCentred = kavrion::ui::kDockRight | kavrion::ui::kDockCentreY;

// Null when the font is not available, which is why the rows test their texts before each use.
kavrion::video::TextMesh* makeRowText(const char* font, int32_t height, float scale, bool wrap) {
  kavrion::video::BitmapFont* loaded = kavrion::video::getFont(font);
  if (!loaded) return nullptr;
  auto* mesh = new kavrion::video::TextMesh(loaded);
  mesh->setBox(kTextWidth, height);
  mesh->setScale(scale);
  mesh->setWordWrap(wrap);
  mesh->setAlignment(kavrion::video::kAlignLeft);  // at the top
  // The line pitch is not scaled with the glyphs: the lines of a shrunk text close up.
  mesh->setPitch(0, -static_cast<int32_t>(loaded->lineHeight * (1.0f - scale)));
  return mesh;
}

void placeSprite(kavrion::video::Sprite* sprite, int32_t x, int32_t y) {
  if (!sprite) return;
  sprite->positionX = x;
  sprite->positionY = y;
}

void drawSprite(kavrion::video::IRender2D& renderer, const kavrion::video::Sprite* sprite) {
  if (sprite) renderer.drawSprite(*sprite);
}

void drawSector(kavrion::video::IRender2D& renderer, const kavrion::video::Sprite* sprite,
                float end) {
  if (sprite) renderer.drawSpriteSector(*sprite, 0.0f, end);
}

void advance(kavrion::video::Sprite* sprite, float dt) {
  if (sprite) sprite->update(dt);
}

kavrion::video::IRender2D* renderer() { return kavrion::video::getRenderer(); }

// Zero by zero without a renderer; callers then compute positions from that and draw nothing.
kavrion::Point viewSize() {
  kavrion::video::IRender2D* r = renderer();
  if (!r) return {0, 0};
  const kavrion::video::Rectangle view = r->getViewRect();
  return {view.width(), view.height()};
}

}  // namespace

// Creates the parts once; the state comes later from setAchievement and the position from place. A
// sprite or font that cannot be had leaves a null pointer, which the other methods step over.
AchievementRowView::AchievementRowView(int32_t rowIndex) : index(rowIndex) {
  background = makeInterfaceSprite(kMenuAtlas, kOpenFrame);
  icon = makeInterfaceSprite(kIconAtlas, static_cast<uint32_t>(rowIndex));
  greyIcon = makeInterfaceSprite(kIconAtlas, kGreyIconsFrom + static_cast<uint32_t>(rowIndex));
  if (greyIcon) {
    greyIcon->scaleX = greyIcon->scaleY = kGreyIconScale;
    greyIcon->alpha = kGreyIconAlpha;
  }
  ring = makeInterfaceSprite(kMenuAtlas, kRingFrame);
  greyRing = makeInterfaceSprite(kMenuAtlas, kGreyRingFrame);
  title = makeRowText(kTitleFont, kTitleHeight, kTitleScale, false);
  description = makeRowText(kDescriptionFont, kDescriptionHeight, kDescriptionScale, true);
  String key("achievement%1_title");
  // Row 5 looks up "achievement05_title" for its title and, after the replacement below,
  // "achievement05_text" for its description.
  key.argInt(rowIndex, 2, '0');
  if (title) fitTextToBox(*title, kavrion::localization::getString(key.c_str()), kTextWidth, kTitleScale);
  // The description's key: the title's with "title" become "text".
  key.replace(key.length() - 5, 5, "text");
  if (description) description->setTextFromString(kavrion::localization::getString(key.c_str()));
}

AchievementRowView::~AchievementRowView() {
  delete background;
  delete icon;
  delete greyIcon;
  delete ring;
  delete greyRing;
  delete title;
  delete description;
}

// The fallback keeps the column count and the centring in layoutRows working without the art.
int32_t AchievementRowView::backgroundWidth() const {
  return background ? spriteWidth(background) : kPlaceholderWidth;
}

// A completed row counts as full progress whatever its own numbers say, so draw shows it in full
// colour. A hidden row is left out by layoutRows and by the window's draw.
void AchievementRowView::setAchievement(
    const kavrion::game::AchievementsSystem::Achievement& row) {
  completed = row.state == kavrion::game::AchievementsSystem::kCompleted;
  visible = row.state != kavrion::game::AchievementsSystem::kHidden;
  progress = completed ? 1.0f : row.getProgress();
  if (background) background->setFrame(completed ? kDoneFrame : kOpenFrame);
  if (title) title->setColor(completed ? kTitleDone : kTitleOpen);
  if (description) description->setColor(completed ? kDescriptionDone : kDescriptionOpen);
}

// Mirrored rows form the right column: the background is flipped, the icon moves to the right side
// and the text to the left. The texts are laid out again after each move.
void AchievementRowView::place(int32_t px, int32_t py, bool mirror) {
  x = px;
  y = py;
  mirrored = mirror;
  const kavrion::Point iconAt = mirror ? kIconMirrored : kIconLeft;
  const int32_t textX = px + (mirror ? kTextMirroredX : kTextLeftX);
  placeSprite(background, px, py);
  if (background) {
    // The flag is cleared as well as set, because a row can change columns when the view's width
    // or the number of visible rows changes.
    background->flags = mirror ? (background->flags | kavrion::video::kSpriteMirrorX)
                               : (background->flags & ~kavrion::video::kSpriteMirrorX);
  }
  for (kavrion::video::Sprite* sprite : {icon, greyIcon, ring, greyRing})
    placeSprite(sprite, px + iconAt.x, py + iconAt.y);
  if (title) {
    title->setPosition(textX, py + kTitleY);
    title->layout();
  }
  if (description) {
    description->setPosition(textX, py + kDescriptionY);
    description->layout();
  }
}

void AchievementRowView::update(float dt) {
  for (kavrion::video::Sprite* sprite : {background, icon, greyIcon, ring, greyRing})
    advance(sprite, dt);
}

// The progress picks one of three pictures: the coloured icon and ring at 1, grey ones with a
// coloured sector over them from kFullBelow up, and grey ones alone below that.
void AchievementRowView::draw() {
  kavrion::video::IRender2D* r = renderer();
  if (!r) return;
  drawSprite(*r, background);
  if (progress >= 1.0f) {
    drawSprite(*r, icon);
    drawSprite(*r, ring);
  } else if (progress >= kFullBelow) {
    // A progress of 0.25 ends the sector at a quarter turn. Each grey sprite is drawn before its
    // coloured sector, so that it shows where the sector does not reach.
    const float end = progress * kavrion::math::kTwoPi;
    drawSprite(*r, greyIcon);
    drawSector(*r, icon, end);
    drawSprite(*r, greyRing);
    drawSector(*r, ring, end);
  } else {
    drawSprite(*r, greyIcon);
    drawSprite(*r, greyRing);
  }
  if (title) r->drawText(*title, 1.0f);
  if (description) r->drawText(*description, 1.0f);
}

AchievementsUIRightPart::AchievementsUIRightPart() {
  kavrion::video::TextureAtlas* atlas = nullptr;
  String file(kMenuAtlas);
  file.append(".tai");
  // Looked up first, so that a missing atlas logs nothing: the bar then has no size.
  if (kavrion::filesystem::exists(file.c_str())) atlas = kavrion::video::TextureAtlas::load(kMenuAtlas);
  scrollbar_ = new kavrion::ui::Scrollbar(atlas);
  scrollbar_->name = "scrollbar";
  scrollbar_->sliderAtMin = kSliderTop;
  scrollbar_->sliderAtMax = kSliderBottom;
  // Enabled and disabled states get the same frames, so the bar looks alike in both.
  for (bool enabled : {true, false}) {
    scrollbar_->setFrame(kBarFrame, enabled, false);
    scrollbar_->setFrame(kSliderFrame, enabled, true);
  }
  scrollbar_->setPosition({kBarX, 0});
  scrollbar_->setParent(this);
  scrollbar_->release();  // the tree holds it
  // The padding is part of the width that layoutRows keeps free of rows.
  width = scrollbar_->width + kPartPadding;
  height = scrollbar_->height;
  dockFlags = kDockRightCentred;
  // Puts the part at its docked place before the first real update, with the pointer out of reach.
  update(0.0f, kavrion::ui::kFarCursor);
}

void AchievementsUIRightPart::update(float dt, const kavrion::Point& cursor) {
  // The pointer meets the bar where draw puts it.
  Widget::setPosition(getDockPosition());
  GameWindow::update(dt, cursor);
}

// The scheme has to be loaded before findPart can look up its parts; a part that is not found
// stays null and is skipped later. The right part is handled apart from the scheme: this class
// updates, draws and releases it itself.
AchievementsWindow::AchievementsWindow(TooltipHost* tooltip) : tooltip_(tooltip) {
  loadScheme(kScheme);
  corner1_ = makeInterfaceSprite(kMenuAtlas, kCorner1Frame);
  corner2_ = makeInterfaceSprite(kMenuAtlas, kCorner2Frame);
  rows_.reserve(AchievementsSystem::kRowCount);
  for (int32_t i = 0; i < AchievementsSystem::kRowCount; ++i)
    rows_.push_back(std::make_unique<AchievementRowView>(i));
  rightPart_ = new AchievementsUIRightPart();
  scores_ = findPart<kavrion::ui::Text>("scores");
  leaderboard_ = findPart<kavrion::ui::Widget>("btn_leaderboard");
  back_ = findPart<kavrion::ui::Widget>("btn_back");
  // The band is noted here, while the buttons still stand where the scheme put them. layoutButtons
  // moves them, so reading their places later would make the band drift with each refresh.
  if (leaderboard_) bandTop_ = leaderboard_->y;
  if (back_) bandBottom_ = back_->y;
  for (int32_t i = 0; i < kAmulets; ++i) {
    String name("amulet%1");
    name.argInt(i);
    amulets_[i] = findPart<kavrion::ui::Widget>(name.c_str());
  }
}

AchievementsWindow::~AchievementsWindow() {
  delete corner1_;
  delete corner2_;
  // The right part is counted by reference, so it is released rather than deleted; the rows go
  // with their unique pointers.
  rightPart_->release();
}

// Divides the band evenly among the visible buttons and centres each in its share. With a band
// from 600 to 700 and one button 40 high, the button goes to 600 + (100 - 40) / 2 = 630. The
// leaderboard button is hidden before the count, so that it takes no share.
void AchievementsWindow::layoutButtons() {
  showPartAtOnce(leaderboard_, false);
  kavrion::ui::Widget* pair[] = {leaderboard_, back_};
  int32_t shown = 0;
  for (kavrion::ui::Widget* button : pair) shown += button && button->isVisible() ? 1 : 0;
  // No visible button means nothing to place, and the division below would be by zero.
  if (shown == 0) return;
  const int32_t step = (bandBottom_ - bandTop_) / shown;
  int32_t k = 0;
  for (kavrion::ui::Widget* button : pair) {
    if (!button || !button->isVisible()) continue;
    button->setPosition({button->x, bandTop_ + k * step + (step - button->height) / 2});
    ++k;
  }
}

// Brings the window up to date with the achievements and starts the list at the top; to be called
// when the window is shown. kKeep leaves the earlier return target in force. Without an
// achievement system the amulets are hidden, the rows keep their last state and the score is 0.
void AchievementsWindow::refresh(int32_t returnTarget) {
  layoutButtons();
  const AchievementsSystem* system = frontendContext().achievements;
  // The row is checked against the list's size before it is looked up, so a shorter list counts as
  // not completed.
  const auto completed = [system](int32_t row) {
    return system && static_cast<size_t>(row) < system->achievements.size() &&
           system->achievements[static_cast<size_t>(row)].state ==
               kavrion::game::AchievementsSystem::kCompleted;
  };
  for (int32_t i = 0; i < kAmulets; ++i) showPartAtOnce(amulets_[i], completed(kFirstAmuletRow + i));
  if (returnTarget != kKeep) returnTarget_ = returnTarget;
  visibleCount_ = 0;
  for (const auto& row : rows_) {
    if (system && static_cast<size_t>(row->index) < system->achievements.size())
      row->setAchievement(system->achievements[static_cast<size_t>(row->index)]);
    if (row->visible) ++visibleCount_;
  }
  // The list, its target and the bar go to 0 together; a bar left elsewhere would look to scroll
  // like a drag and pull the list back.
  position_ = target_ = 0.0f;
  if (kavrion::ui::Scrollbar* bar = rightPart_->scrollbar()) bar->setValue(0.0f);
  if (scores_ && scores_->getTextBlock()) {
    scores_->getTextBlock()->setTextFromString(
        countText("total_scores", "%TOTAL_SCORES%", system ? system->statistics.totalScore : 0));
  }
  // Lays the rows out before the first draw and settles twoColumns_, which the log line reads.
  update(0.0f, kBeneathCursor);
  kavrion::log("%s: %d rows in %s, back to %s", "orvu::AchievementsWindow::refresh", visibleCount_,
               twoColumns_ ? "two columns" : "one column",
               returnTarget_ == kToWorldMap ? "the world map" : "the main menu");
}

// Each call ends with the bar at the target, so a bar found elsewhere on the next call was moved
// by the user. That is why the drag is read first, then the wheel, and the bar is written only
// after both.
void AchievementsWindow::scroll(float dt) {
  kavrion::ui::Scrollbar* bar = rightPart_->scrollbar();
  if (bar && std::fabs(bar->getValue() - target_) >= kEpsilon) {
    position_ = target_ = bar->getValue();  // dragged: no glide
  }
  // A step toward the user moves the list on.
  const int32_t steps = -kavrion::input::mouse::getWheelY();
  if (steps != 0) {
    // The wheel moves only the target; the list follows at the glide's speed. The clamp holds the
    // target between the top, 0, and the bottom, 1.
    target_ = std::clamp(target_ + static_cast<float>(steps) * kWheelStep, 0.0f, 1.0f);
    kavrion::log("%s: the wheel moves the list to %.4f", "orvu::AchievementsWindow::update",
                 static_cast<double>(target_));
  }
  if (bar) bar->setValue(target_);
  const float stride = kGlidePerSecond * dt;
  // The last step goes straight to the target, as a full stride would overshoot and the list would
  // swing around it.
  if (std::fabs(target_ - position_) < stride) {
    position_ = target_;
  } else {
    position_ += target_ > position_ ? stride : -stride;
  }
}

// Places the visible rows for the current view and position. It runs on each update, so a resized
// view changes the columns at once.
void AchievementsWindow::layoutRows() {
  const kavrion::Point view = viewSize();
  const int32_t w = view.x - rightPart_->width - kLeftMargin;
  const int32_t b = rows_.empty() ? AchievementRowView::kPlaceholderWidth
                                  : rows_.front()->backgroundWidth();
  // Two columns need room for two whole backgrounds; the test for b also guards the division.
  twoColumns_ = b > 0 && w / b >= 2;
  // Rounded up, so that a last row without a partner has a line: 7 rows in two columns take 4
  // lines.
  const int32_t lines = twoColumns_ ? (visibleCount_ + 1) / 2 : visibleCount_;
  const int32_t range = lines * kRowStep - view.y;
  // At position 0 the offset is -kScrollSlack / 2, which leaves a gap of half the slack above the
  // first line. At position 1 it is the range plus the other half, which leaves the same gap below
  // the last line.
  const int32_t offset = static_cast<int32_t>(static_cast<float>(range + kScrollSlack) * position_) -
                         kScrollSlack / 2;
  const int32_t centredX = (w - b) / 2 + kLeftMargin;
  int32_t k = 0;
  for (const auto& row : rows_) {
    // k counts visible rows only, so a hidden one leaves no gap and does not upset the pairing.
    if (!row->visible) continue;
    if (!twoColumns_) {
      row->place(centredX, k * kRowStep - offset, false);
    } else if (k % 2 == 1) {
      // Each column is half of w with the row centred in it. For w = 900 and b = 400, the left
      // rows start at 25 and the right ones at 475, both plus the margin.
      row->place((w / 2 - b) / 2 + w / 2 + kLeftMargin, (k / 2) * kRowStep - offset, true);
    } else if (k == visibleCount_ - 1) {
      row->place(centredX, (k / 2) * kRowStep - offset, false);  // the last one alone
    } else {
      row->place((w / 2 - b) / 2 + kLeftMargin, (k / 2) * kRowStep - offset, false);
    }
    ++k;
  }
}

void AchievementsWindow::update(float dt, const kavrion::Point& cursor) {
  // The pointer meets the buttons where draw puts them.
  if (dockFlags != 0) Widget::setPosition(getDockPosition());
  GameWindow::update(dt, cursor);
  // scroll comes before layoutRows so that the rows use this update's position. The right part is
  // updated further down, so a drag of the bar reaches the list on the next update.
  scroll(dt);
  layoutRows();
  for (const auto& row : rows_) row->update(dt);
  const kavrion::Point view = viewSize();
  placeSprite(corner1_, view.x - spriteWidth(corner1_), 0);
  placeSprite(corner2_, view.x - spriteWidth(corner1_), view.y - spriteHeight(corner2_));
  advance(corner1_, dt);
  advance(corner2_, dt);
  rightPart_->update(dt, cursor);
  // Takes the same way as a click on the back button, with its sound. If the scheme has no such
  // button, the sender is null and no request is made.
  if (takeKeyOrPad(kavrion::input::keyboard::kKeyEscapePressed, kPadBackPressed))
    onEvent(kavrion::ui::kEventClick, back_);
  updateAmuletTooltip(dt, cursor);
}

// Only the first amulet shows the tooltip, centred below it.
void AchievementsWindow::updateAmuletTooltip(float dt, const kavrion::Point& cursor) {
  if (!tooltip_) return;
  kavrion::ui::Widget* amulet = amulets_[0];
  if (amulet && amulet->isVisibleInHierarchy() && amulet->containsScreenPoint(cursor)) {
    tooltip_->setTooltipText(kavrion::localization::getString("tooltip_amulet"));
    const kavrion::Point at = amulet->getAbsolutePosition();
    const kavrion::Point view = viewSize();
    const int32_t w = tooltip_->tooltipWidth();
    const int32_t h = tooltip_->tooltipHeight();
    // Keeps the tooltip inside the view: an amulet at 10, 60 wide, with a tooltip 200 wide gives
    // -60, which becomes 0. The inner maximum keeps the upper bound from falling below the lower
    // one when the tooltip is larger than the view, which std::clamp does not allow.
    const int32_t x = std::clamp(at.x + (amulet->width - w) / 2, 0, std::max(0, view.x - w));
    const int32_t y = std::clamp(at.y + amulet->height, 0, std::max(0, view.y - h));
    tooltip_->placeTooltip(x, y);
  } else {
    tooltip_->hideTooltip();
  }
  // Runs whether the tooltip was placed or hidden, so its own timing goes on in both cases.
  tooltip_->updateTooltip(dt);
}

// The order sets what covers what: the window's own parts, the rows, the scroll bar and, on top,
// the corners.
void AchievementsWindow::draw() {
  kavrion::video::IRender2D* r = renderer();
  GameWindow::draw();
  if (!r) return;
  for (const auto& row : rows_) {
    if (row->visible) row->draw();
  }
  rightPart_->draw();
  drawSprite(*r, corner1_);
  drawSprite(*r, corner2_);
}

// A click from any sender plays the sound, but only the back button asks for another screen, the
// one refresh was given. Without a request handler nothing is opened. The event goes on to
// GameWindow in each case, and its answer is returned.
bool AchievementsWindow::onEvent(int32_t code, kavrion::ui::Widget* sender) {
  if (code == kavrion::ui::kEventClick && sender) {
    playClick();
    if (sender == back_) {
      if (GameRequests* requests = frontendContext().requests) {
        if (returnTarget_ == kToWorldMap) {
          requests->showWorldMap();
        } else {
          requests->showMainMenu();
        }
      }
    }
  }
  return GameWindow::onEvent(code, sender);
}

}  // namespace orvu
